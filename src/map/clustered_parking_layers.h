#pragma once

#include "map/base_point_annotation.h"
#include "map/poi_parking_annotation.h"
#include "mapkit/feature.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>

namespace mapkit {
class Style;
}

namespace map {

class MapDrawingHost;

// The off-street car parks of the region in one clustered source: a single car park is its state icon
// with its price on it, a group is a circle with its count. The first fill after a style load creates
// the source and its three layers; later fills replace the source's data.
class ClusteredParkingLayers {
public:
    static constexpr const char* sourceIdentifier = "POIShapeSourceParkingIdentifier";
    static constexpr const char* unclusteredLayerIdentifier = "POIUnclusteredIconParkingIdentifier";
    static constexpr const char* clusterCircleLayerIdentifier = "POIClusteredCircleParkingIdentifier";
    static constexpr const char* clusterNumberLayerIdentifier = "POIClusteredNumberParkingIdentifier";
    static constexpr double clusterRadius = 28;
    static constexpr int clusterMaxZoom = 13;

    explicit ClusteredParkingLayers(MapDrawingHost& host);

    // Fills the source with one feature per car park, in list order. A list holding anything but
    // parking markers changes nothing.
    void addPOIs(const QList<std::shared_ptr<BasePointAnnotation>>& markers);
    void addPOIs(const QList<POIParkingAnnotationPtr>& markers);

    // The icon of a single car park, by its "type".
    static QJsonValue unClustedIconExpName();
    // The car park's feature; the selected one gets its "_selected" icon and a larger, raised price.
    mapkit::Feature feature(const POIParkingAnnotation& marker, bool isSelected) const;
    // The same with its icon and price worked out, and its texts as values made beforehand.
    mapkit::Feature feature(const POIParkingAnnotation& marker, bool isSelected, const QString& icon,
                            const QString& note, const QJsonValue& identifier, const QJsonValue& pointID,
                            const QJsonValue& noteValue) const;

private:
    void configMapSource(mapkit::Style& style, mapkit::FeatureList features);
    void configUnclusteredIcon(mapkit::Style& style, const QString& sourceID);
    void configClusteredIcon(mapkit::Style& style, const QString& sourceID);

    MapDrawingHost& m_host;
};

} // namespace map
