// The parking answer of a map area, as the map turns it into car-park and street markers.
#include "fuzz/fuzz_input.h"
#include "map/poi_parking_annotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), fuzz::deviceZone());
    // Parsed as the backend does; the map reads only what parsed.
    const auto answer = model::ParkingAnswer::parse(fuzz::bytes(data, size));
    if (!answer)
        return 0;
    const auto markers =
        map::POIParkingAnnotation::pOIParkingFromData(*answer, {}, start, start.addSecs(7200), start);
    for (const auto& marker : markers)
        static_cast<void>(marker->reuseIdentifier());
    return 0;
}
