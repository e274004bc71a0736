#include "platform/console.h"

#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace platform {

namespace {

QMutex& sinkMutex()
{
    static QMutex m;
    return m;
}

Console::Sink& sink()
{
    static Console::Sink s;
    return s;
}

void writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        left -= n;
    }
}

// Blanks that show nothing yet are letters or symbols, not format characters: the Hangul fillers and
// the braille blank; and the combining grapheme joiner, a mark that never shows.
bool isBlankShape(char32_t c)
{
    return c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0 || c == 0x2800 || c == 0x034f;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// Calls fn(character, code point, hidden) for each character of the text, a surrogate pair as one. A
// combining mark is hidden where it has no character to sit on: at the start, or after a blank or a
// hidden character (marks after a shown one sit on it too).
template <class Fn>
void forEachCharacter(QStringView text, Fn&& fn)
{
    bool onBase = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        QStringView character = text.mid(i, 1);
        char32_t point = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character = text.mid(i, 2);
            point = QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
            ++i;
        }
        bool hidden = false;
        if (point >= 0x20 && point < 0x7f) {
            onBase = point != U' ';
        } else if (Console::isHidden(point)) {
            hidden = true;
            onBase = false;
        } else if (isMark(point)) {
            hidden = !onBase;
        } else {
            onBase = !QChar::isSpace(point);
        }
        fn(character, point, hidden);
    }
}

// Appends the character as it is, or as its escape when it is hidden.
void appendShown(QString& out, QStringView character, char32_t point, bool hidden)
{
    if (!hidden) {
        out += character;
        return;
    }
    switch (point) {
    case U'\n':
        out += QLatin1String("\\n");
        return;
    case U'\r':
        out += QLatin1String("\\r");
        return;
    case U'\t':
        out += QLatin1String("\\t");
        return;
    default:
        for (const QChar unit : character)
            out += QStringLiteral("\\u%1").arg(int(unit.unicode()), 4, 16, QLatin1Char('0'));
    }
}

bool hasHidden(QStringView text)
{
    // Printable ASCII, the bulk of every line, is never hidden.
    const auto plain = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; };
    if (std::all_of(text.begin(), text.end(), plain))
        return false;
    bool found = false;
    forEachCharacter(text, [&found](QStringView, char32_t, bool hidden) { found = found || hidden; });
    return found;
}

} // namespace

// Control, format, private-use and unassigned code points, lone surrogates, line and paragraph
// separators and the blanks above: none shows as itself.
bool Console::isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return isBlankShape(c);
    }
}

QString Console::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    forEachCharacter(text, [&out](QStringView character, char32_t point, bool hidden) {
        if (point == U'\\')
            out += QLatin1String("\\\\");
        else
            appendShown(out, character, point, hidden);
    });
    return out;
}

QString Console::withHiddenEscaped(QStringView text)
{
    if (!hasHidden(text))
        return text.toString();
    QString out;
    out.reserve(text.size() + 16);
    forEachCharacter(text, [&out](QStringView character, char32_t point, bool hidden) {
        appendShown(out, character, point, hidden);
    });
    return out;
}

void Console::writeLine(const QString& rawLine)
{
    const QString line = hasHidden(rawLine) ? withHiddenEscaped(rawLine) : rawLine;
    Sink current;
    {
        QMutexLocker lock(&sinkMutex());
        current = sink();
    }
    if (current) {
        current(line);
        return;
    }
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    writeAll(bytes);
}

Console::Sink Console::setSink(Sink s)
{
    QMutexLocker lock(&sinkMutex());
    return std::exchange(sink(), std::move(s));
}

QString Console::text(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    QString s = QString::fromLatin1(buffer, result.ptr - buffer);
    // A whole number still reads as a fraction: "2.0", not "2".
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s.append(QStringLiteral(".0"));
    return s;
}

} // namespace platform
