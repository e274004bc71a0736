#include "mapkit/map_engine.h"

#include "mapkit/map_renderer.h"

#include <QFile>
#include <QJsonArray>
#include <QObject>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

namespace mapkit {

namespace {

constexpr MapEngine::Duration kFrameInterval{16};
constexpr double kTapTolerance = 4;

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
double bezier(double t, double x1, double y1, double x2, double y2)
{
    auto curve = [](double s, double a, double b) {
        return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (curve(s, x1, x2) < t)
            lo = s;
        else
            hi = s;
    }
    return curve(s, y1, y2);
}

double eased(AnimationCurve curve, double t)
{
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseInOut:
        return bezier(t, 0.42, 0, 0.58, 1);
    case AnimationCurve::EaseOut:
        return bezier(t, 0, 0, 0.58, 1);
    case AnimationCurve::EaseIn:
        return bezier(t, 0.42, 0, 1, 1);
    }
    return t;
}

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

struct MapEngine::Animation {
    CameraState from;
    CameraState to;
    Duration start;
    Duration duration;
    AnimationCurve curve;
    std::function<void(bool)> completion;
    rx::Cancellable timer;
};

MapEngine::MapEngine(rx::Scheduler& scheduler, QSizeF viewport)
    : m_scheduler(scheduler)
    , m_viewport(viewport)
    , m_style(std::make_unique<Style>())
{
    m_style->setChangeHandler([this] { invalidate(); });
    m_location.setChangeHandler([this] { syncPuck(); });
}

MapEngine::~MapEngine()
{
    *m_alive = false;
    for (const auto& [key, watch] : m_ownerWatches)
        QObject::disconnect(watch);
    if (m_animation)
        m_animation->timer.cancel();
    for (auto& manager : m_managers)
        manager->m_engine = nullptr;
}

void MapEngine::setViewportSize(QSizeF size)
{
    if (size == m_viewport || size.isEmpty())
        return;
    m_viewport = size;
    invalidate();
    emitEvent(MapEvent::CameraChanged);
    scheduleIdle();
}

void MapEngine::invalidate()
{
    m_frame.reset();
    if (m_repaint)
        m_repaint();
}

// Style

void MapEngine::loadStyle(const StyleUri& uri)
{
    m_styleUri = uri;
    const int generation = ++m_loadGeneration;
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive, generation, uri] {
        if (alive.expired() || generation != m_loadGeneration)
            return;
        QFile file(uri.resourcePath());
        if (!file.open(QIODevice::ReadOnly)) {
            emitEvent(MapEvent::MapLoadingError, QStringLiteral("no style at %1").arg(uri.toString()));
            return;
        }
        finishLoad(file.readAll(), generation);
    });
}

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

void MapEngine::finishLoad(const QByteArray& json, int generation)
{
    QString error;
    std::unique_ptr<Style> style = Style::fromJson(json, &error);
    if (!style) {
        emitEvent(MapEvent::MapLoadingError, error);
        return;
    }
    attachStyle(std::move(style));
    m_styleLoaded = true;
    emitEvent(MapEvent::StyleDataLoaded);
    emitEvent(MapEvent::StyleLoaded);
    // The map counts as loaded once its first frame with the new style could be drawn.
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive, generation] {
        if (alive.expired() || generation != m_loadGeneration)
            return;
        m_mapLoaded = true;
        emitEvent(MapEvent::MapLoaded);
        scheduleIdle();
    });
}

void MapEngine::attachStyle(std::unique_ptr<Style> style)
{
    m_style = std::move(style);
    m_style->setChangeHandler([this] { invalidate(); });
    for (auto& manager : m_managers)
        addManagerToStyle(*manager, LayerPosition::top());
    syncPuck();
    invalidate();
}

// Annotation managers

std::shared_ptr<PointAnnotationManager> MapEngine::makePointAnnotationManager(const QString& id,
                                                                              const LayerPosition& position)
{
    if (auto existing = annotationManager(id))
        return existing;
    std::shared_ptr<PointAnnotationManager> manager(new PointAnnotationManager(this, id));
    m_managers.push_back(manager);
    addManagerToStyle(*manager, position);
    return manager;
}

void MapEngine::removeAnnotationManager(const QString& id)
{
    auto it =
        std::find_if(m_managers.begin(), m_managers.end(), [&](const auto& m) { return m->id() == id; });
    if (it == m_managers.end())
        return;
    (*it)->m_engine = nullptr;
    m_managers.erase(it);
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

void MapEngine::addManagerToStyle(PointAnnotationManager& manager, const LayerPosition& position)
{
    const QString& id = manager.id();
    if (!m_style->sourceExists(id))
        m_style->addSource(id, GeoJsonSourceOptions{});
    if (!m_style->layerExists(id)) {
        StyleLayer layer(id, LayerType::Symbol, id);
        layer.setProperties(QJsonObject{
            {QStringLiteral("icon-image"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-image")}},
            {QStringLiteral("icon-anchor"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-anchor")}},
            {QStringLiteral("icon-offset"), QJsonArray{QStringLiteral("get"), QStringLiteral("icon-offset")}},
            {QStringLiteral("icon-allow-overlap"), true},
        });
        if (!m_style->addLayer(layer, position).ok())
            m_style->addLayer(std::move(layer));
    }
    syncManager(manager);
}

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
            if (!existing || existing->image.cacheKey() != a.image->image.cacheKey())
                m_style->addImage(a.image->name, a.image->image);
        }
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
        f.identifier = a.id();
        f.geometry = Geometry::point(a.point);
        f.properties = look->second;
        features.push_back(std::move(f));
    }
    m_style->setSourceData(manager.id(), std::move(features));
}

void PointAnnotationManager::setAnnotations(QList<PointAnnotation> annotations)
{
    m_annotations = std::move(annotations);
    if (m_engine)
        m_engine->syncManager(*this);
}

// Position marker

void MapEngine::syncPuck()
{
    const PuckOptions& puck = m_location.puck();
    const QString layerId = QLatin1String(kPuckLayerId);
    if (!puck.enabled) {
        if (m_style->layerExists(layerId))
            m_style->removeLayer(layerId);
        return;
    }
    // Positions arrive often; the picture is made again only when the marker's options change.
    const qint64 imageKey = puck.image.cacheKey();
    if (!m_style->hasImage(QLatin1String(kPuckImageId)) || imageKey != m_puckImageKey ||
        puck.scale != m_puckImageScale) {
        QImage image = puck.image.isNull() ? defaultPuck() : puck.image;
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
    const QJsonValue location =
        latest ? QJsonValue(QJsonArray{latest->coordinate.latitude, latest->coordinate.longitude,
                                       latest->altitude.value_or(0)})
               : QJsonValue();
    m_style->setLayerProperty(layerId, QStringLiteral("location"), location);
}

// Events

MapEventToken MapEngine::registered(int key, QObject* owner)
{
    std::weak_ptr<bool> alive = m_alive;
    if (owner)
        m_ownerWatches.emplace(key, QObject::connect(owner, &QObject::destroyed, [this, alive, key] {
                                   if (!alive.expired())
                                       removeHandler(key);
                               }));
    return MapEventToken([this, alive, key] {
        if (!alive.expired())
            removeHandler(key);
    });
}

void MapEngine::removeHandler(int key)
{
    m_handlers.erase(key);
    m_gestureBegan.erase(key);
    m_gestureEnded.erase(key);
    m_longPress.erase(key);
    if (auto watch = m_ownerWatches.find(key); watch != m_ownerWatches.end()) {
        QObject::disconnect(watch->second);
        m_ownerWatches.erase(watch);
    }
}

MapEventToken MapEngine::on(MapEvent type, EventHandler handler)
{
    return on(type, nullptr, std::move(handler));
}

MapEventToken MapEngine::once(MapEvent type, EventHandler handler)
{
    return once(type, nullptr, std::move(handler));
}

MapEventToken MapEngine::onGestureBegan(GestureHandler handler)
{
    return onGestureBegan(nullptr, std::move(handler));
}

MapEventToken MapEngine::onGestureEnded(GestureHandler handler)
{
    return onGestureEnded(nullptr, std::move(handler));
}

MapEventToken MapEngine::onLongPress(LongPressHandler handler)
{
    return onLongPress(nullptr, std::move(handler));
}

MapEventToken MapEngine::on(MapEvent type, QObject* owner, EventHandler handler)
{
    const int key = m_nextHandler++;
    m_handlers.emplace(key, Handler{type, false, std::move(handler)});
    return registered(key, owner);
}

MapEventToken MapEngine::once(MapEvent type, QObject* owner, EventHandler handler)
{
    const int key = m_nextHandler++;
    m_handlers.emplace(key, Handler{type, true, std::move(handler)});
    return registered(key, owner);
}

MapEventToken MapEngine::onGestureBegan(QObject* owner, GestureHandler handler)
{
    const int key = m_nextHandler++;
    m_gestureBegan.emplace(key, std::move(handler));
    return registered(key, owner);
}

MapEventToken MapEngine::onGestureEnded(QObject* owner, GestureHandler handler)
{
    const int key = m_nextHandler++;
    m_gestureEnded.emplace(key, std::move(handler));
    return registered(key, owner);
}

MapEventToken MapEngine::onLongPress(QObject* owner, LongPressHandler handler)
{
    const int key = m_nextHandler++;
    m_longPress.emplace(key, std::move(handler));
    return registered(key, owner);
}

namespace {
// Handlers may register or cancel handlers while being called.
template <typename Map, typename... Args>
void callAll(Map& map, const std::shared_ptr<bool>& aliveFlag, const Args&... args)
{
    std::vector<int> keys;
    for (const auto& [key, fn] : map)
        keys.push_back(key);
    std::weak_ptr<bool> alive = aliveFlag;
    for (int key : keys) {
        if (alive.expired())
            return;
        auto it = map.find(key);
        if (it == map.end())
            continue;
        auto fn = it->second;
        fn(args...);
    }
}
} // namespace

void MapEngine::emitEvent(MapEvent type, const QString& message, CameraChangeReason reason)
{
    std::vector<int> keys;
    for (const auto& [key, h] : m_handlers)
        if (h.type == type)
            keys.push_back(key);
    const MapEventInfo info{type, message, reason};
    std::weak_ptr<bool> alive = m_alive;
    for (int key : keys) {
        if (alive.expired())
            return;
        auto it = m_handlers.find(key);
        if (it == m_handlers.end())
            continue;
        EventHandler fn = it->second.fn;
        if (it->second.once)
            removeHandler(key);
        fn(info);
    }
}

void MapEngine::scheduleIdle()
{
    if (m_idlePending)
        return;
    m_idlePending = true;
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.post([this, alive] {
        if (alive.expired())
            return;
        m_idlePending = false;
        if (m_mapLoaded && !m_animation && m_activeGestures == 0)
            emitEvent(MapEvent::MapIdle);
    });
}

// Camera

CameraState MapEngine::resolve(const CameraOptions& o) const
{
    CameraState s = m_camera;
    if (o.center)
        s.center = *o.center;
    if (o.padding)
        s.padding = *o.padding;
    if (o.zoom)
        s.zoom = *o.zoom;
    if (o.bearing)
        s.bearing = *o.bearing;
    if (o.pitch)
        s.pitch = *o.pitch;
    return s;
}

void MapEngine::applyCamera(CameraState s, CameraChangeReason reason)
{
    s.zoom = std::clamp(s.zoom, kMinZoom, kMaxZoom);
    s.pitch = std::clamp(s.pitch, 0.0, kMaxPitch);
    s.bearing = Projection::normalizedBearing(s.bearing);
    s.center.latitude = std::clamp(s.center.latitude, -kMaxLatitude, kMaxLatitude);
    s.center.longitude = std::remainder(s.center.longitude, 360.0);
    if (s == m_camera)
        return;
    m_camera = s;
    invalidate();
    emitEvent(MapEvent::CameraChanged, {}, reason);
    scheduleIdle();
}

void MapEngine::setCamera(const CameraOptions& options)
{
    cancelAnimations();
    applyCamera(resolve(options));
}

void MapEngine::easeTo(const CameraOptions& options, Duration duration, AnimationCurve curve,
                       std::function<void(bool)> completion)
{
    cancelAnimations();
    const CameraState target = resolve(options);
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
    m_animation = std::make_unique<Animation>();
    m_animation->from = m_camera;
    m_animation->to = target;
    // Turn the short way round.
    double delta =
        Projection::normalizedBearing(target.bearing) - Projection::normalizedBearing(m_camera.bearing);
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    m_animation->from.bearing = Projection::normalizedBearing(m_camera.bearing);
    m_animation->to.bearing = m_animation->from.bearing + delta;
    m_animation->start = m_scheduler.now();
    m_animation->duration = duration;
    m_animation->curve = curve;
    m_animation->completion = std::move(completion);
    std::weak_ptr<bool> alive = m_alive;
    m_animation->timer = m_scheduler.postAfter(kFrameInterval, [this, alive] {
        if (!alive.expired())
            step();
    });
}

void MapEngine::step()
{
    if (!m_animation)
        return;
    Animation& a = *m_animation;
    const double t =
        std::clamp(double((m_scheduler.now() - a.start).count()) / double(a.duration.count()), 0.0, 1.0);
    const double k = eased(a.curve, t);
    auto mix = [k](double x, double y) { return x + (y - x) * k; };
    const QPointF u0 = Projection::unitFromCoordinate(a.from.center);
    const QPointF u1 = Projection::unitFromCoordinate(a.to.center);
    CameraState s;
    s.center = t >= 1 ? a.to.center
                      : Projection::coordinateFromUnit(QPointF(mix(u0.x(), u1.x()), mix(u0.y(), u1.y())));
    s.zoom = mix(a.from.zoom, a.to.zoom);
    s.bearing = mix(a.from.bearing, a.to.bearing);
    s.pitch = mix(a.from.pitch, a.to.pitch);
    s.padding = {mix(a.from.padding.top, a.to.padding.top), mix(a.from.padding.left, a.to.padding.left),
                 mix(a.from.padding.bottom, a.to.padding.bottom),
                 mix(a.from.padding.right, a.to.padding.right)};
    if (t >= 1) {
        auto completion = std::move(a.completion);
        m_animation.reset();
        applyCamera(s, CameraChangeReason::Animation);
        scheduleIdle();
        if (completion)
            completion(true);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    a.timer = m_scheduler.postAfter(kFrameInterval, [this, alive] {
        if (!alive.expired())
            step();
    });
    applyCamera(s, CameraChangeReason::Animation);
}

void MapEngine::cancelAnimations()
{
    if (!m_animation)
        return;
    auto animation = std::move(m_animation);
    animation->timer.cancel();
    scheduleIdle();
    if (animation->completion)
        animation->completion(false);
}

CameraOptions MapEngine::cameraFor(const QList<LatLng>& coordinates, const EdgeInsets& padding,
                                   std::optional<double> bearing, std::optional<double> pitch,
                                   double maxZoom) const
{
    if (coordinates.isEmpty())
        return {};
    const double b = bearing.value_or(m_camera.bearing) * M_PI / 180.0;
    const double cosB = std::cos(b), sinB = std::sin(b);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const LatLng& c : coordinates) {
        const QPointF u = Projection::unitFromCoordinate(c);
        const double rx = u.x() * cosB + u.y() * sinB;
        const double ry = -u.x() * sinB + u.y() * cosB;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    const EdgeInsets pad = Projection::clampedPadding(padding, m_viewport);
    const double availableW = m_viewport.width() - pad.left - pad.right;
    const double availableH = m_viewport.height() - pad.top - pad.bottom;
    const double w = (maxX - minX) * kTileSize;
    const double h = (maxY - minY) * kTileSize;
    double zoom = std::clamp(maxZoom, kMinZoom, kMaxZoom);
    if (w > 0)
        zoom = std::min(zoom, std::log2(availableW / w));
    if (h > 0)
        zoom = std::min(zoom, std::log2(availableH / h));
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const LatLng center =
        Projection::coordinateFromUnit(QPointF(cx * cosB - cy * sinB, cx * sinB + cy * cosB));

    // Under pitch the far side shrinks and the near side grows: back off until every point fits.
    const double p = pitch.value_or(m_camera.pitch);
    if (p > 0.5) {
        const QRectF area(pad.left, pad.top, availableW, availableH);
        for (int i = 0; i < 400 && zoom > kMinZoom; ++i) {
            const Projection projection(
                CameraState{center, padding, zoom, bearing.value_or(m_camera.bearing), p}, m_viewport);
            const bool fits = std::all_of(coordinates.begin(), coordinates.end(), [&](const LatLng& c) {
                return area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(projection.pointFor(c));
            });
            if (fits)
                break;
            zoom = std::max(kMinZoom, zoom - 0.05);
        }
    }
    CameraOptions out;
    out.center = center;
    out.padding = padding;
    out.zoom = zoom;
    out.bearing = bearing;
    out.pitch = pitch;
    return out;
}

CameraOptions MapEngine::cameraFor(const CoordinateBounds& bounds, const EdgeInsets& padding,
                                   std::optional<double> bearing, std::optional<double> pitch,
                                   double maxZoom) const
{
    const LatLng sw = bounds.southWest, ne = bounds.northEast;
    return cameraFor(QList<LatLng>{sw, {sw.latitude, ne.longitude}, ne, {ne.latitude, sw.longitude}}, padding,
                     bearing, pitch, maxZoom);
}

// Queries

FeatureQueryResult MapEngine::renderedFeaturesAt(QPointF point, double tolerance) const
{
    FeatureQueryResult result;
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
    m_ornaments = ornaments;
    if (m_repaint)
        m_repaint();
}

// Input

void MapEngine::gestureBegan(GestureType type, QPointF point)
{
    ++m_activeGestures;
    // Each step of an animation sets the camera: left running, it would undo the fingers' moves.
    if (type != GestureType::SingleTap)
        cancelAnimations();
    callAll(m_gestureBegan, m_alive, GestureEvent{type, point});
}

void MapEngine::gestureEnded(GestureType type, QPointF point)
{
    m_activeGestures = std::max(0, m_activeGestures - 1);
    callAll(m_gestureEnded, m_alive, GestureEvent{type, point});
    scheduleIdle();
}

void MapEngine::tap(QPointF point)
{
    gestureBegan(GestureType::SingleTap, point);
    if (m_styleLoaded) {
        // The annotations under the finger, manager by manager, topmost first.
        std::vector<std::pair<std::shared_ptr<PointAnnotationManager>, QList<PointAnnotation>>> tapped;
        for (const FrameLayout::Hit& hit : frame().hitsAt(point, kTapTolerance)) {
            auto manager = annotationManager(hit.layerId);
            if (!manager)
                continue;
            auto it =
                std::find_if(tapped.begin(), tapped.end(), [&](const auto& e) { return e.first == manager; });
            if (it == tapped.end())
                it = tapped.insert(tapped.end(), {manager, {}});
            const QString id = hit.identifier.toString();
            for (const PointAnnotation& a : manager->annotations())
                if (a.id() == id) {
                    it->second.append(a);
                    break;
                }
        }
        std::weak_ptr<bool> alive = m_alive;
        for (auto& [manager, annotations] : tapped) {
            if (alive.expired())
                return;
            if (manager->tapHandler() && !annotations.isEmpty()) {
                auto handler = manager->tapHandler();
                handler(*manager, annotations);
            }
        }
        if (alive.expired())
            return;
    }
    gestureEnded(GestureType::SingleTap, point);
}

void MapEngine::longPress(LongPressState state, QPointF point)
{
    callAll(m_longPress, m_alive, state, point);
}

void MapEngine::panBy(QPointF delta)
{
    cancelAnimations();
    const Projection p = projection();
    const LatLng center = p.coordinateFor(p.focalPoint() - delta);
    applyCamera(resolve(CameraOptions{center, {}, {}, {}, {}}), CameraChangeReason::Gesture);
}

void MapEngine::zoomBy(double factor, QPointF anchor)
{
    if (factor <= 0)
        return;
    cancelAnimations();
    const Projection p = projection();
    const QPointF anchorUnit = p.unitFromPlane(p.planeFromScreen(anchor));
    const QPointF centerUnit = Projection::unitFromCoordinate(m_camera.center);
    const double zoom = std::clamp(m_camera.zoom + std::log2(factor), kMinZoom, kMaxZoom);
    const double applied = std::exp2(zoom - m_camera.zoom);
    const QPointF newCenter = anchorUnit + (centerUnit - anchorUnit) / applied;
    CameraOptions o;
    o.center = Projection::coordinateFromUnit(newCenter);
    o.zoom = zoom;
    applyCamera(resolve(o), CameraChangeReason::Gesture);
}

void MapEngine::rotateBy(double degrees)
{
    cancelAnimations();
    CameraOptions o;
    o.bearing = m_camera.bearing + degrees;
    applyCamera(resolve(o), CameraChangeReason::Gesture);
}

// Frame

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

QImage MapEngine::renderImage() const
{
    QImage image(m_viewport.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}

} // namespace mapkit
