#pragma once

#include "guidance/guidance_engine.h"
#include "guidance/guidance_map.h"
#include "guidance/guidance_tunables.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "kit/dynamic_color.h"
#include "map/polyline_route.h"
#include "mapkit/map_engine.h"
#include "mapkit/style_layer.h"
#include "platform/location_source.h"
#include "platform/location_stream.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class LumraAlert;
}

namespace platform {
class NotificationCenter;
class UrlOpener;
} // namespace platform

namespace guidance {

// The guidance map: places the camera on the first instruction and then on the user, feeds the map's
// position marker from the app's position stream, draws the guidance arrow, the destination marker,
// the route lines and the travelled line, and hosts the guidance engine, to which it hands every
// position; what the positions mean (progress, leaving the route) is the engine's. The store is held
// weakly; every handler does nothing once it is gone.
class LumraTbTNavigationController : public QObject, public GuidanceMap {
    Q_OBJECT

public:
    struct Services {
        // The app's one position stream: the map's marker and the engine's positions (also while the
        // app is not active), its source's authorisation, and the heading updates it starts. It must
        // outlive the controller.
        platform::LocationStream& positions;
        // Read afresh at every use.
        std::function<GuidanceTunables()> tunables;
        // Whether the application is active now.
        std::function<bool()> applicationActive;
        // Where the root tells of the app's return to the foreground; none: never told.
        platform::NotificationCenter* notifications = nullptr;
        // Top safe-area inset of the window, points.
        double topSafeAreaInset = 0;
        // Where the alert that sends the user to the settings for location access goes, and what opens
        // the settings; without them no alert is raised.
        kit::LumraAlert* alerts = nullptr;
        platform::UrlOpener* urlOpener = nullptr;
    };

    static constexpr const char* markerLayerId = "current-location-custom";
    static constexpr const char* markerImageId = "tbt_user_location";
    static constexpr const char* travelledId = "traveled-route";
    static constexpr const char* destinationManagerId = "Journey-route";
    // Where the camera starts when the journey has no instructions.
    static constexpr mapkit::LatLng defaultCentre{-37.8188, 144.95397};

    explicit LumraTbTNavigationController(Services services, QObject* parent = nullptr);
    // Tears down, then writes "deinit LumraTbTNavigationController".
    ~LumraTbTNavigationController() override;

    // The wrapper's creation hook hands these over once.
    void setStore(TurnByTurnNavigationStore* store);
    TurnByTurnNavigationStore* store() const { return m_store.data(); }
    void setShowArrivedView(std::shared_ptr<rx::PassthroughSubject<bool>> subject);

    // The map view the controller draws on; not owned, it must outlive the controller or be set back
    // to nullptr. Configured on first use.
    void setMapView(mapkit::MapEngine* map);
    mapkit::MapEngine* mapView();

    // The load hook: the own location client, the style, then the subscriptions. Once only.
    void viewDidLoad();
    // The interface-style change hook.
    void setAppearance(kit::Appearance appearance);
    void refreshMapStyleFromStoreIfRequired();
    // The wrapper's update hook: takes over a route adopted by a reroute.
    void updateFromWrapper(TurnByTurnNavigationStore* store,
                           const std::shared_ptr<rx::PassthroughSubject<bool>>& showArrivedView);
    // The app came back to the foreground: 2 s later the travelled line catches up, or the arrival
    // actions run when guidance finished meanwhile.
    void applicationWillEnterForeground();
    // Stops following the position stream; the shared heading updates go on.
    void teardown();

    // Route lines: each listed route drawn once on the current style (an existing line replaced); the
    // lines of the route a reroute replaced removed, their sources kept.
    void addPolylineRoutes(const QList<map::PolylineRoute>& routes);
    void markRouteAsInvalid();
    mapkit::StyleLayer routeLayer(const map::PolylineRoute& route) const;

    // GuidanceMap
    double cameraBearing() const override;
    void easeCamera(const CameraEase& ease) override;
    std::optional<QString> updateMarker(const model::Coordinate& position, double altitude,
                                        double bearing) override;
    std::optional<QString> setMarkerVisible(bool visible) override;
    void removeMarker() override;
    void stopLocationUpdates() override;
    void travelledLineChanged(const QList<model::Coordinate>& line, bool draw) override;

    GuidanceEngine& engine() { return m_engine; }
    double defaultZoomLevel() const { return m_services.tunables().zoom; }
    double initZoomLevel() const { return m_services.tunables().zoomInitial; }
    bool isLocationConsumer() const { return m_locationConsumer.has_value(); }
    bool isFollowingPositions() const { return m_positionUpdates.has_value(); }

private:
    // A position from the stream, for the engine's road while the app is not active.
    void positionUpdated(const platform::DeviceLocation& location);

    // The location client's authorisation callback, on its current status: asks for "always" access
    // while undecided, and sends the user to the settings when access falls short.
    void locationAuthorizationChanged();
    void openSetting();

    void configureMapView();
    void setupSubscribers();
    void mapLoaded();
    void addLocationIndicator(const std::optional<platform::DeviceLocation>& position);

    Services m_services;
    // The stream as the map's position provider holds it: weakly, so that it does nothing once
    // guidance is gone.
    std::shared_ptr<platform::LocationStream> m_positionsHandle;
    QPointer<TurnByTurnNavigationStore> m_store;
    GuidanceEngine m_engine;
    std::shared_ptr<rx::PassthroughSubject<bool>> m_showArrivedView;
    mapkit::MapEngine* m_map = nullptr;
    bool m_mapConfigured = false;
    bool m_viewLoaded = false;
    kit::Appearance m_appearance = kit::Appearance::light;
    std::optional<rx::Cancellable> m_positionUpdates;
    std::optional<platform::DeviceLocation> m_clientLocation;
    std::optional<rx::Cancellable> m_locationConsumer;
    rx::CancellableSet m_cancellables;
    std::vector<mapkit::MapEventToken> m_mapTokens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace guidance
