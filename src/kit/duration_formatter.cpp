/*
 * Writes durations for the screen and in the words a screen reader speaks. The number-based
 * formatters split their input into hours and minutes and leave out a part that is zero when the
 * other one suffices. spoken() works on finished text instead: it builds a pattern from the same
 * unit words the screen formatters use and replaces each match, so both sides must keep drawing on
 * the same table entries.
 */
#include "kit/duration_formatter.h"

#include "kit/localized_string.h"

#include <QRegularExpression>

#include <algorithm>

namespace kit {

namespace {

QString part(int n, const char* key)
{
    return QString::number(n) + QLatin1Char(' ') + LocalizedString::countFormat(QString::fromLatin1(key), n);
}

// Takes a long long because spoken() reads its numbers out of text.
QString spokenPart(long long n, const char* key)
{
    return QString::number(n) + QLatin1Char(' ') + LocalizedString::countFormat(QString::fromLatin1(key), n);
}

// The unit words of the shown texts, longest first so that "mins" is taken whole, not as "min" and "s".
QString unitPattern(QStringList words)
{
    // Singular and plural may be the same word, and an empty word has to go: as an alternative it
    // would match after a number with no unit.
    words.removeDuplicates();
    words.removeAll(QString());
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Escaped after sorting, so that the order follows the real word lengths; a unit such as
    // "min." must match its dot literally.
    for (QString& word : words)
        word = QRegularExpression::escape(word);
    return words.join(u'|');
}

} // namespace

QString DurationFormatter::spokenHoursMins(int minutes)
{
    // 65 gives 1 and 5; 60 leaves no minutes and reads as hours alone, while 0 still says its
    // minutes.
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (h == 0)
        return spokenPart(m, "accessibility_minutes");
    QString out = spokenPart(h, "accessibility_hours");
    if (m > 0)
        out += QLatin1Char(' ') + spokenPart(m, "accessibility_minutes");
    return out;
}

QString DurationFormatter::spoken(const QString& shown)
{
    // Covers the short unit of convertToHM() and the count forms of formatAsHoursMins(), as the
    // shown text may come from either.
    const QString hours = unitPattern({LocalizedString::TbTNavigation::remain_time_unit_hour(),
                                       LocalizedString::countFormat(QStringLiteral("shared_hrs"), 1),
                                       LocalizedString::countFormat(QStringLiteral("shared_hrs"), 2)});
    const QString minutes = unitPattern({LocalizedString::TbTNavigation::remain_time_unit_minute(),
                                         LocalizedString::countFormat(QStringLiteral("shared_mins"), 1),
                                         LocalizedString::countFormat(QStringLiteral("shared_mins"), 2)});
    // The lookahead refuses a unit that merely begins a longer word, so with the unit "min" the
    // text "5 minor" is left alone. The Unicode option extends that check to letters outside
    // ASCII.
    const QRegularExpression duration(QStringLiteral("(\\d+) ?(?:(%1)|(%2))(?!\\w)").arg(hours, minutes),
                                      QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    qsizetype from = 0;
    for (auto it = duration.globalMatch(shown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const long long n = match.captured(1).toLongLong();
        // Copies the text between the previous match and this one; in "1h 5min early" that is the
        // blank before 5, and the tail " early" is added at the end.
        out += shown.mid(from, match.capturedStart() - from);
        // Group 2 has a length only if an hour word matched.
        out += spokenPart(n, match.capturedLength(2) > 0 ? "accessibility_hours" : "accessibility_minutes");
        from = match.capturedEnd();
    }
    return out + shown.mid(from);
}

QString DurationFormatter::formatAsHoursMins(int minutes)
{
    const int m = minutes % 60;
    const int h = minutes / 60;
    if (minutes < 60)
        return part(m, "shared_mins");
    QString out = part(h, "shared_hrs");
    if (m >= 1)
        out += QLatin1Char(' ') + part(m, "shared_mins");
    return out;
}

QString DurationFormatter::convertToHM(int seconds)
{
    // 3900 gives 1 hour and 300 left over, so 5 minutes. Odd seconds are dropped: 119 reads as one
    // minute.
    const int h = seconds / 3600;
    const int r = seconds % 3600;
    const int m = r / 60;
    QString out;
    if (seconds >= 3600)
        out +=
            QString::number(h) + LocalizedString::TbTNavigation::remain_time_unit_hour() + QLatin1Char(' ');
    if (r >= 60)
        out += QString::number(m) + LocalizedString::TbTNavigation::remain_time_unit_minute();
    if (out.isEmpty())
        out = QStringLiteral("1") + LocalizedString::TbTNavigation::remain_time_unit_minute();
    return out;
}

} // namespace kit
