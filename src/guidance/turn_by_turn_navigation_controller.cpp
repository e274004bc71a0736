/*
 * Ties a map, the position stream and the navigation store to m_engine, and carries out on the map
 * what the engine asks for: camera eases, the marker and the travelled line. viewDidLoad
 * subscribes to positions, configures the map, loads its style and sets up the event handlers;
 * each MapLoaded then draws routes, destination and marker. The store and map are read during
 * viewDidLoad, so both have to be set before it. Sources and layers are found again by id, which
 * lets later updates replace what is already drawn.
 */
#include "guidance/turn_by_turn_navigation_controller.h"

#include "kit/localized_string.h"
#include "kit/lumra_ui_image.h"
#include "kit/ui/lumra_alert.h"
#include "map/device_location_provider.h"
#include "map/journey_route_annotation.h"
#include "map/line_width.h"
#include "map/map_view_controller.h"
#include "map/route_line_layer.h"
#include "model/journey_transport_type.h"
#include "platform/console.h"
#include "platform/notification_center.h"
#include "platform/url_opener.h"
#include "rx/scheduler.h"
#include "shell/application_notifications.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

namespace guidance {

namespace {

using namespace std::chrono_literals;

constexpr auto foregroundCatchUp = 2000ms;
constexpr auto repositionEase = 500ms;
constexpr auto firstLoadEase = 2000ms;

using map::widthStops;

mapkit::LatLng latLng(const model::Coordinate& c)
{
    return mapkit::LatLng{c.latitude, c.longitude};
}

// Lines of the journey go under the street names when the style has them, else on top.
mapkit::LayerPosition routePosition(const mapkit::Style& style)
{
    // The first match in layerIds() wins, and a prefix is enough: with the ids water,
    // road-label-small and road-label-large, the lines go below road-label-small.
    for (const QString& id : style.layerIds()) {
        if (id.startsWith(QLatin1String("road-label")))
            return mapkit::LayerPosition::below(id);
    }
    return mapkit::LayerPosition::top();
}

// The travelled line lies just under the map's position marker, or on top without one.
mapkit::LayerPosition travelledPosition(const mapkit::Style& style)
{
    if (style.layerExists(QLatin1String(mapkit::MapEngine::kPuckLayerId)))
        return mapkit::LayerPosition::below(QLatin1String(mapkit::MapEngine::kPuckLayerId));
    return mapkit::LayerPosition::top();
}

} // namespace

// The positions handle has a deleter that does nothing: it lends the stream to the location
// provider without owning it, so the stream must outlive the handle's users. The engine calls back
// through the pointer given to setMap, which the destructor clears.
LumraTbTNavigationController::LumraTbTNavigationController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_positionsHandle(&m_services.positions, [](platform::LocationStream*) {})
    , m_engine(m_services.tunables)
{
    m_engine.setMap(this);
}

LumraTbTNavigationController::~LumraTbTNavigationController()
{
    *m_alive = false;
    // The subscriptions end first, because some of their callbacks hold a plain this and feed the
    // engine. Then the engine loses its pointer to this object, before the members are destroyed.
    teardown();
    m_engine.setMap(nullptr);
    platform::Console::print("deinit LumraTbTNavigationController");
}

void LumraTbTNavigationController::setStore(TurnByTurnNavigationStore* store)
{
    m_store = store;
    m_engine.setStore(store);
}

void LumraTbTNavigationController::setShowArrivedView(std::shared_ptr<rx::PassthroughSubject<bool>> subject)
{
    // Copied here before the move on the next line, which leaves the parameter empty.
    m_showArrivedView = subject;
    m_engine.setShowArrivedView(std::move(subject));
}

void LumraTbTNavigationController::setMapView(mapkit::MapEngine* map)
{
    if (map == m_map)
        return;
    // The fix subscription was started by the previous map's MapLoaded, so it ends with that map.
    // Clearing m_mapConfigured makes the next mapView() call configure the new one.
    if (m_locationConsumer) {
        m_locationConsumer->cancel();
        m_locationConsumer.reset();
    }
    m_map = map;
    m_mapConfigured = false;
}

mapkit::MapEngine* LumraTbTNavigationController::mapView()
{
    // Configuring waits for the first use, so a store set between setMapView and this call still
    // decides the starting camera.
    if (m_map && !m_mapConfigured)
        configureMapView();
    return m_map;
}

void LumraTbTNavigationController::configureMapView()
{
    // Set before the work, so that a nested mapView() call returns the map and doesn't configure
    // it a second time.
    m_mapConfigured = true;
    mapkit::MapEngine& map = *m_map;
    mapkit::LatLng centre = defaultCentre;
    // With directions, guidance begins at the first step and the camera centres on it; otherwise
    // the default centre stays. Clearing the finished flag matters later, as mapLoaded draws
    // nothing for a finished store.
    if (auto* store = m_store.data(); store && store->directions() && !store->directions()->isEmpty()) {
        const model::Direction first = store->directions()->first();
        store->setUserDirection(first);
        store->setPassedPoint(0);
        store->setIsFinished(false);
        centre = mapkit::LatLng{first.lat, first.lon};
    }
    mapkit::CameraOptions camera;
    camera.center = centre;
    camera.zoom = initZoomLevel();
    map.setCamera(camera);

    // The current ornaments are read, changed and written back, so settings other than the
    // compass's keep their values. The top margin grows with the safe area: an inset of 44 gives
    // 272.
    mapkit::Ornaments ornaments = map.ornaments();
    ornaments.compass.visibility = mapkit::OrnamentVisibility::Hidden;
    ornaments.compass.corner = mapkit::OrnamentCorner::TopRight;
    ornaments.compass.margins = QPointF(10, m_services.topSafeAreaInset + 228);
    map.setOrnaments(ornaments);

    map.location().overrideLocationProvider(std::make_shared<map::DeviceLocationProvider>(m_positionsHandle));
    mapkit::LocationOptions options;
    options.desiredAccuracy = 0;
    options.activityType = QStringLiteral("automotiveNavigation");
    map.location().setOptions(options);
    mapkit::PuckOptions puck;
    puck.enabled = true;
    map.location().setPuck(puck);

    const QPointer<LumraTbTNavigationController> self(this);
    // A gesture stops the camera from following the user. The reposition handler in
    // setupSubscribers turns following on again.
    map.onGestureBegan(this, [self](const mapkit::GestureEvent&) {
        if (self)
            self->m_engine.trackingUserLocation(false);
    });
}

void LumraTbTNavigationController::viewDidLoad()
{
    // A second call would double the subscriptions and map handlers, so the flag lets the body run
    // once. teardown() leaves it set.
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    m_services.positions.source().startUpdatingHeading();
    // As a new location client does, it hears the current authorisation on a later turn, then each change.
    const QPointer<LumraTbTNavigationController> self(this);
    // m_positionUpdates is filled further down, before this posted call runs, and teardown()
    // resets it. Checking it here keeps a controller that was torn down in the meantime from
    // asking for permission or raising an alert.
    rx::Scheduler::main().post([self] {
        if (self && self->m_viewLoaded && self->m_positionUpdates)
            self->locationAuthorizationChanged();
    });
    // The plain this is valid because the handle sits in m_cancellables, which the destructor
    // cancels through teardown().
    m_services.positions.authorization()
        .publisher()
        .sink([this](platform::LocationAuthorizationStatus) { locationAuthorizationChanged(); })
        .storeIn(m_cancellables);
    // The current position, when there is one, arrives at once.
    m_positionUpdates = m_services.positions.position().publisher().sink(
        [this](const std::optional<platform::DeviceLocation>& location) {
            if (location)
                positionUpdated(*location);
        });
    mapkit::MapEngine* map = mapView();
    if (map && m_store) {
        if (const auto style = m_store->navigationMap().styleFor(m_appearance))
            map->loadStyle(*style);
    }
    setupSubscribers();
}

void LumraTbTNavigationController::positionUpdated(const platform::DeviceLocation& location)
{
    // Kept for applicationWillEnterForeground, which catches up from the latest position. This
    // path runs from viewDidLoad on, whereas the engine's locationUpdate is fed by a separate
    // subscription that waits for the map to load. Without an applicationActive callable the app
    // counts as active.
    m_clientLocation = location;
    const bool active = m_services.applicationActive ? m_services.applicationActive() : true;
    m_engine.backgroundLocationUpdate(m_clientLocation, active);
}

void LumraTbTNavigationController::locationAuthorizationChanged()
{
    // The status is read from the source, not taken from the publisher's value, so the posted
    // first check and later changes share one path. An undecided status asks for permission and
    // raises no alert; the two cases that break out of the switch lead to the alert.
    platform::LocationSource& source = m_services.positions.source();
    switch (source.authorizationStatus()) {
    case platform::LocationAuthorizationStatus::NotDetermined:
        source.requestAlwaysAuthorization();
        return;
    // Positions only in the foreground, or none at all: a refused source is how this desktop falls short.
    case platform::LocationAuthorizationStatus::AuthorizedWhenInUse:
    case platform::LocationAuthorizationStatus::Denied:
        break;
    default:
        return;
    }
    if (!m_services.alerts)
        return;
    const QPointer<LumraTbTNavigationController> self(this);
    m_services.alerts->genericErrorAlert(
        kit::LumraAlert::LumraAlertId::mapView, {}, kit::LocalizedString::Error::location_permission(),
        QString(), kit::LocalizedString::ParkingTime::btn_cancel(), [] {},
        kit::LocalizedString::TabBar::settings(),
        [self] {
            if (self)
                self->openSetting();
        });
}

void LumraTbTNavigationController::openSetting()
{
    // StrictMode turns a malformed string into an invalid URL, which the check below drops without
    // opening anything.
    const QUrl url(QLatin1String(platform::UrlOpener::appSettingsUrlString), QUrl::StrictMode);
    if (m_services.urlOpener && url.isValid())
        m_services.urlOpener->openUrl(url);
}

void LumraTbTNavigationController::teardown()
{
    // Ends the position updates, the fix subscription and everything stored in m_cancellables,
    // including a foreground catch-up still waiting for its delay. The map and store pointers
    // stay, so queued lambdas must still check their own guards.
    m_positionUpdates.reset();
    if (m_locationConsumer) {
        m_locationConsumer->cancel();
        m_locationConsumer.reset();
    }
    m_cancellables.cancelAll();
}

void LumraTbTNavigationController::setupSubscribers()
{
    const QPointer<LumraTbTNavigationController> self(this);
    if (m_services.notifications) {
        m_cancellables.insert(m_services.notifications->observe(
            shell::ApplicationNotification::willEnterForeground, [self](const QVariant&) {
                if (self)
                    self->applicationWillEnterForeground();
            }));
    }
    if (auto* store = m_store.data()) {
        store->navigationMap()
            .repositionRequests()
            .receiveOn(rx::Scheduler::main())
            .sink([self](const map::NavigationMap::Reposition& reposition) {
                if (!self || !self->m_map)
                    return;
                mapkit::CameraOptions camera;
                camera.center = latLng(reposition.user);
                camera.zoom = self->defaultZoomLevel();
                // An ease still running, such as the 2000 ms one after loading, is stopped so that
                // it doesn't compete with this move. Following resumes last, undoing what a
                // gesture switched off.
                self->m_map->cancelAnimations();
                self->m_map->easeTo(camera, repositionEase, mapkit::AnimationCurve::EaseInOut);
                self->m_engine.trackingUserLocation(true);
            })
            .storeIn(m_cancellables);
    }
    mapkit::MapEngine* map = mapView();
    if (!map)
        return;
    // The fix subscription has to start once per map, hence once and the check for an existing
    // consumer. mapLoaded below is bound with on, because each further load has to draw the lines,
    // destination and marker again.
    map->once(mapkit::MapEvent::MapLoaded, this, [self](const mapkit::MapEventInfo&) {
        if (!self || !self->m_map || self->m_locationConsumer)
            return;
        // Each new fix from here on, after the marker has it; the one known now is not replayed.
        self->m_locationConsumer = self->m_services.positions.fixes().publisher().sink(
            [self](const platform::DeviceLocation& location) {
                if (self)
                    self->m_engine.locationUpdate(location);
            });
    });
    map->on(mapkit::MapEvent::MapLoaded, this, [self](const mapkit::MapEventInfo&) {
        if (self)
            self->mapLoaded();
    });
    // Builds one handler for two events that differ in the logged text alone. The text is held as
    // a bare pointer, so pass string literals or something else that outlives the map handlers.
    const auto northCheck = [self](const char* line) {
        return [self, line](const mapkit::MapEventInfo&) {
            platform::Console::print(line);
            if (!self || !self->m_map || !self->m_store)
                return;
            self->m_store->navigationMap().setNorthUp(
                map::MapViewController::isNorthUp(self->m_map->cameraState().bearing));
        };
    };
    map->on(mapkit::MapEvent::CameraChanged, this, northCheck("Map cam changed"));
    map->on(mapkit::MapEvent::MapIdle, this, northCheck("Map idle"));
}

void LumraTbTNavigationController::mapLoaded()
{
    auto* store = m_store.data();
    // A finished journey keeps its map as it is: no camera move, no lines, no marker. A missing
    // store doesn't end the method; the camera and marker steps still run and the store's parts
    // are skipped.
    if (store && store->isFinished())
        return;
    if (store)
        store->setIsRerouting(false);
    mapkit::MapEngine& map = *m_map;
    // With no location known yet, the camera stays where configureMapView put it.
    if (const auto latest = map.location().latestLocation()) {
        mapkit::CameraOptions camera;
        camera.center = latest->coordinate;
        camera.zoom = initZoomLevel();
        camera.bearing = 0;
        camera.pitch = m_services.tunables().tiltInitial;
        map.easeTo(camera, firstLoadEase, mapkit::AnimationCurve::EaseInOut);
    }
    if (store && store->poylineRoutes())
        addPolylineRoutes(*store->poylineRoutes());
    auto manager = map.makePointAnnotationManager(QLatin1String(destinationManagerId));
    if (store && store->journeyDetailItem()) {
        if (const auto marker = map::JourneyRouteAnnotation::create(
                store->journeyDetailItem()->toDestination, map::JourneyRouteAnnotation::PointType::to,
                QString(), store->navigationMap().favouriteSource()))
            manager->setAnnotations({marker->pointAnnotation()});
    }
    const std::optional<platform::DeviceLocation> position = m_services.positions.position().value();
    if (position && m_store) {
        // This is a copy, so the appended point reaches the store through setPassedLocation and
        // not before.
        auto passed = m_store->passedLocation();
        passed.append(model::Coordinate{position->latitude, position->longitude, -1, -1});
        m_store->setPassedLocation(passed);
    }
    m_engine.showArrivedViewWarningIfReachDestination(position);
    addLocationIndicator(position);
}

void LumraTbTNavigationController::addLocationIndicator(
    const std::optional<platform::DeviceLocation>& position)
{
    mapkit::Style& style = m_map->style();
    // Each step runs if the one before succeeded, so the status printed at the end is the first
    // failure. The image comes first because the layer names it by id. Without a position the
    // location property is left out, and updateMarker supplies it with a later update.
    mapkit::Status status =
        style.addImage(QLatin1String(markerImageId), kit::LumraUIImage::Map::tbt_user_location());
    if (status) {
        mapkit::StyleLayer layer(QLatin1String(markerLayerId), mapkit::LayerType::LocationIndicator);
        QJsonObject properties{{QStringLiteral("visibility"), QStringLiteral("visible")},
                               {QStringLiteral("bearing-image"), QLatin1String(markerImageId)}};
        if (position)
            properties.insert(QStringLiteral("location"),
                              QJsonArray{position->latitude, position->longitude, position->altitude});
        status = layer.setProperties(properties);
        if (status)
            status = style.addLayer(std::move(layer));
    }
    if (!status)
        platform::Console::print("SOME ERROR: " + status.error());
}

void LumraTbTNavigationController::setAppearance(kit::Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    // Stored even when no map can be restyled yet: viewDidLoad reads it to pick the first style,
    // and routeLayer passes it on for the line's look.
    m_appearance = appearance;
    refreshMapStyleFromStoreIfRequired();
}

void LumraTbTNavigationController::refreshMapStyleFromStoreIfRequired()
{
    // Before viewDidLoad there is nothing to refresh, as that method loads the style itself.
    if (!m_store || !m_map || !m_viewLoaded)
        return;
    const auto style = m_store->navigationMap().styleFor(m_appearance);
    if (!style)
        return;
    // Both appearances may resolve to the same style; loading it again would make the map redo its
    // load for no visible change.
    if (m_map->styleUri() && *m_map->styleUri() == *style)
        return;
    m_map->loadStyle(*style);
}

void LumraTbTNavigationController::updateFromWrapper(
    TurnByTurnNavigationStore* store, const std::shared_ptr<rx::PassthroughSubject<bool>>& showArrivedView)
{
    // Acts on a pending reroute and clears the flag at the end, so repeated calls with the same
    // store do nothing until the flag is raised again.
    if (!store || !store->isReroute())
        return;
    store->setIsNeedUpdateAfterRerouting(true);
    store->setFlatPassedPoint(0);
    // Has to come before setStore, since it takes the outdated routes from the store held until
    // now, and before addPolylineRoutes, since a new route that reuses an old id would otherwise
    // lose its layer.
    markRouteAsInvalid();
    setStore(store);
    m_engine.showArrivedViewWarningIfReachDestination(std::nullopt);
    setShowArrivedView(showArrivedView);
    if (m_store && m_store->poylineRoutes())
        addPolylineRoutes(*m_store->poylineRoutes());
    if (m_store)
        m_store->setIsReroute(false);
}

void LumraTbTNavigationController::applicationWillEnterForeground()
{
    // Everything is read when the delay ends, not when it starts, so a position that arrives
    // during those two seconds is the one used. A finished journey gets the arrival warning in
    // place of the catch-up. Without a last location the heading step is left out, but the passed
    // line is still drawn.
    const QPointer<LumraTbTNavigationController> self(this);
    rx::Scheduler::main()
        .postAfter(foregroundCatchUp,
                   [self] {
                       if (!self)
                           return;
                       if (self->m_store && self->m_store->isFinished()) {
                           self->m_engine.showArrivedViewWarning();
                           return;
                       }
                       if (!self->m_clientLocation)
                           return;
                       const platform::DeviceLocation current = *self->m_clientLocation;
                       if (const auto& last = self->m_engine.lastLocation())
                           self->m_engine.updateHeadingVer2(current, *last);
                       self->m_engine.drawPassedOutPolyline(
                           model::Coordinate{current.latitude, current.longitude, -1, -1});
                   })
        .storeIn(m_cancellables);
}

// --- Route lines

mapkit::StyleLayer LumraTbTNavigationController::routeLayer(const map::PolylineRoute& route) const
{
    // Without a store the line is drawn without the cycling style. The appearance is the one at
    // this moment, so a layer already on the map keeps its look until it is drawn again.
    auto* store = m_store.data();
    const bool cyclingStyle = store && store->navigationMap().drawsCyclingStyle();
    return map::routeLineLayer(route, cyclingStyle, m_appearance);
}

void LumraTbTNavigationController::addPolylineRoutes(const QList<map::PolylineRoute>& routes)
{
    if (!m_map)
        return;
    mapkit::Style& style = m_map->style();
    for (const map::PolylineRoute& route : routes) {
        if (route.coordinates.isEmpty())
            continue;
        const QString id = route.reuseIdentifier();
        mapkit::FeatureList line;
        line.push_back(mapkit::Feature{id, QJsonObject(), mapkit::Geometry::lineString(route.coordinates)});
        // The source and the layer share the route's id. A source that exists gets new data in
        // place, which also covers sources left behind by markRouteAsInvalid.
        mapkit::Status status = style.sourceExists(id)
                                    ? style.setSourceData(id, std::move(line))
                                    : style.addSource(id, mapkit::GeoJsonSourceOptions{}, std::move(line));
        // A line already drawn is drawn afresh; the routes after it are drawn all the same.
        if (status && style.layerExists(id))
            status = style.removeLayer(id);
        // The position is worked out for every route, as the style's layer list changes with each
        // one added.
        if (status)
            status = style.addLayer(routeLayer(route), routePosition(style));
        if (!status)
            platform::Console::print("addPolylineRoutes Error: " + status.error());
    }
}

void LumraTbTNavigationController::markRouteAsInvalid()
{
    if (!m_store || !m_map)
        return;
    // Removes layers and leaves their sources. A failed removal is printed and the loop goes on to
    // the next route.
    mapkit::Style& style = m_map->style();
    for (const map::PolylineRoute& route : m_store->deprecatedPolineRoutes()) {
        if (route.coordinates.isEmpty())
            continue;
        const QString id = route.reuseIdentifier();
        if (!style.layerExists(id))
            continue;
        if (const mapkit::Status removed = style.removeLayer(id); !removed)
            platform::Console::print("remove layer error: " + removed.error());
    }
}

// --- The travelled line

void LumraTbTNavigationController::travelledLineChanged(const QList<model::Coordinate>& passed, bool draw)
{
    if (!draw || passed.isEmpty() || !m_map)
        return;
    // The whole line is rebuilt from the full list on every call and replaces the source's data,
    // so the caller passes all points so far, not just the new ones.
    QList<mapkit::LatLng> line;
    for (const auto& p : passed)
        line.append(latLng(p));
    const QString id = QLatin1String(travelledId);
    mapkit::FeatureList data;
    data.push_back(mapkit::Feature{id, QJsonObject(), mapkit::Geometry::lineString(line)});
    mapkit::Style& style = m_map->style();
    mapkit::Status status = style.sourceExists(id)
                                ? style.setSourceData(id, std::move(data))
                                : style.addSource(id, mapkit::GeoJsonSourceOptions{}, std::move(data));
    // The line is drawn on every update, also when an earlier attempt to add its layer failed.
    if (status && !style.layerExists(id)) {
        // Needed while the layer is missing; once it exists, new source data alone updates the
        // drawn line.
        mapkit::StyleLayer layer(id, mapkit::LayerType::Line, id);
        status = layer.setProperties(QJsonObject{
            {QStringLiteral("line-cap"), QStringLiteral("round")},
            {QStringLiteral("line-join"), QStringLiteral("round")},
            {QStringLiteral("line-color"), QStringLiteral("#8E8E93")},
            {QStringLiteral("line-width"), widthStops(5, 8, 18, 8)},
        });
        if (status)
            status = style.addLayer(std::move(layer), travelledPosition(style));
    }
    if (!status)
        platform::Console::print("ERROR " + status.error());
}

// --- The engine's view of the map

double LumraTbTNavigationController::cameraBearing() const
{
    // Without a map the bearing reads as 0, so the caller can't tell that case from a real bearing
    // of 0.
    return m_map ? m_map->cameraState().bearing : 0;
}

void LumraTbTNavigationController::easeCamera(const CameraEase& ease)
{
    if (!m_map)
        return;
    mapkit::CameraOptions camera;
    camera.center = latLng(ease.center);
    camera.padding = mapkit::EdgeInsets{ease.topInset, 0, 0, 0};
    camera.zoom = ease.zoom;
    camera.bearing = ease.bearing;
    camera.pitch = ease.pitch;
    // Linear keeps an even pace, so eases that follow each other don't slow down at every join.
    // The one-off moves in this class use EaseInOut.
    m_map->easeTo(camera, std::chrono::milliseconds(ease.durationMs), mapkit::AnimationCurve::Linear);
}

std::optional<QString> LumraTbTNavigationController::updateMarker(const model::Coordinate& position,
                                                                  double altitude, double bearing)
{
    // Returns the error text, or nullopt on success. No map also gives nullopt, so that result
    // doesn't prove the marker moved. The location array runs latitude, longitude, altitude, the
    // same order as in addLocationIndicator.
    if (!m_map)
        return std::nullopt;
    const mapkit::Status status = m_map->style().setLayerProperties(
        QLatin1String(markerLayerId),
        QJsonObject{{QStringLiteral("location"), QJsonArray{position.latitude, position.longitude, altitude}},
                    {QStringLiteral("bearing"), bearing}});
    if (!status)
        return status.error();
    return std::nullopt;
}

std::optional<QString> LumraTbTNavigationController::setMarkerVisible(bool visible)
{
    if (!m_map)
        return std::nullopt;
    // Hiding keeps the layer with its location and bearing, so showing it again needs no rebuild,
    // unlike after removeMarker. The return value follows updateMarker's convention.
    const mapkit::Status status =
        m_map->style().setLayerProperty(QLatin1String(markerLayerId), QStringLiteral("visibility"),
                                        visible ? QStringLiteral("visible") : QStringLiteral("none"));
    if (!status)
        return status.error();
    return std::nullopt;
}

void LumraTbTNavigationController::removeMarker()
{
    // The status is discarded, so a marker that isn't there causes no report. Its layer comes back
    // through addLocationIndicator, which mapLoaded calls.
    if (m_map)
        (void)m_map->style().removeLayer(QLatin1String(markerLayerId));
}

void LumraTbTNavigationController::stopLocationUpdates()
{
    // Ends the fixes that feed the engine's locationUpdate. The subscription in m_positionUpdates
    // goes on, so m_clientLocation stays current and backgroundLocationUpdate is still called.
    if (m_locationConsumer) {
        m_locationConsumer->cancel();
        m_locationConsumer.reset();
    }
}

} // namespace guidance
