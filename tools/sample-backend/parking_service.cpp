/*
 * Answers parking queries for a city's car parks as JSON: a GeoJSON feature collection for a map
 * area, or the details of one facility. Both paths use the same helpers for price, occupancy,
 * opening hours and travel times, so they agree about a facility for the same stay and moment. The
 * service keeps nothing but a reference to the city, which must outlive it. Off-street prices are
 * derived from the facility's id and free bays from the time passed in, so equal inputs give equal
 * answers.
 */
#include "parking_service.h"

#include "city_json.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// Keys looked up in a park's opening hours; a day without an entry is left out of the answer. The
// order here does not reach the client, since QJsonObject keeps its keys sorted.
const char* const kDays[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "holiday", "other"};

// Prices of an off-street park. Each hourly step is the total for a stay of that length, not the
// price of one more hour, and the two flat rates are empty where the park does not offer them.
struct PriceLadder {
    double firstHour;
    double twoHours;
    double threeHours;
    double day;
    std::optional<double> earlyBird;
    std::optional<double> night;
};

PriceLadder ladderFor(const CarPark& park)
{
    // Ids are read as numbers counted from 501, and the scale cycles from 0.8 to 1.2. Id 503 has
    // index 2 and scale 1.0, so its steps are 8, 15, 22 and 38, with an early bird of 18 (even
    // index) and no night rate (2 is not a multiple of 3). At scale 0.8 the first hour is 6.4,
    // rounded to 6.
    const int index = park.id.toInt() - 501;
    const double scale = 0.8 + (index % 5) * 0.1;
    const auto price = [scale](double base) { return std::round(base * scale); };
    return {price(8),
            price(15),
            price(22),
            price(38),
            index % 2 == 0 ? std::optional(price(18)) : std::nullopt,
            index % 3 == 0 ? std::optional(price(12)) : std::nullopt};
}

// Adds the two legs of a right angle, first to b's latitude and then along it to b's longitude, as
// on a street grid.
double streetDistance(GeoPoint a, GeoPoint b)
{
    return wire::distanceMeters(a, {b.lat, a.lon}) + wire::distanceMeters({b.lat, a.lon}, b);
}

} // namespace

ParkingService::ParkingService(const SampleCity& city)
    : m_city(city)
{
}

std::optional<double> ParkingService::cost(const CarPark& park, const ParkingStay& stay) const
{
    // The dereferences below rely on this: priced() is true only with both times set and the
    // departure after the arrival.
    if (!stay.priced())
        return std::nullopt;
    // Seconds round up to minutes and minutes to hours, so a started hour counts whole: 3601
    // seconds become 61 minutes and then 2 hours.
    const qint64 minutes = (stay.arrive->secsTo(*stay.depart) + 59) / 60;
    const qint64 hours = (minutes + 59) / 60;
    if (park.onStreet)
        return double(hours) * park.hourlyRate;
    const PriceLadder ladder = ladderFor(park);
    // Each full 24 hours costs the daily price and the remainder takes its own step, at most one
    // more day. At scale 1.0, 26 hours cost 38 + 15 = 53 and 28 hours cost 38 + 38 = 76.
    const qint64 days = hours / 24;
    const qint64 rest = hours % 24;
    double total = double(days) * ladder.day;
    if (rest > 0)
        total += rest <= 1   ? ladder.firstHour
                 : rest <= 2 ? ladder.twoHours
                 : rest <= 3 ? ladder.threeHours
                             : ladder.day;
    // The flat rate needs a stay within one weekday, with the bounds of both time windows
    // included. The times are converted to the city's zone first, as the same instant may fall on
    // another date elsewhere. It can only lower the total: at scale 1.0, 8:00 to 17:00 is 9 hours
    // and costs 18 instead of 38.
    if (ladder.earlyBird) {
        const QDateTime in = stay.arrive->toTimeZone(m_city.zone());
        const QDateTime out = stay.depart->toTimeZone(m_city.zone());
        const bool weekday = in.date().dayOfWeek() <= 5;
        if (weekday && in.date() == out.date() && in.time() >= QTime(6, 0) && in.time() <= QTime(9, 30) &&
            out.time() >= QTime(15, 0) && out.time() <= QTime(19, 0))
            total = std::min(total, *ladder.earlyBird);
    }
    return total;
}

// Occupancy is a sine over the local day around 0.55 plus the park's own bias. Without a bias it
// is 0.55 at 8:00, 0.95 at 14:00 and 0.15 at 2:00, so a park of 100 bays has 5 free at its peak.
// The clamp keeps a strong bias from giving a negative count or more free bays than the park has.
int ParkingService::freeBays(const CarPark& park, const QDateTime& now) const
{
    const QTime local = now.toTimeZone(m_city.zone()).time();
    const double hour = local.hour() + local.minute() / 60.0;
    // Fullest in the early afternoon, emptiest before dawn.
    const double occupancy =
        std::clamp(0.55 + park.occupancyBias + 0.4 * std::sin((hour - 8.0) / 24.0 * 2 * M_PI), 0.0, 1.0);
    return int(std::lround(park.bays * (1.0 - occupancy)));
}

QString ParkingService::availability(const CarPark& park, const QDateTime& now) const
{
    // The callers leave out the number of free bays under this same condition.
    if (!park.reportsAvailability)
        return QStringLiteral("not_provided");
    // A park reads as full while a few bays are left: of 100 bays, 2 free are "full" and 4 are
    // "vacancies".
    return freeBays(park, now) <= park.bays * 0.03 ? QStringLiteral("full") : QStringLiteral("vacancies");
}

QJsonObject ParkingService::openingHours(const CarPark& park) const
{
    QJsonObject hours;
    for (const char* day : kDays) {
        const QString key = QString::fromLatin1(day);
        if (park.openingHours.contains(key))
            hours.insert(key, QJsonObject{{QStringLiteral("openTime"), park.openingHours[key].open},
                                          {QStringLiteral("closeTime"), park.openingHours[key].close}});
    }
    return hours;
}

// The hourly steps and the early bird come from the same ladder that cost() reads, so the listed
// and the charged prices move together when ladderFor() changes.
QJsonArray ParkingService::rates(const CarPark& park) const
{
    const QJsonArray everyDay{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                              QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                              QStringLiteral("Sun")};
    const auto price = [](const QString& label, double value) {
        return QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("price"), value}};
    };
    QJsonArray options;
    // Kerbside bays have a single metered tariff and no ladder. Its name is built from the longest
    // stay, so 2 hours give "2P Meter".
    if (park.onStreet) {
        options.append(QJsonObject{
            {QStringLiteral("name"), QString::number(park.maxStayHours) + QStringLiteral("P Meter")},
            {QStringLiteral("days"),
             QJsonArray{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")}},
            {QStringLiteral("notes"),
             QStringLiteral("Maximum stay ") + QString::number(park.maxStayHours) +
                 (park.maxStayHours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"))},
            {QStringLiteral("startTime"), QStringLiteral("07:00")},
            {QStringLiteral("endTime"), QStringLiteral("19:00")},
            {QStringLiteral("prices"), QJsonArray{price(QStringLiteral("Per hour"), park.hourlyRate)}},
        });
        return options;
    }
    const PriceLadder ladder = ladderFor(park);
    options.append(QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Hourly")},
        {QStringLiteral("days"), everyDay},
        {QStringLiteral("notes"), QJsonValue::Null},
        {QStringLiteral("startTime"), QStringLiteral("00:00")},
        {QStringLiteral("endTime"), QStringLiteral("00:00")},
        {QStringLiteral("prices"), QJsonArray{price(QStringLiteral("Up to 1 hour"), ladder.firstHour),
                                              price(QStringLiteral("1 to 2 hours"), ladder.twoHours),
                                              price(QStringLiteral("2 to 3 hours"), ladder.threeHours),
                                              price(QStringLiteral("Daily maximum"), ladder.day)}},
    });
    // The days and times listed here repeat the conditions tested in cost(); change the two
    // together.
    if (ladder.earlyBird)
        options.append(QJsonObject{
            {QStringLiteral("name"), QStringLiteral("Early Bird")},
            {QStringLiteral("days"),
             QJsonArray{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                        QStringLiteral("Thu"), QStringLiteral("Fri")}},
            {QStringLiteral("notes"), QStringLiteral("Enter 6:00am to 9:30am, exit 3:00pm to 7:00pm")},
            {QStringLiteral("startTime"), QStringLiteral("06:00")},
            {QStringLiteral("endTime"), QStringLiteral("19:00")},
            {QStringLiteral("prices"), QJsonArray{price(QStringLiteral("Flat rate"), *ladder.earlyBird)}},
        });
    if (ladder.night)
        options.append(QJsonObject{
            {QStringLiteral("name"), QStringLiteral("Night")},
            {QStringLiteral("days"), everyDay},
            {QStringLiteral("notes"), QStringLiteral("Enter after 5:00pm, exit before 6:00am")},
            {QStringLiteral("startTime"), QStringLiteral("17:00")},
            {QStringLiteral("endTime"), QStringLiteral("06:00")},
            {QStringLiteral("prices"), QJsonArray{price(QStringLiteral("Flat rate"), *ladder.night)}},
        });
    return options;
}

// One estimate for each mode over the same street distance at a fixed speed in metres per second:
// 1350 m take 1000 s on foot and 159 s by road, rounded up. The flag only picks the date format,
// one for map features and another for the details.
QJsonArray ParkingService::travelEstimates(const CarPark& park, GeoPoint from, const QDateTime& now,
                                           bool featureForm) const
{
    const double distance = streetDistance(from, park.position);
    QJsonArray estimates;
    for (const auto& [mode, speed] : {std::pair{"walk", 1.35}, std::pair{"road", 8.5}}) {
        const qint64 seconds = qint64(std::ceil(distance / speed));
        const QDateTime arrival = now.addSecs(seconds);
        estimates.append(QJsonObject{
            {QStringLiteral("transportType"), QString::fromLatin1(mode)},
            {QStringLiteral("arrivalTime"), featureForm ? wire::parkingFeatureDateText(arrival, m_city.zone())
                                                        : wire::dateText(arrival, m_city.zone())},
            {QStringLiteral("durationSec"), seconds},
        });
    }
    return estimates;
}

// Takes the most detailed shape the park has: its polygons, else a line, else the bare position.
// GeoJSON wants longitude before latitude, the reverse of GeoPoint's order.
QJsonObject ParkingService::geometry(const CarPark& park) const
{
    const auto positions = [](const QList<GeoPoint>& points) {
        QJsonArray list;
        for (const GeoPoint& p : points)
            list.append(QJsonArray{p.lon, p.lat});
        return list;
    };
    if (!park.polygons.isEmpty()) {
        QJsonArray polygons;
        for (const auto& polygon : park.polygons) {
            QJsonArray rings;
            for (const auto& ring : polygon)
                rings.append(positions(ring));
            polygons.append(rings);
        }
        return {{QStringLiteral("type"), QStringLiteral("MultiPolygon")},
                {QStringLiteral("coordinates"), polygons}};
    }
    // Only the first line is used, because a LineString holds a single path.
    if (!park.lines.isEmpty())
        return {{QStringLiteral("type"), QStringLiteral("LineString")},
                {QStringLiteral("coordinates"), positions(park.lines.first())}};
    return json::point(park.position);
}

// Filters first, then sorts by distance and cuts to the limit, and only then builds JSON. The
// limit therefore keeps the nearest parks, and the properties are worked out just for those
// returned.
QJsonObject ParkingService::area(const ParkingAreaQuery& query, const QDateTime& now) const
{
    struct Found {
        int index;
        double distance;
    };
    QList<Found> found;
    for (int i = 0; i < m_city.carParks().size(); ++i) {
        const CarPark& park = m_city.carParks()[i];
        const GeoPoint p = park.position;
        // The box applies to every query and its edges count as inside; the radius and the vehicle
        // height narrow the result further when given.
        if (p.lat > query.north || p.lat < query.south || p.lon > query.east || p.lon < query.west)
            continue;
        const double distance = wire::distanceMeters(query.location, p);
        // A radius of zero or less means no radius, not an empty circle.
        if (query.radius && *query.radius > 0 && distance > *query.radius)
            continue;
        // Only an off-street park with a known clearance can be ruled out: a vehicle of 2.1 m
        // drops a park of 2.0 m but keeps one of 2.1 m, one with no clearance given, and kerbside
        // bays.
        if (query.vehicleHeight && !park.onStreet && park.clearance && *park.clearance < *query.vehicleHeight)
            continue;
        found.append({i, distance});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.distance < b.distance; });
    if (query.limit && found.size() > *query.limit)
        found.resize(*query.limit);

    QJsonArray features;
    for (const Found& f : found) {
        const CarPark& park = m_city.carParks()[f.index];
        const QString kind = park.onStreet ? QStringLiteral("on_street") : QStringLiteral("off_street");
        // The distance is the straight line used for sorting, while the routes follow the two legs
        // of streetDistance(), so the two can differ.
        QJsonObject properties{
            {QStringLiteral("property-identifier"),
             park.onStreet ? QStringLiteral("point_of_interest_parking_onstreet")
                           : QStringLiteral("point_of_interest_parking_offstreet")},
            {QStringLiteral("type"), kind},
            {QStringLiteral("id"), park.id},
            {QStringLiteral("name"), park.name},
            {QStringLiteral("address"), park.address},
            {QStringLiteral("suburb"), park.suburb},
            {QStringLiteral("detail-url"), QStringLiteral("/parking/locations/") + kind + u'/' + park.id},
            {QStringLiteral("parking-availability"), availability(park, now)},
            {QStringLiteral("number-of-bays"), park.bays},
            {QStringLiteral("opening-hours"), openingHours(park)},
            {QStringLiteral("routes"), travelEstimates(park, query.location, now, true)},
            {QStringLiteral("distance"), std::round(f.distance)},
        };
        // Free bays and cost are left out, not sent as null, when there is nothing to tell; a
        // client has to test for the key.
        if (park.reportsAvailability)
            properties.insert(QStringLiteral("free-bays"), freeBays(park, now));
        if (const auto price = cost(park, query.stay))
            properties.insert(QStringLiteral("cost"), *price);
        features.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                                    {QStringLiteral("id"), kind + u'_' + park.id},
                                    {QStringLiteral("geometry"), geometry(park)},
                                    {QStringLiteral("properties"), properties}});
    }
    return json::featureCollection(features);
}

std::optional<QJsonObject> ParkingService::details(const QString& kind, const QString& id,
                                                   const ParkingStay& stay, std::optional<GeoPoint> from,
                                                   const QDateTime& now) const
{
    const int index = m_city.carParkIndex(id);
    if (index < 0)
        return std::nullopt;
    const CarPark& park = m_city.carParks()[index];
    // The lookup goes by id alone, so the kind is compared afterwards; the map's detail-url
    // carries the matching one.
    if (kind != (park.onStreet ? u"on_street" : u"off_street"))
        return std::nullopt;
    QJsonArray facilities;
    for (const QString& name : park.facilities)
        facilities.append(QJsonObject{{QStringLiteral("name"), name}});
    QJsonObject details{
        {QStringLiteral("id"), park.id},
        {QStringLiteral("description"), park.name},
        {QStringLiteral("type"), kind},
        {QStringLiteral("address"), park.address},
        {QStringLiteral("suburb"), park.suburb},
        {QStringLiteral("phoneNumber"), json::optionalText(park.phone)},
        {QStringLiteral("latitude"), park.position.lat},
        {QStringLiteral("longitude"), park.position.lon},
        {QStringLiteral("numberOfBays"), park.bays},
        {QStringLiteral("parkingAvailability"), availability(park, now)},
        {QStringLiteral("clearance"),
         park.clearance ? QJsonValue(QJsonObject{{QStringLiteral("type"), QStringLiteral("height")},
                                                 {QStringLiteral("height"), *park.clearance}})
                        : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("parkingOptions"), rates(park)},
        {QStringLiteral("openingHours"), openingHours(park)},
        {QStringLiteral("facilities"), facilities},
        {QStringLiteral("bookingUrl"), json::optionalText(park.bookingUrl)},
        {QStringLiteral("websiteUrl"), json::optionalText(park.websiteUrl)},
        {QStringLiteral("notes"), QJsonValue::Null},
    };
    if (park.reportsAvailability)
        details.insert(QStringLiteral("freeBays"), freeBays(park, now));
    if (const auto price = cost(park, stay))
        details.insert(QStringLiteral("cost"), *price);
    // Travel times and distance need a starting point, so without one both keys are missing.
    if (from) {
        details.insert(QStringLiteral("routes"), travelEstimates(park, *from, now, false));
        details.insert(QStringLiteral("distance"), std::round(wire::distanceMeters(*from, park.position)));
    }
    return details;
}

} // namespace sample
