/*
 * Passes each line to the installed sink or, without one, to standard output; one mutex covers
 * both choosing the sink and writing.
 */
#include "model/console.h"

#include <QMutex>

#include <cstdio>

namespace model {

namespace {

QMutex& sinkMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}

} // namespace

void Console::print(const QString& line)
{
    QMutexLocker lock(&sinkMutex());
    if (sink()) {
        // Runs with the mutex held, and QMutex is not recursive: a sink must not call print or
        // setSink.
        sink()(line);
        return;
    }
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void Console::setSink(std::function<void(const QString&)> s)
{
    QMutexLocker lock(&sinkMutex());
    sink() = std::move(s);
}

} // namespace model
