#pragma once

#include "map/clustered_parking_layers.h"
#include "map/poi_parking_annotation.h"
#include "mapkit/feature.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

namespace backend {
class UserLocationDataSource;
}

namespace mapkit {
class Style;
}

namespace rx {
class CancellableSet;
}

namespace map {

class MapDrawingHost;

// The parking of the region while the parking filter is on: the off-street car parks through the
// clustered layers, the on-street parking as coloured street lines and areas with an icon at the
// selected stretch. Keeps both in step with the store's list and selection, returns the camera to the
// chosen place when a car-park card closes, and brings car parks into view after a search around the
// user.
class ParkingLayers : public QObject {
    Q_OBJECT

public:
    static constexpr const char* onStreetSourceIdentifier = "MyOnStreetSourceIdentifier";
    static constexpr const char* onStreetLineLayerIdentifier = "ONStreetLineIdentifier";
    static constexpr const char* onStreetMultilineLayerIdentifier = "ONStreetMultilineIdentifier";
    static constexpr const char* inlineIconLayerIdentifier = "inlineIconLayer";

    // The location source must outlive the layers.
    ParkingLayers(MapDrawingHost& host, const backend::UserLocationDataSource& location,
                  QObject* parent = nullptr);

    ClusteredParkingLayers& clusteredParking() { return m_clustered; }
    // The on-street items last drawn under the parking filter.
    const QList<POIParkingAnnotationPtr>& onStreetLayers() const { return m_onStreetLayers; }

    // The host's set-up calls these once each, in this order (the last among its final set-ups); the
    // subscriptions go into its set. Each does nothing without a store.
    void setupSelectedParkingSubscribers(rx::CancellableSet& cancellables);
    void setupPOIParkingAnnotationsSubscribers(rx::CancellableSet& cancellables);
    void setUpMakeNearestParkingVisiblePublisher(rx::CancellableSet& cancellables);

    // Draws all parking from the store again, under the parking filter (after each map load).
    void reloadPOIParking();
    // Replaces the on-street source's content with these items and rebuilds its three layers.
    void addOnStreetLines(const QList<POIParkingAnnotationPtr>& items);

    // The line colour by the feature's availability.
    static QJsonValue streetColor(kit::Appearance appearance);
    // The in-line icon by the feature's availability.
    static QJsonValue inlineIconName();
    void configStreetLineLayer(mapkit::Style& style, const QString& sourceID, bool isMultiline);
    void configInLineIcon(mapkit::Style& style, const QString& sourceID);

private:
    mapkit::FeatureList onStreetFeatures(const QList<POIParkingAnnotationPtr>& items) const;
    void drawParking(const QList<POIParkingAnnotationPtr>& list);
    void selectedParkingChanged(bool hadSelection, bool hasSelection);
    void makeNearestParkingVisible();

    MapDrawingHost& m_host;
    const backend::UserLocationDataSource& m_location;
    ClusteredParkingLayers m_clustered;
    QList<POIParkingAnnotationPtr> m_onStreetLayers;
};

} // namespace map
