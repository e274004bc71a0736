#pragma once

#include "model/direction.h"
#include "model/location_search_result.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace journeys {

// The texts and icon of one direction row: a manoeuvre with its instruction and distance, or the
// start or arrival row of a list with its place.
class JourneyDirectionCell {
public:
    using Place = std::shared_ptr<const model::LocationSearchResult>;

    // Metres with one decimal in the C locale, a space and the unit; never kilometres.
    static QString distanceText(double metres);
    // The place's name, with its address on a second line when it has a different one.
    static QString subtitle(const Place& place);
    // {kind ("direction", "start", "arrival"), title, subtitle, icon, startIcon, arrivalIcon}; a row
    // that is both start and arrival shows both icons.
    static QVariantMap values(const model::Direction& direction, bool isFirst, bool isLast,
                              const Place& place);
};

} // namespace journeys
