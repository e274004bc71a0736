/*
 * Checks the sample backend's HTTP answers as a client sees them. Requests go through the
 * fixture's get, post and send, and the tests then check the status, the JSON types and the links
 * between answers. Several tests take an id from one answer and use it in the next request, so
 * they do not depend on which stops the generated city holds. Time is the backend's own:
 * departures are counted from the fixture's kNow, and a control request can move the clock. A test
 * that needs another configuration or seed restarts the backend through startBackend.
 */
#include "backend_fixture.h"
#include "wire_checks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryFile>

using namespace wirecheck;

namespace {

// Latitude comes first here, as the query parameters expect; the coordinates in the GeoJSON
// answers are the other way round.
const QString kCentre = QStringLiteral("-37.81245,144.95951");

// The default radius is wide enough to take in all six kinds of stop; tests pass a smaller one to
// stay near the centre. The type is put into the URL as it is, so it must need no escaping.
QString stopsQuery(const QString& type, int radius = 20000)
{
    return QStringLiteral("/api/points-of-interest?type=") + type + QStringLiteral("&location=") + kCentre +
           QStringLiteral("&radius=") + QString::number(radius) + QStringLiteral("&zoom=14.0");
}

} // namespace

using ApiAnswers = BackendFixture;

TEST_F(ApiAnswers, CredentialsAreCheckedPerEndpointPair)
{
    // Ordinary calls take the mobility pair; the token exchange and favourites the security pair.
    struct Case {
        const char* name;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        int status;
    };
    // The edition is a valid one, so a 401 below can come only from the credentials.
    const QString config = QStringLiteral("/api/app-config?flavour=lumra");
    const QList<Case> cases = {
        {"no headers", config, {}, 401},
        {"no client_id", config, {{"client_secret", kClientSecret.toUtf8()}}, 401},
        {"wrong secret", config, {{"client_id", kClientId.toUtf8()}, {"client_secret", "nope"}}, 401},
        {"no secret", config, {{"client_id", kClientId.toUtf8()}}, 401},
        {"security pair on an ordinary call",
         config,
         {{"client_id", kSecurityId.toUtf8()}, {"client_secret", kSecuritySecret.toUtf8()}},
         401},
        {"mobility pair",
         config,
         {{"client_id", kClientId.toUtf8()}, {"client_secret", kClientSecret.toUtf8()}},
         200},
        {"mobility pair on favourites",
         QStringLiteral("/api/user/favourites"),
         {{"client_id", kClientId.toUtf8()}, {"client_secret", kClientSecret.toUtf8()}},
         401},
    };
    for (const Case& c : cases) {
        // Credentials::None leaves the client id and secret to the row's own headers.
        const Reply reply = send("GET", c.path, {}, Credentials::None, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.name;
        if (c.status == 401) {
            EXPECT_TRUE(isErrorBody(reply.body)) << c.name << ": " << reply.body.toStdString();
        }
    }
}

TEST_F(ApiAnswers, LaunchConfigurationPerEditionAndFromAFile)
{
    for (const QString& edition :
         {QStringLiteral("lumra"), QStringLiteral("qorin"), QStringLiteral("vesk")}) {
        const Reply reply = get(QStringLiteral("/api/app-config?flavour=") + edition);
        ASSERT_EQ(reply.status, 200) << edition.toStdString();
        const QJsonObject config = reply.json();
        EXPECT_EQ(config.value(u"id").toString(), QStringLiteral("sample-") + edition);
        // The checks ask for the JSON type because toString() or toArray() on a wrong type quietly
        // gives an empty value instead of failing.
        EXPECT_TRUE(config.value(u"ios").toObject().value(u"minVersion").isString());
        EXPECT_TRUE(config.value(u"ios").toObject().value(u"denylist").isArray());
        EXPECT_TRUE(config.value(u"minimumPollingIntervalSec").isDouble());
        const QJsonObject features = config.value(u"features").toObject();
        for (const char* feature : {"turnByTurn", "parking", "favourites", "offersAndDiscounts"})
            EXPECT_TRUE(features.value(QLatin1String(feature)).isObject()) << feature;
        // A missing link in this chain yields an empty array, so the codes are checked for the
        // editions that have them.
        for (const QJsonValue& reason : features.value(u"turnByTurn")
                                            .toObject()
                                            .value(u"feedback")
                                            .toObject()
                                            .value(u"reasonCodes")
                                            .toArray()) {
            EXPECT_TRUE(reason.toObject().value(u"code").isString());
            EXPECT_TRUE(reason.toObject().value(u"codeDescription").isString());
        }
    }
    // Leaving the edition out is a bad request, while naming an unknown one is "not found".
    EXPECT_EQ(get(QStringLiteral("/api/app-config")).status, 400);
    EXPECT_EQ(get(QStringLiteral("/api/app-config?flavour=other")).status, 404);

    // A developer's own file is served as it stands, and read again on every request.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(R"({"ios": {"minVersion": "9.9", "denylist": []}})");
    // The backend opens the file by its name, so the text has to leave this object's write buffer
    // first.
    file.flush();
    startBackend({QStringLiteral("--config"), file.fileName()});
    // The body is compared byte for byte, spaces included, so parsing the file and writing it out
    // again could fail the test.
    EXPECT_EQ(get(QStringLiteral("/api/app-config?flavour=vesk")).body,
              QByteArray(R"({"ios": {"minVersion": "9.9", "denylist": []}})"));
    file.resize(0);
    file.write("not json");
    file.flush();
    // The backend has not been restarted since the good answer, so the 500 shows a second read of
    // the file.
    const Reply broken = get(QStringLiteral("/api/app-config?flavour=vesk"));
    EXPECT_EQ(broken.status, 500);
    EXPECT_TRUE(isErrorBody(broken.body));
}

TEST_F(ApiAnswers, StopsOfARegionAreGeoJsonStopsOfAllSixKinds)
{
    const Reply reply = get(stopsQuery(QStringLiteral("public_transport")));
    ASSERT_EQ(reply.status, 200);
    const QJsonArray features = reply.json().value(u"features").toArray();
    // The loop below would pass without checking anything on an empty list, hence the assert.
    ASSERT_FALSE(features.isEmpty());
    QSet<QString> kinds;
    for (const QJsonValue& value : features) {
        const QJsonObject feature = value.toObject();
        EXPECT_TRUE(isPoint(feature.value(u"geometry")));
        const QJsonObject properties = feature.value(u"properties").toObject();
        EXPECT_EQ(properties.value(u"property-identifier"), QStringLiteral("point_of_interest"));
        EXPECT_TRUE(properties.value(u"id").isString());
        EXPECT_TRUE(properties.value(u"name").isString());
        kinds.insert(properties.value(u"type").toString());
        const QJsonObject details = properties.value(u"point-of-interest-details").toObject();
        EXPECT_TRUE(isTextOrNull(details, "address"));
        // A stop must have at least one route, whereas its disruptions may be an empty list.
        EXPECT_FALSE(details.value(u"routes").toArray().isEmpty());
        for (const QJsonValue& route : details.value(u"routes").toArray())
            EXPECT_TRUE(isRoute(route));
        for (const QJsonValue& disruption : details.value(u"disruptions").toArray())
            EXPECT_TRUE(isDisruption(disruption));
    }
    // Comparing whole sets catches a missing kind as well as an unexpected one.
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("train_station"), QStringLiteral("tram_stop"),
                                    QStringLiteral("bus_stop"), QStringLiteral("ferry_stop"),
                                    QStringLiteral("night_bus_stop"), QStringLiteral("vline_station")}));

    // A kind filter and a small radius narrow the answer.
    const QJsonArray trams =
        get(stopsQuery(QStringLiteral("tram_stop"), 1500)).json().value(u"features").toArray();
    ASSERT_FALSE(trams.isEmpty());
    // The wide query covers 20000 around the same centre and this one 1500 with a single kind, so
    // the result has to be strictly smaller.
    EXPECT_LT(trams.size(), features.size());
    for (const QJsonValue& tram : trams)
        EXPECT_EQ(tram.toObject().value(u"properties").toObject().value(u"type"),
                  QStringLiteral("tram_stop"));
    EXPECT_EQ(get(stopsQuery(QStringLiteral("all")) + QStringLiteral("&limit=3"))
                  .json()
                  .value(u"features")
                  .toArray()
                  .size(),
              3);
}

TEST_F(ApiAnswers, StopDetailsAndUnknownStops)
{
    const QJsonObject first =
        get(stopsQuery(QStringLiteral("all"), 500)).json().value(u"features").toArray().first().toObject();
    const QString id = first.value(u"properties").toObject().value(u"id").toString();
    // The details come in the same features array as a region query, with the stop itself as the
    // first entry.
    const Reply details = get(QStringLiteral("/api/points-of-interest/") + id);
    ASSERT_EQ(details.status, 200);
    const QJsonObject feature = details.json().value(u"features").toArray().first().toObject();
    EXPECT_EQ(feature.value(u"properties").toObject().value(u"id").toString(), id);
    EXPECT_EQ(feature.value(u"properties").toObject().value(u"property-identifier"),
              QStringLiteral("point_of_interest"));

    const Reply unknown = get(QStringLiteral("/api/points-of-interest/nope"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_TRUE(isErrorBody(unknown.body));
    // The departures of an unknown stop are refused in the same way as its details.
    EXPECT_EQ(get(QStringLiteral("/api/points-of-interest/nope/departures?limit=20")).status, 404);
}

// The pages the app's information list names when it runs against this server: no credentials asked.
TEST_F(ApiAnswers, WebPagesOfTheSettingsAreServedAsHtml)
{
    const std::pair<const char*, const char*> pages[] = {{"/pages/legal/terms", "Terms of use"},
                                                         {"/pages/legal/privacy", "Privacy notice"},
                                                         {"/pages/faq", "Frequently asked questions"}};
    for (const auto& [path, title] : pages) {
        SCOPED_TRACE(path);
        const Reply page = get(QString::fromLatin1(path), Credentials::None);
        ASSERT_EQ(page.status, 200);
        // The document type must be the very first bytes of the body, with nothing in front of it.
        EXPECT_TRUE(page.body.startsWith("<!DOCTYPE html>"));
        EXPECT_TRUE(page.body.contains("<title>" + QByteArray(title) + "</title>"));
        EXPECT_TRUE(page.body.contains("<p>"));
    }
    // The base has no slash at its end, so a page path is appended with its own leading slash.
    EXPECT_EQ(m_backend->pagesBase().toString(), m_backend->baseUrl().toString() + QStringLiteral("/pages"));
    // Page paths match as a whole: neither a parent such as /pages/legal nor a longer path such as
    // /pages/faq/more falls back to a page. They give 404 rather than 401 although no credentials
    // are sent.
    for (const char* missing : {"/pages", "/pages/", "/pages/legal", "/pages/faq/more"}) {
        const Reply none = get(QString::fromLatin1(missing), Credentials::None);
        EXPECT_EQ(none.status, 404) << missing;
        EXPECT_TRUE(isErrorBody(none.body)) << missing;
    }
}

TEST_F(ApiAnswers, DeparturesCountFromNowAndLeadToTheirRunTimetable)
{
    const QJsonArray stations =
        get(stopsQuery(QStringLiteral("train_station"), 300)).json().value(u"features").toArray();
    ASSERT_FALSE(stations.isEmpty());
    const QString stop = stations.first().toObject().value(u"properties").toObject().value(u"id").toString();
    const Reply reply =
        get(QStringLiteral("/api/points-of-interest/") + stop + QStringLiteral("/departures?limit=20"));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    const QJsonObject answer = reply.json();
    const QJsonArray departures = answer.value(u"departures").toArray();
    // The limit must be filled exactly. The assert also guards departures[3] further down.
    ASSERT_EQ(departures.size(), 20);
    // The departures name their routes by id. Collecting the ids first lets the loop below prove
    // that the answer carries every route it refers to; disruptions are handled alike.
    QSet<QString> routeIds;
    for (const QJsonValue& route : answer.value(u"routes").toArray()) {
        EXPECT_TRUE(isRoute(route));
        routeIds.insert(route.toObject().value(u"id").toString());
    }
    QSet<QString> disruptionIds;
    for (const QJsonValue& disruption : answer.value(u"disruptions").toArray()) {
        EXPECT_TRUE(isDisruption(disruption));
        disruptionIds.insert(disruption.toObject().value(u"id").toString());
    }
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(kNow), Qt::ISODate);
    // Starts below the -60 allowed for a first departure, so the order check cannot fail before
    // there are two departures to compare.
    qint64 previous = -3600;
    for (const QJsonValue& value : departures) {
        const QJsonObject departure = value.toObject();
        EXPECT_TRUE(routeIds.contains(departure.value(u"routeId").toString()));
        for (const QJsonValue& id : departure.value(u"disruptionIds").toArray())
            EXPECT_TRUE(disruptionIds.contains(id.toString()));
        EXPECT_TRUE(departure.value(u"departureId").isString());
        EXPECT_TRUE(departure.value(u"runUri").isString());
        EXPECT_TRUE(isTextOrNull(departure, "departureArea"));
        EXPECT_TRUE(isTextOrNull(departure, "direction"));
        // These are asserts because the estimated time is parsed right after, and an invalid date
        // would make the arithmetic below meaningless.
        ASSERT_TRUE(isWireDate(departure.value(u"scheduledDepartureTime")));
        ASSERT_TRUE(isWireDate(departure.value(u"estimatedDepartureTime")));
        const QDateTime estimated =
            QDateTime::fromString(departure.value(u"estimatedDepartureTime").toString(), Qt::ISODate);
        const qint64 inSec = departure.value(u"departingInSec").toInteger();
        // The countdown runs to the estimated time, not the scheduled one. An estimate 90 seconds
        // after kNow must say 90, and one 30 seconds before it must say -30, which the lower bound
        // of -60 still allows.
        EXPECT_EQ(inSec, now.secsTo(estimated));
        EXPECT_GE(inSec, -60);
        EXPECT_GE(inSec, previous) << "the next departure comes first";
        previous = inSec;
    }

    // The run of a departure calls at this stop at the departure's time.
    const QJsonObject chosen = departures[3].toObject();
    // The runUri is relative to /api and brings its own leading slash.
    const Reply run = get(QStringLiteral("/api") + chosen.value(u"runUri").toString());
    ASSERT_EQ(run.status, 200);
    // Without this flag a timetable that leaves the stop out would pass, since the time comparison
    // would never run.
    bool found = false;
    for (const QJsonValue& value : run.json().value(u"steps").toArray()) {
        const QJsonObject step = value.toObject();
        EXPECT_TRUE(step.value(u"stopName").isString());
        EXPECT_TRUE(step.value(u"lat").isDouble());
        EXPECT_TRUE(step.value(u"long").isDouble());
        EXPECT_TRUE(isWireDate(step.value(u"departureTime")));
        if (step.value(u"stopId").toString() == stop) {
            found = true;
            // Both values are compared as JSON strings, so the run has to give the estimated time
            // in exactly the same text form.
            EXPECT_EQ(step.value(u"departureTime"), chosen.value(u"estimatedDepartureTime"));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(get(QStringLiteral("/api/runs/R-NOPE.0.202603020800")).status, 404);

    // A route filter keeps only those routes.
    const QString route = chosen.value(u"routeId").toString();
    const QJsonObject filtered =
        get(QStringLiteral("/api/points-of-interest/") + stop + QStringLiteral("/departures?routes=") +
            route + QStringLiteral("&limit=5"))
            .json();
    // The filter applies before the limit: the answer still holds five departures, and they are
    // all of the chosen route.
    EXPECT_EQ(filtered.value(u"departures").toArray().size(), 5);
    for (const QJsonValue& value : filtered.value(u"departures").toArray())
        EXPECT_EQ(value.toObject().value(u"routeId").toString(), route);
}

TEST_F(ApiAnswers, NightServicesHaveNoDeparturesInTheMorning)
{
    const QJsonArray nightStops =
        get(stopsQuery(QStringLiteral("night_bus_stop"))).json().value(u"features").toArray();
    ASSERT_FALSE(nightStops.isEmpty());
    const QString stop =
        nightStops.first().toObject().value(u"properties").toObject().value(u"id").toString();
    const QString path =
        QStringLiteral("/api/points-of-interest/") + stop + QStringLiteral("/departures?limit=20");
    // The stop was just listed by the region search, so this 404 means that nothing departs in the
    // period ahead, not that the stop is unknown.
    EXPECT_EQ(get(path).status, 404);
    // Late in the evening they run.
    EXPECT_EQ(
        send("POST", QStringLiteral("/_control/clock"), R"({"now": "2026-03-02T23:30:00+11:00"})").status,
        200);
    // The same path is asked again without a restart, so moving the clock alone must bring the
    // departures back.
    const Reply evening = get(path);
    ASSERT_EQ(evening.status, 200);
    EXPECT_TRUE(evening.json().value(u"routes").toArray().first().toObject().value(u"nightService").toBool());
}

TEST_F(ApiAnswers, PlaceSearchMatchesByPrefixAndWord)
{
    // %20 is an encoded space. The query "town h" stops in the middle of a word, so it matches as
    // a prefix, and Town Hall has to come first.
    const Reply reply =
        get(QStringLiteral("/api/places/search?location=") + kCentre + QStringLiteral("&query=town%20h"));
    ASSERT_EQ(reply.status, 200);
    const QJsonArray features = reply.json().value(u"features").toArray();
    ASSERT_FALSE(features.isEmpty());
    EXPECT_EQ(features.first().toObject().value(u"properties").toObject().value(u"name"),
              QStringLiteral("Town Hall"));
    for (const QJsonValue& value : features) {
        EXPECT_TRUE(isPoint(value.toObject().value(u"geometry")));
        const QJsonObject properties = value.toObject().value(u"properties").toObject();
        for (const char* key : {"id", "name", "address", "type"})
            EXPECT_TRUE(properties.value(QLatin1String(key)).isString()) << key;
    }
    // A later word of a name matches too, and no more than ten results come back.
    const QJsonArray parks =
        get(QStringLiteral("/api/places/search?location=&query=PARK")).json().value(u"features").toArray();
    // The query is in capitals and the location is empty, so the search must ignore case and work
    // without a position.
    ASSERT_FALSE(parks.isEmpty());
    EXPECT_LE(parks.size(), 10);
    for (const QJsonValue& value : parks)
        EXPECT_TRUE(
            value.toObject().value(u"properties").toObject().value(u"name").toString().contains(u"Park"));
    // A query of a single space finds nothing; it must not be taken as a prefix of every name.
    EXPECT_TRUE(get(QStringLiteral("/api/places/search?location=&query=%20"))
                    .json()
                    .value(u"features")
                    .toArray()
                    .isEmpty());
    EXPECT_TRUE(get(QStringLiteral("/api/places/search?location=&query=zzqx"))
                    .json()
                    .value(u"features")
                    .toArray()
                    .isEmpty());
}

TEST_F(ApiAnswers, ReverseLookupNamesAnyPointInTown)
{
    // The hall's position is looked up by search rather than written down here, so the test holds
    // wherever the city places it.
    const QJsonObject hall = get(QStringLiteral("/api/places/search?location=&query=town%20hall"))
                                 .json()
                                 .value(u"features")
                                 .toArray()
                                 .first()
                                 .toObject();
    const QJsonArray coordinates = hall.value(u"geometry").toObject().value(u"coordinates").toArray();
    // GeoJSON stores longitude first, so index 1, the latitude, goes in front. Five decimals keep
    // the point within about a metre.
    const QString atHall = QString::number(coordinates[1].toDouble(), 'f', 5) + u',' +
                           QString::number(coordinates[0].toDouble(), 'f', 5);
    const QJsonArray nearHall =
        get(QStringLiteral("/api/places/at?location=") + atHall).json().value(u"features").toArray();
    // Close to a named place the lookup answers with that place alone.
    ASSERT_EQ(nearHall.size(), 1);
    EXPECT_EQ(nearHall.first().toObject().value(u"properties").toObject().value(u"name"),
              QStringLiteral("Town Hall"));

    const QJsonArray street = get(QStringLiteral("/api/places/at?location=-37.79000,144.98000"))
                                  .json()
                                  .value(u"features")
                                  .toArray();
    // At this point the answer is a street address, which must still carry a name to show.
    ASSERT_EQ(street.size(), 1);
    const QJsonObject properties = street.first().toObject().value(u"properties").toObject();
    EXPECT_EQ(properties.value(u"type"), QStringLiteral("address"));
    EXPECT_FALSE(properties.value(u"name").toString().isEmpty());

    // A point far outside the town gives an empty list rather than the nearest place.
    EXPECT_TRUE(get(QStringLiteral("/api/places/at?location=10.00000,10.00000"))
                    .json()
                    .value(u"features")
                    .toArray()
                    .isEmpty());
}

TEST_F(ApiAnswers, ParkingOfARegionIsPricedForTheStay)
{
    const QString area =
        QStringLiteral("/api/parking/locations?type=parking&location=") + kCentre +
        QStringLiteral(
            "&bound.north=-37.78000&bound.east=145.00000&bound.south=-37.85000&bound.west=144.92000&zoom=14");
    // The plus sign of the time zone is sent as %2b, because a bare plus in a query can be read as
    // a space.
    const QString stay =
        QStringLiteral("&arriveBy=2026-03-02T10:30:00%2b11:00&departAt=2026-03-02T12:30:00%2b11:00");
    const Reply reply = get(area + stay);
    ASSERT_EQ(reply.status, 200);
    const QJsonArray features = reply.json().value(u"features").toArray();
    ASSERT_FALSE(features.isEmpty());
    // Arrival times in this list have one decimal of a second and a zone without a colon, such as
    // 2026-03-02T10:30:00.0+1100. The pattern is static so that it is built once.
    static const QRegularExpression etaPattern(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d[+-]\d{4}$)"));
    QSet<QString> geometries;
    for (const QJsonValue& value : features) {
        const QJsonObject feature = value.toObject();
        const QJsonObject properties = feature.value(u"properties").toObject();
        const QString type = properties.value(u"type").toString();
        const QString geometry = feature.value(u"geometry").toObject().value(u"type").toString();
        geometries.insert(geometry);
        // A car park is a single point, while street parking is drawn as a line or an area. Any
        // other type fails in the else branch.
        if (type == u"off_street")
            EXPECT_EQ(geometry, QStringLiteral("Point"));
        else
            EXPECT_TRUE(type == u"on_street" && (geometry == u"LineString" || geometry == u"MultiPolygon"))
                << type.toStdString();
        EXPECT_TRUE(properties.value(u"id").isString());
        EXPECT_TRUE(
            QStringList({QStringLiteral("vacancies"), QStringLiteral("full"), QStringLiteral("not_provided")})
                .contains(properties.value(u"parking-availability").toString()));
        EXPECT_TRUE(properties.value(u"cost").isDouble());
        EXPECT_TRUE(properties.value(u"opening-hours").isObject());
        const QJsonObject eta = properties.value(u"routes").toArray().first().toObject();
        EXPECT_TRUE(etaPattern.match(eta.value(u"arrivalTime").toString()).hasMatch())
            << eta.value(u"arrivalTime").toString().toStdString();
        EXPECT_TRUE(eta.value(u"durationSec").isDouble());
        EXPECT_TRUE(properties.value(u"distance").isDouble());
    }
    // Both points and lines have to turn up, or one side of the check above would never have run.
    // An area is allowed but not required.
    EXPECT_TRUE(geometries.contains(QStringLiteral("Point")) &&
                geometries.contains(QStringLiteral("LineString")));

    // Without a stay there is no price; a tall vehicle leaves out the low car parks.
    for (const QJsonValue& value : get(area).json().value(u"features").toArray())
        EXPECT_FALSE(value.toObject().value(u"properties").toObject().contains(u"cost"));
    // Each comparison adds 0 or 1, so the sum is the number of car parks in the answer.
    const auto offStreetCount = [&](const QString& query) {
        int count = 0;
        for (const QJsonValue& value : get(query).json().value(u"features").toArray())
            count +=
                value.toObject().value(u"properties").toObject().value(u"type").toString() == u"off_street";
        return count;
    };
    // The strict comparison needs at least one car park in the area that is too low for a 2.4
    // vehicle.
    EXPECT_LT(offStreetCount(area + QStringLiteral("&vehicleHeight=2.4")), offStreetCount(area));
}

TEST_F(ApiAnswers, CarParkDetailsCarryRatesHoursAndTheStayPrice)
{
    // Car park 501 has an early-bird rate: in at 8:00, out at 17:00 on a weekday.
    const Reply reply =
        get(QStringLiteral("/api/parking/locations/off_street/501?arriveBy=2026-03-02T08:00:00%2b11:00"
                           "&departAt=2026-03-02T17:00:00%2b11:00&location=") +
            kCentre);
    ASSERT_EQ(reply.status, 200);
    const QJsonObject park = reply.json();
    EXPECT_EQ(park.value(u"id"), QStringLiteral("501"));
    EXPECT_TRUE(park.value(u"description").isString());
    EXPECT_EQ(park.value(u"type"), QStringLiteral("off_street"));
    EXPECT_TRUE(park.value(u"latitude").isDouble() && park.value(u"longitude").isDouble());
    // Stays at -1 if no option has the expected name, which the assert after the loop then
    // catches.
    double earlyBird = -1;
    for (const QJsonValue& value : park.value(u"parkingOptions").toArray()) {
        const QJsonObject option = value.toObject();
        EXPECT_TRUE(option.value(u"name").isString());
        EXPECT_TRUE(option.value(u"days").isArray());
        // These keys must be there as text or null, unlike the name and the days above.
        for (const char* key : {"notes", "startTime", "endTime"})
            EXPECT_TRUE(isTextOrNull(option, key)) << key;
        for (const QJsonValue& price : option.value(u"prices").toArray())
            EXPECT_TRUE(price.toObject().value(u"label").isString() &&
                        price.toObject().value(u"price").isDouble());
        if (option.value(u"name").toString() == u"Early Bird")
            earlyBird = option.value(u"prices").toArray().first().toObject().value(u"price").toDouble();
    }
    ASSERT_GT(earlyBird, 0);
    // The price for the stay must be exactly the first early-bird price. 2 March 2026 is a Monday,
    // so the weekday rate applies.
    EXPECT_EQ(park.value(u"cost").toDouble(), earlyBird);
    // Iterating over a QJsonObject gives its values, here the opening times of a day, and not the
    // keys.
    for (const QJsonValue& day : park.value(u"openingHours").toObject()) {
        EXPECT_TRUE(day.toObject().value(u"openTime").isString());
        EXPECT_TRUE(day.toObject().value(u"closeTime").isString());
    }
    // The arrival time is checked with the same helper as the departure times, not with the
    // pattern used for the region list.
    EXPECT_TRUE(isWireDate(park.value(u"routes").toArray().first().toObject().value(u"arrivalTime")));

    // The id exists as a car park, but the type in the path is part of the lookup, so it is not
    // found as street parking.
    EXPECT_EQ(get(QStringLiteral("/api/parking/locations/on_street/501")).status, 404);
    const Reply street = get(QStringLiteral("/api/parking/locations/on_street/801"));
    ASSERT_EQ(street.status, 200);
    // As in the region list, no price is given when the request names no stay.
    EXPECT_FALSE(street.json().contains(u"cost"));
}

TEST_F(ApiAnswers, PositionBatchesAndFeedbackAreAppendedToLogs)
{
    const QJsonObject batch{{QStringLiteral("routeId"), QStringLiteral("J-1")},
                            {QStringLiteral("rerouteIndex"), 0},
                            {QStringLiteral("breadcrumbs"),
                             QJsonArray{QJsonObject{{QStringLiteral("recordedTimestamp"),
                                                     QStringLiteral("2026-03-02T08:00:05+11:00")}}}}};
    // The batch names its route twice, in the path and in the body, and the two agree.
    const Reply locations = post(QStringLiteral("/api/routes/J-1/locations"), batch);
    EXPECT_EQ(locations.status, 200);
    EXPECT_FALSE(locations.body.isEmpty());
    const QJsonObject feedback{{QStringLiteral("score"), 10},
                               {QStringLiteral("code"), QString()},
                               {QStringLiteral("comments"), QStringLiteral("Fine")}};
    // Without a known route the app posts to "/routes//feedback".
    EXPECT_EQ(post(QStringLiteral("/api/routes//feedback"), feedback).status, 200);
    EXPECT_EQ(post(QStringLiteral("/api/routes/J-1/feedback"), feedback).status, 200);

    QFile locationLog(QDir(m_dataDir.path()).filePath(QStringLiteral("locations.log")));
    ASSERT_TRUE(locationLog.open(QIODevice::ReadOnly));
    // Each entry is one JSON object on a line of its own. The route stands there as mainRouteId
    // although the batch called it routeId, so the entry is not the bare request body.
    EXPECT_EQ(QJsonDocument::fromJson(locationLog.readLine()).object().value(u"mainRouteId"),
              QStringLiteral("J-1"));
    QFile feedbackLog(QDir(m_dataDir.path()).filePath(QStringLiteral("feedback.log")));
    ASSERT_TRUE(feedbackLog.open(QIODevice::ReadOnly));
    // Two posts must leave two line ends: each entry takes one line, and the second is added after
    // the first. The file is read right after the replies, so the backend has to have written it
    // out by then.
    EXPECT_EQ(feedbackLog.readAll().count('\n'), 2);
}

TEST_F(ApiAnswers, SameSeedAndTimeGiveTheSameAnswers)
{
    // The paths cover stops, departures and journeys. The journey names its own departure time.
    const QStringList paths = {
        stopsQuery(QStringLiteral("all"), 2000),
        QStringLiteral("/api/points-of-interest/10007/departures?limit=20"),
        QStringLiteral(
            "/api/"
            "journeys?from=-37.80000,144.94000&to=-37.83000,144.99000&departAt=2026-03-02T08:00:00%2B11:00"
            "&favourPaths=paths&profile=maas_fastest&transportTypes=public_transport"),
    };
    // Holds the bodies from before the restart. They are compared byte for byte, so even a changed
    // order of keys or a value drawn anew at each start would fail.
    QList<QByteArray> first;
    for (const QString& path : paths)
        first.append(get(path).body);
    // Restarts without options, so the second run has the same default seed as the fixture's first
    // one.
    startBackend();
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(get(paths[i]).body, first[i]) << paths[i].toStdString();
    // Another seed makes another city.
    startBackend({QStringLiteral("--seed"), QStringLiteral("7")});
    // The stops alone are enough to tell two cities apart.
    EXPECT_NE(get(paths[0]).body, first[0]);
}
