/*
 * Turns device positions into guidance: it finds the step the user is heading for, decides whether
 * they have arrived or left the route, speaks the prompts, and writes the remaining time, distance
 * and travelled line to the store. A foreground position passes through heading and camera, step
 * tracking, travelled line and marker, in that order; a background one leaves out heading, camera
 * and marker. Both run inside onePosition, so the step test and the line test together ask for at
 * most one reroute per position. Store and map may be absent, and the store is checked again after
 * calls that notify others.
 */
#include "guidance/guidance_engine.h"

#include "guidance/guidance_geometry.h"
#include "guidance/guidance_rules.h"
#include "guidance/guidance_texts.h"
#include "model/journey_transport_type.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <algorithm>
#include <cmath>

namespace guidance {

namespace {

// Carries the fix's accuracy along as the fourth value; the route points converted below have none
// and get -1 there.
model::Coordinate coordinate(const platform::DeviceLocation& l)
{
    return model::Coordinate{l.latitude, l.longitude, -1, l.horizontalAccuracy};
}

double distance(const model::Coordinate& a, const platform::DeviceLocation& b)
{
    return GuidanceGeometry::distance(a, coordinate(b));
}

// As every console line writes its numbers: the shortest text that reads back the same.
QString number(double v)
{
    return platform::Console::text(v);
}

QString latLon(double lat, double lon)
{
    return number(lat) + QLatin1Char(',') + number(lon);
}

model::Coordinate coordinate(const mapkit::LatLng& c)
{
    return model::Coordinate{c.latitude, c.longitude, -1, -1};
}

} // namespace

// The tunables come as a function rather than as values, so the engine can ask for them at the
// moment of use.
GuidanceEngine::GuidanceEngine(std::function<GuidanceTunables()> tunables)
    : m_tunables(std::move(tunables))
{
}

GuidanceEngine::~GuidanceEngine()
{
    *m_alive = false;
}

// The engine does not own the store. Null is accepted: every road then ends early or skips its
// store updates.
void GuidanceEngine::setStore(TurnByTurnNavigationStore* store)
{
    m_store = store;
}

// Marks the span in which one position is handled. Only the outermost call resets the off-route
// report and clears the mark, so a nested call shares the report of the position around it instead
// of allowing a second reroute request.
template <typename Handle>
void GuidanceEngine::onePosition(Handle&& handle)
{
    const bool outermost = !m_handlingPosition;
    if (outermost) {
        m_handlingPosition = true;
        m_reportedOffRoute = false;
    }
    handle();
    if (outermost)
        m_handlingPosition = false;
}

// Without a store the answer is false, so a caller that needs the store must check for it
// separately, as both users of the travelled line do.
bool GuidanceEngine::isRouteFollowingPaused() const
{
    const auto* store = m_store.data();
    return store && (store->isReroute() || store->isRerouting() || store->isFinished());
}

// --- A and B: the two roads of a position

void GuidanceEngine::locationUpdate(const platform::DeviceLocation& location)
{
    onePosition([&] {
        auto* store = m_store.data();
        if (!store || !store->directions() || store->directions()->isEmpty())
            return;
        // The first fix has nothing to be compared with, so it is only remembered and the opening
        // instruction spoken; heading, steps and marker start with the second one.
        if (!m_lastLocation) {
            m_lastLocation = location;
            store->lumraSpeech().textToSpeech(store->directions()->first().instruction, false, false);
            return;
        }
        // A skipped fix does not replace m_lastLocation, so slow movement adds up. With a minimum
        // of 5 m and fixes 2 m apart, the third fix is 6 m from the remembered one and gets
        // handled.
        if (GuidanceRules::isTooCloseToLast(distance(coordinate(location), *m_lastLocation),
                                            tunables().gpsUpdateDistanceMeters))
            return;
        // Needs the previous fix, so it must run before m_lastLocation is replaced below.
        const double heading = updateHeadingVer2(location, *m_lastLocation);
        updateDirectionViewBaseOn(location);
        drawPassedOutPolyline(coordinate(location));
        m_lastLocation = location;
        if (m_map) {
            if (const auto error = m_map->updateMarker(coordinate(location), location.altitude, heading))
                platform::Console::print("Error: " + *error);
        }
    });
}

// Does nothing while the application is active, since locationUpdate serves that case; handling a
// fix on both roads would process it twice.
void GuidanceEngine::backgroundLocationUpdate(const std::optional<platform::DeviceLocation>& current,
                                              bool applicationActive)
{
    if (applicationActive)
        return;
    platform::Console::print("BACKGROUND");
    onePosition([&] {
        auto* store = m_store.data();
        if (!store || !store->directions() || store->directions()->isEmpty())
            return;
        // A missing fix clears the remembered one and speaks the opening instruction, and the next
        // fix then counts as a first one again.
        if (!m_lastLocation || !current) {
            m_lastLocation = current;
            store->lumraSpeech().textToSpeech(store->directions()->first().instruction, false, false);
            return;
        }
        if (GuidanceRules::isTooCloseToLast(distance(coordinate(*current), *m_lastLocation),
                                            tunables().gpsUpdateDistanceMeters))
            return;
        updateDirectionViewBaseOn(*current);
        // Checked after step tracking, which may just have finished the trip or asked for a new
        // route; the line must not grow then. Unlike the foreground road, this one does not notify
        // the map at all while paused.
        if (m_store && !isRouteFollowingPaused()) {
            updatePassedOutPolyline(coordinate(*current));
            if (m_store && m_map)
                m_map->travelledLineChanged(m_store->passedLocation(), false);
        }
        m_lastLocation = current;
    });
}

// --- C: heading and camera

double GuidanceEngine::updateHeadingVer2(const platform::DeviceLocation& newLocation,
                                         const platform::DeviceLocation& oldLocation)
{
    // The bearing is taken from the new fix back to the old one, so half a turn is added to get
    // the direction of travel. A bearing of 270 gives 450, which becomes 90; exactly 360 stays
    // 360.
    double heading = GuidanceGeometry::bearing(coordinate(newLocation), coordinate(oldLocation)) + 180;
    if (heading > 360)
        heading -= 360;
    const double cameraBearing = m_map ? m_map->cameraBearing() : 0;
    // Inside the dead band the camera's own bearing is kept, so small swings between fixes do not
    // turn the map. Without a map the comparison is made against 0.
    if (GuidanceRules::isWithinDeadBand(heading, cameraBearing))
        heading = cameraBearing;
    if (m_isTracking) {
        // The target is built now and copied into the queued task, so a later fix cannot change
        // it. The task holds only a weak reference to m_alive and does nothing once the engine or
        // the map is gone.
        const GuidanceMap::CameraEase ease{coordinate(newLocation), 300, tunables().zoom, heading,
                                           tunables().tilt,         500};
        // Queued, so that it starts after the fix has been handled.
        rx::Scheduler::main().post([alive = std::weak_ptr<bool>(m_alive), this, ease] {
            if (!alive.expired() && m_map)
                m_map->easeCamera(ease);
        });
    }
    // The marker uses this heading even when tracking is off and the camera stays where it is.
    return heading;
}

// --- D: step tracking

void GuidanceEngine::updateDirectionViewBaseOn(const platform::DeviceLocation& location)
{
    auto* store = m_store.data();
    if (!store || !store->directions())
        return;
    // A copy, because prev and approached point into it and handlers called on the way may give
    // the store another list.
    const QList<model::Direction> directions = *store->directions();
    const int passedPoint = store->passedPoint();
    if (store->isReroute() || store->isRerouting() || store->isFinished() || directions.isEmpty())
        return;
    const int n = int(directions.size());
    // passedPoint may run past the last step point; the working index stays on it.
    const int index =
        std::clamp(updatePassedCountAfterReroutingIfNeeded(directions, location, passedPoint), 0, n - 1);
    if (!m_store)
        return;
    model::Direction upcoming = directions[index];
    // Arrival comes before the off-route tests, so a user at the destination is not sent on a new
    // route for standing beside the line.
    if (showArrivedViewWarningIfReachDestination(location)) {
        if (m_store)
            m_store->setIsFinished(true);
        return;
    }
    const model::Direction* prev = index > 0 ? &directions[index - 1] : nullptr;
    // The distance goes into the local copy of the step only; the store receives it through
    // setUserDirection further down.
    const double dNow = distance(upcoming.location, location);
    upcoming.setDistanceForward(dNow);
    // The smallest distance to the step measured so far, as kept by the std::min below. The step
    // counts as passed by comparing the present distance with it.
    const double closest = store->userDirection() ? store->userDirection()->distanceForward : 0;

    // The first segment has no previous step for the test below, so it is tested as a whole; a route
    // of one instruction has no segment.
    if (index <= 1 && n >= 2 &&
        shouldRerouteOrWrongDirectionWarning(location, directions[1], &directions[0], index))
        return;

    platform::Console::print(QString::number(index) + ", " + number(closest) + ", " + number(dNow - 2));

    const auto& userDirection = store->userDirection();
    // The stored distance means something only for the step it was measured to, hence isSameStep;
    // after a change of step or route it would be compared with the wrong point.
    if (userDirection && userDirection->isSameStep(upcoming) && GuidanceRules::isStepPassed(dNow, closest)) {
        // A fix found off the route does not complete the step, even if the user is moving away
        // from its point.
        if (!shouldRerouteOrWrongDirectionWarning(location, upcoming, prev, index)) {
            // Both prompts are armed again, so the new step can be announced once on leaving the
            // old point and once on nearing its own.
            isNeedReadEnterStepRangeDirection = true;
            isNeedReadLeaveStepRangeDirection = true;
            store->setPassedPoint(store->passedPoint() + 1);
            const model::Direction* approached = &directions[index];
            // After the last step there is no next one, so userDirection stays. With 4 steps and
            // index 3, passedPoint becomes 4 and the next fix is clamped back to 3.
            if (index + 1 < n) {
                model::Direction next = directions[index + 1];
                // Starts the nearest distance afresh from the present position; without it the new
                // step would be judged by a distance never measured to it.
                next.setDistanceForward(distance(next.location, location));
                store->setUserDirection(next);
                approached = &directions[index + 1];
            }
            platform::Console::print("TOO UPDATE LOCATION: " + latLon(location.latitude, location.longitude) +
                                     " from " + latLon(approached->lat, approached->lon));
            platform::Console::print(
                "TOO UPDATED LOCATION: " +
                number(store->userDirection() ? store->userDirection()->distanceForward : 0));
        }
    } else if (!shouldRerouteOrWrongDirectionWarning(location, upcoming, prev, index)) {
        const double dNext = distance(upcoming.location, location);
        if (prev) {
            const double dPrev = distance(prev->location, location);
            const double dBetween = GuidanceGeometry::distance(prev->location, upcoming.location);
            platform::Console::print("distUserPrevTP " + number(dPrev) + " " +
                                     number(tunables().stepCompleteRangeMeters));
            // Distances are taken from the point just left, but the text is that of the upcoming
            // step, whose distanceForward was set above.
            announceLeaveStepPointRangeIfNeeded(dPrev, dBetween, upcoming);
        }
        platform::Console::print("distUserUpcomingTP " + number(dNext) + " " +
                                 number(tunables().announcementDistanceMeters));
        announceEnterStepPointRangeIfNeeded(dNext, upcoming);
        if (!m_store)
            return;
        if (auto current = store->userDirection(); current && current->isSameStep(upcoming)) {
            // Keeps the nearest approach: after 40 and 30, a reading of 31 that does not yet
            // complete the step leaves 30 stored. Overwriting it with each reading would hide a
            // slow departure from the point.
            current->setDistanceForward(std::min(upcoming.distanceForward, current->distanceForward));
            store->setUserDirection(current);
        } else {
            store->setUserDirection(upcoming);
        }
        platform::Console::print(
            "TOO UPDATED LOCATION: " +
            number(store->userDirection() ? store->userDirection()->distanceForward : 0));
    }
    // index still names the step this fix was tested against, even if the fix completed it,
    // whereas the remaining distance reads the userDirection now in the store.
    updateRemainTime(location, directions, index);
    updateRemainDistance();
}

// --- E: re-location on a new route

int GuidanceEngine::updatePassedCountAfterReroutingIfNeeded(const QList<model::Direction>& directions,
                                                            const platform::DeviceLocation& location,
                                                            int passedPoint)
{
    auto* store = m_store.data();
    // Searches the whole list only for the first fix after a reroute; each way out below clears
    // the flag, and other fixes keep the count they came with.
    if (!store || !store->isNeedUpdateAfterRerouting())
        return passedPoint;
    isNeedReadEnterStepRangeDirection = true;
    isNeedReadLeaveStepRangeDirection = true;
    if (directions.isEmpty()) {
        store->setIsNeedUpdateAfterRerouting(false);
        return passedPoint;
    }
    const model::Coordinate user = coordinate(location);
    qsizetype i = 0;
    double nearest = GuidanceGeometry::distance(directions[0].location, user);
    for (qsizetype k = 1; k < directions.size(); ++k) {
        const double d = GuidanceGeometry::distance(directions[k].location, user);
        // Strictly nearer, so of two points equally far away the earlier one wins.
        if (d < nearest) {
            nearest = d;
            i = k;
        }
    }
    int result = 0;
    // The nearest point may lie ahead or behind, so the segments on its two sides are compared and
    // the end of the closer one becomes the upcoming step. With point 2 nearest, 12 m to the
    // segment before it and 3 m to the one after, the result is 3; a tie keeps 2.
    if (i >= 1) {
        const double dBefore =
            GuidanceGeometry::snapToRoad(user, directions[i - 1].location, directions[i].location)
                .shortestDistance;
        result = int(i);
        if (i + 1 < directions.size()) {
            const double dAfter =
                GuidanceGeometry::snapToRoad(user, directions[i].location, directions[i + 1].location)
                    .shortestDistance;
            if (dBefore > dAfter)
                result = int(i + 1);
        }
    } else {
        const model::Direction* next = directions.size() > 1 ? &directions[1] : nullptr;
        // The start point has no segment before it. A user going the wrong way is led to the start
        // first.
        if (GuidanceGeometry::isWrongDirection(user, &directions[0], next)) {
            result = 0;
        } else if (next) {
            // Length of the first segment along the route, from the remaining distances. With 900
            // and 700 it is 200: a user 150 m from the second point heads for it, one 230 m away
            // is still sent to the start.
            const double segment = std::abs(directions[0].remaining.distanceMeters.value_or(0) -
                                            next->remaining.distanceMeters.value_or(0));
            result = GuidanceGeometry::distance(user, next->location) <= segment ? 1 : 0;
        }
    }
    store->setUserDirection(directions[result]);
    platform::Console::print("TOO CURRENT INDEX: " + QString::number(i == 0 ? 0 : result));
    store->setIsNeedUpdateAfterRerouting(false);
    return result;
}

// --- Off-route test, prompts and remaining texts

bool GuidanceEngine::shouldRerouteOrWrongDirectionWarning(const platform::DeviceLocation& location,
                                                          const model::Direction& upcoming,
                                                          const model::Direction* prev, int passedPoint)
{
    // The start point has no segment leading to it, so there is nothing to deviate from.
    if (!prev)
        return false;
    // The difference of the remaining distances gives the length along the route, not the straight
    // line: 1200 and 950 make 250. A missing value counts as 0.
    const double segment =
        std::abs(prev->remaining.distanceMeters.value_or(0) - upcoming.remaining.distanceMeters.value_or(0));
    const double dPrev = distance(prev->location, location);
    const double dNext = distance(upcoming.location, location);
    const double thr = tunables().reroutingDeviationMeters;
    if (!GuidanceRules::isOffRoute(dPrev, dNext, segment, thr))
        return false;
    platform::Console::print("(" + QString::number(passedPoint) +
                             ")TOO FAR CHECK LOCATION: " + latLon(location.latitude, location.longitude) +
                             " from " + latLon(prev->lat, prev->lon) + " to " +
                             latLon(upcoming.lat, upcoming.lon) + " by bike");
    // May still be false for a position off the route, since public transport is never rerouted;
    // the caller then goes on with its normal step handling.
    return reportOffRoute();
}

bool GuidanceEngine::reportOffRoute()
{
    auto* store = m_store.data();
    // A ride on public transport does not follow the user's own path, so no new route is requested
    // and false lets the guidance continue.
    if (store && store->journeyDetailItem() &&
        model::rawValue(store->journeyDetailItem()->transportType) == QLatin1String("public_transport"))
        return false;
    if (m_handlingPosition) {
        if (m_reportedOffRoute)
            return true;
        // Set before the request, so that anything the request sets off within the same position
        // finds it already reported. Outside a position there is no such limit.
        m_reportedOffRoute = true;
    }
    if (store)
        store->requestReroute();
    return true;
}

// --- F: the travelled line

void GuidanceEngine::updatePassedOutPolyline(const model::Coordinate& position)
{
    auto* store = m_store.data();
    if (!store)
        return;
    const QList<mapkit::LatLng> points = store->polyLineRoutePointFlat();
    const qsizetype n = points.size();
    const qsizetype c = store->flatPassedPoint();
    // Needs a segment from point c to c + 1; an empty or one-point line, or an index at the end,
    // leaves everything unchanged.
    if (c < 0 || c + 1 >= n)
        return;
    // At point 0 the line is started anew, which also drops what an earlier route may have left.
    QList<model::Coordinate> passed = c == 0 ? QList<model::Coordinate>() : store->passedLocation();

    GuidanceGeometry::Snap best;
    qsizetype found = c;
    // On the last segment the position is not snapped: the line ends at point c, and the distance
    // of 0 keeps the deviation test below from firing.
    if (c + 1 == n - 1) {
        best.nearestCoordinate = coordinate(points[c]);
        best.shortestDistance = 0;
    } else {
        best = GuidanceGeometry::snapToRoad(position, coordinate(points[c]), coordinate(points[c + 1]));
        // Looks ahead only while segments get closer, and leaves out the last one. Distances of 9,
        // 4, 6 and 1 stop at the 6 and choose the 4, so a later stretch of road passing nearby
        // does not pull the line forward.
        for (qsizetype k = c + 1; k + 1 < n - 1; ++k) {
            const auto snap =
                GuidanceGeometry::snapToRoad(position, coordinate(points[k]), coordinate(points[k + 1]));
            if (!(snap.shortestDistance < best.shortestDistance))
                break;
            best = snap;
            found = k;
            platform::Console::print("(" + QString::number(c) + ")->(" + QString::number(k) + ") " +
                                     number(snap.shortestDistance) + " " +
                                     number(snap.nearestCoordinate.latitude) + "," +
                                     number(snap.nearestCoordinate.longitude));
        }
    }
    // The last entry is the snapped end of the previous fix, not a route point, and would leave a
    // kink in the line if it stayed.
    if (!passed.isEmpty())
        passed.removeLast();
    for (qsizetype i = c; i <= found; ++i)
        passed.append(coordinate(points[i]));
    // The line ends on the road at the snapped position, not at the raw fix beside it.
    passed.append(
        model::Coordinate{best.nearestCoordinate.latitude, best.nearestCoordinate.longitude, -1, -1});
    store->setPassedLocation(passed);
    if (!m_store)
        return;
    store->setFlatPassedPoint(int(found));
    if (!m_store)
        return;

    // Catches a deviation that the step test missed, with the same limit. If that test already
    // reported this position, reportOffRoute asks for nothing more.
    if (best.shortestDistance > tunables().reroutingDeviationMeters) {
        platform::Console::print("(" + QString::number(c) + ")TOO FAR WITH POLYLINE " +
                                 number(best.shortestDistance));
        platform::Console::print("CurrentLocation: " + number(position.latitude) + "," +
                                 number(position.longitude));
        platform::Console::print("InlineLocation: " + number(best.nearestCoordinate.latitude) + "," +
                                 number(best.nearestCoordinate.longitude));
        reportOffRoute();
    }
}

void GuidanceEngine::drawPassedOutPolyline(const model::Coordinate& position)
{
    // Read before the update, which may itself request a reroute; the map is told the state in
    // which this fix was handled. While paused it still receives the line, with false.
    const bool following = !isRouteFollowingPaused();
    if (following)
        updatePassedOutPolyline(position);
    if (auto* store = m_store.data(); store && m_map)
        m_map->travelledLineChanged(store->passedLocation(), following);
}

void GuidanceEngine::announceLeaveStepPointRangeIfNeeded(double distanceToSP, double distanceBetweenSP,
                                                         const model::Direction& direction)
{
    const auto t = tunables();
    if (!GuidanceRules::shouldAnnounceLeaving(distanceToSP, distanceBetweenSP, t.stepCompleteRangeMeters,
                                              t.announcementDistanceMeters) ||
        !isNeedReadLeaveStepRangeDirection)
        return;
    const QString text = GuidanceTexts::leavingPrompt(direction.distanceForward, direction.instruction);
    platform::Console::print("announceStep Leave ---> " + platform::Console::escaped(text));
    auto* store = m_store.data();
    // Stays silent while other speech is waiting. The flag is left set, so a later fix still in
    // range can try again.
    if (!store || !store->lumraSpeech().speechTextList().isEmpty())
        return;
    store->lumraSpeech().textToSpeech(text, false, false);
    isNeedReadLeaveStepRangeDirection = false;
}

void GuidanceEngine::announceEnterStepPointRangeIfNeeded(double distanceToSP,
                                                         const model::Direction& direction)
{
    if (!GuidanceRules::shouldAnnounceEntering(distanceToSP, tunables().announcementDistanceMeters) ||
        !isNeedReadEnterStepRangeDirection)
        return;
    platform::Console::print("announceStep Enter ---> " + platform::Console::escaped(direction.instruction));
    if (auto* store = m_store.data())
        store->lumraSpeech().textToSpeech(direction.instruction, true, false);
    // Cleared without looking at pending speech, unlike the leaving prompt, so the instruction is
    // announced once per approach.
    isNeedReadEnterStepRangeDirection = false;
}

void GuidanceEngine::updateRemainTime(const platform::DeviceLocation& location,
                                      const QList<model::Direction>& directions, int passedPoint)
{
    // The estimate lies between two points, so the start point, which has none before it, leaves
    // the shown time as it is.
    if (passedPoint <= 0 || passedPoint >= directions.size())
        return;
    const model::Direction& next = directions[passedPoint];
    const model::Direction& prev = directions[passedPoint - 1];
    const double segment =
        prev.remaining.distanceMeters.value_or(0) - next.remaining.distanceMeters.value_or(0);
    const double dn = distance(next.location, location);
    // Share of the segment still ahead, at most 1 so that a detour cannot add more than the
    // segment's time. A segment of length 0 counts in full, which avoids dividing by zero.
    const double ratio = segment == 0 ? 1 : std::min(1.0, dn / std::abs(segment));
    const double nextTime = double(next.remaining.timeInSec.value_or(0));
    // With 1000 m and 300 s left at the previous point, 600 m and 180 s at the next, and the user
    // 100 m before it, the share is 0.25 and the result 180 + 120 * 0.25 = 210 s.
    const double seconds =
        nextTime + std::abs(double(prev.remaining.timeInSec.value_or(0)) - nextTime) * ratio;
    if (auto* store = m_store.data())
        store->setRemainTime(GuidanceTexts::remainTime(seconds));
    if (auto* store = m_store.data())
        store->setArrivalTime(GuidanceTexts::arrivalTime(seconds, store->clock()));
}

void GuidanceEngine::updateRemainDistance()
{
    auto* store = m_store.data();
    if (!store || !store->userDirection())
        return;
    const auto& d = *store->userDirection();
    // Distance to the upcoming point plus what remains from there: 120 m and 880 m show as 1000 m.
    // Both texts are made before the setters run, as those may change the step that d refers to.
    const auto text =
        GuidanceTexts::remainDistance(d.distanceForward + d.remaining.distanceMeters.value_or(0));
    store->setRemainDistanceLbl(text.unit);
    if (m_store)
        store->setRemainDistance(text.number);
}

// --- H, I, J: arrival and the tracking switch

bool GuidanceEngine::showArrivedViewWarningIfReachDestination(
    const std::optional<platform::DeviceLocation>& location)
{
    auto* store = m_store.data();
    if (store && store->directions() && !store->directions()->isEmpty() && location &&
        store->journeyDetailItem()) {
        const double thr = tunables().destinationCompleteMeters;
        bool arrived =
            GuidanceRules::isArrived(distance(store->directions()->last().location, *location), thr);
        // The route may end on a road some way from the place itself, so being close to either one
        // is enough.
        if (!arrived && store->journeyDetailItem()->toDestination) {
            const auto g = store->journeyDetailItem()->toDestination->geometry();
            arrived = GuidanceRules::isArrived(
                distance(model::Coordinate{g.latitude, g.longitude, -1, -1}, *location), thr);
        }
        if (arrived) {
            showArrivedViewWarning();
            return true;
        }
    }
    // A journey without any trip chain counts as arrived whatever the position, even with no
    // position at all.
    if (m_store && m_store->journeyDetailItem() && m_store->journeyDetailItem()->journeyTripChain.isEmpty()) {
        showArrivedViewWarning();
        return true;
    }
    return false;
}

void GuidanceEngine::showArrivedViewWarning()
{
    // Skipped once the trip is finished, so the last instruction is not repeated. This must
    // therefore come before setIsFinished below.
    if (auto* store = m_store.data();
        store && store->directions() && !store->directions()->isEmpty() && !store->isFinished()) {
        store->setUserDirection(store->directions()->last());
        store->lumraSpeech().textToSpeech(store->directions()->last().instruction, true, false);
    }
    if (m_map) {
        m_map->stopLocationUpdates();
        m_map->removeMarker();
    }
    platform::Console::print("showArrivedViewWarning");
    if (m_store)
        m_store->setIsFinished(true);
    // Sent last, so that receivers find the trip finished and the marker gone.
    if (m_showArrivedView)
        m_showArrivedView->send(true);
}

void GuidanceEngine::trackingUserLocation(bool isTracking)
{
    // Remembered before the map is checked, so a switch made without a map still decides whether
    // later fixes move the camera.
    m_isTracking = isTracking;
    if (!m_map)
        return;
    if (const auto error = m_map->setMarkerVisible(isTracking))
        platform::Console::print("Error: " + *error);
}

} // namespace guidance
