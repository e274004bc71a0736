/*
 * Puts text into title case and fills counts into plural entries read from the platform string
 * table. Both functions keep no state and return a new string.
 */
#include "model/localized_text.h"

#include "platform/string_table.h"

namespace model {

QString LocalizedText::capitalized(const QString& text)
{
    QString out = text.toLower();
    bool startOfWord = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            // A letter beyond U+FFFF takes two QChars, and upper-casing one half alone would leave
            // it unchanged, so the pair goes through toUpper together.
            if (c.isHighSurrogate() && i + 1 < out.size()) {
                const QString upper = out.mid(i, 2).toUpper();
                out.replace(i, 2, upper);
                i += upper.size() - 1;
            } else {
                const QString upper = QString(c).toUpper();
                out.replace(i, 1, upper);
                // Upper-casing can lengthen the text: "ß" becomes "SS", so i moves on by one more
                // and the loop resumes after both letters.
                i += upper.size() - 1;
            }
            startOfWord = false;
        }
    }
    return out;
}

QString LocalizedText::plural(const QString& key, qint64 count)
{
    QString text = platform::StringTable::plural(key, count);
    static const char* const placeholders[] = {"%lld", "%llu", "%ld", "%lu", "%d", "%i", "%u", "%@"};
    qsizetype best = -1;
    qsizetype bestLength = 0;
    for (const char* p : placeholders) {
        const qsizetype at = text.indexOf(QLatin1String(p));
        // The leftmost placeholder wins, whatever its place in the list, and only that one is
        // replaced.
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            bestLength = qsizetype(qstrlen(p));
        }
    }
    if (best >= 0)
        text.replace(best, bestLength, QString::number(count));
    return text;
}

} // namespace model
