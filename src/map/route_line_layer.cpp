/*
 * Turns one journey leg into a line style layer: the leg's type picks the width stops, the
 * appearance picks the colour, and walking adds a dash pattern.
 */
#include "map/route_line_layer.h"

#include "map/line_width.h"
#include "map/style_color_text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace map {

mapkit::StyleLayer routeLineLayer(const PolylineRoute& route, bool cyclingStyle, kit::Appearance appearance)
{
    const QString id = route.reuseIdentifier();
    // The same id names the layer and the source it reads, so the source has to be registered
    // under the route's reuseIdentifier.
    mapkit::StyleLayer layer(id, mapkit::LayerType::Line, id);
    QJsonArray width;
    switch (route.type) {
    case model::JourneyLegType::walk:
        width = widthStops(14, 3, 18, 6);
        break;
    // Arguments alternate zoom and width: 8 at both zooms keeps the line constant, while 6 to 18
    // lets it grow.
    case model::JourneyLegType::cycle:
        width = cyclingStyle ? widthStops(5, 8, 18, 8) : widthStops(14, 6, 18, 18);
        break;
    case model::JourneyLegType::drive:
    case model::JourneyLegType::train:
    case model::JourneyLegType::tram:
    case model::JourneyLegType::bus:
    case model::JourneyLegType::ferry:
        width = widthStops(14, 6, 18, 18);
        break;
    }
    QJsonObject properties{
        {QStringLiteral("line-cap"), QStringLiteral("round")},
        {QStringLiteral("line-join"), QStringLiteral("round")},
        {QStringLiteral("line-color"), styleColorText(route.lineColorFor(appearance))},
        {QStringLiteral("line-width"), width},
    };
    // Dash lengths are multiples of the line width, so at width 3 a dash is 9 long and its gap
    // 7.5.
    if (route.type == model::JourneyLegType::walk)
        properties.insert(QStringLiteral("line-dasharray"), QJsonArray{3, 2.5});
    layer.setProperties(properties);
    return layer;
}

} // namespace map
