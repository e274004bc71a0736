/*
 * Runs the real client and stores over HTTP against the sample server and checks the parsed
 * answers. The fixture starts a fresh session before each test; requests are publishers that do
 * nothing for the test until they are awaited, which turns the event loop and the client's
 * scheduler together. run() is for requests that should succeed and failureOf() for those that
 * should not, and calls that need a user come after signIn(). Times are counted from the session's
 * own clock, so the results do not depend on the day the tests run.
 */
#include "backend/identity_provider.h"
#include "backend/http_identity_service.h"
#include "backend/launch_configuration_store.h"
#include "backend/network_manager.h"
#include "backend/user_store.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "platform/console_capture.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "rx/virtual_scheduler.h"
#include "support/sample_backend_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using backend::BackendError;
using backend::NetworkManager;
using testsupport::Outcome;
using testsupport::start;

namespace {

// The sample city's centre and its morning.
constexpr double kLatitude = -37.8124517;
constexpr double kLongitude = 144.9595111;
// Refers to the session's time. Requests count from it, as the sample data belongs to that morning
// and not to the real date.
const QDateTime& kNow = testsupport::sessionNow;

// The features of a region's answer, written out again from the parsed answer.
template <class Answer>
QJsonArray featuresOf(const Answer& answer)
{
    // The answer is held by simdjson. It is written out as text and parsed again by Qt so that
    // tests can look fields up by name. Without a "features" field the array is empty, so callers
    // check for that before relying on its content.
    const QByteArray body = QByteArray::fromStdString(simdjson::minify(answer.root()));
    return QJsonDocument::fromJson(body).object().value(u"features").toArray();
}

struct EndToEnd : testsupport::SampleBackendSession {
    // Runs before each test body, so the server, the client and the user store are new each time
    // and no favourite or sign-in carries over.
    void SetUp() override { startFor(u"lumra"_qs); }

    // Turns the event loop (the server and the sockets) and the client's main-loop work together.
    bool settle(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        // The base class must be named: a plain settle() would find this method again and never
        // end.
        return BackendTest::settle(done, timeoutMs);
    }

    template <class T>
    Outcome<T> await(const rx::Publisher<T, BackendError>& publisher)
    {
        return BackendTest::await(publisher, 10000);
    }

    // Records a failure but does not end the test, since ADD_FAILURE lets the code go on. Callers
    // therefore still check value before they read through it.
    template <class T>
    Outcome<T> run(const rx::Publisher<T, BackendError>& publisher)
    {
        Outcome<T> o = await(publisher);
        if (o.error)
            ADD_FAILURE() << "failed: " << o.error->description().toStdString();
        return o;
    }

    // The counterpart of run(): here success is the failure. In that case a bad-response error is
    // returned in place of the missing one, so that the caller still has an error to compare.
    template <class T>
    BackendError failureOf(const rx::Publisher<T, BackendError>& publisher)
    {
        Outcome<T> o = await(publisher);
        EXPECT_TRUE(o.error) << "expected a failure";
        return o.error.value_or(BackendError(backend::APIError::badResponse()));
    }

    // Returns nothing because the fatal checks need a void function. They leave this method alone,
    // not the test that called it.
    void signIn()
    {
        userStore->verifyPhoneNumber(u"+61400000000"_qs);
        // The second condition ends the wait when the verification stops without success. The
        // check after it then fails at once, and the test does not sit out the full ten seconds.
        ASSERT_TRUE(settle(
            [&] { return userStore->hasVerifiedPhoneNumber() || !userStore->isVerifyingPhoneNumber(); }));
        ASSERT_TRUE(userStore->hasVerifiedPhoneNumber());
        userStore->signInWithCredentials(u"123456"_qs);
        // Waits for the end of the process as well as for the signed-in state, so no sign-in work
        // is left running under the next request.
        ASSERT_TRUE(settle([&] { return userStore->isSignedIn() && !userStore->isSigningIn(); }));
    }
};

} // namespace

TEST_F(EndToEnd, LaunchConfigurationLetsThisVersionRunWithEveryFeature)
{
    // Creating the store is enough to start the fetch; the test just waits for it to complete. The
    // version and build number are those of the running application, and meetsRequirements()
    // judges them.
    backend::LaunchConfigurationStore store(*client, kit::Bundle::versionNumberString(),
                                            kit::Bundle::ciBuildNumber());
    ASSERT_TRUE(settle([&] { return store.hasCompleted(); }));
    // The text after << is evaluated when the check fails, which is when there is an error, so the
    // pointer is not followed on success.
    EXPECT_FALSE(store.error()) << store.error()->description().toStdString();
    EXPECT_TRUE(store.meetsRequirements());
    EXPECT_TRUE(store.isParkingEnabled());
    EXPECT_TRUE(store.isTurnByTurnEnabled());
    EXPECT_TRUE(store.isFavouritesEnabled());
    EXPECT_TRUE(store.isOffersAndDiscountsEnabled());
}

TEST_F(EndToEnd, StopsTheirDetailsDeparturesAndTimetable)
{
    const auto stops = run(client->fetchPointsOfInterest(std::nullopt, kLatitude, kLongitude, 1500, 15));
    ASSERT_TRUE(stops.value);
    const QJsonArray features = featuresOf(*stops.value);
    ASSERT_FALSE(features.isEmpty());

    // The nearest stop that has departures now.
    std::optional<model::ScheduledDepartures> departures;
    QString stopId;
    for (const QJsonValue& feature : features) {
        stopId = feature.toObject().value(u"properties").toObject().value(u"id").toString();
        Outcome<model::ScheduledDepartures> o;
        // Started by hand and not through run(), because a stop without departures answers with a
        // 404, and run() would record that as a failure.
        start(client->fetchScheduledDepartures(stopId, {}, 20), o);
        ASSERT_TRUE(settle([&] { return o.ended; }));
        if (o.value) {
            departures = o.value;
            // Leaves stopId at the stop that was found; the requests below go on with it.
            break;
        }
        // Of the possible errors just the 404 lets the search move on to the next stop. Another
        // status ends the test and prints its description.
        ASSERT_EQ(o.error->statusCode(), 404) << "none is a 404: " << o.error->description().toStdString();
    }
    ASSERT_TRUE(departures) << "no stop near the centre has departures";
    ASSERT_FALSE(departures->departures.isEmpty());
    // The limit given in the request above.
    EXPECT_LE(departures->departures.size(), 20);

    const auto stop = run(client->fetchPointOfInterestDetails(stopId));
    ASSERT_TRUE(stop.value) << stop.error->description().toStdString();
    EXPECT_EQ(stop.value->properties.id, stopId);

    // One route of the stop as a filter.
    const QString routeId = departures->departures.first().routeId;
    const auto filtered = run(client->fetchScheduledDepartures(stopId, {routeId}, 20));
    ASSERT_TRUE(filtered.value);
    for (const auto& d : filtered.value->departures)
        EXPECT_EQ(d.routeId, routeId);

    // Optional in the model, so it is checked before it is used to ask for the timetable.
    const auto runUri = departures->departures.first().runUri;
    ASSERT_TRUE(runUri);
    const auto timetable = run(client->fetchDepartureTimetable(*runUri));
    ASSERT_TRUE(timetable.value);
    EXPECT_GE(timetable.value->stops.size(), 2);
}

TEST_F(EndToEnd, PlaceSearchAndReverseLookup)
{
    const auto results =
        run(client->searchDestinationsData(u"Town Hall"_qs, model::Coordinate{kLatitude, kLongitude}));
    ASSERT_TRUE(results.value);
    ASSERT_FALSE(results.value->isEmpty());
    EXPECT_TRUE(results.value->first().name().contains(u"Town Hall"_qs))
        << results.value->first().name().toStdString();

    // Characters that would split the query are sent escaped and searched as text.
    const auto odd = run(client->searchDestinationsData(u"Town & Hall=1+#"_qs, std::nullopt));
    // It is enough that the request is answered. Whether a place matches such a text is not the
    // question here.
    EXPECT_TRUE(odd.value);

    const auto named = run(client->searchPlaceData(model::Coordinate{kLatitude + 0.003, kLongitude + 0.002}));
    ASSERT_TRUE(named.value);
    EXPECT_EQ(named.value->size(), 1);
}

TEST_F(EndToEnd, JourneyPlanAcrossTown)
{
    const model::Coordinate from{kLatitude, kLongitude};
    const model::Coordinate to{kLatitude - 0.02, kLongitude + 0.025};
    // Two kinds of journey, each with its own order: with public transport some leg must have a
    // departure, by bicycle none may.
    for (const auto& [types, sort] : {std::pair{u"public_transport,walk"_qs, model::SortType::sortByFastest},
                                      std::pair{u"bicycle"_qs, model::SortType::sortBySafest}}) {
        SCOPED_TRACE(types.toStdString());
        // Leaves ten minutes after the session's time. The departure and arrival times are
        // separate arguments, and the one not wanted is empty.
        const auto plan =
            run(client->searchJourneyPlanner(from, to, types, kNow.addSecs(600), std::nullopt, sort));
        ASSERT_TRUE(plan.value);
        ASSERT_FALSE(plan.value->journeys.isEmpty());
        const model::Journey& journey = plan.value->journeys.first();
        EXPECT_GE(journey.departingTime.date, kNow);
        // Directions and elevation read leniently (a bad one empties them), so their presence is the check.
        ASSERT_FALSE(journey.directions.isEmpty());
        EXPECT_EQ(journey.directions.last().action, model::DirectionAction::finish);
        EXPECT_GT(journey.directions.first().remaining.timeInSec.value_or(0), 0);
        EXPECT_GE(journey.ascent, 0) << "no elevation points";
        for (const model::JourneyLeg& leg : journey.legs) {
            EXPECT_FALSE(leg.encodedPolyline.isEmpty());
            // Legs without a departure use no route, so the look-up is made just for those that
            // have one.
            if (leg.departure) {
                EXPECT_TRUE(
                    std::any_of(plan.value->routes.begin(), plan.value->routes.end(),
                                [&leg](const model::Route& r) { return r.id == leg.departure->routeId; }))
                    << "the leg's route is in the answer";
            }
        }
        // Compares two truths, so it works both ways: a public transport plan made of walking legs
        // alone fails, and so does a bicycle plan with a departure in it.
        EXPECT_EQ(std::any_of(journey.legs.begin(), journey.legs.end(),
                              [](const model::JourneyLeg& leg) { return leg.departure.has_value(); }),
                  types.startsWith(u"public_transport"));
    }
    // The other way to ask: no departure time, but an arrival within two hours (7200 seconds),
    // which the first journey must keep.
    const auto arriving = run(client->searchJourneyPlanner(
        from, to, u"walk"_qs, std::nullopt, kNow.addSecs(7200), model::SortType::sortByLeastEffort));
    ASSERT_TRUE(arriving.value);
    ASSERT_FALSE(arriving.value->journeys.isEmpty());
    EXPECT_LE(arriving.value->journeys.first().arrivingTime.date, kNow.addSecs(7200));
}

TEST_F(EndToEnd, ParkingOfAnAreaAndOneCarParkPricedForTheStay)
{
    // A stay of two hours. Both times carry their offset, so they do not depend on the time zone
    // of the machine.
    const QString arrive = u"2026-03-02T09:00:00+11:00"_qs;
    const QString leave = u"2026-03-02T11:00:00+11:00"_qs;
    // First the north-east corner, then the south-west one: latitude grows to the north and
    // longitude to the east, also with the negative latitudes used here.
    const backend::LumraApi::Bounds bounds{{kLatitude + 0.01, kLongitude + 0.012},
                                           {kLatitude - 0.01, kLongitude - 0.012}};
    const auto area = run(client->fetchPOIParking(arrive, leave, kLatitude, kLongitude, 0, bounds, 15.4, 0));
    ASSERT_TRUE(area.value);
    QString carPark;
    for (const QJsonValue& feature : featuresOf(*area.value)) {
        const QJsonObject properties = feature.toObject().value(u"properties").toObject();
        // The area's answer can hold other kinds of parking. The first off-street one is taken,
        // because the details request below names that type.
        if (properties.value(u"type").toString() == u"off_street") {
            carPark = properties.value(u"id").toString();
            break;
        }
    }
    ASSERT_FALSE(carPark.isEmpty()) << "no car park in the area";

    const auto parking =
        run(client->fetchPOIParkingDetails(carPark, u"off_street"_qs, arrive, leave, kLatitude, kLongitude));
    ASSERT_TRUE(parking.value) << parking.error->description().toStdString();
    EXPECT_EQ(parking.value->id, carPark);
    EXPECT_TRUE(parking.value->cost) << "priced for the stay";
}

TEST_F(EndToEnd, FavouritesRoundTripAfterSignIn)
{
    // Before sign-in the client sends nothing.
    EXPECT_EQ(failureOf(client->fetchFavourites()).apiError()->kind(), backend::APIError::Kind::unauthorized);

    signIn();
    // Shows that the account starts empty, so what is fetched later can only come from the save
    // below.
    const auto empty = run(client->fetchFavourites());
    ASSERT_TRUE(empty.value);
    EXPECT_TRUE(empty.value->isEmpty());
    // The token is there after the first call that needed it.
    EXPECT_TRUE(client->jwt);

    // Two different kinds in one list, an address with a coordinate and a stop with a route, so
    // the round trip covers both forms.
    model::FavouriteAddress home;
    home.label = u"Home"_qs;
    home.type = model::FavouriteType::home;
    home.address = u"12 Collins St"_qs;
    home.coordinate = model::Coordinate{kLatitude, kLongitude};
    model::FavouriteTransport station;
    station.label = u"Station"_qs;
    station.type = model::FavouriteType::public_transport;
    station.id = u"stop-1"_qs;
    station.favouriteRoutes = {model::Stop{u"R1"_qs}};
    const QList<model::Favouritable> list{home, station};
    const auto saved = run(client->saveFavourites(list));
    ASSERT_TRUE(saved.value);

    const auto fetched = run(client->fetchFavourites());
    ASSERT_TRUE(fetched.value);
    // Compared as JSON, so each field that is written out counts, and so does the order of the
    // entries.
    EXPECT_EQ(model::toJsonArray(*fetched.value), model::toJsonArray(list));

    // Signing out drops the bearer token; the next call after signing in again exchanges anew.
    userStore->signOut();
    // The client drops the token when the sign-out reaches it, not necessarily at once, so the
    // test waits for that before the next request.
    ASSERT_TRUE(settle([&] { return !client->jwt; }));
    EXPECT_EQ(failureOf(client->fetchFavourites()).apiError()->kind(), backend::APIError::Kind::unauthorized);
}

TEST_F(EndToEnd, PositionBatchAndTripFeedbackAreAccepted)
{
    model::LocationBatch batch;
    batch.mainRouteId = u"J-1"_qs;
    batch.routeId = u"J-1"_qs;
    batch.locations = {QJsonObject{
        {u"recordedTimestamp"_qs, u"2026-03-02T08:00:15+11:00"_qs},
        {u"location"_qs,
         QJsonObject{{u"latitude"_qs, kLatitude}, {u"longitude"_qs, kLongitude}, {u"gpsQualityHdop"_qs, 5}}},
        {u"speedAverageKph"_qs, 4.2}}};
    const auto tracked = run(client->trackUserLocation(batch));
    ASSERT_TRUE(tracked.value);
    // The server answers with the number of positions it took; the batch holds one.
    EXPECT_EQ(QJsonDocument::fromJson(tracked.value->toUtf8()).object().value(u"received").toInt(), 1);

    // The feedback call has no argument for the route, so it is set in the user store beforehand.
    userStore->setMainRouteId(u"J-1"_qs);
    const auto rated = run(client->feedback(10, u"ROUTE"_qs, u"Smooth"_qs));
    EXPECT_TRUE(rated.value) << "accepted";
}

TEST_F(EndToEnd, FailuresMapToTheirErrors)
{
    // An injected server failure: a status failure with the backend's detail, not retried.
    server->faults().add(sample::FaultRule{u"/api/journeys"_qs, {}, 503, 0, false, false, 1, {}});
    // The rule must be added to the server before this request is sent, and its path must match
    // the one used for journeys.
    const auto unavailable = failureOf(
        client->searchJourneyPlanner({kLatitude, kLongitude}, {kLatitude - 0.01, kLongitude}, u"walk"_qs,
                                     kNow, std::nullopt, model::SortType::sortByFastest));
    ASSERT_TRUE(unavailable.apiError()) << unavailable.description().toStdString();
    EXPECT_EQ(unavailable.statusCode(), 503);
    // The status alone would not show that the backend's own text came through as well.
    ASSERT_TRUE(unavailable.apiError()->statusCodeError()->message);

    // A stop that does not exist.
    EXPECT_EQ(failureOf(client->fetchPointOfInterestDetails(u"no-such-stop"_qs)).statusCode(), 404);

    // Wrong client credentials: unauthorised.
    client = makeClient(NetworkManager::Headers{{u"client_secret"_qs, u"wrong"_qs}});
    // Lets work queued by the new client finish before it is used. It replaces the fixture's
    // client, so this part stands last: a request after it would be sent with the wrong secret.
    scheduler.runUntilIdle();
    const auto refused = failureOf(client->fetchLaunchConfiguration());
    ASSERT_TRUE(refused.apiError());
    // The same kind as for a call made while signed out, so callers handle both cases alike.
    EXPECT_EQ(refused.apiError()->kind(), backend::APIError::Kind::unauthorized);
}
