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
const char* const kNorthSouthSuffixes[] = {"Street", "Road", "Parade", "Grove"};
const char* const kEastWestSuffixes[] = {"Avenue", "Street", "Terrace", "Lane"};

constexpr double kGridSpacing = 250.0;

struct LineLayout {
    StopKind kind;
    const char* name; // empty: an invented name
    const char* color;
    int stopCount;
    double spacing;
    double angleDegrees; // bearing of the direction-0 travel
    double offset;       // metres to the right of the line through the centre
    double start;        // metres along the line of the first stop, from the centre
    int headway;
    int secondsBetweenStops;
    bool night;
};

const LineLayout kLines[] = {
    {StopKind::Train, "", "0072CE", 13, 1300, 20, 0, -7800, 10, 150, false},
    {StopKind::Train, "", "FFB81C", 13, 1300, 75, 0, -7800, 12, 160, false},
    {StopKind::Train, "", "D91E49", 13, 1300, 140, 0, -7800, 15, 150, false},
    {StopKind::Regional, "", "8F1A95", 6, 5000, 200, 0, 0, 60, 420, false},
    {StopKind::Tram, "19", "78BE20", 16, 400, 0, 200, -3000, 8, 100, false},
    {StopKind::Tram, "86", "F6A4BE", 16, 400, 90, -300, -3000, 8, 100, false},
    {StopKind::Tram, "86a", "A05EB5", 16, 400, 45, 600, -3000, 10, 100, false},
    {StopKind::Tram, "96", "00A3AD", 16, 400, 120, -500, -3000, 8, 100, false},
    {StopKind::Bus, "200", "FF8200", 18, 350, 10, -900, -3000, 12, 80, false},
    {StopKind::Bus, "246", "E35205", 18, 350, 100, 800, -3000, 12, 80, false},
    {StopKind::Bus, "402", "DA291C", 18, 350, 160, 1200, -3000, 15, 80, false},
    {StopKind::Bus, "605", "FFA400", 18, 350, 60, -1500, -3000, 15, 80, false},
    {StopKind::NightBus, "N1", "5C2D91", 14, 600, 30, 100, -4000, 30, 90, true},
    {StopKind::NightBus, "N2", "3F2A56", 14, 600, 115, -200, -4000, 30, 90, true},
    {StopKind::Ferry, "F1", "00A9E0", 5, 900, 250, -1800, -1800, 20, 300, false},
};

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

SampleCity::SampleCity(GeoPoint centre, QTimeZone zone, quint64 seed)
    : m_centre(centre)
    , m_zone(std::move(zone))
    , m_seed(seed)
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

QString SampleCity::streetName(int index, bool northSouth) const
{
    SampleRandom random(m_seed ^ (quint64(index + 1000) * (northSouth ? 2654435761ULL : 40503ULL)));
    const QString base = QString::fromLatin1(kFirstSyllables[random.below(std::size(kFirstSyllables))]) +
                         QString::fromLatin1(kLastSyllables[random.below(std::size(kLastSyllables))]);
    const char* suffix = northSouth ? kNorthSouthSuffixes[random.below(std::size(kNorthSouthSuffixes))]
                                    : kEastWestSuffixes[random.below(std::size(kEastWestSuffixes))];
    return base + u' ' + QString::fromLatin1(suffix);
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

QString SampleCity::northSouthStreetAt(GeoPoint p) const
{
    return streetName(int(std::lround(localMetres(m_centre, p).second / kGridSpacing)), true);
}

QString SampleCity::eastWestStreetAt(GeoPoint p) const
{
    return streetName(int(std::lround(localMetres(m_centre, p).first / kGridSpacing)), false);
}

QString SampleCity::suburbAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_centre, p);
    if (std::hypot(north, east) < 1500)
        return m_suburbs[0];
    const double bearing = std::atan2(east, north) * 180.0 / M_PI + 360.0;
    return m_suburbs[1 + int(std::fmod(bearing, 360.0) / 45.0) % 8];
}

QString SampleCity::streetAddressAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_centre, p);
    // House numbers grow along the street, two per 20 m, odd on one side.
    const int number = 1 + 2 * int(std::fmod(std::abs(north), kGridSpacing * 8) / 20.0) + (east < 0 ? 1 : 0);
    return QString::number(number) + u' ' + northSouthStreetAt(p) + QStringLiteral(", ") + suburbAt(p);
}

double SampleCity::heightAt(GeoPoint p) const
{
    const auto [north, east] = localMetres(m_centre, p);
    return 25.0 + 18.0 * std::sin(north / 1700.0) * std::cos(east / 2300.0) + 6.0 * std::sin(east / 600.0);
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
    default:
        stop.name = eastWestStreetAt(position) + QStringLiteral(" / ") + northSouthStreetAt(position);
        // Some kerbside stops have no address of their own.
        if (m_stops.size() % 3 != 0)
            stop.address = suburbAt(position);
        break;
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
    for (const LineLayout& line : kLines) {
        const int routeIndex = int(m_routes.size());
        TransitRoute route;
        route.kind = line.kind;
        route.name = *line.name ? QString::fromLatin1(line.name) : inventName();
        route.id =
            QStringLiteral("R-") + (*line.name ? QString::fromLatin1(line.name) : route.name).toUpper();
        route.color = QString::fromLatin1(line.color);
        route.nightService = line.night;
        route.headwayMinutes = line.headway;
        route.secondsBetweenStops = line.secondsBetweenStops;
        if (line.night) {
            route.serviceStartMinute = 23 * 60;
            route.serviceEndMinute = 5 * 60;
        }
        const double angle = line.angleDegrees * M_PI / 180.0;
        const double dirNorth = std::cos(angle);
        const double dirEast = std::sin(angle);
        for (int i = 0; i < line.stopCount; ++i) {
            const double along = line.start + i * line.spacing;
            const double north = along * dirNorth - line.offset * dirEast;
            const double east = along * dirEast + line.offset * dirNorth;
            route.stops.append(addStop(line.kind, wire::offsetMeters(m_centre, north, east), routeIndex));
        }
        m_routes.append(route);
    }
    m_routes[1].disruptions = {0};
    m_routes[5].disruptions = {1};
    m_routes[0].disruptions = {2};
    m_routes[9].disruptions = {2};
}

void SampleCity::buildPlaces()
{
    SampleRandom random(m_seed ^ 0x91ace5ULL);
    // The civic heart first, so every city has a "Town Hall" near its centre.
    Place hall;
    hall.id = QStringLiteral("place-1");
    hall.name = QStringLiteral("Town Hall");
    hall.type = QStringLiteral("civic");
    hall.position = wire::offsetMeters(m_centre, 120, -80);
    hall.address = streetAddressAt(hall.position);
    m_places.append(hall);
    for (int i = 0; i < 90; ++i) {
        const auto& kind = kPlaceKinds[random.below(std::size(kPlaceKinds))];
        Place place;
        place.id = QStringLiteral("place-") + QString::number(m_places.size() + 1);
        place.name = inventName() + u' ' + QString::fromLatin1(kind[0]);
        place.type = QString::fromLatin1(kind[1]);
        const double radius = 300 + 7000 * random.unit() * random.unit();
        const double bearing = random.between(0, 2 * M_PI);
        place.position = wire::offsetMeters(m_centre, radius * std::cos(bearing), radius * std::sin(bearing));
        place.address = streetAddressAt(place.position);
        m_places.append(place);
    }
}

void SampleCity::buildParking()
{
    SampleRandom random(m_seed ^ 0xca4a4cULL);
    const QStringList weekdays = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                  QStringLiteral("thu"), QStringLiteral("fri")};
    for (int i = 0; i < 24; ++i) {
        CarPark park;
        park.id = QString::number(501 + i);
        const double radius = 200 + 3300 * random.unit();
        const double bearing = random.between(0, 2 * M_PI);
        park.position = wire::offsetMeters(m_centre, radius * std::cos(bearing), radius * std::sin(bearing));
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
    for (int i = 0; i < 40; ++i) {
        CarPark street;
        street.id = QString::number(801 + i);
        street.onStreet = true;
        // Kerbside stretches lie along the grid streets near the centre.
        const int northIndex = random.below(17) - 8;
        const int eastIndex = random.below(17) - 8;
        const bool alongNorthSouth = random.unit() < 0.5;
        const double length = 80 + random.below(120);
        const GeoPoint corner =
            wire::offsetMeters(m_centre, northIndex * kGridSpacing, eastIndex * kGridSpacing);
        const GeoPoint start =
            alongNorthSouth ? wire::offsetMeters(corner, 30, 0) : wire::offsetMeters(corner, 0, 30);
        const GeoPoint end =
            alongNorthSouth ? wire::offsetMeters(start, length, 0) : wire::offsetMeters(start, 0, length);
        if (i % 7 == 6) {
            // A parking area rather than a kerb: a small block, drawn as a polygon.
            const GeoPoint a = start;
            const GeoPoint b = wire::offsetMeters(a, 0, 40);
            const GeoPoint c = wire::offsetMeters(a, 30, 40);
            const GeoPoint d = wire::offsetMeters(a, 30, 0);
            street.polygons = {{{a, b, c, d, a}}};
            street.position = wire::interpolate(a, c, 0.5);
        } else {
            street.lines = {{start, wire::interpolate(start, end, 0.5), end}};
            street.position = wire::interpolate(start, end, 0.5);
        }
        street.name =
            alongNorthSouth ? northSouthStreetAt(street.position) : eastWestStreetAt(street.position);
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
