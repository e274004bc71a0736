/*
 * Builds a route's identifier from its id, end points and line colour; a change to the points
 * between the ends leaves it the same.
 */
#include "map/polyline_route.h"

#include "kit/color_conversion.h"
#include "map/coordinate_text.h"

namespace map {

QString PolylineRoute::reuseIdentifier() const
{
    const auto position = [](const mapkit::LatLng& p) {
        return coordinateText(p.latitude) + QLatin1Char(',') + coordinateText(p.longitude);
    };
    QString text = QStringLiteral("polyline-") + QString::number(id);
    if (!coordinates.isEmpty())
        text += QStringLiteral("_from") + position(coordinates.first());
    // A single point gives only the "_from" part, and an empty route gives neither.
    if (coordinates.size() >= 2)
        text += QStringLiteral("_to") + position(coordinates.last());
    return text + QLatin1Char('_') + kit::ColorConversion::hexValue(lineColor);
}

} // namespace map
