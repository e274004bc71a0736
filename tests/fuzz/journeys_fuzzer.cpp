// The journey-planner answer.
#include "fuzz/fuzz_input.h"
#include "model/journey_routes.h"

// Decodes arbitrary bytes as journey routes and drops the result, so only crashes count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::describe(model::decode<model::JourneyRoutes>(fuzz::bytes(data, size), fuzz::deviceZone()));
    return 0;
}
