#pragma once

#include "model/parking_kinds.h"
#include "model/point_of_interest_type.h"

#include <QImage>

namespace kit {

// Platform images (map markers and pins), drawn from the package's SVGs at twice their size; a
// missing drawing is an empty (null) image, never an error.
struct LumraUIImage {
    static constexpr qreal scale = 2.0;

    struct Journey {
        static QImage destination_icon();
        static QImage preview_destination_icon();
    };
    struct Map {
        static QImage tbt_user_location();
        struct FindingOnMap {
            static QImage pin_on_map();
        };
        struct Favourite {
            static QImage fav_pin_custom_address_ic_highlighted();
            static QImage fav_pin_home_ic_highlighted();
            static QImage fav_pin_work_ic_highlighted();
            static QImage fav_pin_school_ic_highlighted();
            static QImage fav_pin_custom_address_ic();
            static QImage fav_pin_home_ic();
            static QImage fav_pin_work_ic();
            static QImage fav_pin_school_ic();
        };
    };

    // Drawn anew on every call.
    struct TransportType {
        static QString mapImageName(model::PointOfInterestType type, bool isFavourited);
        static QString mapImageSelectedName(model::PointOfInterestType type, bool isFavourited);
        static QImage mapImage(model::PointOfInterestType type, bool isFavourited);
        static QImage mapImageSelected(model::PointOfInterestType type, bool isFavourited);

        static QString mapImageName(model::OffStreetParking state);
        static QString mapImageSelectedName(model::OffStreetParking state);
        static QImage mapImage(model::OffStreetParking state);
        static QImage mapImageSelected(model::OffStreetParking state);

        static QString mapImageSelectedName(model::OnStreetParking state);
        static QImage mapImageSelected(model::OnStreetParking state);
    };
    struct ParkingLegend {
        static QString iconName(model::OnStreetParking state);
        static QImage icon(model::OnStreetParking state);
    };

    // The named drawing, or an empty image.
    static QImage named(const QString& name);

    static void resetCacheForTesting();
};

} // namespace kit
