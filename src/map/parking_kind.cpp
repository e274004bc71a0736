/*
 * Holds the constant table of parking kinds and looks up a row by type. The span and the
 * references handed out point into that table, so they stay valid for the whole run.
 */
#include "map/parking_kind.h"

#include "kit/localized_string.h"

#include <algorithm>
#include <array>

namespace map {

namespace {

using Event = backend::AnalyticsConstants::FirebaseEvent;
using FilterTitle = kit::LocalizedString::Map::ParkingFilter;
using Spoken = kit::LocalizedString::TransportType;

// Titles are kept as function pointers, so their text is fetched when asked for and not fixed when
// the table is built.
constexpr std::array kinds{
    ParkingKind{model::POIParkingType::off_street, ParkingShape::pins, "off-street",
                &FilterTitle::parking_off_street, &Spoken::accessibility_off_street,
                "map_parkingLegend_off_street_title", Event::offstreet_poi_tapped},
    ParkingKind{model::POIParkingType::on_street, ParkingShape::lines, "on-street",
                &FilterTitle::parking_on_street, &Spoken::accessibility_on_street,
                "map_parkingLegend_on_street_title", Event::onstreet_poi_tapped},
};

} // namespace

std::span<const ParkingKind> parkingKinds()
{
    return kinds;
}

// Searches from the front and returns the table's own row, not a copy.
const ParkingKind& parkingKind(model::POIParkingType type)
{
    // Every kind of the model has its row: a missing one is caught by the kinds' test.
    return *std::find_if(kinds.cbegin(), kinds.cend(),
                         [type](const ParkingKind& kind) { return kind.type == type; });
}

} // namespace map
