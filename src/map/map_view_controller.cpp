/*
 * Ties a map engine to the map store: it configures the engine, feeds the store the region and
 * heading the camera shows, and moves the camera when the store or the layout asks. Control starts
 * in componentComplete, which fills the component list, loads the view and runs the set-up steps;
 * from then on engine events and store publishers drive the work. Layers are left to the
 * components, which are called step by step in the order they were added. The engine pointer, the
 * annotation managers and the subscriptions are shared state that detachMapView drops together
 * when the map item goes, so code that may run later checks for a map first. The store and the
 * location manager have to be set before start-up.
 */
#include "map/map_view_controller.h"

#include "backend/lumra_location_manager.h"
#include "kit/fatal_error.h"
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "map/camera_location_consumer.h"
#include "map/device_location_provider.h"
#include "map/home_card_height.h"
#include "map/journey_layers.h"
#include "map/map_gesture_handler.h"
#include "map/map_view_extensions.h"
#include "map/standard_map_components.h"
#include "map/stop_layers.h"
#include "mapkit/projection.h"
#include "platform/console.h"
#include "platform/geodesic.h"
#include "platform/notification_center.h"
#include "rx/scheduler.h"
#include "shell/application_notifications.h"

#include <algorithm>
#include <cmath>

namespace map {

namespace {

using Step = MapLayerComponent::SetUpStep;
using LoadedStep = MapLayerComponent::MapLoadedStep;

// Has to match the name under which the layer is added to the style, since
// updateInlineIconVisibility finds it by this string alone.
const QString inlineIconLayer = QStringLiteral("inlineIconLayer");

// How far the logo rises to clear the parking filter button: the button's 40 points, the few it stands
// above the logo's line, and a gap.
constexpr double kParkingFilterButtonClearance = 48;

// The smallest visible height of the dashboard card.
double minDashboardVisibleHeight(double safeAreaBottom)
{
    return safeAreaBottom + kHomeCardLowestHeightAboveSafeArea;
}

mapkit::LatLng latLng(const model::Geometry& g)
{
    return {g.latitude, g.longitude};
}

} // namespace

// Puts StopLayers first in the component list, so it runs ahead of the standard components in each
// step. The list owns it; m_stopLayers is a plain pointer, taken before the move, that lets
// setupMapboxPOIs and setupMapboxFavouritePOIs reach it directly.
MapViewController::MapViewController(QObject* parent)
    : QObject(parent)
    , m_gestures(std::make_unique<MapGestureHandler>(*this, this))
{
    auto stopLayers = std::make_unique<StopLayers>();
    m_stopLayers = stopLayers.get();
    m_components.push_back(std::move(stopLayers));
}

// Takes an engine without a map item. No destroyed signal is connected on this path, so the engine
// has to outlive its use here, or detachMapView has to be called first.
MapViewController::MapViewController(mapkit::MapEngine& engine, QObject* parent)
    : MapViewController(parent)
{
    m_engine = &engine;
}

MapViewController::~MapViewController() = default;

// Inputs

void MapViewController::setStore(MapStore* store)
{
    // Setting a store does not subscribe to it. The annotation managers and the store
    // subscriptions are made during start-up from the store held at that moment, so set it before
    // componentComplete.
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
}

void MapViewController::setSubjects(MapViewSubjects* subjects)
{
    // There is no check for an equal pointer: passing the same object again copies its subjects
    // afresh and signals again. Null clears the six subjects, and the places here that send
    // through one test it for null first.
    m_subjects = subjects;
    setSelectedPointOfInterestAnnotation(subjects ? subjects->selectedPointOfInterestAnnotation : nullptr);
    setSelectedPOIParkingAnnotation(subjects ? subjects->selectedPOIParkingAnnotation : nullptr);
    setSelectedPinOnMapAnnotation(subjects ? subjects->selectedPinOnMapAnnotation : nullptr);
    setSelectedFavouriteItemAnnotation(subjects ? subjects->selectedFavouriteItemAnnotation : nullptr);
    setMapRegionChanging(subjects ? subjects->mapRegionChanging : nullptr);
    setMapLoadingError(subjects ? subjects->mapLoadingError : nullptr);
    Q_EMIT subjectsChanged();
}

void MapViewController::setSelectedPointOfInterestAnnotation(MapViewSubjects::PointOfInterestSubject* subject)
{
    m_selectedPointOfInterestAnnotation = subject;
}

void MapViewController::setSelectedPOIParkingAnnotation(MapViewSubjects::ParkingSubject* subject)
{
    m_selectedPOIParkingAnnotation = subject;
}

void MapViewController::setSelectedPinOnMapAnnotation(MapViewSubjects::PinSubject* subject)
{
    m_selectedPinOnMapAnnotation = subject;
}

void MapViewController::setSelectedFavouriteItemAnnotation(MapViewSubjects::FavouriteItemSubject* subject)
{
    m_selectedFavouriteItemAnnotation = subject;
}

void MapViewController::setMapRegionChanging(MapViewSubjects::RegionChangingSubject* subject)
{
    m_mapRegionChanging = subject;
}

void MapViewController::setMapLoadingError(MapViewSubjects::MapLoadingErrorSubject* subject)
{
    m_mapLoadingError = subject;
}

void MapViewController::setAvailableTopSpace(std::optional<double> value)
{
    const std::optional<double> previous = m_availableTopSpace;
    m_availableTopSpace = value;
    if (previous != value)
        Q_EMIT availableTopSpaceChanged();
    // Runs even when the value is unchanged, unlike the signal above: a card that settles at the
    // same height still brings a selected stop or parking back into the free space.
    availableTopSpaceDidChange(previous);
}

bool MapViewController::isNorthUp(double bearing)
{
    // The map keeps bearings in 0..360, so a turn just west of north reads as almost 360: a degree
    // either way counts alike.
    const double b = mapkit::Projection::normalizedBearing(bearing);
    return b <= 1.0 || b >= 359.0;
}

void MapViewController::setAppearance(kit::Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    // Before the view has loaded the appearance is just recorded, and viewDidLoad then asks the
    // store for the style that goes with it. Afterwards a change has to refresh the style itself.
    m_appearance = appearance;
    m_userInterfaceStyleIdentifier =
        appearance == kit::Appearance::dark ? QStringLiteral("_dark") : QStringLiteral("_light");
    Q_EMIT appearanceChanged();
    if (m_viewLoaded)
        refreshMapStyleFromStoreIfRequired();
}

void MapViewController::setSafeAreaTop(double inset)
{
    if (inset == m_safeAreaTop)
        return;
    m_safeAreaTop = inset;
    Q_EMIT safeAreaChanged();
}

void MapViewController::setSafeAreaBottom(double inset)
{
    if (inset == m_safeAreaBottom)
        return;
    m_safeAreaBottom = inset;
    Q_EMIT safeAreaChanged();
}

void MapViewController::setShowMapboxLogoAndAttribition(bool show)
{
    if (show == m_showMapboxLogoAndAttribition)
        return;
    m_showMapboxLogoAndAttribition = show;
    Q_EMIT showMapboxLogoAndAttribitionChanged();
}

// A missing manager is fatal rather than reported to the caller. configureMapView asks for it, so
// it must be set before the first mapView() call.
backend::LumraLocationManager& MapViewController::locationManager() const
{
    if (m_locationManager)
        return *m_locationManager;
    kit::fatalError(QStringLiteral("map::MapViewController has no LumraLocationManager"));
}

// Takes ownership and ignores null. A component added after viewDidLoad has missed the set-up
// steps that run there, and so has no subscriptions from them.
void MapViewController::addComponent(std::unique_ptr<MapLayerComponent> component)
{
    if (component)
        m_components.push_back(std::move(component));
}

void MapViewController::addStandardComponents()
{
    for (auto& component : standardMapComponents())
        addComponent(std::move(component));
}

void MapViewController::setMapItem(mapkit::MapItem* item)
{
    // Once the engine is configured the item is fixed, because gestures, managers and
    // subscriptions are bound to that engine. detachMapView lifts the restriction.
    if (m_mapItem == item || m_mapViewConfigured)
        return;
    m_mapItem = item;
    m_engine = item ? &item->engine() : nullptr;
    // The engine is reached through the item, so the pointer to it must be dropped when the item
    // is destroyed.
    if (item)
        connect(item, &QObject::destroyed, this, &MapViewController::detachMapView);
    Q_EMIT mapItemChanged();
}

void MapViewController::componentComplete()
{
    if (!m_engine) {
        platform::Console::print("MapViewController: no map item");
        return;
    }
    // The components have to be in the list before viewDidLoad, which runs the set-up steps over
    // the list as it stands.
    addStandardComponents();
    viewDidLoad();
    adjustMapboxLogoPos();
}

// The map view

mapkit::MapEngine& MapViewController::mapView()
{
    // The first call configures the engine and later ones just return it. Callers make sure there
    // is an engine first; the assertion guards that only in builds with assertions on.
    Q_ASSERT(m_engine);
    if (!m_mapViewConfigured)
        configureMapView();
    return *m_engine;
}

void MapViewController::configureMapView()
{
    // Raised before the work starts, so a mapView() call made while configuring returns the engine
    // instead of configuring it a second time.
    m_mapViewConfigured = true;
    mapkit::MapEngine& map = *m_engine;

    const QString edition = kit::LumraStaticContent::appFlavourString();
    // Stays empty for an edition not named below, and then the engine keeps the camera it started
    // with.
    std::optional<mapkit::LatLng> centre;
    if (edition == QLatin1String("lumra") || edition == QLatin1String("vesk"))
        centre = mapkit::LatLng{-37.8124517, 144.9595111};
    else if (edition == QLatin1String("qorin"))
        centre = mapkit::LatLng{-33.8688, 151.2093};
    if (centre) {
        mapkit::CameraOptions camera;
        camera.center = centre;
        camera.padding = currentEdgeInset();
        camera.zoom = m_store ? m_store->defaultZoomLevel() : 14.0;
        map.setCamera(camera);
    }

    // The map's positions come from the app's location manager. The override is in place before
    // the puck is enabled, so the puck starts out on that stream.
    map.location().overrideLocationProvider(
        std::make_shared<DeviceLocationProvider>(locationManager().positionStream()));
    mapkit::PuckOptions puck;
    puck.enabled = true;
    map.location().setPuck(puck);
    m_cameraLocationConsumer = std::make_unique<CameraLocationConsumer>(m_engine);

    m_gestures->attach(map);

    // The compass only while the map is turned; the scale bar in the logo's corner.
    mapkit::Ornaments ornaments = map.ornaments();
    ornaments.compass.visibility = mapkit::OrnamentVisibility::Adaptive;
    ornaments.scaleBar.corner = mapkit::OrnamentCorner::BottomLeft;
    map.setOrnaments(ornaments);

    // Without a store the map still has its location, gestures and ornaments, but no annotation
    // managers; their pointers keep their empty values.
    if (!m_store)
        return;
    // The shared record keeps plain pointers while the handles returned here go out of scope, so
    // the pointers hold just as long as the engine keeps its managers. Pins, stops and favourites
    // are attached to the gesture handler; search results and journey route annotations are not.
    auto pins = map.makePointAnnotationManager(QStringLiteral("pinOnMap"));
    m_gestures->attach(*pins);
    m_annotationManagers.pinOnMapAnnotationManager = pins.get();
    auto stops = map.makePointAnnotationManager(QStringLiteral("POIShapeSourceIdentifier"));
    m_gestures->attach(*stops);
    m_annotationManagers.pointAnnotationManager = stops.get();
    m_annotationManagers.searchDestinationResultAnnotationManager =
        map.makePointAnnotationManager(QStringLiteral("searchDestinationResult")).get();
    m_annotationManagers.journeyRouteAnnotationManager =
        map.makePointAnnotationManager(QStringLiteral("journeyRoute")).get();
    auto favourites = map.makePointAnnotationManager(QStringLiteral("favouriteItem"));
    m_gestures->attach(*favourites);
    m_annotationManagers.favouriteItemAnnotationManager = favourites.get();
}

// Runs from the item's destroyed signal, when the engine may already be gone, so it must not call
// into the engine: it lets go of what points there and nothing more.
void MapViewController::detachMapView()
{
    // Nothing may reach the map any more: the subscriptions end and the managers are forgotten.
    m_cancellables.clear();
    m_annotationManagers = {};
    // The consumer object itself stays, so its own pointer to the engine has to be cleared as
    // well.
    if (m_cameraLocationConsumer)
        m_cameraLocationConsumer->setMapView(nullptr);
    m_engine = nullptr;
    // With the flag down, setMapItem accepts an item again and the next mapView() configures that
    // item's engine.
    m_mapViewConfigured = false;
}

// Start-up

void MapViewController::viewDidLoad()
{
    // Runs its body once. mapView() configures the engine before the style is requested, and the
    // subscriptions come last, when the managers they may draw with exist.
    if (m_viewLoaded || !m_engine)
        return;
    m_viewLoaded = true;
    mapkit::MapEngine& map = mapView();
    if (m_store) {
        if (const auto style = m_store->styleURLFor(m_appearance))
            map.loadStyle(*style);
    }
    moveToLatestLocation();
    setupSubscribers();
}

// Called on load and again at the first style data event, so a position that was not there at
// first gets a second chance. With no position the camera stays where it is.
void MapViewController::moveToLatestLocation()
{
    if (!m_engine)
        return;
    if (const auto latest = m_engine->location().latestLocation())
        easeToCentre(latest->coordinate, currentEdgeInset());
}

void MapViewController::setupSubscribers()
{
    // The list order is the order in which the steps run. Components subscribe inside these steps,
    // so moving one changes which subscription is made first.
    for (Step step :
         {Step::appEnterForeground, Step::stopMarkers, Step::parkingSelection, Step::parkingMarkers,
          Step::selectedStop, Step::journeysAndPins, Step::reposition, Step::nearestParking})
        runSetUpStep(step);

    // Costs nothing when the map already carries the right style, as the refresh compares
    // addresses before it loads.
    if (m_store && m_store->mapType() == MapStoreType::cycling)
        refreshMapStyleFromStoreIfRequired();

    // Each handler goes with this controller.
    mapkit::MapEngine& map = mapView();
    // Registered for one event, so a later style load, for example from light to dark, does not
    // pull the camera back to the user's position.
    map.once(mapkit::MapEvent::StyleDataLoaded, this, [this](const mapkit::MapEventInfo&) {
        platform::Console::print("Map style data loaded Finished");
        moveToLatestLocation();
    });
    map.on(mapkit::MapEvent::MapLoaded, this, [this](const mapkit::MapEventInfo&) { mapDidLoad(); });
    map.on(mapkit::MapEvent::CameraChanged, this, [this](const mapkit::MapEventInfo&) { cameraDidChange(); });
    // Checks the heading again once the map has come to rest, in addition to the updates during
    // camera changes.
    map.on(mapkit::MapEvent::MapIdle, this, [this](const mapkit::MapEventInfo&) {
        if (m_store && m_engine)
            m_store->setIsMapOnNorth(isNorthUp(m_engine->cameraState().bearing));
    });
    // The camera may have moved before the handlers were there.
    describeZoom();
}

// Signals only when the rounded level changes: going from 14.1 to 14.4 stays at 14 and is silent,
// while 14.4 to 14.6 turns 14 into 15 and signals. Needs an engine, which both callers have made
// sure of.
void MapViewController::describeZoom()
{
    if (const int described = int(std::lround(m_engine->cameraState().zoom)); described != m_describedZoom) {
        m_describedZoom = described;
        Q_EMIT zoomDescriptionChanged();
    }
}

// For the two steps the controller takes part in, its own subscribers are set up before the
// components. Components put their subscriptions into the same m_cancellables, so detachMapView
// ends theirs too.
void MapViewController::runSetUpStep(MapLayerComponent::SetUpStep step)
{
    if (step == Step::appEnterForeground)
        setupAppEnterForegroundSubscribers();
    else if (step == Step::reposition)
        setupRepositionToCenterOfMapSubscribers();
    for (const auto& component : m_components)
        component->setUp(*this, step, m_cancellables);
}

void MapViewController::runMapLoadedStep(MapLayerComponent::MapLoadedStep step)
{
    for (const auto& component : m_components)
        component->mapDidLoad(*this, step);
}

void MapViewController::setupAppEnterForegroundSubscribers()
{
    if (!m_notifications)
        return;
    const QPointer<MapViewController> weak(this);
    m_cancellables.insert(m_notifications->observe(
        shell::ApplicationNotification::willEnterForeground, [weak](const QVariant&) {
            // The work is posted to the main scheduler, so the controller may be gone by the time
            // it runs; hence the weak pointer. The store is read then, not captured, and a
            // selected stop, parking or place keeps the map from jumping away to the user.
            rx::Scheduler::main().post([weak] {
                MapStore* store = weak ? weak->store() : nullptr;
                if (!store || store->selectedStop() || store->selectedParking() || store->selectedPlace())
                    return;
                store->repositionWithUsersLocation();
            });
        }));
}

void MapViewController::setupRepositionToCenterOfMapSubscribers()
{
    if (!m_store)
        return;
    const QPointer<MapViewController> weak(this);
    m_cancellables.insert(
        m_store->repositionMapForUsersLocationPublisher()
            .publisher()
            .receiveOn(rx::Scheduler::main())
            .sink([weak](const MapStore::Reposition& request) {
                // Delivery goes through the main scheduler, so the controller or its map may have
                // gone since the request was published.
                if (!weak || !weak->hasMapView())
                    return;
                mapkit::MapEngine& map = weak->mapView();
                const mapkit::LatLng user{request.user.latitude, request.user.longitude};
                // No points means centre on the user, at the default zoom and with north up. With
                // points, the user is put in front of them and the camera is fitted to the whole
                // list, also facing north.
                if (request.points.isEmpty()) {
                    mapkit::CameraOptions camera;
                    camera.center = user;
                    camera.padding = weak->currentEdgeInset();
                    camera.zoom = weak->store() ? weak->store()->defaultZoomLevel() : 14.0;
                    camera.bearing = 0;
                    map.cancelAnimations();
                    map.easeTo(camera, kCameraMoveDuration, mapkit::AnimationCurve::EaseInOut);
                    return;
                }
                QList<mapkit::LatLng> coordinates{user};
                for (const model::Coordinate& c : request.points)
                    coordinates.append({c.latitude, c.longitude});
                map::setVisibleCoordinates(map, coordinates, int(coordinates.size()),
                                           weak->currentEdgeInset(), 0, 0.5, mapkit::AnimationCurve::Linear);
            }));
    m_cancellables.insert(m_store->overlayControlsViewSizePublisher()
                              .receiveOn(rx::Scheduler::main())
                              .sink([weak](const QSizeF& size) {
                                  if (!weak || !weak->hasMapView())
                                      return;
                                  platform::Console::print("Update Controls");
                                  mapkit::MapEngine& map = weak->mapView();
                                  mapkit::Ornaments ornaments = map.ornaments();
                                  // Moves the compass away from its corner by the height of the
                                  // overlay controls, and again each time they change size.
                                  ornaments.compass.margins = QPointF(8, size.height());
                                  map.setOrnaments(ornaments);
                              }));
    // The parking filter button comes and goes in the logo's corner.
    m_cancellables.insert(
        m_store->filterActivePublisher().receiveOn(rx::Scheduler::main()).sink([weak](FilterPOIType) {
            // The published filter is ignored because adjustMapboxLogoPos reads the current one
            // from the store, together with the routes and the card's lift.
            if (weak && weak->hasMapView())
                weak->adjustMapboxLogoPos();
        }));
    // A lifted home card lifts the button with it.
    connect(m_store.data(), &MapStore::homeCardLiftChanged, this, [this] {
        // This is a Qt connection and not part of m_cancellables, so detachMapView does not end
        // it. The check covers a signal that comes after the map has gone.
        if (hasMapView())
            adjustMapboxLogoPos();
    });
}

// Map events

void MapViewController::mapDidLoad()
{
    platform::Console::print("Map loaded Finished");
    // An empty value tells listeners that there is no loading error any more.
    if (m_mapLoadingError)
        m_mapLoadingError->send(std::nullopt);
    // Goes before the loaded steps, so the store already holds the loaded map's region when the
    // components run.
    updateForMapRegionChanges();
    runMapLoadedStep(LoadedStep::markerImages);
    runMapLoadedStep(LoadedStep::journeyLines);
    // The parking step runs here only if the filter was already on when the map finished loading.
    if (m_store && m_store->filterActive() == FilterPOIType::parking)
        runMapLoadedStep(LoadedStep::parking);
    m_isRegionChanging = false;
}

void MapViewController::cameraDidChange()
{
    if (!m_engine)
        return;
    describeZoom();
    // The store gets the new region before the subject fires, so a listener that reads the region
    // finds the current one.
    updateForMapRegionChanges();
    if (m_mapRegionChanging)
        m_mapRegionChanging->send();
    if (!m_store)
        return;
    m_store->setIsMapOnNorth(isNorthUp(m_engine->cameraState().bearing));
    if (m_store->filterActive() == FilterPOIType::parking)
        updateInlineIconVisibility();
}

// Expects an engine, which cameraDidChange has checked. The limit is exclusive: at zoom 15 the
// icon is hidden, at 15.1 it shows. A failed change is printed and camera handling goes on.
void MapViewController::updateInlineIconVisibility()
{
    mapkit::Style& style = m_engine->style();
    // The selected on-street stretch's icon shows only close up; the style is touched only on a change.
    const bool visible = m_engine->cameraState().zoom > 15;
    if (const mapkit::StyleLayer* layer = style.layer(inlineIconLayer);
        layer && layer->isVisible() == visible)
        return;
    const mapkit::Status status =
        style.setLayerProperty(inlineIconLayer, QStringLiteral("visibility"),
                               visible ? QStringLiteral("visible") : QStringLiteral("none"));
    if (!status.ok())
        platform::Console::print(QStringLiteral("Layer Parking update when change camera failed: ") +
                                 status.error());
}

void MapViewController::updateForMapRegionChanges()
{
    if (!m_engine)
        return;
    const mapkit::MapEngine& map = *m_engine;
    const mapkit::LatLng camera = map.cameraState().center;
    const QSizeF screen = map.viewportSize();
    const double width = screen.width();
    const double top = m_availableTopSpace.value_or(0);
    // Leaves off the lowest 200 points unless that would give no more than the available top
    // space, which is then the height. With 300 available, a screen of 800 gives 600; a screen of
    // 450 would give 250, so 300 is used.
    const double height = screen.height() - 200 <= top ? top : screen.height() - 200;
    const QRectF visible(0, 0, width, height);

    const mapkit::LatLng corner = map.coordinateFor(QPointF(0, 0));
    const double distance =
        platform::geodesicDistance(camera.latitude, camera.longitude, corner.latitude, corner.longitude);
    const model::MapRegion::Bounds bounds = visuableCoordinateBounds(map, visible);
    // Queries reach further around the view when it shows only a few streets.
    double factor = 800 / distance;
    // A corner 640 away gives 800 / 640 = 1.25; one 400 away gives 2, cut to 1.6; one 1000 away
    // gives 0.8, raised to 1. A zero distance divides to infinity and ends at 1.6. NaN has to be
    // caught first, as clamp would pass it through.
    factor = std::isnan(factor) ? 1.0 : std::clamp(factor, 1.0, 1.6);
    // Grows the rectangle about its own middle. At width 400 and factor 1.25 it starts at 200 *
    // -0.25 = -50 and is 500 wide, so it reaches 50 past either side.
    const QRectF enlarged(width / 2 * (1 - factor), height / 2 * (1 - factor), width * factor,
                          height * factor);
    const model::MapRegion::Bounds enlargedBounds = visuableCoordinateBounds(map, enlarged);
    // The middle of the shortened rectangle, not of the screen, so it can differ from the camera's
    // centre.
    const mapkit::LatLng centre = map.coordinateFor(QPointF(width / 2, height / 2));

    model::MapRegion region(model::Coordinate{centre.latitude, centre.longitude, -1, -1}, bounds,
                            enlargedBounds, map.cameraState().zoom, visibleCoordinatePolygon(map, visible),
                            visibleCoordinatePolygon(map, enlarged));
    if (m_store)
        m_store->setMapRegion(region);
}

// Style, logo and camera

void MapViewController::refreshMapStyleFromStoreIfRequired()
{
    if (!m_store || !m_engine)
        return;
    const auto style = m_store->styleURLFor(m_appearance);
    if (!style)
        return;
    mapkit::MapEngine& map = mapView();
    // The same style is not loaded twice, which lets callers ask for a refresh without knowing
    // whether anything changed.
    if (const auto current = map.styleUri(); current && *current == *style)
        return;
    map.loadStyle(*style);
    // The new load starts with any earlier loading error cleared.
    if (m_mapLoadingError)
        m_mapLoadingError->send(std::nullopt);
}

void MapViewController::adjustMapboxLogoPos()
{
    if (!m_engine)
        return;
    const double safeBottom = m_safeAreaBottom;
    const bool routes = m_store && m_store->polylineRoutes() && !m_store->polylineRoutes()->isEmpty();
    // Counted from the bottom of the view; the safe area is taken off again below. With an inset
    // of 34, routes give 140 - 34 = 106. Without routes the inset cancels out, leaving the card's
    // lowest height less 4, plus its lift.
    const double base =
        routes ? 140 : minDashboardVisibleHeight(safeBottom) - 4 + (m_store ? m_store->homeCardLift() : 0);
    mapkit::MapEngine& map = mapView();
    mapkit::Ornaments ornaments = map.ornaments();
    ornaments.logo.corner = mapkit::OrnamentCorner::BottomLeft;
    // Over the parking map the filter button sits above the card at the leading edge, where it would
    // cover the logo: the logo goes above the button.
    const bool filterButton = !routes && m_store && m_store->filterActive() == FilterPOIType::parking;
    ornaments.logo.margins =
        QPointF(8, base - safeBottom + (filterButton ? kParkingFilterButtonClearance : 0));
    map.setOrnaments(ornaments);
}

mapkit::EdgeInsets MapViewController::currentEdgeInset() const
{
    return edgeInsets(m_availableTopSpace.value_or(0));
}

// Leaves the strip of the available height below the top safe area, less 20 on each side. For a
// view of 800, 500 available and a safe area of 50, the top inset is 70 and the bottom one 800 -
// 500 - 50 + 20 = 270, so 460 remain, which is 500 less twice 20.
mapkit::EdgeInsets MapViewController::edgeInsets(double availableTopSpace) const
{
    const double viewHeight = m_engine ? m_engine->viewportSize().height() : 0;
    return mapkit::EdgeInsets{m_safeAreaTop + 20, 20, viewHeight - availableTopSpace - m_safeAreaTop + 20,
                              20};
}

// Sets centre and padding and leaves zoom and bearing out of the request. Running animations are
// cancelled first, so that two moves do not compete for the camera.
void MapViewController::easeToCentre(mapkit::LatLng coordinate, const mapkit::EdgeInsets& insets)
{
    if (!m_engine)
        return;
    mapkit::MapEngine& map = mapView();
    mapkit::CameraOptions camera;
    camera.center = coordinate;
    camera.padding = insets;
    map.cancelAnimations();
    map.easeTo(camera, kCameraMoveDuration, mapkit::AnimationCurve::EaseInOut);
}

void MapViewController::stepZoom(int steps)
{
    if (!m_engine || steps == 0)
        return;
    mapkit::MapEngine& map = mapView();
    // Counts from the level an unfinished step is heading for, so quick presses add up: from 14, a
    // second press while the camera passes 14.3 aims for 16, not 15.
    const double from = m_zoomStepTarget.value_or(map.cameraState().zoom);
    // A hair's tolerance: a level the camera reached by an ease counts as whole.
    constexpr double whole = 1e-6;
    // Lands on whole levels. From 14.4 one step in gives 14 + 1 = 15 and one step out gives 15 - 1
    // = 14. Without the tolerance, a camera resting at 14.9999999 would step in to 15 and hardly
    // move.
    const double to = steps > 0 ? std::floor(from + whole) + steps : std::ceil(from - whole) + steps;
    const double target = std::clamp(to, mapkit::kMinZoom, mapkit::kMaxZoom);
    mapkit::CameraOptions camera;
    camera.zoom = target;
    map.cancelAnimations();
    // The number and the target are set after the cancel, so a completion of the earlier ease
    // cannot wipe the new target: if it runs during the cancel, the target is set afterwards; if
    // it runs later, its number no longer matches.
    const quint64 step = ++m_zoomSteps;
    m_zoomStepTarget = target;
    map.easeTo(camera, kCameraMoveDuration, mapkit::AnimationCurve::EaseInOut,
               [weak = QPointer<MapViewController>(this), step](bool) {
                   if (weak && weak->m_zoomSteps == step)
                       weak->m_zoomStepTarget.reset();
               });
}

// Rounds just as describeZoom does, so the text changes when the signal says so. Without an engine
// it reads as level 0.
QString MapViewController::zoomDescription() const
{
    const double zoom = m_engine ? m_engine->cameraState().zoom : 0;
    return kit::LocalizedString::format(QStringLiteral("accessibility_map_zoom_level"),
                                        {int(std::lround(zoom))});
}

// Goes straight to mapView(), so the caller must know there is a map. With no direction given, the
// map keeps its present bearing.
void MapViewController::setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates,
                                              const mapkit::EdgeInsets& padding,
                                              std::optional<double> direction, mapkit::AnimationCurve curve)
{
    mapkit::MapEngine& map = mapView();
    map::setVisibleCoordinates(map, coordinates, int(coordinates.size()), padding,
                               direction.value_or(map.cameraState().bearing), 0.5, curve);
}

void MapViewController::showAnnotations(const QList<mapkit::PointAnnotation>& annotations,
                                        const mapkit::EdgeInsets& padding, bool animated,
                                        std::function<void()> completion)
{
    map::showAnnotations(mapView(), annotations, padding, animated, std::move(completion));
}

// Fits the camera to the first of these that is set: the selected stop, the selected parking, the
// journey, the selected place. Later ones are not looked at once one has matched.
void MapViewController::availableTopSpaceDidChange(std::optional<double> previous)
{
    if (!m_availableTopSpace || !m_store || !m_engine)
        return;
    const mapkit::EdgeInsets insets = edgeInsets(*m_availableTopSpace);
    if (const auto stop = m_store->selectedStop()) {
        easeToCentre(stop->pointAnnotation().point, insets);
        return;
    }
    if (const auto& parking = m_store->selectedParking()) {
        // An area is fitted as a whole, its rings joined into one list of points; parking without
        // one is centred on its annotation's point.
        if (parking->multiPolygonPoints) {
            QList<mapkit::LatLng> coordinates;
            for (const auto& ring : *parking->multiPolygonPoints)
                coordinates.append(ring);
            mapkit::MapEngine& map = mapView();
            const mapkit::CameraOptions camera = map.cameraFor(coordinates, insets);
            map.cancelAnimations();
            map.easeTo(camera, kCameraMoveDuration, mapkit::AnimationCurve::EaseInOut);
        } else {
            easeToCentre(parking->pointAnnotation().point, insets);
        }
        return;
    }
    // A repeated value ends here, so journeys and places move the camera only when the space
    // really changed. Going from no value to a first one counts as a change.
    if (previous == m_availableTopSpace)
        return;
    // A journey's ends were fitted to the space the cards left then; the card at rest may leave less.
    if (const auto& ends = m_store->fromToCoordinates(); ends && ends->from && ends->to) {
        mapkit::MapEngine& map = mapView();
        const mapkit::CameraOptions camera = map.cameraFor(
            QList<mapkit::LatLng>{latLng(ends->from->geometry()), latLng(ends->to->geometry())} +
                JourneyLayers::lineCorners(*m_store),
            insets);
        map.cancelAnimations();
        map.easeTo(camera, kCameraMoveDuration, mapkit::AnimationCurve::EaseInOut);
        return;
    }
    if (const auto place = m_store->selectedPlace())
        easeToCentre(latLng(place->geometry()), insets);
}

void MapViewController::setupMapboxPOIs()
{
    m_stopLayers->setupMapboxPOIs(*this);
}

void MapViewController::setupMapboxFavouritePOIs()
{
    m_stopLayers->setupMapboxFavouritePOIs(*this);
}

} // namespace map
