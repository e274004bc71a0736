#pragma once

#include "journeys/journey_list_item.h"
#include "model/journey.h"

#include <QString>
#include <QVariantMap>

namespace journeys {

// What one result row of the planner shows of a journey.
class JourneyListItemRow {
public:
    // Metres as "850m" or "1.2km" (unlocalised, in the C locale); empty for nothing to show.
    static QString formatDistance(double metres);
    // The route id's last two characters, its seconds and its number of legs: "7f|1260|3".
    static QString identifierLabel(const model::Journey& journey);
    // Taller when route-condition badges are drawn.
    static double rowHeight(const JourneyListItem& item);
    // The distance of a one-leg cycling trip, when the row shows one.
    static QString distanceText(const model::Journey& journey);
    // The climb and descent are drawn for a cycling-only journey that knows both.
    static bool showsElevation(const model::Journey& journey);
    // The row as its view reads it: id, timeRange, timeAccessibility, identifierLabel, duration,
    // chain (JourneyTripChain::slotValues), chainAccessibility, showsExternalLink, distanceText,
    // badges, showsElevation, ascent, descent, height.
    static QVariantMap values(const JourneyListItem& item);
};

} // namespace journeys
