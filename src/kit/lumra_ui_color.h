#pragma once

#include "kit/dynamic_color.h"
#include "kit/generated/lumra_ui_color.h"
#include "model/journey_leg_type.h"
#include "model/parking_kinds.h"
#include "model/point_of_interest_type.h"

namespace kit {

// The app's named colours. The members listed in lumra_ui_color.toml each read a colour set of the
// catalogue, or their fallback when the set is missing; one whose set the bundled catalogue lacks
// fails the build. highlightLinkColor() reads the "vesk" edition's own set there.
struct LumraUIColor : generated::LumraUIColor {
    struct Transport : generated::LumraUIColor::Transport {
        // The set named by the kind's raw value, else the label colour.
        static DynamicColor color(model::PointOfInterestType type);
        static DynamicColor routeColor(model::OnStreetParking state);
        static DynamicColor routeColor(model::JourneyLegType type);
        static DynamicColor iconColor(model::JourneyLegType type);
    };

    struct Favourite {
        static DynamicColor favouritePillBorderColor();
    };
};

} // namespace kit
