// A stop's departures answer.
#include "fuzz/fuzz_input.h"
#include "model/scheduled_departures.h"

// Decodes raw fuzzer bytes as scheduled departures; malformed input that yields an error is a
// normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::describe(model::decode<model::ScheduledDepartures>(fuzz::bytes(data, size), fuzz::deviceZone()));
    return 0;
}
