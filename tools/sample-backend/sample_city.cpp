#include "sample_city.h"

#include "sample_random.h"

#include <cmath>

namespace sample {

namespace {

const char* const kFirstSyllables[] = {"Mar", "Kel", "Bro", "Wen", "Tal",   "Dor", "Fen", "Ash",
                                       "Lin", "Har", "Cal", "Ros", "Ves",   "Tor", "Nim", "Pel",
                                       "Bar", "Gil", "Sor", "Ul",  "Quen",  "Ard", "Elm", "Hol",
                                       "Wyn", "Cor", "Dal", "Ely", "Thorn", "Bel"};
const char* const kLastSyllables[] = {"den",   "ton",  "by",     "wick",   "ford",  "ley",   "more",
                                      "field", "well", "bridge", "dale",   "hurst", "stead", "gate",
                                      "worth", "mere", "brook",  "cliffe", "holm",  "wood"};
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

const char* const kFacilities[] = {"EV charging", "Accessible bays", "Bike parking",
                                   "Toilets",     "Car wash",        "Motorcycle bays"};

} // namespace

SampleCity::SampleCity(const CityPlan& plan, QTimeZone zone, quint64 seed)
    : m_plan(plan)
    , m_zone(std::move(zone))
    , m_seed(seed)
    , m_streets(plan, [this](GeoPoint p) { return heightAt(p); })
{
    for (int i = 0; i < 9; ++i)
        m_suburbs.append(inventName());
    buildNetwork();
    buildPlaces();
    buildParking();
}

QString SampleCity::inventName()
{
    SampleRandom random(m_seed * 31 + quint64(m_usedNames.size()) * 7919 + 17);
    for (int attempt = 0;; ++attempt) {
        const QString name = QString::fromLatin1(kFirstSyllables[random.below(std::size(kFirstSyllables))]) +
                             QString::fromLatin1(kLastSyllables[random.below(std::size(kLastSyllables))]);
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

QString SampleCity::suburbAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_plan.centre, p);
    if (std::hypot(north, east) < 1500)
        return m_suburbs[0];
    const double bearing = std::atan2(east, north) * 180.0 / M_PI + 360.0;
    return m_suburbs[1 + int(std::fmod(bearing, 360.0) / 45.0) % 8];
}

QString SampleCity::streetAddressAt(GeoPoint p) const
{
    const StreetGraph::Spot spot = m_streets.nearest(p, false);
    if (spot.street < 0)
        return suburbAt(p);
    // House numbers grow along the street, two per 20 m, odd on its left.
    const PlanStreet& street = m_streets.street(spot.street);
    const GeoPoint a = m_plan.nodes[street.nodes[spot.segment]];
    const GeoPoint b = m_plan.nodes[street.nodes[spot.segment + 1]];
    const double cross = (b.lon - a.lon) * (p.lat - a.lat) - (b.lat - a.lat) * (p.lon - a.lon);
    const int number = 2 + 2 * int(m_streets.alongStreet(spot) / 20.0) - (cross > 0 ? 1 : 0);
    return QString::number(number) + u' ' + street.name + QStringLiteral(", ") + suburbAt(p);
}

bool SampleCity::inWater(GeoPoint p) const
{
    for (const QList<GeoPoint>& ring : m_plan.water) {
        bool in = false;
        for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const GeoPoint& a = ring[i];
            const GeoPoint& b = ring[j];
            if ((a.lat > p.lat) != (b.lat > p.lat) &&
                p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
                in = !in;
        }
        if (in)
            return true;
    }
    return false;
}

double SampleCity::heightAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_plan.centre, p);
    double height =
        25.0 + 18.0 * std::sin(north / 1700.0) * std::cos(east / 2300.0) + 6.0 * std::sin(east / 600.0);
    for (const PlanHill& hill : m_plan.hills) {
        const double reach = wire::distanceMeters(p, hill.top) / hill.radius;
        height += hill.height * std::exp(-reach * reach);
    }
    return height;
}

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

int SampleCity::addStop(StopKind kind, GeoPoint position, int route)
{
    for (int i = 0; i < m_stops.size(); ++i) {
        TransitStop& stop = m_stops[i];
        if (stop.kind == kind && wire::distanceMeters(stop.position, position) < 60) {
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
    default: {
        // Named by its street and the nearest street across it.
        const QString street = streetAt(position);
        const int across = m_streets.nearestOtherStreet(position, street);
        stop.name = across < 0 ? street : street + QStringLiteral(" / ") + m_streets.street(across).name;
        // Some kerbside stops have no address of their own.
        if (m_stops.size() % 3 != 0)
            stop.address = suburbAt(position);
        break;
    }
    }
    m_stops.append(stop);
    return int(m_stops.size() - 1);
}

void SampleCity::buildNetwork()
{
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
            route.serviceStartMinute = 23 * 60;
            route.serviceEndMinute = 5 * 60;
        }
        route.path = line.path;
        route.stopVertices = line.stops;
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
    SampleRandom random(m_seed ^ 0x91ace5ULL);
    // The civic heart first, so every city has a "Town Hall" near its centre.
    Place hall;
    hall.id = QStringLiteral("place-1");
    hall.name = QStringLiteral("Town Hall");
    hall.type = QStringLiteral("civic");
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
            const double radius = 300 + 7000 * random.unit() * random.unit();
            const double bearing = random.between(0, 2 * M_PI);
            place.position =
                wire::offsetMeters(m_plan.centre, radius * std::cos(bearing), radius * std::sin(bearing));
        }
        place.address = streetAddressAt(place.position);
        m_places.append(place);
    }
}

void SampleCity::buildParking()
{
    SampleRandom random(m_seed ^ 0xca4a4cULL);
    const QStringList weekdays = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                  QStringLiteral("thu"), QStringLiteral("fri")};
    for (int i = 0; i < m_plan.carParks.size(); ++i) {
        CarPark park;
        park.id = QString::number(501 + i);
        park.position = m_plan.carParks[i]; // its entrance, on the street
        park.name = inventName() + QStringLiteral(" Car Park");
        park.address = streetAddressAt(park.position).section(QStringLiteral(", "), 0, 0);
        park.suburb = suburbAt(park.position);
        park.phone =
            i % 4 == 3 ? std::nullopt
                       : std::optional<QString>(QStringLiteral("03 9000 ") + QString::number(1000 + i * 37));
        park.bays = 60 + random.below(740);
        park.reportsAvailability = i % 5 != 4;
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
        case 2: // business hours, closed on Sundays
            for (const QString& day : weekdays)
                park.openingHours.insert(day, {QStringLiteral("06:00"), QStringLiteral("22:00")});
            park.openingHours.insert(QStringLiteral("sat"),
                                     {QStringLiteral("08:00"), QStringLiteral("18:00")});
            break;
        case 3:
            for (const QString& day : weekdays)
                park.openingHours.insert(day, {QStringLiteral("05:30"), QStringLiteral("23:30")});
            park.openingHours.insert(QStringLiteral("sat"),
                                     {QStringLiteral("07:00"), QStringLiteral("23:30")});
            park.openingHours.insert(QStringLiteral("sun"),
                                     {QStringLiteral("09:00"), QStringLiteral("19:00")});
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
        m_carParks.append(park);
    }
    for (int i = 0; i < m_plan.kerbs.size(); ++i) {
        const PlanKerb& kerb = m_plan.kerbs[i];
        CarPark street;
        street.id = QString::number(801 + i);
        street.onStreet = true;
        double length = 0;
        for (int k = 1; k < kerb.line.size(); ++k)
            length += wire::distanceMeters(kerb.line[k - 1], kerb.line[k]);
        if (!kerb.area.isEmpty()) {
            // A parking area rather than a kerb, drawn as a polygon.
            street.polygons = {{kerb.area}};
            street.position = wire::interpolate(kerb.area[0], kerb.area[2], 0.5);
        } else {
            street.lines = {kerb.line};
            street.position = wire::interpolate(kerb.line.first(), kerb.line.last(), 0.5);
        }
        street.name = m_plan.streets[kerb.street].name;
        street.address = street.name;
        street.suburb = suburbAt(street.position);
        street.bays = int(length / 6);
        street.reportsAvailability = i % 4 != 3;
        street.occupancyBias = random.between(-0.2, 0.3);
        street.hourlyRate = 3.5 + 0.5 * random.below(6);
        street.maxStayHours = 1 + random.below(4);
        for (const QString& day : weekdays)
            street.openingHours.insert(day, {QStringLiteral("07:00"), QStringLiteral("19:00")});
        street.openingHours.insert(QStringLiteral("sat"), {QStringLiteral("07:00"), QStringLiteral("13:00")});
        m_carParks.append(street);
    }
}

int SampleCity::stopIndex(const QString& id) const
{
    for (int i = 0; i < m_stops.size(); ++i)
        if (m_stops[i].id == id)
            return i;
    return -1;
}

int SampleCity::routeIndex(const QString& id) const
{
    for (int i = 0; i < m_routes.size(); ++i)
        if (m_routes[i].id == id)
            return i;
    return -1;
}

int SampleCity::carParkIndex(const QString& id) const
{
    for (int i = 0; i < m_carParks.size(); ++i)
        if (m_carParks[i].id == id)
            return i;
    return -1;
}

} // namespace sample
