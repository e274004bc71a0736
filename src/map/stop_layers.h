#pragma once

#include "map/map_layer_component.h"
#include "map/point_of_interest_annotation.h"
#include "map/stop_marker_icons.h"
#include "mapkit/status.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace map {

// The public-transport stops of the region as markers of the stop manager ("POIShapeSourceIdentifier"),
// and the style images of every stop and parking marker. The manager holds the store's stop markers
// (MapStore::stopMarkersPublisher(), which decides every icon) as they come; the layers change no
// marker and no selection. When the selected stop is cleared while a place is chosen, the camera eases
// back to the place.
class StopLayers final : public MapLayerComponent {
public:
    // Registers one style image; the loaded style's addImage unless a test sets another.
    using ImageRegistrar = std::function<mapkit::Status(const QString& name, const QImage& image)>;

    void setUp(MapDrawingHost& host, SetUpStep step, rx::CancellableSet& cancellables) override;
    void mapDidLoad(MapDrawingHost& host, MapLoadedStep step) override;

    // The 26 stop and parking images: each stop kind, on-street state and off-street state in case
    // order, each plain image followed by its "_selected" image. The first failure ends the
    // registration with "Load style error: " and the reason.
    void setupMapboxPOIs(MapDrawingHost& host);
    // The 12 favourited stop images: every kind + "_favourited", then every kind +
    // "_selected_favourited"; fails as setupMapboxPOIs does.
    void setupMapboxFavouritePOIs(MapDrawingHost& host);
    void setImageRegistrar(ImageRegistrar registrar) { m_registrar = std::move(registrar); }

private:
    void setupPOIAnnotationsSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables);
    // The camera's way back to the chosen place when the selected stop is cleared.
    void setupSelectedStopSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables);
    bool registerImages(MapDrawingHost& host, const QList<std::pair<QString, QImage>>& images);

    ImageRegistrar m_registrar;
    // Held by the subscriptions' closures, which do nothing once the layers are gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace map
