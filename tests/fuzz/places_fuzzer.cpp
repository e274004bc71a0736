// The place-search answer.
#include "fuzz/fuzz_input.h"
#include "model/geojson_decoder.h"

// Takes one raw input for the decoder and returns 0 even when nothing decodes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::describe(model::GeoJSONDecoder::decodeSearchDestinationResults(fuzz::bytes(data, size)));
    return 0;
}
