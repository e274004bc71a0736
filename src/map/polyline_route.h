#pragma once

#include "kit/dynamic_color.h"
#include "mapkit/map_types.h"
#include "model/journey_leg_type.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace map {

// One coloured line of a journey.
struct PolylineRoute {
    qint64 id = 0; // the line's number within its journey
    QList<mapkit::LatLng> coordinates;
    QColor lineColor;
    model::JourneyLegType type = model::JourneyLegType::walk;
    // A leg type's colour has its own shade in the dark appearance; a route's colour has none.
    std::optional<QColor> darkLineColor;

    // The colour the line is drawn in, in the given appearance.
    QColor lineColorFor(kit::Appearance appearance) const
    {
        return appearance == kit::Appearance::dark && darkLineColor ? *darkLineColor : lineColor;
    }
    // The line in a colour that follows the appearance.
    void setLineColor(const kit::DynamicColor& color)
    {
        lineColor = color.light;
        darkLineColor = color.dark;
    }

    // The id of the line's source and layer: "polyline-<id>", "_from<lat>,<lng>" of the first point,
    // "_to<lat>,<lng>" of the last when there are two or more, then "_" and the colour's hex text:
    // polyline-2_from-37.81,144.96_to-37.8,144.97_#FF0000.
    QString reuseIdentifier() const;

    friend bool operator==(const PolylineRoute&, const PolylineRoute&) = default;
};

} // namespace map
