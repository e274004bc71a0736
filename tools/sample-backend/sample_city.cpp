/*
 * Builds a made-up city from a plan and a seed: streets with heights, suburbs, transit stops and
 * routes, places and parking. The constructor does all the building, in a fixed order, since later
 * steps look up suburbs and addresses and draw on the names used so far. The street graph turns
 * positions into street names and house numbers, which stops, places and car parks share. With a
 * density above zero, extra bus routes and parking near the centre top the plan's own up to a
 * target. Routes, stops and disruptions refer to one another by list index, and the lookups at the
 * end turn an id into such an index.
 */
#include "sample_city.h"

#include "sample_random.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sample {

namespace {

// With 30 first and 20 last syllables there are 600 names. Adding, removing or moving an entry
// changes the names drawn for an existing seed.
const char* const kFirstSyllables[] = {"Mar", "Kel", "Bro", "Wen", "Tal",   "Dor", "Fen", "Ash",
                                       "Lin", "Har", "Cal", "Ros", "Ves",   "Tor", "Nim", "Pel",
                                       "Bar", "Gil", "Sor", "Ul",  "Quen",  "Ard", "Elm", "Hol",
                                       "Wyn", "Cor", "Dal", "Ely", "Thorn", "Bel"};
const char* const kLastSyllables[] = {"den",   "ton",  "by",     "wick",   "ford",  "ley",   "more",
                                      "field", "well", "bridge", "dale",   "hurst", "stead", "gate",
                                      "worth", "mere", "brook",  "cliffe", "holm",  "wood"};
// Each row holds the word put after the invented name and the type stored in the place. Several
// words can share a type, as Gardens and Park do.
const char* const kPlaceKinds[][2] = {
    {"Library", "library"},      {"Park", "park"},
    {"Gardens", "park"},         {"Market", "market"},
    {"Hospital", "hospital"},    {"Gallery", "museum"},
    {"Museum", "museum"},        {"Square", "square"},
    {"Arcade", "shopping"},      {"Stadium", "stadium"},
    {"Pool", "leisure"},         {"Primary School", "school"},
    {"University", "school"},    {"Town Hall", "civic"},
    {"Cinema", "entertainment"}, {"Theatre", "entertainment"},
    {"Beach", "beach"},          {"Plaza", "shopping"},
    {"Botanic Gardens", "park"}, {"Community Centre", "civic"},
};

// carPark() makes one draw for each entry, so a longer list also shifts the draws of the car parks
// that follow.
const char* const kFacilities[] = {"EV charging", "Accessible bays", "Bike parking",
                                   "Toilets",     "Car wash",        "Motorcycle bays"};

} // namespace

// The street graph gets its heights through a callback into this object. heightAt() needs the
// plan's centre and hills and nothing built later, so it can answer before the constructor body
// has run.
SampleCity::SampleCity(const CityPlan& plan, QTimeZone zone, quint64 seed, double density)
    : m_plan(plan)
    , m_zone(std::move(zone))
    , m_seed(seed)
    , m_streets(plan, [this](GeoPoint p) { return heightAt(p); })
{
    // Nine suburbs: index 0 is the centre and 1 to 8 are the sectors around it. They must exist
    // before anything below asks for an address, because suburbAt() indexes this list without a
    // check.
    for (int i = 0; i < 9; ++i)
        m_suburbs.append(inventName());
    // The order of these builders is part of the result: inventName() seeds itself from the number
    // of names already used, so swapping two of them renames what they build.
    buildNetwork();
    buildPlaces();
    buildParking();
    if (density > 0) {
        // The target counts the plan's own stops, so only the difference is built. It can be zero
        // or negative when the plan already has enough, and the dense builders then return at
        // once.
        buildDenseStops(int(std::lround(centreStops * density)) - int(m_stops.size()));
        buildDenseParking(int(std::lround(centreParkingFeatures * density)) - int(m_carParks.size()));
    }
}

// Each call starts a fresh generator from the city's seed and the count of names used, so a name
// depends on how many came before it and not on the callers' own random streams. One more call
// anywhere changes the names after it.
QString SampleCity::inventName()
{
    SampleRandom random(m_seed * 31 + quint64(m_usedNames.size()) * 7919 + 17);
    for (int attempt = 0;; ++attempt) {
        // One draw per statement: the operands of one expression are drawn in an order each compiler
        // picks, and the city must be the same whatever built it.
        const int first = random.below(std::size(kFirstSyllables));
        const int last = random.below(std::size(kLastSyllables));
        const QString name =
            QString::fromLatin1(kFirstSyllables[first]) + QString::fromLatin1(kLastSyllables[last]);
        // A repeated name is drawn again, but from attempt 51 on it is accepted, so the loop ends
        // even when nearly all combinations are taken. Names are therefore not guaranteed to be
        // unique. The repeat is still appended, which keeps the next call's seed moving.
        if (!m_usedNames.contains(name) || attempt > 50) {
            m_usedNames.append(name);
            return name;
        }
    }
}

namespace {

// Metres north and east of the centre.
std::pair<double, double> localMetres(GeoPoint centre, GeoPoint p)
{
    // The distance has no sign, so the sign comes from comparing coordinates: south and west are
    // negative. North is measured along the centre's meridian and east along the point's own
    // parallel.
    const double north = wire::distanceMeters(centre, {p.lat, centre.lon}) * (p.lat < centre.lat ? -1 : 1);
    const double east = wire::distanceMeters({p.lat, centre.lon}, p) * (p.lon < centre.lon ? -1 : 1);
    return {north, east};
}

} // namespace

QString SampleCity::streetAt(GeoPoint p) const
{
    const StreetGraph::Spot spot = m_streets.nearest(p, false);
    return spot.street < 0 ? QString() : m_streets.street(spot.street).name;
}

// Within 1500 m of the centre it is suburb 0. Beyond that the bearing, clockwise from north, picks
// one of eight 45 degree sectors.
QString SampleCity::suburbAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_plan.centre, p);
    if (std::hypot(north, east) < 1500)
        return m_suburbs[0];
    // atan2 gives -180 to 180 degrees, so 360 is added before the remainder is taken. Due east is
    // 90, sector 2, hence index 3; north-west is -45, which becomes 315, sector 7, hence index 8.
    const double bearing = std::atan2(east, north) * 180.0 / M_PI + 360.0;
    return m_suburbs[1 + int(std::fmod(bearing, 360.0) / 45.0) % 8];
}

// Gives "number street, suburb", or the suburb alone when no street is found. The car park code
// cuts the text at the first ", " to keep the street part, so that separator must stay.
QString SampleCity::streetAddressAt(GeoPoint p) const
{
    const StreetGraph::Spot spot = m_streets.nearest(p, false);
    if (spot.street < 0)
        return suburbAt(p);
    // House numbers grow along the street, two per 20 m, odd on its left.
    const PlanStreet& street = m_streets.street(spot.street);
    const GeoPoint a = m_plan.nodes[street.nodes[spot.segment]];
    const GeoPoint b = m_plan.nodes[street.nodes[spot.segment + 1]];
    // The sign tells the side: positive means the point lies left of the direction from a to b.
    // Only the sign is used, so mixing degrees of latitude and longitude does no harm. A point
    // exactly on the line gives 0 and gets the even number.
    const double cross = (b.lon - a.lon) * (p.lat - a.lat) - (b.lat - a.lat) * (p.lon - a.lon);
    // At 50 m along, int(50 / 20) is 2, so the right side gets 2 + 4 = 6 and the left side 5. The
    // first 20 m hold numbers 1 and 2.
    const int number = 2 + 2 * int(m_streets.alongStreet(spot) / 20.0) - (cross > 0 ? 1 : 0);
    return QString::number(number) + u' ' + street.name + QStringLiteral(", ") + suburbAt(p);
}

// Counts how many edges of a ring lie east of the point on its latitude; an odd count means
// inside. Each ring is tested by itself and one hit is enough, so a ring drawn within another is
// water too, not an island.
bool SampleCity::inWater(GeoPoint p) const
{
    for (const QList<GeoPoint>& ring : m_plan.water) {
        bool in = false;
        // j trails i by one and starts at the last point, so the closing edge is tested even when
        // the ring does not repeat its first point. An empty ring runs no step.
        for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const GeoPoint& a = ring[i];
            const GeoPoint& b = ring[j];
            // The first half passes only edges whose ends are on different sides of the latitude.
            // That drops level edges, so the division after it has no zero divisor, and a vertex
            // shared by two edges is not counted twice.
            if ((a.lat > p.lat) != (b.lat > p.lat) &&
                p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
                in = !in;
        }
        if (in)
            return true;
    }
    return false;
}

// Height is a pure function of the position and the plan, with no random draw. The two waves keep
// the ground between 1 and 49 m before hills are added.
double SampleCity::heightAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_plan.centre, p);
    double height =
        25.0 + 18.0 * std::sin(north / 1700.0) * std::cos(east / 2300.0) + 6.0 * std::sin(east / 600.0);
    for (const PlanHill& hill : m_plan.hills) {
        // A hill adds its full height at the top and about 37 % of it one radius away, fading
        // smoothly without an edge. The radius is a divisor and must not be zero.
        const double reach = wire::distanceMeters(p, hill.top) / hill.radius;
        height += hill.height * std::exp(-reach * reach);
    }
    return height;
}

// Every kind has a text of its own here, while legWireText() merges some. The switch has no
// default, so a compiler can warn when a new kind is not handled; the empty string is left for
// values outside the enum.
QString SampleCity::kindWireText(StopKind kind)
{
    switch (kind) {
    case StopKind::Train:
        return QStringLiteral("train_station");
    case StopKind::Tram:
        return QStringLiteral("tram_stop");
    case StopKind::Bus:
        return QStringLiteral("bus_stop");
    case StopKind::Ferry:
        return QStringLiteral("ferry_stop");
    case StopKind::NightBus:
        return QStringLiteral("night_bus_stop");
    case StopKind::Regional:
        return QStringLiteral("vline_station");
    }
    return {};
}

// Six stop kinds fold into four modes: a regional service is a train and a night bus is a bus.
QString SampleCity::legWireText(StopKind kind)
{
    switch (kind) {
    case StopKind::Train:
    case StopKind::Regional:
        return QStringLiteral("train");
    case StopKind::Tram:
        return QStringLiteral("tram");
    case StopKind::Bus:
    case StopKind::NightBus:
        return QStringLiteral("bus");
    case StopKind::Ferry:
        return QStringLiteral("ferry");
    }
    return {};
}

// Returns the index of the stop for this route, reusing one of the same kind closer than 60 m. The
// first match in the list wins, not the nearest, and it keeps its own position, so a route's path
// vertex can lie a little off its stop.
int SampleCity::addStop(StopKind kind, GeoPoint position, int route)
{
    for (int i = 0; i < m_stops.size(); ++i) {
        TransitStop& stop = m_stops[i];
        if (stop.kind == kind && wire::distanceMeters(stop.position, position) < 60) {
            // Two vertices of one line can fall on the same stop, so the route is added once only.
            if (!stop.routes.contains(route))
                stop.routes.append(route);
            return i;
        }
    }
    TransitStop stop;
    stop.id = QString::number(10001 + m_stops.size());
    stop.kind = kind;
    stop.position = position;
    stop.routes = {route};
    switch (kind) {
    case StopKind::Train:
    case StopKind::Regional:
        stop.name = inventName() + QStringLiteral(" Station");
        stop.address = streetAddressAt(position);
        break;
    case StopKind::Ferry:
        stop.name = inventName() + QStringLiteral(" Wharf");
        stop.address = streetAddressAt(position);
        break;
    default:
        // This replaces the whole stop, including the kind, which kerbsideStop() sets to Bus; the
        // next line restores it for trams and night buses. The id comes out the same, as the list
        // has not grown in between.
        stop = kerbsideStop(position, route);
        stop.kind = kind;
        break;
    }
    m_stops.append(stop);
    return int(m_stops.size() - 1);
}

// The id and the choice to leave out the address both come from the current number of stops, so
// the result must be appended before the next call, or two stops share an id. The stops at indexes
// 0, 3, 6 and so on get no address here.
TransitStop SampleCity::kerbsideStop(GeoPoint position, int route) const
{
    TransitStop stop;
    stop.id = QString::number(10001 + m_stops.size());
    stop.kind = StopKind::Bus;
    stop.position = position;
    stop.routes = {route};
    const QString street = streetAt(position);
    // A negative result means there is no other street to name, and the stop then carries its own
    // street's name alone.
    const int across = m_streets.nearestOtherStreet(position, street);
    stop.name = across < 0 ? street : street + QStringLiteral(" / ") + m_streets.street(across).name;
    // Some kerbside stops have no address of their own.
    if (m_stops.size() % 3 != 0)
        stop.address = suburbAt(position);
    return stop;
}

void SampleCity::buildNetwork()
{
    // Routes refer to these by position, so their order matters: disrupt(1, {0}) gives the second
    // route D1. Parts can be absent, as D2 has neither its first text nor a link.
    m_disruptions = {
        {QStringLiteral("D1"), QStringLiteral("Buses replace trains"),
         QStringLiteral("Buses replace trains between the outer stations this weekend."),
         QStringLiteral("https://transport.example/disruptions/D1")},
        {QStringLiteral("D2"), std::nullopt, QStringLiteral("A tram stop on this route is closed for works."),
         std::nullopt},
        {QStringLiteral("D3"), QStringLiteral("Lift out of service"), std::nullopt,
         QStringLiteral("https://transport.example/disruptions/D3")},
    };
    for (const PlanLine& line : m_plan.lines) {
        // Stops are given the route's index before the route itself is in the list. It stays right
        // because nothing else is appended to m_routes until the end of this pass.
        const int routeIndex = int(m_routes.size());
        TransitRoute route;
        route.kind = line.kind;
        route.name = line.name.isEmpty() ? inventName() : line.name;
        route.id = QStringLiteral("R-") + route.name.toUpper();
        route.color = line.color;
        route.nightService = line.kind == StopKind::NightBus;
        route.headwayMinutes = line.headwayMinutes;
        route.secondsBetweenStops = line.secondsBetweenStops;
        if (route.nightService) {
            // The end, minute 300, is smaller than the start, minute 1380, because the service
            // runs over midnight. Code that reads these must not assume start < end.
            route.serviceStartMinute = 23 * 60;
            route.serviceEndMinute = 5 * 60;
        }
        route.path = line.path;
        route.stopVertices = line.stops;
        // stops and stopVertices run in parallel: entry k of one is the stop and entry k of the
        // other its vertex in the path. A reused stop still adds an entry, so the lengths stay
        // equal.
        for (int vertex : line.stops)
            route.stops.append(addStop(line.kind, line.path[vertex], routeIndex));
        m_routes.append(route);
    }
    // The plan may have fewer lines than the disruptions are spread over.
    const auto disrupt = [this](int route, QList<int> disruptions) {
        if (route < m_routes.size())
            m_routes[route].disruptions = disruptions;
    };
    disrupt(1, {0});
    disrupt(5, {1});
    disrupt(0, {2});
    disrupt(9, {2});
}

void SampleCity::buildPlaces()
{
    // Mixing the seed with a constant of its own gives each builder a separate stream, so an extra
    // draw here does not disturb the parking.
    SampleRandom random(m_seed ^ 0x91ace5ULL);
    // The civic heart first, so every city has a "Town Hall" near its centre.
    Place hall;
    hall.id = QStringLiteral("place-1");
    hall.name = QStringLiteral("Town Hall");
    hall.type = QStringLiteral("civic");
    // 120 m north and 80 m west of the centre; the offsets are north first, then east.
    hall.position = wire::offsetMeters(m_plan.centre, 120, -80);
    hall.address = streetAddressAt(hall.position);
    m_places.append(hall);
    for (int i = 0; i < 90; ++i) {
        const auto& kind = kPlaceKinds[random.below(std::size(kPlaceKinds))];
        Place place;
        place.id = QStringLiteral("place-") + QString::number(m_places.size() + 1);
        place.name = inventName() + u' ' + QString::fromLatin1(kind[0]);
        place.type = QString::fromLatin1(kind[1]);
        // On land: a place in the bay would be out of reach of every street.
        for (int attempt = 0; attempt == 0 || (inWater(place.position) && attempt < 20); ++attempt) {
            const double near = random.unit();
            const double far = random.unit();
            // Multiplying two draws crowds the places towards the centre: for even draws from 0 to
            // 1 the mean product is 0.25, so the mean radius is about 2050 m, within 300 to 7300
            // m. After 20 tries the last position stays, even in water.
            const double radius = 300 + 7000 * near * far;
            const double bearing = random.between(0, 2 * M_PI);
            place.position =
                wire::offsetMeters(m_plan.centre, radius * std::cos(bearing), radius * std::sin(bearing));
        }
        place.address = streetAddressAt(place.position);
        m_places.append(place);
    }
}

// Features that follow the index are spread in a fixed pattern, while the others come from the
// caller's stream. The order and number of draws are part of the result: a new draw in the middle
// changes every later car park of the same seed.
CarPark SampleCity::carPark(int index, const QString& id, GeoPoint position, const QString& name,
                            SampleRandom& random)
{
    const QStringList weekdays = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                  QStringLiteral("thu"), QStringLiteral("fri")};
    const int i = index;
    CarPark park;
    park.id = id;
    park.position = position; // its entrance, on the street
    park.name = name;
    // Keeps the part before the comma, since the suburb has a field of its own. Without a street
    // nearby this is the suburb's name.
    park.address = streetAddressAt(park.position).section(QStringLiteral(", "), 0, 0);
    park.suburb = suburbAt(park.position);
    park.phone = i % 4 == 3
                     ? std::nullopt
                     : std::optional<QString>(QStringLiteral("03 9000 ") + QString::number(1000 + i * 37));
    // 60 to 799 bays.
    park.bays = 60 + random.below(740);
    park.reportsAvailability = i % 5 != 4;
    // Drawn for every car park, whereas the clearance below is drawn only when the index is not 5,
    // 11, 17 and so on. Where drawn, it runs from 1.8 to 2.6 in steps of 0.1.
    park.occupancyBias = random.between(-0.25, 0.2);
    if (i % 6 != 5)
        park.clearance = 1.8 + 0.1 * random.below(9);
    switch (i % 4) {
    case 0:
    case 1: // around the clock
        for (const char* day : {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "holiday"})
            park.openingHours.insert(QString::fromLatin1(day),
                                     {QStringLiteral("00:00"), QStringLiteral("23:59")});
        break;
    // A closed day has no entry at all: neither "sun" nor "holiday" is inserted here, so readers
    // must expect missing keys.
    case 2: // business hours, closed on Sundays
        for (const QString& day : weekdays)
            park.openingHours.insert(day, {QStringLiteral("06:00"), QStringLiteral("22:00")});
        park.openingHours.insert(QStringLiteral("sat"), {QStringLiteral("08:00"), QStringLiteral("18:00")});
        break;
    case 3:
        for (const QString& day : weekdays)
            park.openingHours.insert(day, {QStringLiteral("05:30"), QStringLiteral("23:30")});
        park.openingHours.insert(QStringLiteral("sat"), {QStringLiteral("07:00"), QStringLiteral("23:30")});
        park.openingHours.insert(QStringLiteral("sun"), {QStringLiteral("09:00"), QStringLiteral("19:00")});
        park.openingHours.insert(QStringLiteral("holiday"),
                                 {QStringLiteral("09:00"), QStringLiteral("19:00")});
        break;
    }
    for (int f = 0; f < int(std::size(kFacilities)); ++f)
        if (random.unit() < 0.4)
            park.facilities.append(QString::fromLatin1(kFacilities[f]));
    if (i % 3 != 2)
        park.bookingUrl = QStringLiteral("https://parking.example/book/") + park.id;
    if (i % 2 == 0)
        park.websiteUrl = QStringLiteral("https://parking.example/car-parks/") + park.id;
    return park;
}

// The line must have at least one point even when an area is given, because the bays are counted
// from its length. The area, if there is one, needs at least three points, with the third opposite
// the first.
CarPark SampleCity::kerbside(int index, const QString& id, int street, const QList<GeoPoint>& line,
                             const QList<GeoPoint>& area, SampleRandom& random) const
{
    CarPark stretch;
    stretch.id = id;
    stretch.onStreet = true;
    double length = 0;
    for (int k = 1; k < line.size(); ++k)
        length += wire::distanceMeters(line[k - 1], line[k]);
    if (!area.isEmpty()) {
        // A parking area rather than a kerb, drawn as a polygon.
        stretch.polygons = {{area}};
        // The middle of the diagonal, which is the middle of the four-cornered strip that
        // buildDenseParking() draws.
        stretch.position = wire::interpolate(area[0], area[2], 0.5);
    } else {
        stretch.lines = {line};
        stretch.position = wire::interpolate(line.first(), line.last(), 0.5);
    }
    stretch.name = m_plan.streets[street].name;
    stretch.address = stretch.name;
    stretch.suburb = suburbAt(stretch.position);
    // One bay for each full 6 m: a 20 m stretch has 3 and a 40 m one 6. A stretch shorter than 6 m
    // has none.
    stretch.bays = int(length / 6);
    stretch.reportsAvailability = index % 4 != 3;
    stretch.occupancyBias = random.between(-0.2, 0.3);
    // The rate runs from 3.5 to 6.0 in steps of 0.5, and the longest stay from 1 to 4 hours.
    stretch.hourlyRate = 3.5 + 0.5 * random.below(6);
    stretch.maxStayHours = 1 + random.below(4);
    for (const char* day : {"mon", "tue", "wed", "thu", "fri"})
        stretch.openingHours.insert(QString::fromLatin1(day),
                                    {QStringLiteral("07:00"), QStringLiteral("19:00")});
    stretch.openingHours.insert(QStringLiteral("sat"), {QStringLiteral("07:00"), QStringLiteral("13:00")});
    return stretch;
}

// Car parks and kerbside stretches share one list, and onStreet tells them apart. Their ids start
// at 501 and 801, so the plan can hold 300 car parks before the two ranges meet.
void SampleCity::buildParking()
{
    SampleRandom random(m_seed ^ 0xca4a4cULL);
    for (int i = 0; i < m_plan.carParks.size(); ++i) {
        const QString name = inventName() + QStringLiteral(" Car Park");
        m_carParks.append(carPark(i, QString::number(501 + i), m_plan.carParks[i], name, random));
    }
    for (int i = 0; i < m_plan.kerbs.size(); ++i) {
        const PlanKerb& kerb = m_plan.kerbs[i];
        m_carParks.append(kerbside(i, QString::number(801 + i), kerb.street, kerb.line, kerb.area, random));
    }
}

namespace {

// A way along the streets near the centre that a local bus runs: one street's nodes in a row.
struct LocalWay {
    int street;
    QList<GeoPoint> points;
    double meters;
};

double lengthOf(const QList<GeoPoint>& points)
{
    double meters = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        meters += wire::distanceMeters(points[i - 1], points[i]);
    return meters;
}

// The point `meters` along a polyline (its end beyond its length).
GeoPoint pointAlong(const QList<GeoPoint>& points, double meters)
{
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double step = wire::distanceMeters(points[i - 1], points[i]);
        if (meters <= step && step > 0)
            return wire::interpolate(points[i - 1], points[i], meters / step);
        meters -= step;
    }
    return points.last();
}

// A share of `total` for each weight, each at least `least`, summing to `total` (largest remainders).
QList<int> shares(const QList<double>& weights, int total, int least)
{
    // Weights 300, 200 and 100 with total 10 and least 2 leave 4 to spare: exact shares 2, 1.33
    // and 0.67 round down to 2, 1 and 0, and the one left over goes to the third, giving 4, 3 and
    // 3.
    QList<int> out(weights.size(), least);
    double sum = 0;
    for (double w : weights)
        sum += w;
    const int spare = total - least * int(weights.size());
    // When the minimum alone uses up the total, everyone still gets the minimum and the sum may
    // exceed the total. buildDenseStops() avoids that by limiting the number of ways first.
    if (spare <= 0 || sum <= 0)
        return out;
    QList<std::pair<double, int>> remainders;
    int given = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const double exact = spare * weights[i] / sum;
        out[i] += int(exact);
        given += int(exact);
        // Remainders are stored negated so that an ascending sort puts the largest first; equal
        // ones go by lower index, which keeps the result repeatable.
        remainders.append({-(exact - int(exact)), int(i)});
    }
    std::sort(remainders.begin(), remainders.end());
    for (int k = 0; k < spare - given; ++k)
        ++out[remainders[k % remainders.size()].second];
    return out;
}

// Six hex digits without a leading "#". Routes take them in turn, so the seventh starts again at
// the first.
const char* const kLocalColours[] = {"5B6770", "00857C", "7A5195", "B05F00", "2F6EBA", "8C3B3B"};

} // namespace

// Adds exactly count stops on new bus routes, provided some street has a long enough way near the
// centre; otherwise it adds nothing. These stops are appended directly, without the merging that
// addStop() does.
void SampleCity::buildDenseStops(int count)
{
    if (count < 2)
        return;
    const auto nearCentre = [this](GeoPoint p) {
        return wire::distanceMeters(m_plan.centre, p) <= denseReachMetres && !inWater(p);
    };
    // The longest row of each street's nodes near the centre, longest first.
    QList<LocalWay> ways;
    for (int s = 0; s < m_streets.streetCount(); ++s) {
        const PlanStreet& street = m_streets.street(s);
        if (street.pier)
            continue;
        LocalWay best{s, {}, 0};
        QList<GeoPoint> row;
        // Runs one step past the last node, where near is false, so that a row reaching the
        // street's end is also compared and closed.
        for (int k = 0; k <= street.nodes.size(); ++k) {
            const bool near = k < street.nodes.size() && nearCentre(m_plan.nodes[street.nodes[k]]);
            if (near) {
                row.append(m_plan.nodes[street.nodes[k]]);
                continue;
            }
            if (row.size() >= 2 && lengthOf(row) > best.meters)
                best = {s, row, lengthOf(row)};
            row.clear();
        }
        // Ways under 150 m are too short for a route and are dropped. The stable sort after this
        // keeps equal lengths in street order, so the same plan gives the same routes.
        if (best.meters >= 150)
            ways.append(best);
    }
    std::stable_sort(ways.begin(), ways.end(),
                     [](const LocalWay& a, const LocalWay& b) { return a.meters > b.meters; });
    // Each route has a stop at both of its ends.
    ways.resize(std::min<qsizetype>(ways.size(), count / 2));
    QList<double> lengths;
    for (const LocalWay& way : ways)
        lengths.append(way.meters);
    const QList<int> stopsOf = shares(lengths, count, 2);
    for (qsizetype w = 0; w < ways.size(); ++w) {
        const LocalWay& way = ways[w];
        const int routeIndex = int(m_routes.size());
        TransitRoute route;
        route.kind = StopKind::Bus;
        route.name = QStringLiteral("C") + QString::number(w + 1);
        route.id = QStringLiteral("R-") + route.name;
        route.color = QString::fromLatin1(kLocalColours[w % std::size(kLocalColours)]);
        route.headwayMinutes = 12;
        const int stops = stopsOf[w];
        // stops is at least 2, from the minimum passed to shares(), so this does not divide by
        // zero. A spacing of 200 m gives 200 / 5 + 10 = 50 seconds, and one of 40 m gives 18,
        // raised to 20.
        const double spacing = way.meters / (stops - 1);
        // A bus in the centre makes about 5 m/s between its stops, and waits at each.
        route.secondsBetweenStops = std::max(20, int(spacing / 5) + 10);
        // The route's way: the street's nodes with a vertex at each stop.
        double along = 0;
        // node is the next street node not yet passed and along the distance to the one before it.
        // With nodes at 0, 100 and 250 m and three stops, the path gets vertices at 0, 100, 125
        // and 250 m, and stopVertices is 0, 2, 3.
        qsizetype node = 1;
        route.path = {way.points.first()};
        for (int k = 0; k < stops; ++k) {
            // The last stop takes the full length and the last point directly, so rounding in
            // spacing * k cannot leave the route short of its end.
            const double at = k == stops - 1 ? way.meters : spacing * k;
            while (node < way.points.size() &&
                   along + wire::distanceMeters(way.points[node - 1], way.points[node]) < at - 0.01) {
                along += wire::distanceMeters(way.points[node - 1], way.points[node]);
                if (wire::distanceMeters(route.path.last(), way.points[node]) > 0.01)
                    route.path.append(way.points[node]);
                ++node;
            }
            const GeoPoint p = k == stops - 1 ? way.points.last() : pointAlong(way.points, at);
            // A stop within 1 cm of the path's last vertex reuses that vertex, so the path gets no
            // steps of zero length.
            if (wire::distanceMeters(route.path.last(), p) > 0.01)
                route.path.append(p);
            route.stopVertices.append(int(route.path.size() - 1));
            // The index is taken before the append on the next line, so it is that of the stop
            // about to be added.
            route.stops.append(int(m_stops.size()));
            m_stops.append(kerbsideStop(p, routeIndex));
        }
        m_routes.append(route);
    }
}

// count is an upper limit: the loops stop when no spot is found, and stretches that do not fit
// their street are left out.
void SampleCity::buildDenseParking(int count)
{
    if (count <= 0)
        return;
    SampleRandom random(m_seed ^ 0xde75eULL);
    // A point on a street (piers aside) near the centre, on land.
    const auto spotNearCentre = [&]() -> std::optional<StreetGraph::Spot> {
        for (int attempt = 0; attempt < 50; ++attempt) {
            // The square root spreads the points evenly over the disc; a plain draw would crowd
            // the middle, since an outer ring has more area than an inner one of the same width.
            const double radius = denseReachMetres * std::sqrt(random.unit());
            const double bearing = random.between(0, 2 * M_PI);
            const GeoPoint wanted =
                wire::offsetMeters(m_plan.centre, radius * std::cos(bearing), radius * std::sin(bearing));
            const StreetGraph::Spot spot = m_streets.nearest(wanted, false);
            // Moving the wanted point to its nearest street can take it into water or beyond the
            // reach, so the spot itself is tested.
            if (spot.street >= 0 && !inWater(spot.at) &&
                wire::distanceMeters(m_plan.centre, spot.at) <= denseReachMetres)
                return spot;
        }
        return std::nullopt;
    };
    // Three car parks to five kerbside stretches, as the plan has them.
    const int carParks = count * 3 / 8;
    for (int i = 0; i < carParks; ++i) {
        const auto spot = spotNearCentre();
        if (!spot)
            break;
        const QString name =
            streetAddressAt(spot->at).section(QStringLiteral(", "), 0, 0) + QStringLiteral(" Car Park");
        m_carParks.append(carPark(i, QString::number(20001 + i), spot->at, name, random));
    }
    for (int i = 0; i < count - carParks; ++i) {
        const auto spot = spotNearCentre();
        if (!spot)
            break;
        // A stretch of 20 to 60 m along the street from the spot, or a 40 m area beside it: towards the
        // street's last node, or back towards its first where the street ends too soon.
        const PlanStreet& street = m_streets.street(spot->street);
        // Every seventh entry, at i = 6, 13 and so on, is an area of fixed length and makes no
        // draw for it; the others are 20 to 60 m in whole metres.
        const bool area = i % 7 == 6;
        const double length = area ? 40.0 : 20.0 + random.below(41);
        QList<GeoPoint> ahead{spot->at};
        for (qsizetype k = spot->segment + 1; k < street.nodes.size(); ++k)
            ahead.append(m_plan.nodes[street.nodes[k]]);
        QList<GeoPoint> behind{spot->at};
        for (qsizetype k = spot->segment; k >= 0; --k)
            behind.append(m_plan.nodes[street.nodes[k]]);
        const QList<GeoPoint>& way = lengthOf(ahead) >= length ? ahead : behind;
        // Neither direction has room, so the entry is skipped and its id stays unused, leaving a
        // gap in the numbers.
        if (lengthOf(way) < length)
            continue;
        QList<GeoPoint> line{way.first()};
        double along = 0;
        for (qsizetype k = 1; k < way.size(); ++k) {
            const double step = wire::distanceMeters(way[k - 1], way[k]);
            // The check above guarantees that the way is long enough, so the loop ends here with
            // the line cut at the wanted length. A node within 1 cm of the point before it is not
            // added, as when the spot sits on a node.
            if (along + step >= length) {
                line.append(pointAlong(way, length));
                break;
            }
            along += step;
            if (step > 0.01)
                line.append(way[k]);
        }
        QList<GeoPoint> strip;
        if (area) {
            // 8 m to the right of the stretch's first and last points.
            const GeoPoint a = line.first();
            const GeoPoint b = line.last();
            const double north = wire::distanceMeters(a, {b.lat, a.lon}) * (b.lat < a.lat ? -1 : 1);
            const double east = wire::distanceMeters({b.lat, a.lon}, b) * (b.lon < a.lon ? -1 : 1);
            // At least 1, so a bent way whose ends nearly meet does not divide by zero.
            const double span = std::max(1.0, std::hypot(north, east));
            // Turns the direction a quarter to the right: heading north (1, 0) gives an offset of
            // 0 north and 8 m east.
            const double sideNorth = -east / span * 8;
            const double sideEast = north / span * 8;
            // A closed ring, with the first corner repeated at the end. Corner 2 lies opposite
            // corner 0, as kerbside() expects when it works out the position.
            strip = {a, b, wire::offsetMeters(b, sideNorth, sideEast),
                     wire::offsetMeters(a, sideNorth, sideEast), a};
            // The strip has straight sides, so the line becomes straight too and the bays are
            // counted from that length.
            line = {a, b};
        }
        m_carParks.append(kerbside(i, QString::number(40001 + i), spot->street, line, strip, random));
    }
}

// Scans the list and returns -1 for an unknown id, which callers must check before indexing, as
// with the two lookups below.
int SampleCity::stopIndex(const QString& id) const
{
    for (int i = 0; i < m_stops.size(); ++i)
        if (m_stops[i].id == id)
            return i;
    return -1;
}

// The comparison is case-sensitive, and ids of the plan's lines carry the name in capitals.
int SampleCity::routeIndex(const QString& id) const
{
    for (int i = 0; i < m_routes.size(); ++i)
        if (m_routes[i].id == id)
            return i;
    return -1;
}

// Finds kerbside stretches as well as car parks, since both are in the same list.
int SampleCity::carParkIndex(const QString& id) const
{
    for (int i = 0; i < m_carParks.size(); ++i)
        if (m_carParks[i].id == id)
            return i;
    return -1;
}

} // namespace sample
