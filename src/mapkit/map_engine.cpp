/*
 * Holds the state of one map (style, camera, annotations, position marker) and turns it into
 * frames, events and query answers. A change of content or camera goes through invalidate, which
 * drops the cached layout, asks for a repaint and tells the frame observers; frame() lays out
 * again at the next need. Content changes also raise a version number, while camera moves do not,
 * so a picture kept elsewhere can tell the two apart. Style loads, completions and idle checks are
 * posted to the scheduler, and each posted task holds a weak pointer to m_alive, because the map
 * may be gone when it runs.
 */
#include "mapkit/map_engine.h"

#include "mapkit/camera_animation.h"
#include "mapkit/camera_math.h"
#include "mapkit/cover_raster.h"
#include "mapkit/map_renderer.h"

#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <tuple>
#include <utility>

namespace mapkit {

namespace {

// Used both for real taps and for the tap points that drawnMarkers works out; the two must agree,
// or a point reported as reachable could hit something else.
constexpr double kTapTolerance = 4;

// Three discs: a faint shadow, a white disc one pixel above it, and a blue disc centred on the
// white one. The white is 20 wide and the blue 13, which leaves a white ring of 3.5.
QImage defaultPuck()
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QRectF(1, 2, 20, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setBrush(QColor(0x1a, 0x73, 0xe8));
    p.drawEllipse(QRectF(4.5, 4.5, 13, 13));
    return image;
}

} // namespace

// An empty style stands in until one is loaded, so the methods can use m_style without a null
// check.
MapEngine::MapEngine(rx::Scheduler& scheduler, QSizeF viewport)
    : m_scheduler(scheduler)
    , m_viewport(viewport)
    , m_style(std::make_unique<Style>())
{
    m_style->setChangeHandler([this] { contentChanged(); });
    m_location.setChangeHandler([this] { syncPuck(); });
}

MapEngine::~MapEngine()
{
    *m_alive = false;
    // The animation's frame callback holds this object, so it is stopped before the members go.
    if (m_animation)
        m_animation->stop();
    // Callers may still hold these managers. With the pointer cleared, setAnnotations on them only
    // stores the list.
    for (auto& manager : m_managers)
        manager->m_engine = nullptr;
}

// An empty size is ignored and the last usable one kept. A new size counts as a content change, so
// it raises the content version as well as redrawing.
void MapEngine::setViewportSize(QSizeF size)
{
    if (size == m_viewport || size.isEmpty())
        return;
    m_viewport = size;
    contentChanged();
    m_events.send(MapEvent::CameraChanged);
    scheduleIdle();
}

void MapEngine::contentChanged()
{
    // m_movingPuck is set only while syncPuck writes the marker's location. Such a change raises
    // the position version alone, so a picture made without the marker stays valid while positions
    // arrive.
    ++(m_movingPuck ? m_positionVersion : m_contentVersion);
    invalidate();
}

void MapEngine::invalidate()
{
    // Dropped before the repaint is asked for, so that whoever draws or queries next gets a new
    // layout.
    m_frame.reset();
    if (m_repaint)
        m_repaint();
    if (m_frameObservers.empty())
        return;
    // Observers are not removed by hand; one whose owner has been destroyed is dropped here.
    std::erase_if(m_frameObservers, [](const auto& observer) { return observer.first.isNull(); });
    // A handler may add or drop observers, or end the map: it runs on a copy.
    std::weak_ptr<bool> alive = m_alive;
    const auto observers = m_frameObservers;
    for (const auto& [owner, handler] : observers) {
        if (alive.expired())
            return;
        // Checked again in the copy, because an earlier handler may have deleted this owner.
        if (owner)
            handler();
    }
}

// The handler runs after each change of the frame for as long as the owner lives. One registered
// with a null owner is dropped at the next change without being called.
void MapEngine::observeFrame(QObject* owner, std::function<void()> handler)
{
    m_frameObservers.emplace_back(owner, std::move(handler));
}

// Style

void MapEngine::loadStyle(const StyleUri& uri)
{
    m_styleUri = uri;
    // Each load takes the next number, and a posted load that finds a newer one gives up. Two
    // calls in a row take, say, 1 and 2: the task of 1 sees 2 and returns, so only the last style
    // asked for is attached.
    const int generation = ++m_loadGeneration;
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive, generation, uri] {
        if (alive.expired() || generation != m_loadGeneration)
            return;
        QFile file(uri.resourcePath());
        if (!file.open(QIODevice::ReadOnly)) {
            // The style attached before stays in use after a failure, here and in finishLoad.
            m_events.send(MapEvent::MapLoadingError, QStringLiteral("no style at %1").arg(uri.toString()));
            return;
        }
        finishLoad(file.readAll(), generation);
    });
}

// Like loadStyle, but the style comes from no URI, so the remembered one is cleared. The work is
// still posted, and the events arrive after the caller has returned.
void MapEngine::loadStyleJson(const QByteArray& json)
{
    m_styleUri.reset();
    const int generation = ++m_loadGeneration;
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive, generation, json] {
        if (!alive.expired() && generation == m_loadGeneration)
            finishLoad(json, generation);
    });
}

// Parses first and replaces the current style only on success. The events come in a fixed order:
// StyleDataLoaded, StyleLoaded, then MapLoaded from a later task.
void MapEngine::finishLoad(const QByteArray& json, int generation)
{
    QString error;
    std::unique_ptr<Style> style = Style::fromJson(json, &error);
    if (!style) {
        m_events.send(MapEvent::MapLoadingError, error);
        return;
    }
    attachStyle(std::move(style));
    m_styleLoaded = true;
    m_events.send(MapEvent::StyleDataLoaded);
    m_events.send(MapEvent::StyleLoaded);
    // The map counts as loaded once its first frame with the new style could be drawn.
    std::weak_ptr<bool> alive = m_alive;
    // If a handler of the events above starts another load, the generation no longer matches, and
    // MapLoaded is left to that later load.
    m_scheduler.post([this, alive, generation] {
        if (alive.expired() || generation != m_loadGeneration)
            return;
        m_mapLoaded = true;
        m_events.send(MapEvent::MapLoaded);
        scheduleIdle();
    });
}

// Moves the map's own layers into a new style. The annotation managers are added again at the top
// in the order they were made, so a position given to makePointAnnotationManager is not restored;
// the marker follows them.
void MapEngine::attachStyle(std::unique_ptr<Style> style)
{
    m_style = std::move(style);
    m_style->setChangeHandler([this] { contentChanged(); });
    for (auto& manager : m_managers)
        addManagerToStyle(*manager, LayerPosition::top());
    syncPuck();
    // Raises the content version even when there are no managers and no marker to add.
    contentChanged();
}

// Annotation managers

std::shared_ptr<PointAnnotationManager> MapEngine::makePointAnnotationManager(const QString& id,
                                                                              const LayerPosition& position)
{
    // An existing manager is returned as it is, and the position asked for is then ignored.
    if (auto existing = annotationManager(id))
        return existing;
    std::shared_ptr<PointAnnotationManager> manager(new PointAnnotationManager(this, id));
    m_managers.push_back(manager);
    addManagerToStyle(*manager, position);
    return manager;
}

// An unknown id is ignored. A caller that still holds the manager may go on using it, but it no
// longer reaches the map.
void MapEngine::removeAnnotationManager(const QString& id)
{
    auto it =
        std::find_if(m_managers.begin(), m_managers.end(), [&](const auto& m) { return m->id() == id; });
    if (it == m_managers.end())
        return;
    (*it)->m_engine = nullptr;
    m_managers.erase(it);
    // The layer goes first, so that at no moment does a layer name a source that is gone.
    m_style->removeLayer(id);
    m_style->removeSource(id);
}

std::shared_ptr<PointAnnotationManager> MapEngine::annotationManager(const QString& id) const
{
    for (const auto& m : m_managers)
        if (m->id() == id)
            return m;
    return nullptr;
}

// The manager's id serves as source id and layer id alike; tap relies on this to get from a hit's
// layer to its manager. A source or layer the style already has under that id is used as it
// stands.
void MapEngine::addManagerToStyle(PointAnnotationManager& manager, const LayerPosition& position)
{
    const QString& id = manager.id();
    if (!m_style->sourceExists(id))
        m_style->addSource(id, GeoJsonSourceOptions{});
    if (!m_style->layerExists(id)) {
        StyleLayer layer(id, LayerType::Symbol, id);
        // Icon, anchor and offset are read from each feature's own properties, so one layer can
        // draw annotations that look different.
        layer.setProperties(QJsonObject{
            {QStringLiteral("icon-image"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-image")}},
            {QStringLiteral("icon-anchor"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-anchor")}},
            {QStringLiteral("icon-offset"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-offset")}},
            {QStringLiteral("icon-allow-overlap"), true},
        });
        // When the position asked for is refused, the layer is added at the default place rather
        // than left out.
        if (!m_style->addLayer(layer, position).ok())
            m_style->addLayer(std::move(layer));
    }
    syncManager(manager);
}

// Rebuilds the manager's whole source from its annotations: missing or changed images are added to
// the style, each annotation becomes a point feature, and the new list replaces the old data.
// Changing one annotation therefore costs a pass over all of them.
void MapEngine::syncManager(PointAnnotationManager& manager)
{
    FeatureList features;
    features.reserve(std::size_t(manager.annotations().size()));
    // Thousands of markers draw a handful of icons: each look's properties are made once and shared.
    // Offsets by their bits, so that each look is told apart exactly (-0, NaN).
    using Look = std::tuple<QString, IconAnchor, quint64, quint64>;
    std::map<Look, QJsonObject> looks;
    for (const PointAnnotation& a : manager.annotations()) {
        if (a.image && !a.image->name.isEmpty()) {
            const StyleImage* existing = m_style->image(a.image->name);
            // The cache key tells whether both are the same image data without comparing pixels.
            // Another image under a known name replaces the old one.
            if (!existing || existing->image.cacheKey() != a.image->image.cacheKey())
                m_style->addImage(a.image->name, a.image->image);
        }
        // With 5000 annotations in three looks, try_emplace inserts three times and the properties
        // are filled three times; the other features take implicitly shared copies.
        auto [look, made] =
            looks.try_emplace(Look{a.iconImage, a.iconAnchor, std::bit_cast<quint64>(a.iconOffset.x()),
                                   std::bit_cast<quint64>(a.iconOffset.y())});
        if (made) {
            look->second.insert(QStringLiteral("icon-image"), a.iconImage);
            look->second.insert(QStringLiteral("icon-anchor"), PointAnnotation::anchorName(a.iconAnchor));
            look->second.insert(QStringLiteral("icon-offset"),
                                QJsonArray{a.iconOffset.x(), a.iconOffset.y()});
        }
        Feature f;
        // tap compares this identifier, as a string, with the annotations' ids to find the
        // annotation that was hit.
        f.identifier = a.id();
        f.geometry = Geometry::point(a.point);
        f.properties = look->second;
        features.push_back(std::move(f));
    }
    m_style->setSourceData(manager.id(), std::move(features));
}

// The list is stored even when the manager belongs to no map; only the update of the style needs
// the engine.
void PointAnnotationManager::setAnnotations(QList<PointAnnotation> annotations)
{
    m_annotations = std::move(annotations);
    if (m_engine)
        m_engine->syncManager(*this);
}

// Position marker

void MapEngine::syncPuck()
{
    // Brings the marker's image, layer and location in the style into line with the options and
    // the latest position. It is called for each marker change or position and once for each new
    // style, so the steps check what is already there.
    const PuckOptions& puck = m_location.puck();
    const QString layerId = QLatin1String(kPuckLayerId);
    if (!puck.enabled) {
        if (m_style->layerExists(layerId))
            m_style->removeLayer(layerId);
        return;
    }
    // Positions arrive often; the picture is made again only when the marker's options change.
    const qint64 imageKey = puck.image.cacheKey();
    // The key is that of the image in the options, not of the scaled result, which would be new
    // each time. The check for the image itself catches a newly attached style, where key and
    // scale are unchanged but the image is missing.
    if (!m_style->hasImage(QLatin1String(kPuckImageId)) || imageKey != m_puckImageKey ||
        puck.scale != m_puckImageScale) {
        QImage image = puck.image.isNull() ? defaultPuck() : puck.image;
        // A scale of 2 turns the built-in 22 by 22 picture into 44 by 44.
        if (puck.scale != 1 && !image.isNull())
            image = image.scaled((QSizeF(image.size()) * puck.scale).toSize(), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        m_style->addImage(QLatin1String(kPuckImageId), image);
        m_puckImageKey = imageKey;
        m_puckImageScale = puck.scale;
    }
    if (!m_style->layerExists(layerId)) {
        StyleLayer layer(layerId, LayerType::LocationIndicator);
        layer.setProperty(QStringLiteral("bearing-image"), QLatin1String(kPuckImageId));
        m_style->addLayer(std::move(layer));
    }
    const auto latest = m_location.latestLocation();
    // Latitude comes first here, with an altitude of 0 when none is known. Without a position the
    // property is set to null.
    const QJsonValue location =
        latest ? QJsonValue(QJsonArray{latest->coordinate.latitude, latest->coordinate.longitude,
                                       latest->altitude.value_or(0)})
               : QJsonValue();
    // The flag spans this one call: the image and layer added above are content changes and must
    // raise the content version.
    m_movingPuck = true;
    m_style->setLayerProperty(layerId, QStringLiteral("location"), location);
    m_movingPuck = false;
}

// Events

MapEventToken MapEngine::on(MapEvent type, EventHandler handler)
{
    return m_events.on(type, nullptr, std::move(handler));
}

MapEventToken MapEngine::on(MapEvent type, QObject* owner, EventHandler handler)
{
    return m_events.on(type, owner, std::move(handler));
}

MapEventToken MapEngine::once(MapEvent type, EventHandler handler)
{
    return m_events.once(type, nullptr, std::move(handler));
}

MapEventToken MapEngine::once(MapEvent type, QObject* owner, EventHandler handler)
{
    return m_events.once(type, owner, std::move(handler));
}

MapEventToken MapEngine::onGestureBegan(GestureHandler handler)
{
    return m_events.onGestureBegan(nullptr, std::move(handler));
}

MapEventToken MapEngine::onGestureBegan(QObject* owner, GestureHandler handler)
{
    return m_events.onGestureBegan(owner, std::move(handler));
}

MapEventToken MapEngine::onGestureEnded(GestureHandler handler)
{
    return m_events.onGestureEnded(nullptr, std::move(handler));
}

MapEventToken MapEngine::onGestureEnded(QObject* owner, GestureHandler handler)
{
    return m_events.onGestureEnded(owner, std::move(handler));
}

MapEventToken MapEngine::onLongPress(LongPressHandler handler)
{
    return m_events.onLongPress(nullptr, std::move(handler));
}

MapEventToken MapEngine::onLongPress(QObject* owner, LongPressHandler handler)
{
    return m_events.onLongPress(owner, std::move(handler));
}

// Many calls before the task runs lead to one check. Whether the map is idle is judged when the
// task runs, so a gesture or animation begun in between suppresses the event; the end of either
// schedules a new check.
void MapEngine::scheduleIdle()
{
    if (m_idlePending)
        return;
    m_idlePending = true;
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive] {
        if (alive.expired())
            return;
        // Cleared before the event is sent, so that a handler that moves the camera can schedule
        // the next check.
        m_idlePending = false;
        if (m_mapLoaded && !m_animation && m_activeGestures == 0)
            m_events.send(MapEvent::MapIdle);
    });
}

// Camera

CameraState MapEngine::resolve(const CameraOptions& options) const
{
    return CameraMath::resolved(m_camera, options);
}

// The common end of the camera methods and of each animation step. The state is constrained before
// it is compared, so a move that the limits undo causes neither a redraw nor an event.
void MapEngine::applyCamera(CameraState s, CameraChangeReason reason)
{
    s = CameraMath::constrained(s);
    if (s == m_camera)
        return;
    m_camera = s;
    // Only the layout is dropped and the content version stays, since the map draws the same
    // things from another view. This comes before the event, so that a handler that queries
    // features gets the new frame.
    invalidate();
    m_events.send(MapEvent::CameraChanged, {}, reason);
    scheduleIdle();
}

// Jumps without animation. A running one is cancelled first, or its next step would overwrite this
// camera.
void MapEngine::setCamera(const CameraOptions& options)
{
    cancelAnimations();
    applyCamera(resolve(options));
}

void MapEngine::easeTo(const CameraOptions& options, Duration duration, AnimationCurve curve,
                       std::function<void(bool)> completion)
{
    cancelAnimations();
    // Resolved after the cancel, so the move starts from where the stopped animation left the
    // camera.
    const CameraState target = resolve(options);
    // Zero or negative durations jump at once. The completion is still posted, so it does not run
    // inside the caller's own call.
    if (duration.count() <= 0) {
        applyCamera(target);
        if (completion) {
            std::weak_ptr<bool> alive = m_alive;
            m_scheduler.post([alive, completion] {
                if (!alive.expired())
                    completion(true);
            });
        }
        return;
    }
    // The target is not constrained here; applyCamera does that for each step.
    m_animation = std::make_unique<CameraAnimation>(m_scheduler, m_camera, target, duration, curve,
                                                    std::move(completion));
    m_animation->start([this](const CameraState& state, bool last) { animationFrame(state, last); });
}

void MapEngine::animationFrame(const CameraState& state, bool last)
{
    if (!last) {
        applyCamera(state, CameraChangeReason::Animation);
        return;
    }
    // On the last step the animation is taken down before anything else is told. Handlers and the
    // completion then find no animation running, and one they start is not mistaken for the
    // finished one.
    auto completion = m_animation->takeCompletion();
    m_animation.reset();
    applyCamera(state, CameraChangeReason::Animation);
    // applyCamera returns early when the last step changes nothing, and then schedules no idle
    // check itself.
    scheduleIdle();
    if (completion)
        completion(true);
}

// Ends a running animation where it stands and calls its completion with false at once, not
// through the scheduler.
void MapEngine::cancelAnimations()
{
    if (!m_animation)
        return;
    // Moved out of the member first: the completion may call back into the map and must not find
    // the stopped animation there.
    auto animation = std::move(m_animation);
    animation->stop();
    scheduleIdle();
    if (auto completion = animation->takeCompletion())
        completion(false);
}

// Only works out the options; the caller passes them to setCamera or easeTo to move the map.
CameraOptions MapEngine::cameraFor(const QList<LatLng>& coordinates, const EdgeInsets& padding,
                                   std::optional<double> bearing, std::optional<double> pitch,
                                   double maxZoom) const
{
    return CameraMath::fit(coordinates, padding, bearing, pitch, maxZoom, m_camera, m_viewport);
}

CameraOptions MapEngine::cameraFor(const CoordinateBounds& bounds, const EdgeInsets& padding,
                                   std::optional<double> bearing, std::optional<double> pitch,
                                   double maxZoom) const
{
    return cameraFor(CameraMath::corners(bounds), padding, bearing, pitch, maxZoom);
}

// Queries

FeatureQueryResult MapEngine::renderedFeaturesAt(QPointF point, double tolerance) const
{
    FeatureQueryResult result;
    // An error rather than an empty list, so that a caller can tell "nothing there" from "cannot
    // know yet".
    if (!m_styleLoaded) {
        result.error = QStringLiteral("the style is not loaded");
        return result;
    }
    for (FrameLayout::Hit& hit : frame().hitsAt(point, std::max(0.0, tolerance)))
        result.features.push_back({hit.sourceId, hit.layerId, hit.identifier, hit.properties});
    return result;
}

void MapEngine::queryRenderedFeatures(QPointF point, double tolerance,
                                      std::function<void(const FeatureQueryResult&)> done)
{
    // Answer with the frame as it is now, as a renderer answers with what it drew.
    FeatureQueryResult result = renderedFeaturesAt(point, tolerance);
    std::weak_ptr<bool> alive = m_alive;
    // The answer is worked out already and only its delivery is posted, so a camera move in
    // between does not alter it. If the map ends first, done is not called.
    m_scheduler.post([alive, done = std::move(done), result = std::move(result)] {
        if (!alive.expired() && done)
            done(result);
    });
}

// Ornaments

void MapEngine::setOrnaments(const Ornaments& ornaments)
{
    if (ornaments == m_ornaments)
        return;
    // The layout is left alone: ornaments are drawn from the projection, not from the frame.
    m_ornaments = ornaments;
    if (m_repaint)
        m_repaint();
}

// Input

void MapEngine::gestureBegan(GestureType type, QPointF point, const std::optional<FeatureRef>& only)
{
    // Open gestures are counted because several may overlap; MapIdle waits until the count is back
    // at 0.
    ++m_activeGestures;
    // Each step of an animation sets the camera: left running, it would undo the fingers' moves.
    if (type != GestureType::SingleTap)
        cancelAnimations();
    m_events.sendGestureBegan(GestureEvent{type, point, only});
}

void MapEngine::gestureEnded(GestureType type, QPointF point, const std::optional<FeatureRef>& only)
{
    // An end without a beginning leaves the count at 0. At -1 the idle check, which asks for
    // exactly 0, would fail at rest.
    m_activeGestures = std::max(0, m_activeGestures - 1);
    m_events.sendGestureEnded(GestureEvent{type, point, only});
    scheduleIdle();
}

void MapEngine::tap(QPointF point, const std::optional<FeatureRef>& only)
{
    // A tap is sent as a whole gesture: began, then the managers' tap handlers, then ended. When
    // only is given, hits on other features are passed over.
    gestureBegan(GestureType::SingleTap, point, only);
    if (m_styleLoaded) {
        // The annotations under the finger, manager by manager, topmost first.
        std::vector<std::pair<std::shared_ptr<PointAnnotationManager>, QList<PointAnnotation>>> tapped;
        for (const FrameLayout::Hit& hit : frame().hitsAt(point, kTapTolerance)) {
            if (only && (hit.sourceId != only->sourceId || hit.identifier != only->identifier))
                continue;
            auto manager = annotationManager(hit.layerId);
            if (!manager)
                continue;
            // Hits are grouped by manager in the order of each manager's topmost hit, so a handler
            // is called once with all its annotations under the finger.
            auto it =
                std::find_if(tapped.begin(), tapped.end(), [&](const auto& e) { return e.first == manager; });
            if (it == tapped.end())
                it = tapped.insert(tapped.end(), {manager, {}});
            const QString id = hit.identifier.toString();
            for (const PointAnnotation& a : manager->annotations())
                if (a.id() == id) {
                    // Copied, as all hits are gathered before a handler runs: a handler may
                    // replace the annotations or remove the manager, which the shared pointer here
                    // keeps alive.
                    it->second.append(a);
                    break;
                }
        }
        std::weak_ptr<bool> alive = m_alive;
        for (auto& [manager, annotations] : tapped) {
            if (alive.expired())
                return;
            if (manager->tapHandler() && !annotations.isEmpty()) {
                // A copy, so that a handler may replace itself while it runs.
                auto handler = manager->tapHandler();
                handler(*manager, annotations);
            }
        }
        // A handler ended the map; the closing gesture event is then not sent.
        if (alive.expired())
            return;
    }
    gestureEnded(GestureType::SingleTap, point, only);
}

void MapEngine::longPress(LongPressState state, QPointF point)
{
    m_events.sendLongPress(state, point);
}

void MapEngine::panBy(QPointF delta)
{
    cancelAnimations();
    const LatLng center = CameraMath::pannedCenter(projection(), delta);
    applyCamera(resolve(CameraOptions{center, {}, {}, {}, {}}), CameraChangeReason::Gesture);
}

void MapEngine::zoomBy(double factor, QPointF anchor)
{
    // Checked before the cancel, so an unusable factor leaves a running animation alone.
    if (factor <= 0)
        return;
    cancelAnimations();
    applyCamera(resolve(CameraMath::zoomedAbout(projection(), factor, anchor)), CameraChangeReason::Gesture);
}

void MapEngine::rotateBy(double degrees)
{
    cancelAnimations();
    CameraOptions o;
    o.bearing = m_camera.bearing + degrees;
    applyCamera(resolve(o), CameraChangeReason::Gesture);
}

// Frame

std::vector<DrawnMarker> MapEngine::drawnMarkers(const QSet<QString>& sourceIds) const
{
    // Finds the features of the asked sources that show as symbols or circles, and for each a
    // point where a tap reaches it. Items are first joined into features, then features in view
    // become markers, then each marker gets its tap point from the top of the drawing order down.
    // Markers without such a point are left out.
    if (!m_styleLoaded)
        return {};
    const QRectF view(QPointF(0, 0), m_viewport);
    const FrameLayout& layout = frame();
    const std::vector<FrameLayer>& layers = layout.layers;
    std::vector<bool> asked(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l)
        asked[l] = sourceIds.contains(layers[l].sourceId);

    // Every feature the asked sources draw, by source and identifier: one that two layers draw (a
    // cluster's disc and its count) is one feature. Each item knows its feature, and each feature where
    // its topmost item stands in the drawing order.
    using Position = std::pair<std::size_t, std::size_t>; // layer, item
    // One feature. layer and item name the first item found for it, top its last one in drawing
    // order, and marker its index among the markers, or -1 while it has none.
    struct Key {
        std::size_t layer;
        std::size_t item;
        Position top;
        int marker = -1;
    };
    std::size_t askedItems = 0;
    for (std::size_t l = 0; l < layers.size(); ++l)
        askedItems += asked[l] ? layers[l].items.size() : 0;
    std::vector<Key> keys;
    keys.reserve(askedItems);
    std::vector<std::size_t> hashes;
    hashes.reserve(askedItems);
    // Open addressing over the keys, at most half full.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    // The size is a power of two, so a mask picks the slot: 100 items give bit_ceil(201), which is
    // 256. At least half the slots stay empty, so the search below always ends.
    std::vector<std::size_t> table(std::bit_ceil(2 * askedItems + 1), none);
    // The key of each asked item, from where its layer's items start.
    std::vector<std::uint32_t> keyOfItem(askedItems);
    // With asked layers of 3 and 5 items the starts are 0 and 3, and item 2 of the second has
    // index 5. Layers not asked take no room and must not be looked up here.
    std::vector<std::size_t> firstItem(layers.size(), 0);
    for (std::size_t l = 0, next = 0; l < layers.size(); ++l) {
        if (!asked[l])
            continue;
        const FrameLayer& layer = layers[l];
        const std::size_t sourceHash = qHash(layer.sourceId);
        firstItem[l] = next;
        next += layer.items.size();
        for (std::size_t i = 0; i < layer.items.size(); ++i) {
            const QJsonValue& identifier = layer.items[i].identifier;
            const std::size_t hash = sourceHash ^ (layer.items[i].identifierHash * 0x9e3779b97f4a7c15ull);
            std::size_t slot = hash & (table.size() - 1);
            for (; table[slot] != none; slot = (slot + 1) & (table.size() - 1)) {
                const Key& known = keys[table[slot]];
                const FrameLayer& knownLayer = layers[known.layer];
                // Equal hashes alone do not make one feature: source and identifier are compared
                // too, since two sources may use the same identifier.
                if (hashes[table[slot]] == hash && knownLayer.sourceId == layer.sourceId &&
                    knownLayer.items[known.item].identifier == identifier)
                    break;
            }
            if (table[slot] == none) {
                table[slot] = keys.size();
                keys.push_back(Key{l, i, {l, i}});
                hashes.push_back(hash);
            }
            // Overwritten at each item; as the walk follows the drawing order, the last write is
            // the topmost. A disc at layer 2, item 0 with its count at layer 3, item 4 ends with
            // top {3, 4}.
            keys[table[slot]].top = {l, i};
            keyOfItem[firstItem[l] + i] = std::uint32_t(table[slot]);
        }
    }

    // Each marker as where it is drawn and which item tells its feature and its text: only those a tap
    // can reach are copied out, which in a crowded view are few of them.
    struct Marker {
        QRectF rect;
        std::uint32_t layer;
        std::uint32_t item;
        const QString* text; // of the first of its items that writes one, or none
    };
    std::vector<std::uint32_t> markerKeys;
    markerKeys.reserve(keys.size());
    std::vector<Marker> markers;
    markers.reserve(keys.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const FrameLayer& layer = layers[l];
        if (!asked[l] || (layer.type != LayerType::Symbol && layer.type != LayerType::Circle))
            continue;
        for (std::size_t i = 0; i < layer.items.size(); ++i) {
            const FramePrimitive& item = layer.items[i];
            QRectF rect;
            if (layer.type == LayerType::Circle) {
                // Half the side, stroke included: radius 10 and stroke 2 around (50, 50) give a
                // square from 38 to 62.
                const double r = item.radius + item.strokeWidth;
                rect = QRectF(item.point - QPointF(r, r), QSizeF(2 * r, 2 * r));
            } else {
                // Icon and text can be hidden independently; the rectangle covers what is shown
                // and stays empty when neither is.
                if (item.iconShown)
                    rect = item.iconRect;
                if (item.textShown)
                    rect = rect.isNull() ? item.textRect : rect.united(item.textRect);
            }
            // Only this item is passed over. Another item of the same feature that lies in the
            // view can still make the marker.
            if (rect.isEmpty() || !rect.intersects(view))
                continue;
            // Points into the cached layout, which stays in place throughout this method; the text
            // is copied only for markers that are returned.
            const QString* text = layer.type == LayerType::Symbol && item.textShown && !item.text.isEmpty()
                                      ? &item.text
                                      : nullptr;
            const std::uint32_t itemKey = keyOfItem[firstItem[l] + i];
            Key& key = keys[itemKey];
            // A further item of a known marker widens its rectangle and may supply the missing
            // text. Identifier and properties stay those of the item that made the marker.
            if (key.marker >= 0) {
                Marker& same = markers[std::size_t(key.marker)];
                same.rect = same.rect.united(rect);
                if (!same.text)
                    same.text = text;
                continue;
            }
            key.marker = int(markers.size());
            markerKeys.push_back(itemKey);
            markers.push_back(Marker{rect, std::uint32_t(l), std::uint32_t(i), text});
        }
    }

    // Where a tap reaches each one first: its centre when nothing of theirs lies over it there, else
    // the first point of a grid over its visible part that it is alone at, or at least topmost. The
    // hits at a point are looked at from the top only as far as they tell that, among the items near
    // it in a grid of the asked layers. The markers are taken from the top down, each once all that is
    // drawn over it has gone into a raster of where a tap surely meets something: a point there is
    // neither its alone nor its topmost, so one buried in a crowded view needs few looks or none.
    const HitGrid grid(layers, m_viewport, &asked);
    CoverRaster cover(m_viewport);
    // Four steps give 5 by 5 lattice points, and with the middle 26 candidates, which fit the
    // 64-bit mask below. More than seven steps would not.
    constexpr std::size_t steps = 4;
    constexpr std::size_t points = 1 + (steps + 1) * (steps + 1);
    const auto tapPoint = [&](std::size_t m) -> std::optional<QPointF> {
        const std::uint32_t key = markerKeys[m];
        const QRectF seen = markers[m].rect.intersected(view);
        // Its middle first, then a lattice over it, row by row.
        std::array<double, steps + 1> xs;
        std::array<double, steps + 1> ys;
        for (std::size_t step = 0; step <= steps; ++step) {
            xs[step] = seen.left() + seen.width() * double(step) / steps;
            ys[step] = seen.top() + seen.height() * double(step) / steps;
        }
        const auto point = [&](std::size_t k) {
            // Point 0 is the middle and the others count along the rows: k = 8 gives (7 % 5, 7 /
            // 5), the third x in the second row.
            return k == 0 ? seen.center() : QPointF(xs[(k - 1) % (steps + 1)], ys[(k - 1) / (steps + 1)]);
        };
        // The points that can no longer count, as bits: where an item of another feature drawn over all
        // of the marker's is hit (it is not topmost there), and, once a point where it is topmost is
        // known, where any other feature is hit (it is not alone there).
        std::uint64_t passed = cover.covers(point(0)) ? 1 : 0;
        std::array<int, steps + 1> columns;
        std::array<int, steps + 1> rows;
        for (std::size_t step = 0; step <= steps; ++step) {
            // Rows and columns are looked up once for each line of the lattice, ten lookups in all
            // instead of two for each of 25 points.
            columns[step] = cover.column(xs[step]);
            rows[step] = cover.row(ys[step]);
        }
        for (std::size_t k = 1; k < points; ++k)
            if (cover.covers(columns[(k - 1) % (steps + 1)], rows[(k - 1) / (steps + 1)]))
                passed |= std::uint64_t(1) << k;
        // Only points after the one looked at are marked by what it finds: the middle is looked at
        // first.
        const auto pass = [&](const HitGrid::Entry& entry) {
            // The lattice's first point is bit 0 there but candidate 1 here, hence the shift.
            passed |= grid.latticeHits(layers, entry, xs, ys, kTapTolerance) << 1;
        };
        const Position top = keys[key].top;
        std::optional<QPointF> topmost;
        for (std::size_t k = 0; k < points; ++k) {
            if (passed & (std::uint64_t(1) << k))
                continue;
            bool mine = false;   // the marker is hit, and nothing of another over it
            bool others = false; // another feature is hit
            // Hits come from the top down, and returning true goes on to the next one below. The
            // first hit of another feature ends the visit: over the marker it means not topmost,
            // under it not alone.
            FrameLayout::visitHitsAt(layers, &grid, &asked, point(k), kTapTolerance,
                                     [&](const HitGrid::Entry& hit) {
                                         // A feature drawn by two layers may be hit twice.
                                         if (keyOfItem[firstItem[hit.layer] + hit.item] == key) {
                                             mine = mine || !others;
                                             return !others;
                                         }
                                         others = true;
                                         // Under the marker here: not alone where it is hit. Over
                                         // all of the marker: not topmost where it is hit.
                                         if (mine || Position{hit.layer, hit.item} > top)
                                             pass(hit);
                                         return false;
                                     });
            // A point where the marker is alone is the best answer and ends the search; the first
            // one where it is merely topmost is kept as a fallback.
            if (mine && !others)
                return point(k);
            if (mine && !topmost)
                topmost = point(k);
        }
        return topmost;
    };
    // Each marker by the item it is topmost at.
    std::vector<std::int32_t> markerAtTop(askedItems, -1);
    for (std::size_t m = 0; m < markers.size(); ++m) {
        const Position top = keys[markerKeys[m]].top;
        markerAtTop[firstItem[top.first] + top.second] = std::int32_t(m);
    }
    std::vector<std::optional<QPointF>> tapPoints(markers.size());
    // The test reads l before lowering it, so the unsigned counter runs down to 0 without
    // wrapping: three layers give 2, 1, 0.
    for (std::size_t l = layers.size(); l-- > 0;) {
        if (!asked[l])
            continue;
        const FrameLayer& layer = layers[l];
        for (std::size_t i = layer.items.size(); i-- > 0;) {
            // Asked before this item itself goes into the cover, so the cover holds just what is
            // drawn over the whole marker. Otherwise the marker would hide itself.
            if (const std::int32_t m = markerAtTop[firstItem[l] + i]; m >= 0)
                tapPoints[std::size_t(m)] = tapPoint(std::size_t(m));
            const FramePrimitive& item = layer.items[i];
            if (layer.type == LayerType::Circle) {
                // Grown by the tap tolerance, because a tap that close to the disc meets it too.
                cover.addDisc(item.point, item.radius + item.strokeWidth, kTapTolerance);
            } else if (layer.type == LayerType::Symbol || layer.type == LayerType::LocationIndicator) {
                if (item.iconShown)
                    cover.addRect(item.iconRect, kTapTolerance);
                if (item.textShown)
                    cover.addRect(item.textRect, kTapTolerance);
            }
        }
    }

    // The result follows the order in which the markers were made, bottom layer first, not the
    // top-down order of the search.
    std::vector<DrawnMarker> reachable;
    reachable.reserve(markers.size());
    for (std::size_t m = 0; m < markers.size(); ++m) {
        if (!tapPoints[m])
            continue;
        const Marker& marker = markers[m];
        const FrameLayer& layer = layers[marker.layer];
        const FramePrimitive& item = layer.items[marker.item];
        reachable.push_back(DrawnMarker{layer.sourceId, item.identifier, item.properties,
                                        marker.text ? *marker.text : QString(), marker.rect, *tapPoints[m]});
    }
    return reachable;
}

// Builds the layout at the first need and hands out the same one until invalidate drops it. The
// reference must not be kept across a change of style, camera or view size.
const FrameLayout& MapEngine::frame() const
{
    if (!m_frame)
        m_frame = FrameLayout::build(*m_style, projection());
    return *m_frame;
}

void MapEngine::render(QPainter& painter) const
{
    MapRenderer::draw(painter, frame(), projection(), m_ornaments);
}

void MapEngine::renderLayers(QPainter& painter, const Projection& projection, std::size_t firstLayer,
                             std::size_t endLayer) const
{
    // Lays out anew on each call instead of using the cached frame, because the caller's
    // projection may differ from the map's own, as with a picture that has margins, and only some
    // layers are wanted.
    MapRenderer::drawLayers(painter, FrameLayout::build(*m_style, projection, firstLayer, endLayer),
                            projection.viewport());
}

void MapEngine::renderOrnaments(QPainter& painter) const
{
    MapRenderer::drawOrnaments(painter, projection(), m_ornaments);
}

QImage MapEngine::renderImage() const
{
    // One pixel for each unit of the viewport, with the size rounded to whole pixels. White shows
    // wherever the style draws nothing.
    QImage image(m_viewport.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}

} // namespace mapkit
