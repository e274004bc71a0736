#pragma once

#include "kit/dynamic_color.h"
#include "model/journey_leg_type.h"
#include "model/parking_kinds.h"
#include "model/point_of_interest_type.h"

#include <optional>

namespace kit {

// The app's named colours: each a colour set of the catalogue, or its fallback when the set is
// missing; resolved on first read and kept.
struct LumraUIColor {
    static DynamicColor yellow();
    static DynamicColor green();
    static DynamicColor pink();
    static DynamicColor blue();
    static DynamicColor gray();
    static DynamicColor red();
    static DynamicColor bannerGray();
    static DynamicColor modalBackground();
    static DynamicColor cardDropShadow();
    static DynamicColor mapAreaBackground();
    // The "vesk" edition's own link colour there, the app's elsewhere.
    static DynamicColor highlightLinkColor();
    static DynamicColor appTextColor();
    static DynamicColor secondaryAppTextColor();
    static DynamicColor appSystemBackground();
    static DynamicColor cardHeaderViewBackground();
    static DynamicColor listViewBackground();
    static DynamicColor greenCheckedBox();
    static DynamicColor grayTextColor();
    static DynamicColor whiteTextColor();
    static DynamicColor searchbarBackground();
    static DynamicColor modelActionColor();

    struct Transport {
        static DynamicColor airport();
        // Looked up anew on every call.
        static DynamicColor color(model::PointOfInterestType type);
        static DynamicColor routeColor(model::OnStreetParking state);
        static DynamicColor routeColor(model::JourneyLegType type);
        static DynamicColor iconColor(model::JourneyLegType type);
    };

    struct Map {
        struct Cycle {
            struct LumraLegend {
                static DynamicColor lts1();
                static DynamicColor lts2();
                static DynamicColor lts3();
                static DynamicColor lts4();
            };
            struct Legend {
                static DynamicColor lts1();
                static DynamicColor lts2();
                static DynamicColor lts3();
                static DynamicColor lts4();
            };
        };
        struct Search {
            static DynamicColor SortBy();
            static DynamicColor distanceIconBg();
            struct RouteCondition {
                static DynamicColor possibleDelays();
                static DynamicColor leastEffort();
                static DynamicColor leastCongested();
                static DynamicColor fastest();
            };
        };
        struct POI {
            struct ClusteredColor {
                static DynamicColor poi_count();
            };
            // No fallback: absent without their sets.
            struct UnClusteredColor {
                static std::optional<DynamicColor> freeBay();
                static std::optional<DynamicColor> cost();
            };
        };
        struct ParkingDetail {
            static DynamicColor routeBtnTitle();
            static DynamicColor routeBtnBg();
        };
        struct Parking {
            static DynamicColor normalTextColor();
        };
    };

    struct Disruption {
        static DynamicColor red();
        static DynamicColor orange();
        static DynamicColor blue();
    };

    struct TurnByTurn {
        static DynamicColor topOverlayBackground();
        static DynamicColor topOverlayText();
        struct Feedback {
            static DynamicColor backgroundOverlay();
            static DynamicColor backgroundColor();
            static DynamicColor backgroundIconColor();
            static DynamicColor close();
        };
    };

    struct Dashboard {
        static DynamicColor offerCellBackground();
        static DynamicColor grabbarBgColor();
    };

    struct Favourite {
        static DynamicColor favouritePillBorderColor();
    };

    // Forgets the colours resolved so far (tests install their own catalogue or edition).
    static void resetCacheForTesting();
};

} // namespace kit
