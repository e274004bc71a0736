#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <concepts>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The app's console. Every console line goes through print(): each item rendered as text, the texts
// joined by one blank, written with a line break in a single write to standard output. Numbers are
// written with std::to_chars, so the C locale of the machine never shows in the output.
//
// A console line is one line that shows what it holds: any control character, line or paragraph
// separator, format character (such as a bidirectional override), private-use or unassigned code point,
// lone surrogate, blank that is a letter (the Hangul fillers, the braille blank) or combining mark with no
// character to sit on, left in a line, is written as its escape ("\n", "\u202e"), so no text can clear
// the screen, move the cursor, reverse or hide part of a line, or forge another line. A text from the server
// or the user is passed through escaped() besides, which also doubles its backslashes, so its escapes cannot
// pass for the console's.
class Console {
public:
    using Sink = std::function<void(const QString& line)>;

    template <typename... Items>
    static void print(const Items&... items)
    {
        QStringList parts;
        parts.reserve(sizeof...(items));
        (parts.append(text(items)), ...);
        writeLine(parts.join(QLatin1Char(' ')));
    }

    // The same, as several lines: the rendered text is cut at each line break, for a block the app
    // lays out in lines itself. Texts from outside in it must be escaped().
    template <typename... Items>
    static void printLines(const Items&... items)
    {
        QStringList parts;
        parts.reserve(sizeof...(items));
        (parts.append(text(items)), ...);
        for (const QString& line : parts.join(QLatin1Char(' ')).split(QLatin1Char('\n')))
            writeLine(line);
    }

    // Writes one line (without its line break) to the sink, or to standard output when none is set;
    // hidden characters in it are written as their escapes.
    static void writeLine(const QString& line);
    // Replaces where lines go (nullptr: standard output) and returns the previous sink.
    static Sink setSink(Sink sink);

    // A text from the server or the user as a console line shows it: backslashes doubled, "\n", "\r"
    // and "\t" for those controls, and "\uXXXX" (one per UTF-16 unit) for every other hidden character.
    static QString escaped(QStringView text);
    // Hidden characters written as their escapes, the rest (backslashes too) as it is. The escapes are
    // JSON's, so a JSON text stays the same JSON.
    static QString withHiddenEscaped(QStringView text);
    // Whether the character would change a line without showing, wherever it stands (a combining mark
    // hides only where it has nothing to sit on).
    static bool isHidden(char32_t c);
    static QString text(const QString& s) { return s; }
    static QString text(QStringView s) { return s.toString(); }
    static QString text(QLatin1String s) { return QString(s); }
    static QString text(const char* s) { return QString::fromUtf8(s); }
    static QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
    static QString text(const std::string& s) { return QString::fromStdString(s); }
    static QString text(const QByteArray& s) { return QString::fromUtf8(s); }
    static QString text(const QUrl& url) { return url.toString(); }
    static QString text(QChar c) { return QString(c); }
    static QString text(char c) { return QString(QLatin1Char(c)); }
    static QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(std::signed_integral auto n) { return QString::number(static_cast<long long>(n)); }
    static QString text(std::unsigned_integral auto n)
    {
        return QString::number(static_cast<unsigned long long>(n));
    }
    static QString text(double d);
    static QString text(float f) { return text(double(f)); }
};

} // namespace platform
