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

    // Writes one line (without its line break) to the sink, or to standard output when none is set.
    static void writeLine(const QString& line);
    // Replaces where lines go (nullptr: standard output) and returns the previous sink.
    static Sink setSink(Sink sink);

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
