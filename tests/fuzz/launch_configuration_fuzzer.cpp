// The launch configuration answer.
#include "fuzz/fuzz_input.h"
#include "model/launch_configuration.h"

// Decodes arbitrary bytes as a launch configuration, passing the fixed deviceZone() so runs stay
// repeatable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::describe(model::decode<model::LaunchConfiguration>(fuzz::bytes(data, size), fuzz::deviceZone()));
    return 0;
}
