/*
 * Turns a journey request into a JSON answer of journeys with timed legs and turn-by-turn
 * directions, plus the routes and disruptions they touch. plan() picks which modes to try;
 * publicTransport() builds journeys of a single ride with street legs at both ends, and
 * singleMode() builds one street leg from door to door. Both feed a Way, which carries a running
 * clock and distance through its legs, so every direction is stamped with its offset from the
 * start. journeyJson() later turns those offsets into remaining time and distance, which needs the
 * totals that Way::finish() stores. The planner keeps no state between requests.
 */
#include "journey_planner.h"

#include "city_json.h"
#include "sample_random.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// One instruction, stamped with the distance and time at which it applies. Only steps on streets
// fill heading and elevation; boarding, exit and finish steps leave them empty.
struct DirectionStep {
    GeoPoint at;
    QString instruction;
    QString action;
    std::optional<QString> heading;
    QString transportType;
    double metersFromStart = 0;
    qint64 secondsFromStart = 0;
    QJsonArray elevation;
};

// A stretch in one vehicle or on one street mode. departure stays a JSON null and steps stays
// empty for street legs; transitLeg() fills both.
struct Leg {
    QString type;
    QDateTime start;
    QDateTime end;
    QList<GeoPoint> points;
    QJsonValue departure = QJsonValue::Null;
    QJsonArray steps;
};

// Metres per second. The profile matters only for the bicycle, where any value other than the two
// named ones gets 4.6; any mode other than walk and bicycle gets the road speed.
double speedFor(const QString& mode, const QString& profile)
{
    if (mode == u"walk")
        return 1.35;
    if (mode == u"bicycle")
        return profile == u"maas_flattest" ? 4.0 : profile == u"maas_quietest" ? 4.2 : 4.6;
    return 8.5; // road, in town
}

// What each mode makes of the streets.
StreetCosts costsFor(const QString& mode, const QString& profile)
{
    // As with the speeds, only the bicycle looks at the profile. Walking, and any mode not named
    // here, falls through to the default StreetCosts.
    if (mode == u"road")
        return {1.0, 1.6, 0.0, false};
    if (mode == u"bicycle") {
        if (profile == u"maas_quietest")
            return {1.8, 1.0, 0.0, true};
        if (profile == u"maas_flattest")
            return {1.0, 1.0, 150.0, true};
        return {0.9, 1.0, 0.0, true};
    }
    return {};
}

// Seconds to cover a way at a speed, a stretch at a time as the directions count them.
qint64 travelSeconds(const QList<GeoPoint>& path, double speed)
{
    // Each stretch is rounded up by itself, so the sum can exceed the time for the whole length:
    // at 1.35 m/s two stretches of 10 m take 8 + 8 = 16 s, while 20 m in one piece would take 15
    // s. Way::streetLeg() must use the same rounding and the same 1 m cut-off, or the start times
    // worked out from this sum would no longer meet the clock at the stop or at the requested
    // arrival.
    qint64 seconds = 0;
    for (int i = 1; i < path.size(); ++i) {
        const double length = wire::distanceMeters(path[i - 1], path[i]);
        if (length >= 1.0)
            seconds += qint64(std::ceil(length / speed));
    }
    return seconds;
}

QString verbFor(const QString& mode)
{
    return mode == u"walk"      ? QStringLiteral("Walk")
           : mode == u"bicycle" ? QStringLiteral("Cycle")
                                : QStringLiteral("Drive");
}

// Degrees clockwise from north.
double bearingOf(GeoPoint a, GeoPoint b)
{
    const double north = b.lat - a.lat;
    // A degree of longitude shrinks with latitude, so it is scaled by the cosine to be comparable
    // with a degree of latitude. The result lies between -180 and 180, with west at -90;
    // headingText() and turnBetween() both cope with negative values.
    const double east = (b.lon - a.lon) * std::cos(a.lat * M_PI / 180.0);
    return std::atan2(east, north) * 180.0 / M_PI;
}

// The compass word of a bearing.
QString headingText(double bearing)
{
    static const QString headings[] = {QStringLiteral("north"), QStringLiteral("east"),
                                       QStringLiteral("south"), QStringLiteral("west")};
    // Rounds to the nearest quarter. A bearing of -90 becomes 270, then 3, which is west; 350
    // gives 3.9, rounds to 4, and the final modulo brings it back to 0, north.
    return headings[int(std::lround(std::fmod(bearing + 360.0, 360.0) / 90.0)) % 4];
}

// The manoeuvre from one bearing to the next, and how it reads.
std::pair<QString, QString> turnBetween(double from, double to)
{
    // remainder() folds the difference into -180 to 180, so crossing north needs no special case:
    // from 350 to 20 is -330, which becomes 30 and reads as a slight right; from 10 to 280 is 270,
    // which becomes -90, a left turn.
    const double turn = std::remainder(to - from, 360.0); // right is positive
    const double size = std::abs(turn);
    const bool right = turn > 0;
    if (size < 25)
        return {QStringLiteral("continue"), QStringLiteral("Continue onto ")};
    if (size < 65)
        return {right ? QStringLiteral("slightly-right") : QStringLiteral("slightly-left"),
                right ? QStringLiteral("Bear right onto ") : QStringLiteral("Bear left onto ")};
    if (size < 135)
        return {right ? QStringLiteral("right") : QStringLiteral("left"),
                right ? QStringLiteral("Turn right onto ") : QStringLiteral("Turn left onto ")};
    if (size < 170)
        return {right ? QStringLiteral("hard-right") : QStringLiteral("hard-left"),
                right ? QStringLiteral("Turn sharp right onto ") : QStringLiteral("Turn sharp left onto ")};
    return {right ? QStringLiteral("uturn-right") : QStringLiteral("uturn-left"),
            QStringLiteral("Make a U-turn onto ")};
}

// Counts every stretch, including those under a metre that a street leg leaves out of its
// distance.
double pathLength(const QList<GeoPoint>& path)
{
    double total = 0;
    for (int i = 1; i < path.size(); ++i)
        total += wire::distanceMeters(path[i - 1], path[i]);
    return total;
}

} // namespace

// A finished journey before it becomes JSON. key only feeds the journey's identifier: the mode for
// a single-mode journey, the run id for public transport. routes holds indexes into the city's
// routes, each once.
struct JourneyPlanner::Built {
    QString transportType;
    QString key;
    QDateTime start;
    QDateTime end;
    double meters = 0;
    QList<Leg> legs;
    QList<DirectionStep> directions;
    QList<int> routes;
};

// Accumulates legs and their directions in travel order.
struct JourneyPlanner::Way {
    const SampleCity& city;
    Built built;
    double meters = 0;
    // The time reached so far. built.start has to be set before the first leg is added, because
    // steps count their seconds from it, and finish() has to come last, because it copies the
    // clock and the distance into built.
    QDateTime clock;

    // Adds one street leg starting at the current clock, then moves clock and meters on to its
    // end. A path without a stretch of at least a metre still adds a leg, of zero duration, but no
    // directions.
    void streetLeg(const QString& mode, const StreetPath& path, double speed)
    {
        Leg leg;
        leg.type = mode;
        leg.start = clock;
        leg.points = path.points;
        // One direction per street: the stretches of the way grouped by street name.
        struct Group {
            QString street;
            QList<int> stretches;
        };
        QList<Group> groups;
        for (int i = 1; i < path.points.size(); ++i) {
            // The complement of the test in travelSeconds(): a stretch skipped here takes no time
            // there either. It also keeps tiny stretches, whose bearing means little, out of the
            // directions.
            if (wire::distanceMeters(path.points[i - 1], path.points[i]) < 1.0)
                continue;
            // streets has one entry per stretch, so the stretch ending at point i is entry i - 1.
            // A negative entry stands for a stretch that belongs to no street, and gets an empty
            // name.
            const int street = path.streets[i - 1];
            const QString name = street < 0 ? QString() : city.streets().street(street).name;
            // Names are compared, not street indexes, so consecutive pieces with the same name
            // share one direction. Coming back to a name after another street opens a new group. A
            // group gets its first stretch right after it is created, so first() and last() below
            // always have an element.
            if (groups.isEmpty() || groups.last().street != name)
                groups.append({name, {}});
            groups.last().stretches.append(i);
        }
        // Empty at the start of every leg, so the first street after a ride is not described as a
        // turn from the street before the ride.
        std::optional<double> previousBearing;
        for (const Group& group : groups) {
            const auto bearingAt = [&path](int i) { return bearingOf(path.points[i - 1], path.points[i]); };
            // The street's own way, not the few metres from a point beside it.
            int longest = group.stretches.first();
            for (int i : group.stretches)
                if (wire::distanceMeters(path.points[i - 1], path.points[i]) >
                    wire::distanceMeters(path.points[longest - 1], path.points[longest]))
                    longest = i;
            const QString heading = headingText(bearingAt(longest));
            DirectionStep step;
            step.at = path.points[group.stretches.first() - 1];
            step.transportType = mode;
            step.heading = heading;
            step.metersFromStart = meters;
            step.secondsFromStart = built.start.secsTo(clock);
            // The first street of a leg has nothing to turn from, so it names a compass direction:
            // "Head north on" if it opens the journey, or "Walk north on" when directions already
            // exist, as after getting off.
            if (!previousBearing) {
                const bool journeyStart = built.directions.isEmpty();
                step.action = journeyStart ? QStringLiteral("start") : QStringLiteral("continue");
                step.instruction = (journeyStart ? QStringLiteral("Head ") : verbFor(mode) + u' ') + heading +
                                   QStringLiteral(" on ") + group.street;
            } else {
                // The turn is measured at the corner itself, from the last stretch of the previous
                // street to the first stretch of this one, whereas the heading word comes from the
                // longest stretch.
                const auto [action, words] =
                    turnBetween(*previousBearing, bearingAt(group.stretches.first()));
                step.action = action;
                step.instruction = words + group.street;
            }
            for (int i : group.stretches) {
                const GeoPoint a = path.points[i - 1];
                const GeoPoint b = path.points[i];
                const double length = wire::distanceMeters(a, b);
                // One height every 50 m, but not thousands for an absurdly long way.
                const int samples = std::clamp(int(length / 50.0), 1, 200);
                // Within a step each stretch begins where the one before ended, so the shared
                // point is only sampled for the first stretch.
                for (int s = step.elevation.isEmpty() ? 0 : 1; s <= samples; ++s) {
                    const double fraction = double(s) / samples;
                    const double height =
                        std::round(city.heightAt(wire::interpolate(a, b, fraction)) * 10) / 10;
                    step.elevation.append(
                        QJsonArray{std::round((meters + fraction * length) * 10) / 10, height});
                }
                meters += length;
                // Rounded up per stretch as in travelSeconds(), so the leg lasts exactly the
                // seconds its caller reckoned with.
                clock = clock.addSecs(qint64(std::ceil(length / speed)));
            }
            previousBearing = bearingAt(group.stretches.last());
            built.directions.append(step);
        }
        leg.end = clock;
        built.legs.append(leg);
    }

    // Adds the ride with its boarding and exit directions. calls must not be empty and must run
    // from the boarding to the alighting call of one run; their positions count along the
    // direction of travel, which is why stops are looked up through orderedStops() and not
    // route.stops.
    void transitLeg(const QList<TransitCall>& calls, const TransitSchedule& schedule)
    {
        const TransitCall& board = calls.first();
        const TransitCall& alight = calls.last();
        const TransitRoute& route = city.routes()[board.route];
        const QList<int> order = schedule.orderedStops(board.route, board.direction);
        const TransitStop& boardStop = city.stops()[order[board.position]];
        const TransitStop& alightStop = city.stops()[order[alight.position]];
        const TransitStop& terminus = city.stops()[order.last()];
        // Wait at the stop for the service.
        clock = board.scheduled;
        Leg leg;
        leg.type = SampleCity::legWireText(route.kind);
        leg.start = board.scheduled;
        leg.end = alight.scheduled;
        QJsonArray disruptionIds;
        for (int d : route.disruptions)
            disruptionIds.append(city.disruptions()[d].id);
        const bool platforms = route.kind == StopKind::Train || route.kind == StopKind::Regional;
        // Having a departure object instead of null is what sets a ride apart from a street leg.
        // Only trains and regional services name a platform, which is simply the direction plus
        // one.
        leg.departure = QJsonObject{
            {QStringLiteral("routeId"), route.id},
            {QStringLiteral("disruptionIds"), disruptionIds},
            {QStringLiteral("departureArea"),
             platforms ? QJsonValue(QStringLiteral("Platform ") + QString::number(board.direction + 1))
                       : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("direction"), QStringLiteral("To ") + terminus.name},
            {QStringLiteral("departureDescription"), boardStop.name},
        };
        for (const TransitCall& call : calls) {
            const TransitStop& stop = city.stops()[order[call.position]];
            leg.steps.append(QJsonObject{{QStringLiteral("name"), stop.name},
                                         {QStringLiteral("lat"), stop.position.lat},
                                         {QStringLiteral("long"), stop.position.lon}});
        }
        // The route's own way between the two stops, in the direction of travel.
        const int count = int(route.stops.size());
        // stopVertices is stored in the order of direction 0, so positions in the other direction
        // are mirrored: with 10 stops, position 2 in direction 1 is entry 7.
        const auto vertexOf = [&](int position) {
            return route.stopVertices[board.direction == 0 ? position : count - 1 - position];
        };
        const int from = vertexOf(board.position);
        const int to = vertexOf(alight.position);
        leg.points.append(boardStop.position);
        // Adds only the vertices strictly between the two stops, walking down the path when riding
        // against its stored order: from 12 to 8 it adds 11, 10 and 9. The ends are the stops' own
        // positions, added before and after.
        for (int v = from + (to > from ? 1 : -1); v != to; v += to > from ? 1 : -1)
            leg.points.append(route.path[v]);
        leg.points.append(alightStop.position);
        DirectionStep boardStep;
        boardStep.at = boardStop.position;
        boardStep.action = QStringLiteral("switch-mode");
        boardStep.instruction = QStringLiteral("Board the ") + leg.type + u' ' + route.name +
                                QStringLiteral(" towards ") + terminus.name + QStringLiteral(" at ") +
                                boardStop.name;
        boardStep.transportType = leg.type;
        boardStep.metersFromStart = meters;
        boardStep.secondsFromStart = built.start.secsTo(clock);
        built.directions.append(boardStep);
        meters += pathLength(leg.points);
        // The timetable sets the time of the ride, not its length, so the leg that follows starts
        // at the scheduled arrival.
        clock = alight.scheduled;
        DirectionStep exitStep;
        exitStep.at = alightStop.position;
        exitStep.action = QStringLiteral("exit");
        exitStep.instruction = QStringLiteral("Get off at ") + alightStop.name;
        exitStep.transportType = leg.type;
        exitStep.metersFromStart = meters;
        exitStep.secondsFromStart = built.start.secsTo(clock);
        built.directions.append(exitStep);
        built.legs.append(leg);
        if (!built.routes.contains(board.route))
            built.routes.append(board.route);
    }

    // Adds the arrival step and stores the totals. journeyJson() subtracts each step's offsets
    // from these totals, so a leg added afterwards would not be counted.
    void finish(GeoPoint destination)
    {
        DirectionStep step;
        step.at = destination;
        step.action = QStringLiteral("finish");
        step.instruction = QStringLiteral("Arrive at your destination");
        step.transportType = built.legs.isEmpty() ? QStringLiteral("walk") : built.legs.last().type;
        step.metersFromStart = meters;
        step.secondsFromStart = built.start.secsTo(clock);
        built.directions.append(step);
        built.end = clock;
        built.meters = meters;
    }
};

JourneyPlanner::JourneyPlanner(const SampleCity& city, const TransitSchedule& schedule)
    : m_city(city)
    , m_schedule(schedule)
{
}

std::optional<JourneyPlanner::Built> JourneyPlanner::singleMode(const JourneyRequest& request,
                                                                const QString& mode) const
{
    const StreetGraph& streets = m_city.streets();
    const StreetPath path =
        streets.wayTo(streets.treeFrom(request.from, costsFor(mode, request.profile)), request.to);
    const double speed = speedFor(mode, request.profile);
    const qint64 seconds = travelSeconds(path.points, speed);
    // One of departAt and arriveBy must be set; departAt wins if both are. For an arrival time the
    // start is moved back by the same per-stretch seconds that streetLeg() adds, so the journey
    // ends exactly at arriveBy.
    const QDateTime start = request.departAt ? *request.departAt : request.arriveBy->addSecs(-seconds);
    Way way{m_city, {}, 0, start};
    way.built.transportType = mode;
    way.built.start = start;
    way.streetLeg(mode, path, speed);
    way.finish(request.to);
    way.built.key = mode;
    return way.built;
}

// Offers at most two journeys, each riding one route without changes. Routes are ranked by a rough
// estimate first, and only then looked up in the timetable, best first, until two have a usable
// run.
QList<JourneyPlanner::Built> JourneyPlanner::publicTransport(const JourneyRequest& request,
                                                             const QString& accessMode) const
{
    struct Candidate {
        int route;
        int direction;
        int board;
        int alight;
        double estimate;
    };
    const double speed = speedFor(accessMode, request.profile);
    // The furthest way in metres, along the streets, to accept at either end.
    const double reach = accessMode == u"bicycle" ? 8000 : 3000;
    const StreetGraph& streets = m_city.streets();
    const StreetCosts costs = costsFor(accessMode, request.profile);
    const StreetGraph::Tree fromOrigin = streets.treeFrom(request.from, costs);
    // Both trees are computed once and serve the stops of every route. This one grows from the
    // destination, so a way read from it leads towards the stop and is reversed to lead away from
    // it.
    const StreetGraph::Tree fromDestination = streets.treeFrom(request.to, costs);
    const auto accessWay = [&](GeoPoint stop) { return streets.wayTo(fromOrigin, stop); };
    const auto egressWay = [&](GeoPoint stop) { return streets.wayTo(fromDestination, stop).reversed(); };
    QList<Candidate> candidates;
    for (int r = 0; r < m_city.routes().size(); ++r) {
        const TransitRoute& route = m_city.routes()[r];
        int nearFrom = 0;
        int nearTo = 0;
        for (int i = 0; i < route.stops.size(); ++i) {
            const GeoPoint p = m_city.stops()[route.stops[i]].position;
            // Nearest in a straight line, which is cheap enough for every stop; street distance is
            // only worked out for the two stops chosen. On a tie the earlier stop stays.
            if (wire::distanceMeters(request.from, p) <
                wire::distanceMeters(request.from, m_city.stops()[route.stops[nearFrom]].position))
                nearFrom = i;
            if (wire::distanceMeters(request.to, p) <
                wire::distanceMeters(request.to, m_city.stops()[route.stops[nearTo]].position))
                nearTo = i;
        }
        // There is nothing to ride if both ends share a nearest stop. This also drops routes with
        // one stop or none, before any stop is looked up below.
        if (nearFrom == nearTo)
            continue;
        const double access = accessWay(m_city.stops()[route.stops[nearFrom]].position).meters;
        const double egress = egressWay(m_city.stops()[route.stops[nearTo]].position).meters;
        if (access > reach || egress > reach)
            continue;
        // Riding towards lower indexes is direction 1, with mirrored positions: with 10 stops,
        // from index 7 to 2 becomes board 2 and alight 7. So board is always below alight.
        const int direction = nearTo > nearFrom ? 0 : 1;
        const int count = int(route.stops.size());
        const int board = direction == 0 ? nearFrom : count - 1 - nearFrom;
        const int alight = direction == 0 ? nearTo : count - 1 - nearTo;
        // Street time, ride time and half a headway as the expected wait, in seconds. With 675 m
        // of walking at 1.35 m/s, 5 stops of 90 s and a headway of 10 minutes that is 500 + 450 +
        // 300 = 1250.
        const double estimate = (access + egress) / speed + (alight - board) * route.secondsBetweenStops +
                                route.headwayMinutes * 30.0;
        candidates.append({r, direction, board, alight, estimate});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.estimate < b.estimate; });
    QList<Built> journeys;
    for (const Candidate& c : candidates) {
        // Counts journeys built, not candidates tried, so a route without a suitable run makes
        // room for the next one.
        if (journeys.size() == 2)
            break;
        const QList<int> order = m_schedule.orderedStops(c.route, c.direction);
        const GeoPoint boardAt = m_city.stops()[order[c.board]].position;
        const GeoPoint alightAt = m_city.stops()[order[c.alight]].position;
        const StreetPath accessPath = accessWay(boardAt);
        const StreetPath egressPath = egressWay(alightAt);
        const qint64 accessSeconds = travelSeconds(accessPath.points, speed);
        const qint64 egressSeconds = travelSeconds(egressPath.points, speed);
        std::optional<TransitCall> board;
        // Leaving at a set time, the search at the boarding stop begins after the way there plus a
        // minute to spare. Arriving by a set time, it works backwards from the alighting stop,
        // leaving enough time for the way on to the destination.
        if (request.departAt) {
            board = m_schedule.firstCallFrom(c.route, c.direction, c.board,
                                             request.departAt->addSecs(accessSeconds + 60));
        } else if (auto alight = m_schedule.lastCallUntil(c.route, c.direction, c.alight,
                                                          request.arriveBy->addSecs(-egressSeconds))) {
            // Finds when the same run was at position 0, which identifies it to callOfRun(). It
            // relies on equal times between stops: at position 7 at 10:14, with 120 s between
            // stops, the run began at 10:00.
            const QDateTime origin =
                alight->scheduled.addSecs(-qint64(c.alight) * m_city.routes()[c.route].secondsBetweenStops);
            board = m_schedule.callOfRun(c.route, c.direction, origin, c.board);
        }
        if (!board)
            continue;
        const QDateTime origin =
            board->scheduled.addSecs(-qint64(c.board) * m_city.routes()[c.route].secondsBetweenStops);
        QList<TransitCall> calls;
        for (int position = c.board; position <= c.alight; ++position)
            calls.append(m_schedule.callOfRun(c.route, c.direction, origin, position));
        // Leaves as late as the service allows, not at departAt itself. With departAt 9:00 and 300
        // s to the stop, the search starts at 9:06; for a service at 9:10 the journey starts at
        // 9:04 and reaches the stop at 9:09. That spare minute belongs to no leg.
        const QDateTime start = board->scheduled.addSecs(-accessSeconds - 60);
        Way way{m_city, {}, 0, start};
        way.built.transportType = QStringLiteral("public_transport");
        way.built.start = start;
        way.streetLeg(accessMode, accessPath, speed);
        way.transitLeg(calls, m_schedule);
        way.streetLeg(accessMode, egressPath, speed);
        way.finish(request.to);
        way.built.key = board->runId;
        journeys.append(way.built);
    }
    return journeys;
}

QJsonObject JourneyPlanner::journeyJson(const Built& built, int orderIndex) const
{
    const QString zoneName = QString::fromUtf8(m_city.zone().id());
    QJsonArray legs;
    for (const Leg& leg : built.legs) {
        legs.append(QJsonObject{
            {QStringLiteral("type"), leg.type},
            {QStringLiteral("departureTime"), wire::dateText(leg.start, m_city.zone())},
            {QStringLiteral("departureTimeZone"), zoneName},
            {QStringLiteral("arrivalTime"), wire::dateText(leg.end, m_city.zone())},
            {QStringLiteral("arrivalTimeZone"), zoneName},
            {QStringLiteral("durationSec"), leg.start.secsTo(leg.end)},
            {QStringLiteral("departure"), leg.departure},
            {QStringLiteral("steps"), leg.steps},
            {QStringLiteral("polyline"), wire::encodePolyline(leg.points)},
        });
    }
    // Taken from the ends of the journey, not summed over the legs, so it includes the wait at the
    // stop.
    const qint64 totalSeconds = built.start.secsTo(built.end);
    QJsonArray directions;
    for (const DirectionStep& step : built.directions) {
        QJsonObject direction{
            {QStringLiteral("instruction"), step.instruction},
            {QStringLiteral("action"), step.action},
            {QStringLiteral("lat"), step.at.lat},
            {QStringLiteral("long"), step.at.lon},
            {QStringLiteral("transportType"), step.transportType},
            {QStringLiteral("remaining"),
             QJsonObject{
                 {QStringLiteral("distanceMeters"),
                  wire::decimalText(std::max(0.0, built.meters - step.metersFromStart), 1)},
                 {QStringLiteral("time"), wire::durationClock(totalSeconds - step.secondsFromStart)},
             }},
            {QStringLiteral("elevation"), step.elevation},
        };
        // Steps without a heading leave the key out altogether; they do not send null.
        if (step.heading)
            direction.insert(QStringLiteral("direction"), *step.heading);
        directions.append(direction);
    }
    // The identifier is derived from the content, so the same journey keeps it across requests and
    // whatever its place in the list. The start goes in as UTC, apart from the city's zone used
    // for the times shown.
    const QByteArray identity =
        (built.transportType + built.key + wire::dateText(built.start, QTimeZone::utc()) +
         QString::number(built.legs.size()))
            .toUtf8();
    return QJsonObject{
        {QStringLiteral("orderIndex"), orderIndex},
        {QStringLiteral("routeId"),
         QStringLiteral("J-") + QString::number(SampleRandom::hash(identity) % 0xffffffffffULL, 16)},
        {QStringLiteral("transportType"), built.transportType},
        {QStringLiteral("departureTime"), wire::dateText(built.start, m_city.zone())},
        {QStringLiteral("departureTimeZone"), zoneName},
        {QStringLiteral("arrivalTime"), wire::dateText(built.end, m_city.zone())},
        {QStringLiteral("arrivalTimeZone"), zoneName},
        {QStringLiteral("durationSec"), totalSeconds},
        {QStringLiteral("distanceMeters"), std::round(built.meters * 10) / 10},
        {QStringLiteral("legs"), legs},
        {QStringLiteral("directions"), directions},
    };
}

QJsonObject JourneyPlanner::plan(const JourneyRequest& request) const
{
    QList<Built> journeys;
    const bool transit = request.modes.contains(u"public_transport");
    // In this fixed order, whatever the order in the request; modes not listed here are dropped.
    const QStringList others = [&] {
        QStringList list;
        for (const QString& mode :
             {QStringLiteral("walk"), QStringLiteral("bicycle"), QStringLiteral("road")})
            if (request.modes.contains(mode))
                list.append(mode);
        return list;
    }();
    if (transit) {
        // Transit with one other mode means that mode to and from the stops.
        const QString access = others.size() == 1 ? others.first() : QStringLiteral("walk");
        // Nobody drives to a stop here: public transport with only road added falls back to
        // walking.
        journeys += publicTransport(request, access == u"road" ? QStringLiteral("walk") : access);
    }
    // Public transport with exactly one other mode has already used that mode for access, so it
    // gets no journey of its own. With bicycle and road both added, the stops are reached on foot
    // and each of the two also gets its own journey.
    if (!transit || others.size() > 1)
        for (const QString& mode : others)
            if (auto journey = singleMode(request, mode))
                journeys.append(*journey);

    QJsonArray journeyArray;
    // Journeys may share routes, and routes may share disruptions, so both are gathered by index
    // and listed once, in order of first use.
    QList<int> routes;
    for (int i = 0; i < journeys.size(); ++i) {
        journeyArray.append(journeyJson(journeys[i], i));
        for (int r : journeys[i].routes)
            if (!routes.contains(r))
                routes.append(r);
    }
    QJsonArray routeArray;
    QList<int> disruptions;
    for (int r : routes) {
        routeArray.append(json::route(m_city.routes()[r]));
        for (int d : m_city.routes()[r].disruptions)
            if (!disruptions.contains(d))
                disruptions.append(d);
    }
    QJsonArray disruptionArray;
    for (int d : disruptions)
        disruptionArray.append(json::disruption(m_city.disruptions()[d]));
    return QJsonObject{{QStringLiteral("journeys"), journeyArray},
                       {QStringLiteral("routes"), routeArray},
                       {QStringLiteral("disruptions"), disruptionArray}};
}

} // namespace sample
