#pragma once

#include <QString>

#include <functional>
#include <source_location>

namespace kit {

// The app stops on impossible conditions through fatalError(); tests install a closure that records
// the report and leaves by throwing, or parks the thread with unreachable().
class FatalErrorUtil {
public:
    using Closure = std::function<void(const QString& message, const char* file, int line)>;

    static Closure fatalErrorClosure;
    static const Closure defaultFatalErrorClosure;

    static void replaceFatalError(Closure closure);
    static void restoreFatalError();
};

// Hands message, file and line to the installed closure; stops the process should it return.
[[noreturn]] void fatalError(const QString& message = {},
                             const std::source_location& location = std::source_location::current());

// Runs the calling thread's event loop for ever.
[[noreturn]] void unreachable();

} // namespace kit
