#pragma once

#include "guidance/guidance_map.h"
#include "guidance/guidance_tunables.h"
#include "guidance/turn_by_turn_navigation_store.h"
#include "model/direction.h"
#include "platform/location_source.h"
#include "rx/passthrough_subject.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace guidance {

// Turns every position of the device into guidance: which instruction comes next, passing a step
// point, re-locating the user on a new route, the travelled line snapped onto the route, leaving the
// route, the spoken prompts, arrival, the remaining texts, and the camera and marker following the
// direction of travel. It alone decides that the user is off the route, and asks the store for a new
// route at most once per position. It keeps almost no state of its own: it reads and writes the
// store of the running guidance.
class GuidanceEngine {
public:
    // tunables is read afresh at every use.
    explicit GuidanceEngine(std::function<GuidanceTunables()> tunables);
    ~GuidanceEngine();
    GuidanceEngine(const GuidanceEngine&) = delete;
    GuidanceEngine& operator=(const GuidanceEngine&) = delete;

    // The store is held weakly.
    void setStore(TurnByTurnNavigationStore* store);
    TurnByTurnNavigationStore* store() const { return m_store.data(); }
    // Not owned; the map outlives the engine or is set back to nullptr.
    void setMap(GuidanceMap* map) { m_map = map; }
    void setShowArrivedView(std::shared_ptr<rx::PassthroughSubject<bool>> subject)
    {
        m_showArrivedView = std::move(subject);
    }

    // A position from the map while the app is in the foreground.
    void locationUpdate(const platform::DeviceLocation& location);
    // A position from the guidance's own location client: acted on only while the app is not active.
    void backgroundLocationUpdate(const std::optional<platform::DeviceLocation>& current,
                                  bool applicationActive);

    void trackingUserLocation(bool isTracking);
    bool showArrivedViewWarningIfReachDestination(const std::optional<platform::DeviceLocation>& location);
    void showArrivedViewWarning();
    double updateHeadingVer2(const platform::DeviceLocation& newLocation,
                             const platform::DeviceLocation& oldLocation);

    // The steps of one fix, open for the map's controller and for tests.
    void updateDirectionViewBaseOn(const platform::DeviceLocation& location);
    int updatePassedCountAfterReroutingIfNeeded(const QList<model::Direction>& directions,
                                                const platform::DeviceLocation& location, int passedPoint);
    bool shouldRerouteOrWrongDirectionWarning(const platform::DeviceLocation& location,
                                              const model::Direction& upcoming, const model::Direction* prev,
                                              int passedPoint);
    void announceLeaveStepPointRangeIfNeeded(double distanceToSP, double distanceBetweenSP,
                                             const model::Direction& direction);
    void announceEnterStepPointRangeIfNeeded(double distanceToSP, const model::Direction& direction);
    void updateRemainTime(const platform::DeviceLocation& location, const QList<model::Direction>& directions,
                          int passedPoint);
    void updateRemainDistance();
    // The travelled line brought up to the position, snapped onto the route's points ahead of the last
    // one passed; too far from the route, the user is off it.
    void updatePassedOutPolyline(const model::Coordinate& position);
    // The same, then the map is handed the line to draw; while a reroute is pending or guidance is
    // over the line stays as it is and is not drawn.
    void drawPassedOutPolyline(const model::Coordinate& position);

    const std::optional<platform::DeviceLocation>& lastLocation() const { return m_lastLocation; }
    bool isTracking() const { return m_isTracking; }
    bool isNeedReadEnterStepRangeDirection = true;
    bool isNeedReadLeaveStepRangeDirection = true;

private:
    GuidanceTunables tunables() const { return m_tunables(); }
    bool isRouteFollowingPaused() const;
    // The one off-route rule: a public-transport journey is never rerouted; any other asks the store
    // for a new route, once per position. Whether the user counts as off the route.
    bool reportOffRoute();
    // Runs one position's handling; reports made inside it count once.
    template <typename Handle>
    void onePosition(Handle&& handle);

    std::function<GuidanceTunables()> m_tunables;
    QPointer<TurnByTurnNavigationStore> m_store;
    GuidanceMap* m_map = nullptr;
    std::shared_ptr<rx::PassthroughSubject<bool>> m_showArrivedView;
    bool m_handlingPosition = false;
    bool m_reportedOffRoute = false;
    std::optional<platform::DeviceLocation> m_lastLocation;
    bool m_isTracking = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace guidance
