#pragma once

#include "map/base_point_annotation.h"
#include "map/favourites_source.h"
#include "model/location_search_result.h"

#include <QString>

#include <memory>

namespace map {

// The start or end marker of a journey.
class JourneyRouteAnnotation : public BasePointAnnotation {
public:
    enum class PointType { from, to };

    // "from" or "to"
    static QString rawValue(PointType type);

    // Nothing without a result. A start marker shows "Journey_From_Map_Icon" registered as "from" plus
    // the map's appearance suffix ("", "_light" or "_dark"). An end marker at a favourite place shows
    // that kind's favourite pin; else at a favourite stop the stop's selected favourite icon
    // ("<kind>_selected_favourited"); else the destination pin
    // ("SearchDestinationResultAnnotationIndentifier"); it stands on its bottom tip.
    static std::shared_ptr<JourneyRouteAnnotation>
    create(const std::shared_ptr<const model::LocationSearchResult>& result, PointType type,
           const QString& userInterfaceStyleIdentifier, const FavouritesSource& favourites);

    PointType type() const { return m_type; }

    // Use create(); public for std::make_shared.
    JourneyRouteAnnotation(mapkit::LatLng coordinate, PointType type);

private:
    PointType m_type;
};

} // namespace map
