#pragma once

#include "model/hour.h"
#include "model/opening_hour_type.h"

#include <QHashFunctions>

namespace model {

// The opening hours of one kind of day.
struct OpeningHour {
    OpeningHourType openingHourType = OpeningHourType::mon;
    Hour hour;

    friend bool operator==(const OpeningHour&, const OpeningHour&) = default;
};

inline size_t qHash(const OpeningHour& o, size_t seed = 0)
{
    return qHashMulti(seed, int(o.openingHourType), o.hour.openTime, o.hour.closeTime);
}

} // namespace model
