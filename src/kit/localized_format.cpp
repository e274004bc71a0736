#include "kit/localized_format.h"

namespace kit {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a conversion that starts after a '%' at `pos`. On success sets the argument index (-1 for the
// next one in order) and the end of the conversion.
bool readConversion(const QString& f, qsizetype pos, qsizetype& end, int& position)
{
    qsizetype i = pos;
    position = -1;
    // Optional "n$".
    qsizetype j = i;
    int n = 0;
    while (j < f.size() && isDigit(f[j]) && n < 1000) {
        n = n * 10 + (f[j].unicode() - '0');
        ++j;
    }
    if (j > i && j < f.size() && f[j] == QLatin1Char('$')) {
        if (n == 0)
            return false;
        position = n - 1;
        i = j + 1;
    }
    if (i >= f.size())
        return false;
    if (f[i] == QLatin1Char('@')) {
        end = i + 1;
        return true;
    }
    // Length modifiers only in front of the integer conversions.
    int longs = 0;
    while (i < f.size() && f[i] == QLatin1Char('l') && longs < 2) {
        ++longs;
        ++i;
    }
    if (i < f.size() && (f[i] == QLatin1Char('d') || f[i] == QLatin1Char('i') || f[i] == QLatin1Char('u'))) {
        end = i + 1;
        return true;
    }
    return false;
}

} // namespace

QString LocalizedFormat::format(const QString& format, const QList<Arg>& args)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out.append(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            i += 2;
            continue;
        }
        qsizetype end = 0;
        int position = -1;
        if (!readConversion(format, i + 1, end, position)) {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype index = position >= 0 ? position : next++;
        if (index < args.size())
            out.append(args[index].text());
        else
            out.append(QStringView(format).mid(i, end - i));
        i = end;
    }
    return out;
}

} // namespace kit
