#pragma once

#include "kit/image_asset.h"
#include "model/direction_action.h"
#include "model/journey_leg_type.h"
#include "model/point_of_interest_type.h"

#include <optional>

namespace kit {

// The images of the declarative views, by screen. Edition variants are chosen on first read.
struct LumraImage {
    struct SplashScreen {
        static ImageAsset qorin_launchscreen_bg();
        static ImageAsset veska_launchscreen_bg();
        static ImageAsset by_corvandelwen_logo();
        static ImageAsset veska_by_corvandelwen_logo();
        static ImageAsset corvandelwen_logo();
    };
    struct Shared {
        static ImageAsset external_link();
        static ImageAsset external_book_link();
        static ImageAsset arrow_down();
    };
    struct Walkthrough {
        static ImageAsset page_1();
        static ImageAsset page_2();
        static ImageAsset page_3();
    };
    struct POI {
        static ImageAsset header_loading();
        static ImageAsset departure_loading();
        static ImageAsset live_data();
    };
    struct Dashboard {
        static ImageAsset offers_icon();
        static ImageAsset fuel_icon();
        static ImageAsset ptv_icon();
        static ImageAsset setting_ic();
    };
    struct Disruption {
        static ImageAsset alert();
        static ImageAsset info();
    };
    struct Journey {
        static ImageAsset from_icon();
        static ImageAsset to_icon();
        static ImageAsset ic_location_search();
        static ImageAsset icn_elevation_down();
        static ImageAsset icn_elevation_up();
        static ImageAsset your_location();
        static ImageAsset swap_icon();
        static ImageAsset down_arrow_icon();
        static ImageAsset clock();
        static ImageAsset search_loading();
        static ImageAsset trip_separator_arrow();
        static ImageAsset stops_list_arrow();
        static ImageAsset route_to();
        static ImageAsset locationIcon();
        static ImageAsset locationIconOutline();
        static ImageAsset legendIcon();
    };
    struct JourneyPreview {
        static ImageAsset journeyStartBtn();
    };
    struct Transport {
        static ImageAsset airport();
        // The list icon of a leg kind or stop kind; a new image on every call.
        static ImageAsset icon(model::JourneyLegType type);
        static ImageAsset icon(model::PointOfInterestType type);
    };
    struct TbTNavigation {
        static ImageAsset icn_waiting();
        static ImageAsset icn_audio_on();
        static ImageAsset icn_audio_off();
        // The manoeuvre icon; a mode switch is "icnSwitch-" followed by the transport type.
        static ImageAsset icon(model::DirectionAction action, const std::optional<QString>& transportType);
        struct Feedback {
            static ImageAsset icn_rating_bad();
            static ImageAsset icn_rating_fine();
            static ImageAsset icn_rating_perfect();
            static ImageAsset icn_thankyou();
        };
    };
    struct ParkingDetails {
        static ImageAsset icn_call();
        static ImageAsset icn_parking_onstreet();
    };
    struct ParkingFilter {
        static ImageAsset parkingHeight();
        static ImageAsset parkingType();
        static ImageAsset radioButtonSelected();
        static ImageAsset radioButtonUnselected();
        static ImageAsset icnHandleActive();
        static ImageAsset icnHandleInactive();
        static ImageAsset icnFilterOff();
        static ImageAsset icnFilterOn();
    };
    struct MapFilterPills {
        static ImageAsset cyling();
        static ImageAsset public_transport();
        static ImageAsset parking();
    };
    struct BannerError {
        static ImageAsset info();
        static ImageAsset refresh();
        static ImageAsset close();
    };
    struct Map {
        struct FindOfMap {
            static ImageAsset drop_pin_ic();
            static ImageAsset hand_point_ic();
        };
    };
    struct Favourite {
        static ImageAsset plus_ic();
        static ImageAsset fav_home_ic();
        static ImageAsset fav_work_ic();
        static ImageAsset fav_school_ic();
        static ImageAsset fav_other_address_ic();
        static ImageAsset favourited_btn_ic();
        static ImageAsset favourited_yellow_ic();
        static ImageAsset unfavourite_btn_ic();
    };
    struct NewParking {
        static ImageAsset arrow_down();
        static ImageAsset hand_zoom_in_ic();
    };

    static void resetCacheForTesting();
};

} // namespace kit
