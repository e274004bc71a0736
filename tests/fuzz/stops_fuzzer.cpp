// The stops of a map region and one stop's details: two readers of the same feature collections.
#include "fuzz/fuzz_input.h"
#include "model/geojson_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input = fuzz::bytes(data, size);
    fuzz::describe(
        model::decode<model::GeoJSONFeatureCollection<model::PointOfInterest>>(input, fuzz::deviceZone()));
    fuzz::describe(model::GeoJSONDecoder::decodePointOfInterest(input));
    return 0;
}
