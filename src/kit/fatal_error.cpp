/*
 * Sends fatal reports through one closure shared by the whole process; the default prints to
 * stderr and aborts. Nothing locks the closure, so swap it only while no other thread can report.
 */
#include "kit/fatal_error.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>

namespace kit {

namespace {

[[noreturn]] void stop(const QString& message, const char* file, int line)
{
    // Written directly: the process is about to end and nothing else may run first.
    const QByteArray text = QStringLiteral("Fatal error: %1: file %2, line %3\n")
                                .arg(message, QString::fromUtf8(file), QString::number(line))
                                .toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace

const FatalErrorUtil::Closure FatalErrorUtil::defaultFatalErrorClosure =
    [](const QString& message, const char* file, int line) { stop(message, file, line); };

// Must stay below the default's definition: statics in one source file are initialised in order,
// and this one copies the other.
FatalErrorUtil::Closure FatalErrorUtil::fatalErrorClosure = FatalErrorUtil::defaultFatalErrorClosure;

void FatalErrorUtil::replaceFatalError(Closure closure)
{
    fatalErrorClosure = std::move(closure);
}

void FatalErrorUtil::restoreFatalError()
{
    fatalErrorClosure = defaultFatalErrorClosure;
}

void fatalError(const QString& message, const char* file, int line)
{
    // Calling an empty std::function would throw, so an empty closure goes straight to abort().
    if (FatalErrorUtil::fatalErrorClosure)
        FatalErrorUtil::fatalErrorClosure(message, file, line);
    std::abort();
}

void unreachable()
{
    // processEvents() returns once it has handled what arrived, hence the loop.
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace kit
