/*
 * Exercises NetworkManager end to end: an HTTP client sends to a loopback server, and the tests
 * compare the recorded requests and the decoded outcomes with exact expectations. ClientFixture
 * supplies a scripted identity provider, a manual clock and a virtual scheduler. A typical test
 * sets an answer, runs a publisher to its end and reads the last request. Where nothing more may
 * be sent, drain() comes before the count, so a late request would still be noticed. Retry delays
 * pass by advancing the scheduler.
 */
#include "backend/network_manager.h"

#include "backend/user_data_source.h"
#include "backend/user_store.h"
#include "gzip_bodies.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "model/direction.h"
#include "model/favourite_address.h"
#include "model/favouritable.h"
#include "model/geojson_decoder.h"
#include "platform/console_capture.h"
#include "platform/environment_secrets.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "rx/current_value_subject.h"
#include "rx/fail.h"
#include "rx/just.h"
#include "rx/virtual_scheduler.h"
#include "support/backend_support.h"
#include "support/loopback_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <variant>

using backend::APIError;
using backend::BackendError;
using backend::NetworkManager;
using testsupport::LoopbackServer;
using testsupport::Outcome;
using testsupport::start;
using Answer = testsupport::LoopbackServer::Answer;

namespace {

// A file that cannot be opened marks the test as failed but does not stop it: an empty array is
// returned, so decoding failures further down the same test may be consequences of this one. The
// macro has to be a string literal, since it is joined to "/" at compile time.
QByteArray fixture(const char* path)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << path;
    return file.readAll();
}

// Text that is not a JSON object gives an empty object, so a malformed body shows up as a failed
// comparison.
QJsonObject jsonObject(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// The identity provider as the client uses it: each token request answers the next scripted result.
class ScriptedTokens final : public backend::UserDataSource,
                             public backend::AuthenticationProvider,
                             public backend::PhoneAuthenticationProvider {
public:
    // Taken from the front, one for each getToken call, as either a token or an error. Once the
    // queue is empty the fallback answers, so a test that just switches identity changes the
    // fallback and leaves the queue alone.
    std::deque<std::variant<QString, BackendError>> results;
    QString fallback = QStringLiteral("identity-1");
    // Counts getToken calls, which lets a test show that a call was refused before the identity
    // provider was asked.
    int requests = 0;

    rx::Publisher<std::optional<backend::CurrentUserState>> currentUserStatePublisher() const override
    {
        return m_state.publisher();
    }
    // The flag is ignored. Both the count and the choice of result happen at the call, not on
    // subscription, so the returned publisher carries an answer that is already settled, whatever
    // the test changes afterwards.
    rx::Publisher<QString, BackendError> getToken(bool) override
    {
        ++requests;
        std::variant<QString, BackendError> next = fallback;
        if (!results.empty()) {
            next = results.front();
            results.pop_front();
        }
        if (auto* token = std::get_if<QString>(&next))
            return rx::Just<QString, BackendError>(*token);
        return rx::Fail<QString, BackendError>(std::get<BackendError>(next));
    }
    // This and the other account operations fail with noCurrentUser, because the interfaces demand
    // them while the tests here rely on getToken alone.
    rx::Publisher<bool, BackendError> updateUserProfile(const QString&, const QString&) override
    {
        return rx::Fail<bool, BackendError>(backend::FirebaseError::noCurrentUser);
    }
    rx::Publisher<bool, BackendError> signInWithCredentials(const QString&) override
    {
        return rx::Fail<bool, BackendError>(backend::FirebaseError::noCurrentUser);
    }
    void logout() override {}
    rx::Publisher<bool, BackendError> verifyPhoneNumber(const QString&) override
    {
        return rx::Fail<bool, BackendError>(backend::FirebaseError::noCurrentUser);
    }

private:
    // Stays empty throughout: the tests sign in through UserStore::setUser, not through this
    // publisher.
    rx::CurrentValueSubject<std::optional<backend::CurrentUserState>> m_state{std::nullopt};
};

struct ClientFixture : testsupport::BackendTest {
    // 08:30:27 at +10:00: requests carry the minute, route-tracking calls the seconds too.
    platform::ManualClock clock{QDateTime(QDate(2023, 5, 1), QTime(8, 30, 27), QTimeZone(36000)),
                                QTimeZone(36000)};
    LoopbackServer server;
    // One HTTP client for every backend client the test makes, counting what is under way.
    std::shared_ptr<testsupport::InFlightHttpClient> http =
        std::make_shared<testsupport::InFlightHttpClient>(std::make_shared<platform::NetworkHttpClient>());
    std::shared_ptr<ScriptedTokens> identity = std::make_shared<ScriptedTokens>();
    // One ScriptedTokens object fills all three provider roles, so the token the client asks for
    // and the account state the store watches come from the same place.
    backend::UserStore userStore{identity, identity, identity, defaults};
    std::shared_ptr<platform::FixedDeviceInfo> device = std::make_shared<platform::FixedDeviceInfo>();
    // Built from the members above, so it is declared after them and goes before them.
    std::unique_ptr<NetworkManager> client;

    ClientFixture()
    {
        // The info list has to be filled before the client is made, so that no edition or build
        // from an earlier test is found in the caches.
        installInfo(u"qorin"_qs, u"456"_qs);
        client = makeClient(std::nullopt);
    }
    ~ClientFixture() override
    {
        // The client goes first, while the edition and build it reads for its headers are still
        // installed; then the process-wide info list and its caches are emptied for the next test.
        client.reset();
        platform::InfoList::install({});
        resetCaches();
    }

    // Values from the info list are remembered by these two classes, so a new list takes effect
    // when they are reset. Code that calls InfoList::install directly has to call this as well.
    static void resetCaches()
    {
        kit::LumraStaticContent::resetCacheForTesting();
        kit::Bundle::resetCacheForTesting();
    }
    // The short version is fixed at 2.3.1, so the build alone varies the buildVersion header: 456
    // gives 2.3.1.456.
    static void installInfo(const QString& edition, const QString& build)
    {
        platform::InfoList::install({{u"APP_FLAVOUR"_qs, edition},
                                     {u"CFBundleShortVersionString"_qs, u"2.3.1"_qs},
                                     {u"CFBundleVersion"_qs, build}});
        resetCaches();
    }

    // The server's /api address is the base, so a path such as /authenticate arrives as
    // /api/authenticate. An empty optional means no extra headers. The HTTP client is shared by
    // each client made here, which is what allows drain() to watch them together.
    std::unique_ptr<NetworkManager> makeClient(std::optional<NetworkManager::Headers> extra)
    {
        return std::make_unique<NetworkManager>(http, std::move(extra), userStore, identity, device, clock,
                                                server.url(u"/api"_qs).toString());
    }

    // Runs a publisher to its end and returns its value or error. A test that has to act before
    // the end, for example to move the clock between two attempts, uses start() and settle()
    // instead.
    template <class T>
    Outcome<T> run(const rx::Publisher<T, BackendError>& publisher, int timeoutMs = 5000)
    {
        return await(publisher, timeoutMs);
    }

    // Lets everything under way finish: once no request is open and the main loop is idle, every
    // request sent has reached the server, a late duplicate included, and none is still to come.
    bool drain()
    {
        // Both conditions are needed: with no request open, a reply may still be queued on the
        // main loop and lead to another request, and with an idle loop a request may still be on
        // its way. Retry tests advance the scheduler before calling this, so that a delayed
        // attempt would already have been sent. The result says whether this state was reached,
        // hence the ASSERT_TRUE around the calls.
        return settle([&] { return http->inFlight() == 0 && scheduler.pendingPosts() == 0; });
    }

    // Running the scheduler afterwards lets the observers of the user react before the test makes
    // its next call.
    void signIn(const QString& id = u"user-7"_qs)
    {
        userStore.setUser(model::User{id, u"+61400000000"_qs, {}, {}});
        scheduler.runUntilIdle();
    }

    // Needs at least one recorded request, as QList::last() must not be called on an empty list.
    // Tests assert the count or wait for a request where one might not have arrived.
    const LoopbackServer::Request& last() const { return server.requests().last(); }
    // Gives lines such as "GET /api/places/at?location=0.00000,45.12346" in order of arrival; the
    // question mark is left out when there is no query. Filtering these lines is how the tests
    // count calls to one address.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const auto& r : server.requests())
            lines << QString::fromLatin1(r.method) + u' ' + r.path +
                         (r.query.isEmpty() ? QString() : u'?' + QString::fromLatin1(r.query));
        return lines;
    }
};

// Copies by length, because a QLatin1String need not end in a null byte.
QByteArray sec(QLatin1String value)
{
    return QByteArray(value.data(), value.size());
}

} // namespace

TEST_F(ClientFixture, CommonHeadersArriveWithTheirExactNamesAndValues)
{
    userStore.setMainRouteId(u"J-1001"_qs);
    signIn();
    server.setAnswer(u"/api/points-of-interest/123"_qs, Answer::json(200, "{}"));
    // The outcome is dropped on purpose: this test looks at what was sent, so it does not matter
    // whether "{}" reads as a stop.
    run(client->fetchPointOfInterestDetails(u"123"_qs));
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = last();
    // The session id is read back from the store because it is not a fixed value. The product
    // follows from the edition qorin, and the timestamp has lost the clock's 27 seconds. The route
    // and user ids are present because both were set above; the next test shows them left out.
    const LoopbackServer::Headers expected = {
        {"client_id", sec(EnvironmentSecrets::LumraClientId_Mobility)},
        {"client_secret", sec(EnvironmentSecrets::LumraClientSecret_Mobility)},
        {"deviceOS", "iOS"},
        {"buildVersion", "2.3.1.456"},
        {"recordedTimestamp", "2023-05-01T08:30:00+10:00"},
        {"deviceId", "00000000-0000-4000-8000-000000000001"},
        {"deviceModel", "Test Device"},
        {"sessionId", userStore.sessionId()->toUtf8()},
        {"userId", "user-7"},
        {"mainRouteId", "J-1001"},
        {"product", "tosaMeki"},
    };
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name.toStdString());
        // HTTP treats header names as case-insensitive, so a lookup of the value alone might not
        // notice a change of case. This compares the name's bytes as they were sent.
        EXPECT_TRUE(request.headerNames().contains(name)) << "sent under exactly this name";
        EXPECT_EQ(request.header(name), value);
    }
    // A bearer token belongs to the favourites calls and a content type to requests with a body,
    // so a plain GET has neither.
    EXPECT_FALSE(request.headerNames().contains("Authorization"));
    EXPECT_FALSE(request.headerNames().contains("Content-Type"));
}

TEST_F(ClientFixture, HeaderTableByEditionBuildDeviceAndSession)
{
    // Returns the first header with exactly this name. An empty optional means the header is
    // absent, which must stay distinct from a header with an empty value: an unknown edition gives
    // the second, a signed-out user the first.
    auto value = [](const platform::HttpHeaders& h, const QByteArray& name) -> std::optional<QByteArray> {
        for (const auto& [n, v] : h) {
            if (n == name)
                return v;
        }
        return std::nullopt;
    };
    struct Case {
        QString edition;
        QByteArray product;
    };
    // Editions are matched with their case, so "lumra" has a product but "Lumra" does not. An
    // unmatched edition still has the product header, with an empty value.
    for (const Case& c : {Case{u"lumra"_qs, "lumra"}, Case{u"qorin"_qs, "tosaMeki"},
                          Case{u"vesk"_qs, "Veltrix"}, Case{u"Lumra"_qs, ""}, Case{u"other"_qs, ""}}) {
        installInfo(c.edition, u"456"_qs);
        EXPECT_EQ(value(client->headers(), "product"), c.product) << c.edition.toStdString();
    }

    installInfo(u"lumra"_qs, u"0"_qs);
    EXPECT_EQ(value(client->headers(), "buildVersion"), QByteArray("2.3.1.0"));
    // With neither version nor build in the list, each of the two falls back to 0, which gives
    // "0.0". The direct install bypasses installInfo(), so the caches are reset by hand.
    platform::InfoList::install({{u"APP_FLAVOUR"_qs, u"lumra"_qs}});
    resetCaches();
    EXPECT_EQ(value(client->headers(), "buildVersion"), QByteArray("0.0"));

    // Nobody signed in, no route, no vendor identifier: those headers are left out, not sent empty.
    device->vendorId.reset();
    const auto h = client->headers();
    EXPECT_FALSE(value(h, "deviceId"));
    EXPECT_FALSE(value(h, "userId"));
    EXPECT_FALSE(value(h, "mainRouteId"));
    EXPECT_TRUE(value(h, "sessionId"));
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters; the form with
    // braces would have 38. The next line requires its letters in lower case.
    EXPECT_EQ(userStore.sessionId()->size(), 36);
    EXPECT_EQ(*userStore.sessionId(), userStore.sessionId()->toLower());

    // Route tracking: the time to the second.
    EXPECT_EQ(value(client->makeHeaderForRouteTracking(), "recordedTimestamp"),
              QByteArray("2023-05-01T08:30:27+10:00"));
    EXPECT_EQ(value(client->headers(), "recordedTimestamp"), QByteArray("2023-05-01T08:30:00+10:00"));
}

TEST_F(ClientFixture, ExtraHeadersReplaceCommonOnesButNeverProductNorTheSecurityPair)
{
    // Replaces the fixture's client with one that has four extra headers: two that share a name
    // with a replaceable common header, one that tries to change the product, and one with a new
    // name.
    client = makeClient(NetworkManager::Headers{{u"client_id"_qs, u"override-id"_qs},
                                                {u"product"_qs, u"nope"_qs},
                                                {u"sessionId"_qs, u"extra-session"_qs},
                                                {u"X-Extra"_qs, u"1"_qs}});
    scheduler.runUntilIdle();
    server.setAnswer(u"/api/points-of-interest"_qs, Answer::json(200, "{}"));
    run(client->fetchPointsOfInterest(std::nullopt, 1, 2, 100, 14));
    // An extra header wins over the common one of the same name and a new name is simply added,
    // but the product still comes from the edition.
    EXPECT_EQ(last().header("client_id"), QByteArray("override-id"));
    EXPECT_EQ(last().header("product"), QByteArray("tosaMeki"));
    EXPECT_EQ(last().header("sessionId"), QByteArray("extra-session"));
    EXPECT_EQ(last().header("X-Extra"), QByteArray("1"));

    // Route-tracking calls take the session's own ids over the extra ones.
    userStore.setMainRouteId(u"J-1"_qs);
    server.setAnswer(u"/api/routes/J-1/feedback"_qs, Answer::json(200, "{}"));
    client->feedback(5, u"ROUTE"_qs, {});
    // The second request is the feedback; the region query above was the first. Waiting is
    // necessary because feedback() returns before its request has reached the server.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(last().header("sessionId"), userStore.sessionId()->toUtf8());

    signIn();
    server.setAnswer(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-1"})"));
    server.setAnswer(u"/api/user/favourites"_qs, Answer::json(200, "[]"));
    run(client->fetchFavourites());
    // The region query and the feedback were two requests, and fetching favourites adds a token
    // exchange and the GET itself, so the last two stand at positions 2 and 3.
    ASSERT_EQ(server.requests().size(), 4);
    for (const auto& r : {server.requests().at(2), server.requests().at(3)}) {
        // Both favourites requests carry the security pair, even though the extra headers name
        // another client_id.
        EXPECT_EQ(r.header("client_id"), sec(EnvironmentSecrets::LumraClientId_Security))
            << r.path.toStdString();
        EXPECT_EQ(r.header("client_secret"), sec(EnvironmentSecrets::LumraClientSecret_Security));
    }
}

TEST_F(ClientFixture, GetOperationsSendTheirExactAddress)
{
    // A region's answer as parsed, written out again; nothing for the others: they are read further on.
    using Answered = std::optional<QByteArray>;
    using Op = std::function<rx::Publisher<Answered, BackendError>()>;
    // The parsed root belongs to the answer it came from, so it is written out as text inside the
    // map, while that answer is still alive.
    const auto region = []<class T>(const rx::Publisher<T, BackendError>& p) {
        return p.map([](const T& answer) {
            return Answered(QByteArray::fromStdString(simdjson::minify(answer.root())));
        });
    };
    // Gives typed calls the same result type as region calls, so that one table can hold both. The
    // value inside is empty, which tells the loop there is no text to compare.
    const auto typed = []<class T>(const rx::Publisher<T, BackendError>& p) {
        return p.map([](const T&) { return Answered(); });
    };
    // The call is held as a function, so that nothing is built or sent until the loop reaches its
    // case and has counted the requests before it.
    struct Case {
        const char* what;
        Op op;
        QString path;
        QByteArray query;
    };
    // The first pair is the north-east corner and the second the south-west one; on the southern
    // hemisphere -37.8 is the more northerly of the two latitudes.
    const backend::LumraApi::Bounds bounds{{-37.8, 145.0}, {-37.82, 144.95}};
    // The queries are compared with the bytes that reached the server, so a re-encoding anywhere
    // between building the address and sending it would show. For example, "+" in the search text
    // has to arrive as %2B and é as %C3%A9, while the colons and plus signs in the parking times
    // arrive unescaped.
    const Case cases[] = {
        {"stops of a region, no type and no limit",
         [&] { return region(client->fetchPointsOfInterest(std::nullopt, -37.8136, 144.9631, 1500, 14.5)); },
         u"/api/points-of-interest"_qs, "type=all&location=-37.81360,144.96310&radius=1500&zoom=14.5"},
        {"stops of one type",
         [&] { return region(client->fetchPointsOfInterest(u"tram"_qs, 12.5, -45.25, 800, 15)); },
         u"/api/points-of-interest"_qs, "type=tram&location=12.50000,-45.25000&radius=800&zoom=15.0"},
        {"parking of a region with a stay and a height",
         [&] {
             return region(client->fetchPOIParking(u"2023-05-01T08:30:00+10:00"_qs,
                                                   u"2023-05-01T10:30:00+10:00"_qs, -37.81, 144.97, 600,
                                                   bounds, 15.7, 2.1));
         },
         u"/api/parking/locations"_qs,
         "type=parking&location=-37.81000,144.97000&bound.north=-37.80000&bound.east=145.00000"
         "&bound.south=-37.82000&bound.west=144.95000&zoom=15&radius=600&arriveBy=2023-05-01T08:30:00+10:00"
         "&departAt=2023-05-01T10:30:00+10:00&vehicleHeight=2.1"},
        {"parking without radius, times or height",
         [&] {
             return region(client->fetchPOIParking(std::nullopt, std::nullopt, 1, 2, 0, bounds, 14.9, 0.9));
         },
         u"/api/parking/locations"_qs,
         "type=parking&location=1.00000,2.00000&bound.north=-37.80000&bound.east=145.00000&bound.south=-37."
         "82000"
         "&bound.west=144.95000&zoom=14"},
        {"stop details", [&] { return typed(client->fetchPointOfInterestDetails(u"19843"_qs)); },
         u"/api/points-of-interest/19843"_qs, ""},
        {"car-park details with a position",
         [&] {
             return typed(client->fetchPOIParkingDetails(u"77"_qs, u"off_street"_qs, std::nullopt,
                                                         std::nullopt, 12.5, -45.25));
         },
         u"/api/parking/locations/off_street/77"_qs, "location=12.50000,-45.25000"},
        {"car-park details with a stay",
         [&] {
             return typed(client->fetchPOIParkingDetails(u"77"_qs, u"off_street"_qs, u"A"_qs, u"B"_qs,
                                                         std::nullopt, std::nullopt));
         },
         u"/api/parking/locations/off_street/77"_qs, "arriveBy=A&departAt=B"},
        {"place search, escaped, without a position",
         [&] { return typed(client->searchDestinationsData(u"Town Hall & Co=1+2 #3"_qs, std::nullopt)); },
         u"/api/places/search"_qs, "location=&query=Town%20Hall%20%26%20Co%3D1%2B2%20%233"},
        {"place search near a position",
         [&] {
             return typed(client->searchDestinationsData(u"Café"_qs, model::Coordinate{-37.8136, 144.9631}));
         },
         u"/api/places/search"_qs, "location=-37.81360,144.96310&query=Caf%C3%A9"},
        {"reverse lookup",
         [&] {
             return typed(client->searchPlaceData({0, 45.123456}));
         },
         u"/api/places/at"_qs, "location=0.00000,45.12346"},
    };
    // Each path gets the same small body, written without spaces so that its minified form is the
    // identical text.
    server.setDefaultAnswer(Answer::json(200, R"({"type":"FeatureCollection"})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = server.requests().size();
        const auto o = run(c.op());
        // Exactly one request per call. It stops the test on failure, because last() would
        // otherwise describe the request of an earlier case.
        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(last().method, QByteArray("GET"));
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(last().query, c.query);
        EXPECT_TRUE(last().body.isEmpty());
        // Two levels are checked: the outer optional is empty when the call failed, the inner one
        // when the call is a typed one. A typed call may well fail to read this body, which is no
        // concern of this test.
        if (o.value && *o.value) {
            EXPECT_EQ(**o.value, QByteArray(R"({"type":"FeatureCollection"})")) << "parsed as sent";
        }
    }
    EXPECT_TRUE(console.lines().contains(u"fetchPOIParkingDetails "_qs + server.url(u"/api"_qs).toString() +
                                         u"/parking/locations/off_street/77?location=12.50000,-45.25000"_qs));
    // The search's own line shows the address as sent, its escapes kept.
    EXPECT_TRUE(
        console.lines().contains(server.url(u"/api"_qs).toString() +
                                 u"/places/search?location=&query=Town%20Hall%20%26%20Co%3D1%2B2%20%233"_qs));
}

TEST_F(ClientFixture, DecodedOperationsReadTheirModels)
{
    // Switching the edition shows that the flavour in the query is taken from the info list when
    // the call is made: the client was built under qorin, yet it sends vesk.
    installInfo(u"vesk"_qs, u"456"_qs);
    server.setAnswer(u"/api/app-config"_qs, Answer::json(200, fixture("app-config/lumra.json")));
    const auto config = run(client->fetchLaunchConfiguration());
    EXPECT_EQ(last().query, QByteArray("flavour=vesk"));
    ASSERT_TRUE(config.value) << (config.error ? config.error->description().toStdString() : "");
    EXPECT_EQ(config.value->ios.minVersion, u"2.1.0"_qs);

    server.setAnswer(u"/api/points-of-interest/19843/departures"_qs,
                     Answer::json(200, fixture("departures/flinders_street.json")));
    const auto departures = run(client->fetchScheduledDepartures(u"19843"_qs, {u"R-86"_qs, u"R-96"_qs}, 20));
    EXPECT_EQ(last().query, QByteArray("routes=R-86,R-96&limit=20"));
    ASSERT_TRUE(departures.value);
    ASSERT_FALSE(departures.value->departures.isEmpty());
    EXPECT_EQ(departures.value->departures.first().routeId, u"R-86"_qs);
    // 36000 seconds are 10 hours, the zone given to the manual clock.
    EXPECT_EQ(departures.value->departures.first().scheduledDepartureTime.timeZone, QTimeZone(36000))
        << "stamped with the device's zone";

    server.setAnswer(u"/api/runs/run-951/timetable"_qs, Answer::json(200, fixture("timetable/run_951.json")));
    // This call takes a path, not an id. It is appended to the base as it stands, so its slashes
    // keep separating segments.
    const auto timetable = run(client->fetchDepartureTimetable(u"/runs/run-951/timetable"_qs));
    EXPECT_EQ(last().path, u"/api/runs/run-951/timetable"_qs);
    ASSERT_TRUE(timetable.value);
    EXPECT_EQ(timetable.value->stops.first().stopName, u"Flinders Street Station"_qs);

    server.setAnswer(u"/api/journeys"_qs, Answer::json(200, fixture("journeys/public_transport.json")));
    // The 45 seconds do not survive: the query below carries 08:30:00, with the zone's plus sign
    // escaped.
    const QDateTime at(QDate(2023, 5, 1), QTime(8, 30, 45), QTimeZone(36000));
    const auto journeys =
        run(client->searchJourneyPlanner({12.5, -45.25}, {12.6, -45.2}, u"public_transport,walk"_qs, at,
                                         std::nullopt, model::SortType::sortByFastest));
    EXPECT_EQ(last().query,
              QByteArray("from=12.50000,-45.25000&to=12.60000,-45.20000&departAt=2023-05-01T08:30:00%2B10:00"
                         "&favourPaths=paths&profile=maas_fastest&transportTypes=public_transport,walk"));
    ASSERT_TRUE(journeys.value);
    EXPECT_FALSE(journeys.value->journeys.isEmpty());
}

TEST_F(ClientFixture, AnswersAreReadBeforeTheyAreHandedUpAndAnUnreadableOneFailsAsDecoding)
{
    // Needed for the favourites row alone, which is refused without a user. The exchange answer
    // set next stays in place for as many calls as need it.
    signIn();
    server.setAnswer(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-1"})"));
    using Summary = rx::Publisher<QString, BackendError>;
    // A row holds what one call needs: the address to answer on, the file to answer with, a call
    // reduced to one telling string, that string, and the model's reader for the failing half.
    struct Case {
        const char* what;
        QString path;
        const char* fixture;
        std::function<Summary()> op;
        QString summary;
        // What the model's own reader says of an unreadable answer.
        std::function<model::DecodingError(QByteArrayView)> readerError;
    };
    // A region's answer is only parsed here: its first feature's id, read in place.
    const auto firstId = [](model::json::Element root) {
        std::string_view id;
        if (root["features"].at(0)["properties"]["id"].get(id))
            return QString();
        return QString::fromUtf8(id.data(), qsizetype(id.size()));
    };
    const Case cases[] = {
        {"stops of a region", u"/api/points-of-interest"_qs, "points-of-interest/region.json",
         [&] {
             return client->fetchPointsOfInterest(std::nullopt, -37.8, 144.9, 800, 15)
                 .map([firstId](const model::StopsAnswer& a) { return firstId(a.root()); });
         },
         u"19843"_qs, [](QByteArrayView b) { return model::StopsAnswer::parse(b).error(); }},
        {"parking of an area", u"/api/parking/locations"_qs, "parking-locations/map_layer.json",
         [&] {
             return client
                 ->fetchPOIParking(std::nullopt, std::nullopt, -37.8, 144.9, 0,
                                   {{-37.7, 145.0}, {-37.9, 144.8}}, 15, 0)
                 .map([firstId](const model::ParkingAnswer& a) { return firstId(a.root()); });
         },
         u"P-301"_qs, [](QByteArrayView b) { return model::ParkingAnswer::parse(b).error(); }},
        {"stop details", u"/api/points-of-interest/19843"_qs, "points-of-interest/stop_details.json",
         [&] {
             return client->fetchPointOfInterestDetails(u"19843"_qs)
                 .map([](const model::GeoJSONFeature<model::PointOfInterest>& f) {
                     return f.properties.name;
                 });
         },
         u"Flinders Street Station"_qs,
         [](QByteArrayView b) { return model::GeoJSONDecoder::decodePointOfInterest(b).error(); }},
        {"car-park details", u"/api/parking/locations/off_street/P-301"_qs, "parking-details/off_street.json",
         [&] {
             return client
                 ->fetchPOIParkingDetails(u"P-301"_qs, u"off_street"_qs, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt)
                 .map([](const model::POIParking& p) { return p.id; });
         },
         u"P-301"_qs, [](QByteArrayView b) { return model::GeoJSONDecoder::decodePOIParking(b).error(); }},
        {"place search", u"/api/places/search"_qs, "places/search.json",
         [&] {
             return client->searchDestinationsData(u"square"_qs, std::nullopt)
                 .map([](const QList<model::DestinationResult>& r) {
                     return r.isEmpty() ? QString() : r.first().name();
                 });
         },
         u"Federation Square"_qs,
         [](QByteArrayView b) { return model::GeoJSONDecoder::decodeSearchDestinationResults(b).error(); }},
        {"reverse lookup", u"/api/places/at"_qs, "places/search.json",
         [&] {
             return client->searchPlaceData({-37.8, 144.9}).map([](const QList<model::DestinationResult>& r) {
                 return r.isEmpty() ? QString() : r.first().name();
             });
         },
         u"Federation Square"_qs,
         [](QByteArrayView b) { return model::GeoJSONDecoder::decodeSearchDestinationResults(b).error(); }},
        {"favourites", u"/api/user/favourites"_qs, "favourites/favourites.json",
         [&] {
             // The list can hold addresses, stops and unread entries; turning it into JSON gives
             // one way to reach the label whatever the kind.
             return client->fetchFavourites().map([](const QList<model::Favouritable>& list) {
                 return model::toJsonArray(list).at(0).toObject().value(u"label").toString();
             });
         },
         u"Home"_qs, [](QByteArrayView b) { return model::decodeFavouritableResults(b).error(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(c.path, Answer::json(200, fixture(c.fixture)));
        // First half of the row: the complete file has to come through as a typed value, not just
        // as a successful status.
        const auto read = run(c.op());
        ASSERT_TRUE(read.value) << read.error->description().toStdString();
        EXPECT_EQ(*read.value, c.summary);

        // The text breaks off after the colon, so it is not valid JSON at all and fails before any
        // member of a model is looked for.
        const QByteArray cut = R"({"type":)";
        server.setAnswer(c.path, Answer::json(200, cut));
        const auto unreadable = run(c.op());
        EXPECT_FALSE(unreadable.value);
        ASSERT_TRUE(unreadable.error);
        // The expected text is computed by giving the same bytes to the model's reader, so the
        // client may neither replace nor shorten the reader's message. The status was 200, so this
        // failure comes from reading the body.
        EXPECT_EQ(unreadable.error->description(), BackendError::decoding(c.readerError(cut)).description());
    }
}

TEST_F(ClientFixture, AGzipAnswerReadsAsThePlainOneAndOverTheLimitFailsTheSameWay)
{
    const QByteArray details = fixture("points-of-interest/stop_details.json");
    // The same path is answered twice with the same content, first plain and then compressed, so
    // the encoding is the one difference between the two results compared below.
    server.setAnswer(u"/api/points-of-interest/1"_qs, Answer::json(200, details));
    const auto plain = run(client->fetchPointOfInterestDetails(u"1"_qs));
    EXPECT_EQ(last().header("Accept-Encoding"), QByteArray("gzip, deflate"));
    server.setAnswer(u"/api/points-of-interest/1"_qs,
                     Answer::respond(200, testsupport::gzipped(details),
                                     {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}}));
    const auto gzip = run(client->fetchPointOfInterestDetails(u"1"_qs));
    ASSERT_TRUE(plain.value && gzip.value) << (gzip.error ? gzip.error->description().toStdString() : "");
    EXPECT_EQ(gzip.value->properties.id, plain.value->properties.id);
    EXPECT_EQ(gzip.value->properties.name, plain.value->properties.name);

    // Over the client's limit: the same error whether it came compressed or not.
    const QByteArray tooLarge = details.repeated(platform::HttpClient::maxBodyBytes / details.size() + 1);
    std::optional<QString> plainError;
    // The plain case runs first and leaves its message in plainError, which the compressed case
    // then has to match. Repeated text shrinks greatly under gzip, so the unpacked size is the one
    // that has to be measured.
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "gzip" : "plain");
        server.setAnswer(
            u"/api/points-of-interest/2"_qs,
            compressed ? Answer::respond(200, testsupport::gzipped(tooLarge), {{"Content-Encoding", "gzip"}})
                       : Answer::respond(200, tooLarge));
        // Such large bodies get a longer timeout than the default of 5000 ms.
        const auto over = run(client->fetchPointOfInterestDetails(u"2"_qs), 20000);
        ASSERT_TRUE(over.error && over.error->urlError());
        EXPECT_EQ(over.error->urlError()->code, platform::UrlError::DataLengthExceedsMaximum);
        EXPECT_TRUE(over.error->description().contains(u"larger than the limit"_qs))
            << over.error->description().toStdString();
        if (plainError) {
            EXPECT_EQ(over.error->description(), *plainError);
        }
        plainError = over.error->description();
    }
}

// Asked again, an answer refused for its size meets the same limit: on every path it is asked for once
// and its failure comes at once, where a lost connection is tried again a second later.
TEST_F(ClientFixture, AnAnswerOverTheLimitIsAskedForOnceOnEveryPath)
{
    // One byte over the limit is the smallest body to be refused. It is not JSON either, so a
    // failure reported as a decoding error would mean the size had not been noticed first.
    server.setDefaultAnswer(Answer::respond(200, QByteArray(platform::HttpClient::maxBodyBytes + 1, 'x')));
    // The trip rating takes its route from the store and would be refused unsent without one; the
    // position batch below brings its own id.
    userStore.setMainRouteId(u"J-9"_qs);
    using Op = std::function<rx::Publisher<bool, BackendError>()>;
    // Turns whatever a call publishes into a bool, so that calls with different result types fit
    // in one table. Errors pass through untouched, and they are what the loop examines.
    const auto done = []<class T>(const rx::Publisher<T, BackendError>& p) {
        return p.map([](const T&) { return true; });
    };
    model::LocationBatch batch;
    batch.mainRouteId = u"J-1001"_qs;
    const backend::LumraApi::Bounds bounds{{-37.8, 145.0}, {-37.82, 144.95}};
    const std::pair<const char*, Op> cases[] = {
        {"launch configuration", [&] { return done(client->fetchLaunchConfiguration()); }},
        {"stops of a region",
         [&] { return done(client->fetchPointsOfInterest(std::nullopt, 1, 2, 100, 14)); }},
        {"parking of a region",
         [&] { return done(client->fetchPOIParking(std::nullopt, std::nullopt, 1, 2, 0, bounds, 15, 0)); }},
        {"stop details", [&] { return done(client->fetchPointOfInterestDetails(u"1"_qs)); }},
        {"car-park details",
         [&] {
             return done(client->fetchPOIParkingDetails(u"77"_qs, u"off_street"_qs, std::nullopt,
                                                        std::nullopt, std::nullopt, std::nullopt));
         }},
        {"departures", [&] { return done(client->fetchScheduledDepartures(u"19843"_qs, {}, 20)); }},
        {"timetable", [&] { return done(client->fetchDepartureTimetable(u"/runs/run-951/timetable"_qs)); }},
        {"place search", [&] { return done(client->searchDestinationsData(u"Town"_qs, std::nullopt)); }},
        {"reverse lookup",
         [&] {
             return done(client->searchPlaceData({0, 45}));
         }},
        {"journeys",
         [&] {
             return done(client->searchJourneyPlanner(
                 {1, 2}, {3, 4}, u"walk"_qs, QDateTime(QDate(2023, 5, 1), QTime(8, 30), QTimeZone(36000)),
                 std::nullopt, model::SortType::sortByFastest));
         }},
        {"position batch", [&] { return done(client->trackUserLocation(batch)); }},
        {"trip rating", [&] { return done(client->feedback(5, u"perfect"_qs, {})); }},
    };
    for (const auto& [what, op] : cases) {
        SCOPED_TRACE(what);
        const auto before = server.requests().size();
        const auto started = scheduler.now();
        const auto outcome = run(op(), 20000);
        ASSERT_TRUE(outcome.error && outcome.error->urlError());
        EXPECT_TRUE(outcome.error->isAnswerTooLarge()) << outcome.error->description().toStdString();
        // The virtual clock must not have moved. A call that waited for a retry would need the
        // clock advanced before it could end.
        EXPECT_EQ(scheduler.now(), started) << "held back for a retry";
        // Five seconds is well past the one-second retry delay, so a second attempt that had been
        // scheduled would be sent now and counted after draining.
        scheduler.advance(5000);
        ASSERT_TRUE(drain());
        EXPECT_EQ(server.requests().size(), before + 1);
    }
}

TEST_F(ClientFixture, JourneySearchNamesATimeAndAProfile)
{
    server.setAnswer(u"/api/journeys"_qs, Answer::json(200, fixture("journeys/public_transport.json")));
    const QDateTime depart(QDate(2023, 5, 1), QTime(8, 30), QTimeZone(36000));
    const QDateTime arrive(QDate(2023, 5, 1), QTime(9, 15), QTimeZone(36000));
    struct Case {
        model::SortType sort;
        std::optional<QDateTime> depart;
        std::optional<QDateTime> arrive;
        QByteArray times;
        QByteArray profile;
    };
    // An absent time leaves its item out altogether, and with both present the departure comes
    // first. The profile cannot be guessed from the enumerator: sortBySafest sends maas_quietest
    // and sortByLeastEffort sends maas_flattest.
    const Case cases[] = {
        {model::SortType::sortBySafest, std::nullopt, arrive, "arriveBy=2023-05-01T09:15:00%2B10:00",
         "maas_quietest"},
        {model::SortType::sortByLeastEffort, depart, arrive,
         "departAt=2023-05-01T08:30:00%2B10:00&arriveBy=2023-05-01T09:15:00%2B10:00", "maas_flattest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.toStdString());
        run(client->searchJourneyPlanner({1, 2}, {3, 4}, u"bicycle"_qs, c.depart, c.arrive, c.sort));
        EXPECT_EQ(last().query, "from=1.00000,2.00000&to=3.00000,4.00000&" + c.times +
                                    "&favourPaths=paths&profile=" + c.profile + "&transportTypes=bicycle");
    }

    // A search without a time fails before anything is sent.
    const auto before = server.requests().size();
    const auto none = run(client->searchJourneyPlanner({1, 2}, {3, 4}, u"walk"_qs, std::nullopt, std::nullopt,
                                                       model::SortType::sortByFastest));
    ASSERT_TRUE(none.error && none.error->apiError());
    EXPECT_EQ(none.error->apiError()->kind(), APIError::Kind::invalidURL);
    // The error carries the address that was about to be used, with neither departAt nor arriveBy
    // in it. Comparing the end alone leaves out the base, which depends on the running server.
    EXPECT_TRUE(
        none.error->apiError()->urlString()->endsWith(u"/journeys?from=1.00000,2.00000&to=3.00000,4.00000"
                                                      "&favourPaths=paths&profile=maas_fastest"
                                                      "&transportTypes=walk"_qs));
    // The address has the right form, so the server could have answered it; the unchanged count
    // shows that the refusal happened in the client.
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(ClientFixture, AnswersThatDoNotDecodeAndUnusableAddresses)
{
    // A missing member is the decoder's own failure; an unreadable date is badData.
    server.setAnswer(u"/api/app-config"_qs, Answer::json(200, R"({"id": "x"})"));
    const auto missing = run(client->fetchLaunchConfiguration());
    ASSERT_TRUE(missing.error);
    // The body is valid JSON with a member absent, so the model's own error arrives, wrapped but
    // with its kind still readable.
    ASSERT_TRUE(missing.error->decodingFailure()) << missing.error->description().toStdString();
    EXPECT_EQ(missing.error->decodingFailure()->error.kind, model::DecodingError::Kind::missingKey);

    QByteArray departures = fixture("departures/flinders_street.json");
    // Damages the time inside an otherwise good file. The result is an APIError of kind badData,
    // not the decoding failure seen above, so callers have to handle both forms.
    departures.replace("2023-04-05T17:30:00+10:00", "5 April, 5:30pm");
    server.setAnswer(u"/api/points-of-interest/1/departures"_qs, Answer::json(200, departures));
    const auto badDate = run(client->fetchScheduledDepartures(u"1"_qs, {}, 20));
    ASSERT_TRUE(badDate.error && badDate.error->apiError());
    EXPECT_EQ(badDate.error->apiError()->kind(), APIError::Kind::badData);

    // An id is one segment of the path, whatever it holds; one that would climb out is not sent.
    server.setAnswer(u"/api/points-of-interest/a%20stop%2Fwith%3Fblanks"_qs,
                     Answer::json(200, fixture("points-of-interest/stop_details.json")));
    const auto escaped = run(client->fetchPointOfInterestDetails(u"a stop/with?blanks"_qs));
    EXPECT_FALSE(escaped.error);
    ASSERT_FALSE(server.requests().isEmpty());
    // The recorded path still has its escapes, which shows that the slash and question mark of the
    // id were not taken as separators; the empty query confirms it.
    EXPECT_EQ(server.requests().last().path, u"/api/points-of-interest/a%20stop%2Fwith%3Fblanks"_qs);
    EXPECT_TRUE(server.requests().last().query.isEmpty());
    const auto before = server.requests().size();
    for (const QString& id : {u".."_qs, u"."_qs}) {
        const auto invalid = run(client->fetchPointOfInterestDetails(id));
        ASSERT_TRUE(invalid.error && invalid.error->apiError());
        EXPECT_EQ(invalid.error->apiError()->kind(), APIError::Kind::invalidURL);
    }
    // Here the caller gives a whole path, so a ".." between slashes counts as a step upwards: this
    // one would resolve to /user/favourites. It is refused like the bare dots above, and the
    // request count covers all three refusals.
    const auto climbing = run(client->fetchDepartureTimetable(u"/runs/../user/favourites"_qs));
    ASSERT_TRUE(climbing.error && climbing.error->apiError());
    EXPECT_EQ(climbing.error->apiError()->kind(), APIError::Kind::invalidURL);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(ClientFixture, AnIdOfDotsOrNothingIsRefusedBeforeAnyRequestOnEveryPathThatTakesOne)
{
    // Whatever the request line would have become (Qt removes dot segments before sending), the
    // socket sees nothing: every request is recorded from the line that reached it.
    server.setDefaultAnswer(Answer::json(200, "{}"));
    // True when the publisher fails with exactly an invalid address. A transport error, a status
    // or a decoding failure counts as not refused, since each of those would mean the call had
    // gone further.
    const auto refused = [this](auto publisher) {
        const auto out = run(publisher);
        return out.error && out.error->apiError() &&
               out.error->apiError()->kind() == APIError::Kind::invalidURL;
    };
    for (const QString& id : {u"."_qs, u".."_qs, QString()}) {
        SCOPED_TRACE(id.toStdString());
        // The id is set in two places because the calls differ: feedback reads the store's main
        // route id, whereas the position batch uses the one it carries.
        userStore.setMainRouteId(id);
        model::LocationBatch batch;
        batch.mainRouteId = id;
        EXPECT_TRUE(refused(client->fetchPointOfInterestDetails(id))) << "stop details";
        EXPECT_TRUE(refused(client->fetchScheduledDepartures(id, {}, 20))) << "departures";
        EXPECT_TRUE(refused(client->fetchPOIParkingDetails(id, u"off_street"_qs, std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt)))
            << "car-park id";
        // A car-park address holds two variable segments, the kind and the id. Each is given the
        // bad value while the other is sound, so one check cannot hide the absence of the other.
        EXPECT_TRUE(refused(client->fetchPOIParkingDetails(u"9"_qs, id, std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt)))
            << "car-park kind";
        EXPECT_TRUE(refused(client->trackUserLocation(batch))) << "position batch";
        EXPECT_TRUE(refused(client->feedback(5, u"ROUTE"_qs, {}))) << "trip feedback";
        ASSERT_TRUE(drain());
        // The record covers the entire test, so a request from an earlier id would also still be
        // in it.
        EXPECT_EQ(requestLines(), QStringList()) << "nothing reached the socket";
    }

    // A dot inside an id is an ordinary character of its one segment.
    run(client->fetchPointOfInterestDetails(u"a..b"_qs));
    run(client->fetchPOIParkingDetails(u".9"_qs, u"off_street"_qs, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt));
    ASSERT_TRUE(drain());
    // The earlier refusals left no trace, so these two are the first lines. The dots arrive
    // unescaped, including the leading one in ".9".
    EXPECT_EQ(requestLines(), (QStringList{u"GET /api/points-of-interest/a..b"_qs,
                                           u"GET /api/parking/locations/off_street/.9"_qs}));
}

TEST_F(ClientFixture, ATimetableWithoutARunAddressFailsAtOnceAndSendsNothing)
{
    // With an empty path appended, the address would be the base itself. A valid timetable waits
    // there, so a request that went out after all would show as a value in the counts below.
    server.setAnswer(u"/api"_qs, Answer::json(200, fixture("timetable/run_951.json")));
    int values = 0;
    int failures = 0;
    std::optional<BackendError> error;
    // Subscribes directly, without run(), because the failure is to be counted before the loop has
    // had a turn. The subscription is kept to the end of the test, so a later value or a second
    // failure would be counted too.
    const auto subscription = client->fetchDepartureTimetable(QString()).sink(
        [&values](const model::DepartureTimetable&) { ++values; },
        [&](const rx::Completion<BackendError>& completion) {
            // A completion may also report a normal end, for which there is no error to read.
            if (completion.isFailure()) {
                ++failures;
                error = completion.error();
            }
        });
    EXPECT_EQ(failures, 1) << "fails on subscription, before any turn of the loop";
    ASSERT_TRUE(drain());
    EXPECT_EQ(values, 0);
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(error && error->apiError());
    EXPECT_EQ(error->apiError()->kind(), APIError::Kind::invalidURL);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClientFixture, StatusesAreMappedAndTransportFailuresRetriedExceptForDetails)
{
    server.setAnswer(u"/api/points-of-interest/404"_qs,
                     Answer::json(404, R"({"errors":[{"title":"T","detail":"none"}]})"));
    server.setAnswer(u"/api/points-of-interest/401"_qs,
                     Answer::json(401, R"({"errors":[{"title":"T","detail":"D"}]})"));
    const auto notFound = run(client->fetchPointOfInterestDetails(u"404"_qs));
    ASSERT_TRUE(notFound.error);
    EXPECT_EQ(notFound.error->statusCode(), 404);
    // The message comes from the error's "detail" and not from its "title", which is "T" here.
    EXPECT_EQ(notFound.error->apiError()->statusCodeError()->message, u"none"_qs);
    // 401 has a kind of its own, so callers recognise it by kind, where the 404 above is
    // recognised by its status code.
    const auto unauthorised = run(client->fetchPointOfInterestDetails(u"401"_qs));
    ASSERT_TRUE(unauthorised.error && unauthorised.error->apiError());
    EXPECT_EQ(unauthorised.error->apiError()->kind(), APIError::Kind::unauthorized);

    // Stop and car-park details: one attempt, and the failure at once.
    server.enqueue(u"/api/points-of-interest/9"_qs, Answer::cutOff());
    const auto details = run(client->fetchPointOfInterestDetails(u"9"_qs));
    ASSERT_TRUE(details.error && details.error->urlError());
    server.enqueue(u"/api/parking/locations/off_street/9"_qs, Answer::cutOff());
    const auto parkingDetails = run(client->fetchPOIParkingDetails(u"9"_qs, u"off_street"_qs, std::nullopt,
                                                                   std::nullopt, std::nullopt, std::nullopt));
    ASSERT_TRUE(parkingDetails.error && parkingDetails.error->urlError());
    // The clock has not moved since the start, so neither of the two details calls waited for a
    // second attempt.
    EXPECT_EQ(scheduler.now(), rx::Scheduler::Duration(0));

    // The region query: a second attempt 1 s later, and the last failure 1 s after that.
    server.enqueue(u"/api/points-of-interest"_qs, Answer::cutOff());
    server.enqueue(u"/api/points-of-interest"_qs, Answer::cutOff());
    const auto before = server.requests().size();
    // Each failed attempt writes one such console line. The test needs it as a signal, because the
    // server has seen a request before the client has noticed that its connection broke.
    const auto retryLines = [&] { return console.lines().filter(u"retryWithDelay error"_qs).size(); };
    const auto linesBefore = retryLines();
    Outcome<model::StopsAnswer> region;
    start(client->fetchPointsOfInterest(std::nullopt, 1, 2, 100, 14), region);
    ASSERT_TRUE(server.waitForRequests(before + 1));
    // The one-second delay starts when the client has noticed the failure. Advancing the clock
    // before that would spend the time before the delay had begun, and the retry would come later
    // than the test expects.
    settle([&] { return retryLines() == linesBefore + 1; });
    // Checks the limit from both sides: at 999 ms nothing has been sent, and one millisecond more
    // releases the second attempt.
    scheduler.advance(999);
    EXPECT_EQ(server.requests().size(), before + 1);
    scheduler.advance(1);
    ASSERT_TRUE(server.waitForRequests(before + 2));
    ASSERT_TRUE(settle([&] { return retryLines() == linesBefore + 2; }));
    // The second failure is final, yet it is not delivered at once: it too is held for a second,
    // so the subscriber has heard nothing so far.
    EXPECT_FALSE(region.ended);
    scheduler.advance(1000);
    ASSERT_TRUE(region.error && region.error->urlError());
    // Two attempts are the most for one call: the second wait ends in the error and not in a third
    // request.
    EXPECT_EQ(server.requests().size(), before + 2);

    // A status is never retried.
    server.enqueue(u"/api/points-of-interest"_qs, Answer::json(503, "{}"));
    const auto unavailable = run(client->fetchPointsOfInterest(std::nullopt, 1, 2, 100, 14));
    EXPECT_EQ(unavailable.error->statusCode(), 503);
    // If a retry had been scheduled for the 503, these five seconds would release it. The count
    // then grows by one since the region query's two attempts: before + 3.
    scheduler.advance(5000);
    ASSERT_TRUE(drain());
    EXPECT_EQ(server.requests().size(), before + 3);
}

TEST_F(ClientFixture, PositionBatchIsPostedOnceAndItsSubscriptionReleased)
{
    // Without a journey id nothing goes to "/routes//locations".
    const auto refused = run(client->trackUserLocation(model::LocationBatch{}));
    ASSERT_TRUE(refused.error && refused.error->apiError());
    EXPECT_EQ(refused.error->apiError()->kind(), APIError::Kind::invalidURL);
    EXPECT_TRUE(console.lines().contains(u"Position batch not sent: no main route id"_qs));
    EXPECT_TRUE(server.requests().isEmpty());

    // The store and the batch name different trips on purpose. The path must follow the batch
    // (J-1001), while the mainRouteId header follows the store (J-9), so a batch recorded on one
    // trip still goes there after another has begun.
    userStore.setMainRouteId(u"J-9"_qs);
    server.setAnswer(u"/api/routes/J-1001/locations"_qs, Answer::json(200, R"({"received":1})"));
    model::LocationBatch batch;
    batch.mainRouteId = u"J-1001"_qs;
    batch.routeId = u"J-1001-r1"_qs;
    batch.reRouteIndex = 2;
    // An entry goes into the body as the JSON object it is, so the comparison below can use the
    // same object again.
    const QJsonObject crumb{
        {u"recordedTimestamp"_qs, u"2023-05-01T08:30:12+10:00"_qs},
        {u"location"_qs,
         QJsonObject{{u"latitude"_qs, -37.8}, {u"longitude"_qs, 144.9}, {u"gpsQualityHdop"_qs, 5}}},
        {u"speedAverageKph"_qs, 4.5},
        {u"currentDirectionStep"_qs, QJsonObject{{u"instruction"_qs, u"Turn left"_qs}}}};
    batch.locations = {crumb};

    // The uploader subscribes to learn the outcome; the batch still goes out once.
    Outcome<QString> outcome;
    start(client->trackUserLocation(batch), outcome);
    // The request is counted as soon as the call is made, before the loop has turned, and leaves
    // the count when its outcome is known.
    EXPECT_EQ(client->ownRequestsInFlight(), 1u);
    ASSERT_TRUE(settle([&] { return outcome.ended; }));
    ASSERT_TRUE(drain());
    ASSERT_EQ(server.requests().size(), 1);
    // The subscriber is given the body as raw text, without any decoding.
    EXPECT_EQ(outcome.value, uR"({"received":1})"_qs);
    EXPECT_EQ(client->ownRequestsInFlight(), 0u);

    const auto& r = last();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, u"/api/routes/J-1001/locations"_qs);
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.header("recordedTimestamp"), QByteArray("2023-05-01T08:30:27+10:00"));
    EXPECT_EQ(r.header("mainRouteId"), QByteArray("J-9"));
    const QJsonObject body = jsonObject(r.body);
    // Comparing the whole object also catches additional members. The main route id is not in the
    // body because the path already names it, and reRouteIndex is written as "rerouteIndex".
    EXPECT_EQ(body, (QJsonObject{{u"routeId"_qs, u"J-1001-r1"_qs},
                                 {u"rerouteIndex"_qs, 2},
                                 {u"breadcrumbs"_qs, QJsonArray{crumb}}}));

    // Nobody listening: sent all the same, and a late subscriber gets the same outcome.
    auto dropped = client->trackUserLocation(batch);
    ASSERT_TRUE(server.waitForRequests(2));
    // Waits until the unobserved request has finished, so the subscription that follows can get
    // nothing but a remembered outcome. The count of two at the end shows that subscribing did not
    // post the batch again.
    ASSERT_TRUE(settle([&] { return client->ownRequestsInFlight() == 0; }));
    const auto late = run(dropped);
    EXPECT_EQ(late.value, uR"({"received":1})"_qs);
    ASSERT_TRUE(drain());
    EXPECT_EQ(server.requests().size(), 2);
}

// Every body the app sends that says where the user is or lives (a trip's positions and its direction
// steps, a favourite place): none of its places reaches the console, whatever key carries it.
TEST_F(ClientFixture, NoConsoleLineShowsAPlaceTheAppSends)
{
    const double latitude = -37.8123456;
    const double longitude = 144.9876543;
    // Pieces of the digits and names to look for. The coordinates are cut to five decimals and
    // given without a sign, so a longer number is found as well, whatever surrounds it.
    const QStringList places = {u"37.81234"_qs, u"144.98765"_qs, u"Quarry"_qs, u"Mum"_qs};

    signIn();
    userStore.setMainRouteId(u"J-9"_qs);
    server.setAnswer(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-1"})"));
    server.setAnswer("PUT", u"/api/user/favourites"_qs, Answer::respond(204));
    server.setAnswer(u"/api/routes/J-1001/locations"_qs, Answer::json(200, R"({"received":1})"));

    // The step holds the position twice, as lat and lon and again in location, so leaving out one
    // key would not be enough to keep it off the console.
    model::Direction step;
    step.instruction = u"Turn left"_qs;
    step.action = model::DirectionAction::left;
    step.lat = latitude;
    step.lon = longitude;
    step.location = model::Coordinate{latitude, longitude, -1, -1};
    step.transportType = u"bicycle"_qs;
    model::LocationBatch batch;
    batch.mainRouteId = u"J-1001"_qs;
    batch.routeId = u"J-1001"_qs;
    // Two minutes of fixes, one a second, as a batch carries them.
    for (int i = 0; i < 120; ++i) {
        // The offsets make the fixes differ without touching the digits searched for: the last
        // adds 119 × 1e-9, about 0.00000012, so 37.81234 and 144.98765 still begin both numbers.
        batch.locations.append(QJsonObject{
            {u"location"_qs,
             QJsonObject{{u"latitude"_qs, latitude - i * 1e-9}, {u"longitude"_qs, longitude + i * 1e-9}}},
            {u"currentDirectionStep"_qs, step.toJson()}});
    }
    // The send has to succeed, otherwise a console free of places would prove nothing. The save
    // below is asserted for the same reason.
    ASSERT_TRUE(run(client->trackUserLocation(batch)).value);

    model::FavouriteAddress mums;
    mums.label = u"Mum's"_qs;
    mums.type = model::FavouriteType::home;
    mums.address = u"7 Quarry Road"_qs;
    mums.coordinate = model::Coordinate{latitude, longitude};
    // A place the app could not read is sent back as it came.
    const model::UnreadFavourite kept{QJsonObject{
        {u"label"_qs, u"Mum's work"_qs},
        {u"coordinate"_qs, QJsonObject{{u"latitude"_qs, latitude}, {u"longitude"_qs, u"east"_qs}}}}};
    model::FavouriteTransport mumsStop;
    mumsStop.label = u"Mum's stop"_qs;
    mumsStop.id = u"19843"_qs;
    ASSERT_TRUE(run(client->saveFavourites({mums, mumsStop, kept})).value);

    // Exactly one request of each kind makes sure that both bodies went through the client before
    // the console is searched.
    ASSERT_EQ(requestLines().filter(u"POST /api/routes"_qs).size(), 1);
    ASSERT_EQ(requestLines().filter(u"PUT /api/user/favourites"_qs).size(), 1);
    ASSERT_TRUE(server.requests().last().body.contains("Quarry")) << "the backend gets the place";
    for (const QString& line : console.lines()) {
        for (const QString& place : places)
            EXPECT_FALSE(line.contains(place)) << line.toStdString();
    }
}

TEST_F(ClientFixture, TripFeedbackGoesToTheMainRouteOrNowhere)
{
    // The returned publisher is dropped, so the one sign of the refusal is the console line
    // checked below.
    client->feedback(10, u"ROUTE"_qs, u"Nice ride"_qs);
    ASSERT_TRUE(drain());
    EXPECT_TRUE(server.requests().isEmpty()) << "no main route id: nothing is posted to /routes//feedback";
    EXPECT_TRUE(console.lines().contains(u"Trip feedback not sent: no main route id"_qs));

    userStore.setMainRouteId(u"J-1001"_qs);
    server.setAnswer(u"/api/routes/J-1001/feedback"_qs, Answer::json(200, "{}"));
    client->feedback(5, QString(), QString()); // the views drop the publisher at once
    ASSERT_TRUE(server.waitForRequests(1));
    const auto& r = last();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, u"/api/routes/J-1001/feedback"_qs);
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.header("recordedTimestamp"), QByteArray("2023-05-01T08:30:27+10:00"));
    // Empty strings are sent as empty strings: neither member is left out or turned into null.
    EXPECT_EQ(jsonObject(r.body),
              (QJsonObject{{u"score"_qs, 5}, {u"code"_qs, QString()}, {u"comments"_qs, QString()}}));
    // The request goes on without a subscriber, so the test waits for it to finish before the
    // fixture takes the client and server down.
    ASSERT_TRUE(settle([&] { return client->ownRequestsInFlight() == 0; }));
}

TEST_F(ClientFixture, FavouritesNeedASignedInUserAndCarryTheBearerToken)
{
    const auto refused = run(client->fetchFavourites());
    ASSERT_TRUE(refused.error && refused.error->apiError());
    EXPECT_EQ(refused.error->apiError()->kind(), APIError::Kind::unauthorized);
    const auto refusedSave = run(client->saveFavourites({}));
    EXPECT_EQ(refusedSave.error->apiError()->kind(), APIError::Kind::unauthorized);
    // The refusal comes before the identity provider is asked, so a signed-out user costs neither
    // a token request nor an exchange.
    EXPECT_EQ(identity->requests, 0);
    EXPECT_TRUE(server.requests().isEmpty());

    signIn();
    // The additional member shows that the exchange reads jwtToken and ignores what it does not
    // know.
    server.setAnswer(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-1","other":3})"));
    server.setAnswer("GET", u"/api/user/favourites"_qs, Answer::json(200, R"({"favourites":[]})"));
    const auto fetched = run(client->fetchFavourites());
    ASSERT_TRUE(fetched.value);
    EXPECT_TRUE(fetched.value->isEmpty());
    // One call makes two requests in a fixed order, since the GET needs the bearer token that the
    // exchange returns.
    ASSERT_EQ(requestLines(), (QStringList{u"POST /api/authenticate"_qs, u"GET /api/user/favourites"_qs}));
    const auto& exchange = server.requests().at(0);
    EXPECT_EQ(exchange.header("Content-Type"), QByteArray("application/json"));
    // The name jwtToken is used in both directions with different contents: the request carries
    // the identity token, the answer the bearer token for later calls.
    EXPECT_EQ(jsonObject(exchange.body),
              (QJsonObject{{u"method"_qs, u"maas-firebase"_qs}, {u"jwtToken"_qs, u"identity-1"_qs}}));
    EXPECT_FALSE(exchange.headerNames().contains("Authorization"));
    EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer bearer-1"));
    EXPECT_EQ(client->jwt, u"bearer-1"_qs);
    EXPECT_EQ(client->firebaseUserToken, u"identity-1"_qs);

    // Same identity token, bearer cached: no second exchange.
    server.setAnswer("PUT", u"/api/user/favourites"_qs, Answer::respond(204));
    model::FavouriteAddress home;
    home.label = u"Home"_qs;
    home.type = model::FavouriteType::home;
    home.address = u"1 Main St"_qs;
    home.coordinate = model::Coordinate{-37.8, 144.9};
    const auto saved = run(client->saveFavourites({home}));
    EXPECT_TRUE(saved.value) << "204 is an empty success";
    ASSERT_EQ(requestLines().last(), u"PUT /api/user/favourites"_qs);
    EXPECT_EQ(requestLines().filter(u"authenticate"_qs).size(), 1);
    // The save names its character set, unlike the exchange above, which sends plain
    // application/json.
    EXPECT_EQ(last().header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer bearer-1"));
    // Compares the body with the model's own writer, so this checks that the client sends the list
    // unaltered; the format itself is the model's concern.
    EXPECT_EQ(QJsonDocument::fromJson(last().body).array(),
              model::toJsonArray(QList<model::Favouritable>{home}));

    run(client->saveFavourites({}));
    EXPECT_EQ(QJsonDocument::fromJson(last().body), QJsonDocument(QJsonArray()))
        << "an empty list is sent as []";

    // Signing out drops the bearer token; the next sign-in exchanges again for the same identity token.
    userStore.setUser(std::nullopt);
    scheduler.runUntilIdle();
    // Sign-out drops the bearer token but keeps the identity token. The same identity token alone
    // must therefore not count as a cached login: a bearer token has to be there as well, or the
    // next call exchanges again.
    EXPECT_FALSE(client->jwt);
    EXPECT_EQ(client->firebaseUserToken, u"identity-1"_qs);
    signIn();
    run(client->fetchFavourites());
    EXPECT_EQ(requestLines().filter(u"authenticate"_qs).size(), 2);
}

TEST_F(ClientFixture, FavouritesCarryTheirEntityTagBothWays)
{
    signIn();
    server.setAnswer(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-1"})"));
    const QByteArray list =
        R"({"favourites":[{"label":"Central","type":"public-transport","order":1,"routes":[],"stopId":"S"}]})";
    // Two answers wait in the queue, the first with a tag and the second without, and the two
    // fetches below take them in that order.
    server.enqueue("GET", u"/api/user/favourites"_qs,
                   Answer::respond(200, list, {{"Content-Type", "application/json"}, {"ETag", "\"v1\""}}));
    server.enqueue("GET", u"/api/user/favourites"_qs, Answer::json(200, list));
    const auto tagged = run(client->fetchTaggedFavourites());
    ASSERT_TRUE(tagged.value);
    EXPECT_EQ(tagged.value->favourites.size(), 1);
    // The quotation marks are part of an HTTP entity tag. They are kept as received, so the tag
    // can be sent back unchanged in If-Match.
    EXPECT_EQ(tagged.value->entityTag, QByteArray("\"v1\""));
    const auto untagged = run(client->fetchTaggedFavourites());
    ASSERT_TRUE(untagged.value);
    EXPECT_TRUE(untagged.value->entityTag.isEmpty()) << "a backend without tags";

    // The tag goes out as the save's precondition; without one the save is unconditional.
    server.enqueue("PUT", u"/api/user/favourites"_qs, Answer::respond(200, "[]", {{"ETag", "\"v2\""}}));
    server.enqueue("PUT", u"/api/user/favourites"_qs, Answer::respond(204));
    server.enqueue("PUT", u"/api/user/favourites"_qs,
                   Answer::json(412, R"({"errors":[{"title":"Precondition failed","detail":"x"}]})"));
    // A successful save returns the tag of the new state, here "v2", which the caller needs for
    // its next conditional save.
    const auto saved = run(client->saveFavouritesIfMatch({}, "\"v1\""));
    EXPECT_EQ(last().header("If-Match"), QByteArray("\"v1\""));
    EXPECT_EQ(saved.value, std::optional<QByteArray>("\"v2\""));
    // An empty tag leaves the header out; an empty If-Match is not sent.
    run(client->saveFavouritesIfMatch({}, {}));
    EXPECT_FALSE(last().headerNames().contains("If-Match"));
    const auto refused = run(client->saveFavouritesIfMatch({}, "\"v1\""));
    ASSERT_TRUE(refused.error);
    // The server's refusal reaches the caller as an ordinary status error, so a conflict is
    // recognised by its code, 412.
    EXPECT_EQ(refused.error->statusCode(), std::optional<int>(412));
}

TEST_F(ClientFixture, AFailedExchangeForANewIdentityNeverReusesTheOldBearerToken)
{
    signIn();
    // Queued for one exchange only, so that the exchanges later in this test can be given
    // different results.
    server.enqueue(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-A"})"));
    server.setAnswer("GET", u"/api/user/favourites"_qs, Answer::json(200, "[]"));
    run(client->fetchFavourites());
    ASSERT_EQ(client->jwt, u"bearer-A"_qs);

    // Another identity token; its exchange fails.
    identity->fallback = u"identity-2"_qs;
    // Changing the fallback is enough to make the client exchange again: the identity token it now
    // receives differs from the one its bearer token was obtained for.
    server.enqueue(u"/api/authenticate"_qs,
                   Answer::json(500, R"({"errors":[{"title":"T","detail":"down"}]})"));
    const auto failed = run(client->fetchFavourites());
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->statusCode(), 500);
    EXPECT_FALSE(client->jwt) << "the old identity's bearer token is gone";
    // The new identity token is remembered although its exchange failed. That is why the bearer
    // token has to be cleared with it: left in place beside the new identity, it would look like a
    // valid cached pair on the next call.
    EXPECT_EQ(client->firebaseUserToken, u"identity-2"_qs);
    // The single favourites request is from the first call; the failed one stopped after its
    // exchange.
    EXPECT_EQ(requestLines().filter(u"favourites"_qs).size(), 1);

    // The next call exchanges for the new identity instead of sending the old bearer token.
    server.enqueue(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-B"})"));
    run(client->fetchFavourites());
    // The three exchanges are the one for the first identity, the failed one and this one. The
    // failure is not remembered, so the next call simply tries again.
    EXPECT_EQ(requestLines().filter(u"authenticate"_qs).size(), 3);
    EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer bearer-B"));
}

TEST_F(ClientFixture, ALateAnswerForAReplacedIdentityIsNotCachedForTheNewOne)
{
    signIn();
    server.setAnswer("GET", u"/api/user/favourites"_qs, Answer::json(200, "[]"));
    // The queue gives the first exchange its bearer token and the second a failure, so a token
    // found in the cache at the end could only have come from the first.
    server.enqueue(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-A"})"));
    server.enqueue(u"/api/authenticate"_qs,
                   Answer::json(500, R"({"errors":[{"title":"T","detail":"down"}]})"));

    // The first exchange is answered while the second, for a new identity token, is under way.
    Outcome<QList<model::Favouritable>> first;
    start(client->fetchFavourites(), first);
    // The first exchange must have reached the server before the identity changes, so that it
    // takes the first queued answer.
    ASSERT_TRUE(server.waitForRequests(1));
    identity->fallback = u"identity-2"_qs;
    Outcome<QList<model::Favouritable>> second;
    start(client->fetchFavourites(), second);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(settle([&] { return first.ended && second.ended; }));
    // The first call still succeeds, because it uses the token of its own exchange. What must not
    // happen is that this token stays behind for others.
    ASSERT_TRUE(first.value);
    EXPECT_TRUE(first.value->isEmpty());
    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->statusCode(), 500);
    EXPECT_EQ(client->firebaseUserToken, u"identity-2"_qs);
    // The client already holds identity-2, so storing the answer to the older exchange would pair
    // the new user with the old user's bearer token.
    EXPECT_FALSE(client->jwt) << "bearer-A belongs to the first identity";

    server.enqueue(u"/api/authenticate"_qs, Answer::json(200, R"({"jwtToken":"bearer-B"})"));
    // With nothing cached, this call makes an exchange of its own and sends the token it has just
    // received.
    run(client->fetchFavourites());
    EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer bearer-B"));
}

TEST_F(ClientFixture, ExchangeFailuresArePassedOn)
{
    signIn();
    // Queued for one call; the calls after it get the fallback token again and so reach the
    // exchange.
    identity->results.push_back(BackendError(backend::FirebaseError::nilToken));
    const auto noToken = run(client->fetchFavourites());
    ASSERT_TRUE(noToken.error && noToken.error->firebaseError());
    // Without an identity token there is nothing to exchange, so the provider's error is handed on
    // before any request is made.
    EXPECT_TRUE(server.requests().isEmpty());

    server.enqueue(u"/api/authenticate"_qs, Answer::json(200, R"({"token":"x"})"));
    const auto undecodable = run(client->fetchFavourites());
    // The exchange succeeded by status but has no jwtToken, which counts as a decoding failure and
    // leaves no bearer token cached.
    ASSERT_TRUE(undecodable.error && undecodable.error->decodingFailure());
    EXPECT_FALSE(client->jwt);

    server.enqueue(u"/api/authenticate"_qs, Answer::json(401, "{}"));
    const auto refused = run(client->fetchFavourites());
    EXPECT_EQ(refused.error->apiError()->kind(), APIError::Kind::unauthorized);
    // Covers all three failures: whichever way obtaining the token failed, the favourites request
    // itself was not sent.
    EXPECT_EQ(requestLines().filter(u"favourites"_qs).size(), 0);
    EXPECT_TRUE(console.lines().contains(u"Get User Token"_qs));
}
