#include "fuzz/fuzz_input.h"

#include "platform/console.h"

#include <cstdlib>

namespace fuzz {

QTimeZone deviceZone()
{
    static const QTimeZone zone = [] {
        const QTimeZone melbourne("Australia/Melbourne");
        return melbourne.isValid() ? melbourne : QTimeZone(10 * 3600);
    }();
    return zone;
}

} // namespace fuzz

// Runs once before the first input: the same zone and locale on every machine, and no console lines
// (a decoder logs each result it leaves out, which would drown the fuzzer's own output).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Australia/Melbourne", 1);
    setenv("LANG", "C.UTF-8", 1);
    platform::Console::setSink([](const QString&) {});
    return 0;
}
