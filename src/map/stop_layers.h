#pragma once

#include "map/map_layer_component.h"
#include "map/point_of_interest_annotation.h"
#include "mapkit/status.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace map {

// The size of a highlighted stop marker; the selected stop's icon is lifted by half its height.
inline constexpr QSizeF highlightPinSize(43, 51);

// The public-transport stops of the region as markers of the stop manager ("POIShapeSourceIdentifier"),
// and the style images of every stop and parking marker. While the public-transport filter is active
// the manager holds the store's stops, each with its kind's icon (favourited for the user's favourite
// stops); the selected stop shows its selected icon lifted by half the highlight pin's height, and stays
// drawn even when a new answer no longer has it. Under every other filter only the selected stop is
// drawn (nothing under cycling), and nothing while a journey's lines are shown.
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

    // The icon names of a stop.
    static QString iconName(model::PointOfInterestType type, bool favourited);
    static QString selectedIconName(model::PointOfInterestType type, bool favourited);
    // Where the selected stop's icon is drawn from its point: half the highlight pin's height up.
    static QPointF selectedIconOffset();

private:
    void setupPOIAnnotationsSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables);
    void setupSelectedAnnotationSubscribers(MapDrawingHost& host, rx::CancellableSet& cancellables);
    bool registerImages(MapDrawingHost& host, const QList<std::pair<QString, QImage>>& images);

    ImageRegistrar m_registrar;
    // Held by the subscriptions' closures, which do nothing once the layers are gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace map
