// A run's timetable answer.
#include "fuzz/fuzz_input.h"
#include "model/departure_timetable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Decoding takes a time zone beside the bytes, unlike the place search decoder.
    fuzz::describe(model::decode<model::DepartureTimetable>(fuzz::bytes(data, size), fuzz::deviceZone()));
    return 0;
}
