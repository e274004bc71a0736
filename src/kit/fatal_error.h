#pragma once

#include <QString>

#include <functional>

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

// Hands message, file and line to the installed closure; stops the process should it return. The
// caller's place comes from the builtins: clang 14 (the sanitizer build) has no std::source_location.
[[noreturn]] void fatalError(const QString& message = {}, const char* file = __builtin_FILE(),
                             int line = __builtin_LINE());

// Runs the calling thread's event loop for ever.
[[noreturn]] void unreachable();

} // namespace kit
