#include "platform/console.h"

#include <QMutex>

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

} // namespace

void Console::writeLine(const QString& line)
{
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
