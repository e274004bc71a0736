// A car park's details answer.
#include "fuzz/fuzz_input.h"
#include "model/geojson_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::describe(model::GeoJSONDecoder::decodePOIParking(fuzz::bytes(data, size)));
    return 0;
}
