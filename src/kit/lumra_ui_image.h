#pragma once

#include "kit/generated/lumra_ui_image.h"
#include "model/parking_kinds.h"
#include "model/point_of_interest_type.h"

#include <QImage>

namespace kit {

// Platform images (map markers and pins), drawn from the package's SVGs at twice their size; a
// missing drawing is an empty (null) image, never an error. The members listed in
// lumra_ui_image.toml are drawn once and kept, the "vesk" edition taking its variant where it has
// one; one whose drawing the bundle lacks fails the build.
struct LumraUIImage : generated::LumraUIImage {
    static constexpr qreal scale = 2.0;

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
};

} // namespace kit
