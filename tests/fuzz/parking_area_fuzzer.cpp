// The parking answer of a map area, as the model reads its items, inside a visible area and without.
#include "fuzz/fuzz_input.h"
#include "model/poi_parking_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // x is latitude, y longitude: the centre of the city the fixtures describe.
    static const QList<QPointF> visible{{-37.9, 144.9}, {-37.7, 144.9}, {-37.7, 145.1}, {-37.9, 145.1}};
    const auto answer = model::ParkingAnswer::parse(fuzz::bytes(data, size));
    if (!answer)
        return 0;
    static_cast<void>(model::POIParkingItem::pOIParkingFromData(*answer, {}));
    static_cast<void>(model::POIParkingItem::pOIParkingFromData(*answer, visible));
    return 0;
}
