#pragma once

#include "kit/fatal_error.h"

#include <stdexcept>

// Turns the app's fatal stop into an exception for the scope, so a test can watch it happen.
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScopedFatalHook {
    ScopedFatalHook()
    {
        kit::FatalErrorUtil::replaceFatalError(
            [](const QString& message, const char*, int) { throw FatalStop(message.toStdString()); });
    }
    ~ScopedFatalHook() { kit::FatalErrorUtil::restoreFatalError(); }
    ScopedFatalHook(const ScopedFatalHook&) = delete;
    ScopedFatalHook& operator=(const ScopedFatalHook&) = delete;
};
