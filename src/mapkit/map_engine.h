#pragma once

#include "mapkit/frame_layout.h"
#include "mapkit/location_manager.h"
#include "mapkit/map_event_dispatcher.h"
#include "mapkit/map_event_token.h"
#include "mapkit/map_types.h"
#include "mapkit/ornaments.h"
#include "mapkit/point_annotation_manager.h"
#include "mapkit/projection.h"
#include "mapkit/style.h"
#include "mapkit/style_uri.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QPainter;

namespace mapkit {

class CameraAnimation;

struct QueriedFeature {
    QString sourceId;
    QString layerId;
    QJsonValue identifier;
    QJsonObject properties;
};

// One marker as the current frame draws it: a feature of a symbol layer (its icon or its text shown)
// or of a circle layer, in view points. A feature that two layers draw (a cluster's disc and its
// count) is one marker, its rectangle the union of both.
struct DrawnMarker {
    QString sourceId;
    QJsonValue identifier;
    QJsonObject properties;
    // What the frame writes on it (a price, a count), empty when nothing.
    QString text;
    QRectF rect;
    // A point of it where a tap reaches it first among the markers asked for, so that a tap there
    // does what a tap on what is seen does.
    QPointF tapPoint;
};

// The answer of a rendered-feature query: the features, topmost first, or an error.
struct FeatureQueryResult {
    std::vector<QueriedFeature> features;
    std::optional<QString> error;
    bool ok() const { return !error.has_value(); }
};

// The headless map: style, camera, annotation managers, position marker, ornaments and events. Every
// event is delivered on the scheduler's loop; camera changes are reported synchronously, each step
// of an animation included, and animations advance on the scheduler's timers.
class MapEngine {
public:
    using Duration = std::chrono::milliseconds;
    using EventHandler = MapEventDispatcher::EventHandler;
    using GestureHandler = MapEventDispatcher::GestureHandler;
    using LongPressHandler = MapEventDispatcher::LongPressHandler;

    // The closest a fit zooms in unless its caller says otherwise: a street with its neighbours.
    static constexpr double kDefaultFitMaxZoom = 16;

    explicit MapEngine(rx::Scheduler& scheduler = rx::Scheduler::main(), QSizeF viewport = QSizeF(390, 844));
    ~MapEngine();
    MapEngine(const MapEngine&) = delete;
    MapEngine& operator=(const MapEngine&) = delete;

    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(QSizeF size);

    // Style. Loading finishes on a later turn of the loop: style-data loaded, style loaded, then map
    // loaded. It drops every source, layer and image added at run time; annotation managers and the
    // position marker are drawn again on the new style.
    void loadStyle(const StyleUri& uri);
    void loadStyleJson(const QByteArray& json);
    std::optional<StyleUri> styleUri() const { return m_styleUri; }
    bool isStyleLoaded() const { return m_styleLoaded; }
    Style& style() { return *m_style; }
    const Style& style() const { return *m_style; }

    // Camera
    const CameraState& cameraState() const { return m_camera; }
    // Jumps at once; a running animation stops.
    void setCamera(const CameraOptions& options);
    void easeTo(const CameraOptions& options, Duration duration,
                AnimationCurve curve = AnimationCurve::EaseInOut,
                std::function<void(bool finished)> completion = {});
    // Stops a running animation where it is; its completion is told it did not finish.
    void cancelAnimations();
    bool isAnimating() const { return m_animation != nullptr; }
    // Whether the camera is on the move: an animation runs or a gesture is under way. The map goes
    // idle (MapEvent::MapIdle) once it stops.
    bool isMoving() const { return m_animation != nullptr || m_activeGestures > 0; }
    // The camera that shows every coordinate inside the padded view at the given bearing and pitch
    // (the current ones when not given; those fields are then left unset in the answer), zoomed in no
    // further than maxZoom, so that one point or a few close together show at street level. Padding
    // larger than the view is shrunk so that a fit always exists. No coordinates: an empty change.
    CameraOptions cameraFor(const QList<LatLng>& coordinates, const EdgeInsets& padding,
                            std::optional<double> bearing = std::nullopt,
                            std::optional<double> pitch = std::nullopt,
                            double maxZoom = kDefaultFitMaxZoom) const;
    CameraOptions cameraFor(const CoordinateBounds& bounds, const EdgeInsets& padding,
                            std::optional<double> bearing = std::nullopt,
                            std::optional<double> pitch = std::nullopt,
                            double maxZoom = kDefaultFitMaxZoom) const;
    Projection projection() const { return Projection(m_camera, m_viewport); }
    QPointF pointFor(LatLng coordinate) const { return projection().pointFor(coordinate); }
    LatLng coordinateFor(QPointF point) const { return projection().coordinateFor(point); }

    // Events. A handler stays registered for as long as the map, or with an owner for as long as the
    // owner too; the token cancels it earlier (see MapEventToken).
    MapEventToken on(MapEvent type, EventHandler handler);
    MapEventToken on(MapEvent type, QObject* owner, EventHandler handler);
    MapEventToken once(MapEvent type, EventHandler handler);
    MapEventToken once(MapEvent type, QObject* owner, EventHandler handler);
    MapEventToken onGestureBegan(GestureHandler handler);
    MapEventToken onGestureBegan(QObject* owner, GestureHandler handler);
    MapEventToken onGestureEnded(GestureHandler handler);
    MapEventToken onGestureEnded(QObject* owner, GestureHandler handler);
    MapEventToken onLongPress(LongPressHandler handler);
    MapEventToken onLongPress(QObject* owner, LongPressHandler handler);

    // Annotation managers; the manager's layer goes at the position in the current style.
    std::shared_ptr<PointAnnotationManager> makePointAnnotationManager(const QString& id,
                                                                       const LayerPosition& position = {});
    void removeAnnotationManager(const QString& id);
    std::shared_ptr<PointAnnotationManager> annotationManager(const QString& id) const;

    // Answers on a later turn of the loop.
    void queryRenderedFeatures(QPointF point, double tolerance,
                               std::function<void(const FeatureQueryResult&)> done);
    // The same, at once (for the map's own taps and for tests).
    FeatureQueryResult renderedFeaturesAt(QPointF point, double tolerance) const;

    LocationManager& location() { return m_location; }
    const LocationManager& location() const { return m_location; }

    const Ornaments& ornaments() const { return m_ornaments; }
    void setOrnaments(const Ornaments& ornaments);

    // Input, from the view's gesture recogniser. A pan, pinch or rotation that begins stops a running
    // animation, and the camera then moves with the fingers (camera changes give the gesture as reason).
    void gestureBegan(GestureType type, QPointF point, const std::optional<FeatureRef>& only = {});
    void gestureEnded(GestureType type, QPointF point, const std::optional<FeatureRef>& only = {});
    // With only, the tap reaches that feature and nothing else drawn at the point.
    void tap(QPointF point, const std::optional<FeatureRef>& only = {});
    void longPress(LongPressState state, QPointF point);
    void panBy(QPointF delta);
    void zoomBy(double factor, QPointF anchor);
    void rotateBy(double degrees);

    // The markers of the given sources that the frame draws inside the view, in the frame's drawing
    // order; one that others cover whole is left out, as nobody sees it.
    std::vector<DrawnMarker> drawnMarkers(const QSet<QString>& sourceIds) const;

    // Frame
    const FrameLayout& frame() const;
    void render(QPainter& painter) const;
    QImage renderImage() const;
    // The layers as a frame laid out for another view of the map shows them (a larger one, another
    // camera), without the ornaments; and the ornaments alone, as this view shows them.
    void renderLayers(QPainter& painter, const Projection& projection, std::size_t firstLayer = 0,
                      std::size_t endLayer = std::numeric_limits<std::size_t>::max()) const;
    void renderOrnaments(QPainter& painter) const;
    // Changes whenever what is drawn changes other than by the camera: the style, a source, a layer,
    // an image, the view's size; all but the position marker's moves, which change positionVersion.
    std::uint64_t contentVersion() const { return m_contentVersion; }
    std::uint64_t positionVersion() const { return m_positionVersion; }
    // Called whenever what is drawn changes.
    void setRepaintHandler(std::function<void()> handler) { m_repaint = std::move(handler); }
    // Also called whenever what is drawn changes, for as long as the owner lives.
    void observeFrame(QObject* owner, std::function<void()> handler);

    static constexpr const char* kPuckLayerId = "puck";
    static constexpr const char* kPuckImageId = "lumra-puck";

private:
    void finishLoad(const QByteArray& json, int generation);
    void attachStyle(std::unique_ptr<Style> style);
    void addManagerToStyle(PointAnnotationManager& manager, const LayerPosition& position);
    void syncManager(PointAnnotationManager& manager);
    void syncPuck();
    void applyCamera(CameraState state, CameraChangeReason reason = CameraChangeReason::Programmatic);
    CameraState resolve(const CameraOptions& options) const;
    void animationFrame(const CameraState& state, bool last);
    void scheduleIdle();
    void invalidate();
    void contentChanged();

    friend class PointAnnotationManager;

    rx::Scheduler& m_scheduler;
    QSizeF m_viewport;
    std::unique_ptr<Style> m_style;
    std::optional<StyleUri> m_styleUri;
    bool m_styleLoaded = false;
    bool m_mapLoaded = false;
    int m_loadGeneration = 0;

    CameraState m_camera;
    std::unique_ptr<CameraAnimation> m_animation;

    MapEventDispatcher m_events;

    std::vector<std::shared_ptr<PointAnnotationManager>> m_managers;
    LocationManager m_location;
    qint64 m_puckImageKey = -1;
    double m_puckImageScale = 1;
    Ornaments m_ornaments;
    int m_activeGestures = 0;
    bool m_idlePending = false;

    mutable std::optional<FrameLayout> m_frame;
    std::uint64_t m_contentVersion = 0;
    std::uint64_t m_positionVersion = 0;
    bool m_movingPuck = false;
    std::function<void()> m_repaint;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_frameObservers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace mapkit
