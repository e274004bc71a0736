/*
 * Drives the store behind a car park's details with a fake source, a fake location and a clock set
 * by hand. A store sends its request as soon as it is built; the request waits in the fake source
 * until answer() resolves it and runs the scheduler, and only then do the facility, the place made
 * from it and the load state change. Requests pile up in the order they were made, so a check
 * picks one by index or takes the last. The cases cover what is sent, which answers count, how
 * failures and cancelling show, and how a map marker or the factory acts on the store.
 */
#include "map/poi_parking_annotation.h"
#include "model/destination_result.h"
#include "parking/parking_time_store.h"
#include "parking/poi_parking_details_store.h"
#include "parking/poi_parking_details_store_factory.h"
#include "parking_fixture.h"
#include "platform/recording_url_opener.h"

#include <QStringList>

using namespace parking_test;
using parking::POIParkingDetailsStore;

namespace {

const QTimeZone plusEleven(11 * 3600);

// The smallest answer that these cases load as a facility. The text in extra lands right after the
// last field, so it has to bring its own leading comma.
QByteArray carPark(const char* id = "P-301", const char* extra = "")
{
    return QStringLiteral(R"({"id": "%1", "description": "Market Car Park", "type": "off_street",
        "address": "Peel St", "latitude": -37.8076, "longitude": 144.9568, "parkingOptions": []%2})")
        .arg(QString::fromLatin1(id), QString::fromLatin1(extra))
        .toUtf8();
}

class ParkingDetailsStoreTest : public ::testing::Test {
protected:
    // The stay starts at 14:30, ten minutes after the device's 14:20, so it is a chosen time and
    // is sent as it stands. A stay that starts now behaves differently and has its own case below.
    ParkingDetailsStoreTest()
    {
        stay.setStartDate(QDateTime(QDate(2026, 12, 9), QTime(14, 30), plusEleven));
        stay.setEndDate(QDateTime(QDate(2026, 12, 9), QTime(15, 0), plusEleven));
    }

    // A null stayStore is replaced by the fixture's stay, so a store without any stay cannot be
    // made through here. The store is built on the fixture's own objects and must be gone before
    // they are; a local in a test body is.
    std::unique_ptr<POIParkingDetailsStore>
    make(const QString& id = QStringLiteral("off_street_1234"),
         model::POIParkingType type = model::POIParkingType::off_street,
         parking::ParkingTimeStore* stayStore = nullptr,
         POIParkingDetailsStore::LocationSearchResultPtr place = {})
    {
        return std::make_unique<POIParkingDetailsStore>(id, type, QStringLiteral("/detail"),
                                                        stayStore ? stayStore : &stay, source, location,
                                                        opener, place);
    }
    // The index counts requests in the order they were sent, since the source was last cleared.
    // Resolving alone is not enough: the scheduler has to run before the store's state can be
    // checked.
    void answer(const QByteArray& body, std::size_t index = 0)
    {
        source.requests.at(index).promise->resolve(body);
        device.scheduler.runUntilIdle();
    }

    // The device comes first because the stay below is built on its clock.
    Device device{QDateTime(QDate(2026, 12, 9), QTime(14, 20), plusEleven), plusEleven};
    parking::ParkingTimeStore stay{device.clock};
    FakeParkingDetails source;
    FakeLocation location;
    platform::RecordingUrlOpener opener;
};

TEST_F(ParkingDetailsStoreTest, LoadsTheCarParkForTheStayAtOnce)
{
    auto store = make();
    ASSERT_EQ(source.requests.size(), 1u);
    const auto& request = source.requests.front();
    EXPECT_EQ(request.parkingId, "1234");
    EXPECT_EQ(request.type, "off_street");
    EXPECT_EQ(request.startTime, "2026-12-09T14:30:00%2b11:00");
    EXPECT_EQ(request.endTime, "2026-12-09T15:00:00%2b11:00");
    // The fake location has sent no position and no place was given, so the request carries no
    // coordinates.
    EXPECT_FALSE(request.latitude);
    EXPECT_FALSE(request.longitude);
    EXPECT_FALSE(store->isLoaded());
    EXPECT_TRUE(store->query().isLoading());

    QStringList events;
    rx::CancellableSet subscriptions;
    // Subscribing delivers the current value at once, so dropFirst() leaves only the changes that
    // the answer causes.
    subscriptions.insert(store->pOIParkingPublisher().dropFirst().sink([&](const auto& facility) {
        events << "facility " + facility->id + " place then " +
                      (store->locationSearchResult() ? "set" : "none");
    }));
    subscriptions.insert(store->locationSearchResultPublisher().dropFirst().sink(
        [&](const auto& place) { events << "place " + place->id(); }));
    answer(fixture("parking-details/off_street.json"));
    // The facility is published before the place is set. A subscriber to the facility that reads
    // the place at that moment still finds none, and has to listen to the place as well.
    EXPECT_EQ(events, (QStringList{"facility P-301 place then none", "place P-301"}));
    ASSERT_TRUE(store->isLoaded());
    EXPECT_EQ(store->pOIParking()->name, "Queen Victoria Market Car Park");

    const auto* place = dynamic_cast<const model::DestinationResult*>(store->locationSearchResult().get());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name(), "Queen Victoria Market Car Park");
    EXPECT_EQ(place->address(), "Peel St");
    EXPECT_EQ(place->type(), QString());
    // The coordinates are in longitude, latitude order, the reverse of the way a position is
    // usually said; the separate latitude field must agree with the second number.
    EXPECT_EQ(place->geometry().coordinates, (QList<double>{144.9568, -37.8076}));
    EXPECT_EQ(place->geometry().latitude, -37.8076);
    EXPECT_FALSE(place->geometry().altitude);
    EXPECT_FALSE(store->error());
    EXPECT_TRUE(store->query().isLoaded());
}

TEST_F(ParkingDetailsStoreTest, AStayThatStartsNowIsPricedFromTheCurrentMinute)
{
    parking::ParkingTimeStore now(device.clock); // made at 14:20 for half an hour
    // The clock moves on by 27 minutes after the stay was made. The request then starts at 14:47,
    // with the 10 seconds cut, and keeps the half hour, so it ends at 15:17.
    device.clock.setNow(QDateTime(QDate(2026, 12, 9), QTime(14, 47, 10), plusEleven));
    auto store = make(QStringLiteral("off_street_1234"), model::POIParkingType::off_street, &now);
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests.front().startTime, "2026-12-09T14:47:00%2b11:00");
    EXPECT_EQ(source.requests.front().endTime, "2026-12-09T15:17:00%2b11:00");
    EXPECT_EQ(now.tmpStartDate(), now.startDate()); // the your-rate panel prices the same stay
}

TEST_F(ParkingDetailsStoreTest, TheFacilityIdLosesOnlyItsKindPrefix)
{
    // The prefix goes only when it matches the kind passed in. In the last row on_street_77 comes
    // with the off-street kind, so the id is sent whole; an id without a prefix is sent unchanged
    // as well.
    const struct {
        const char* id;
        model::POIParkingType type;
        const char* sent;
        const char* kind;
    } cases[] = {
        {"on_street_77", model::POIParkingType::on_street, "77", "on_street"},
        {"off_street_1234", model::POIParkingType::off_street, "1234", "off_street"},
        {"1234", model::POIParkingType::off_street, "1234", "off_street"},
        {"on_street_77", model::POIParkingType::off_street, "on_street_77", "off_street"},
    };
    for (const auto& c : cases) {
        auto store = make(QString::fromLatin1(c.id), c.type);
        EXPECT_EQ(source.requests.back().parkingId, c.sent) << c.id;
        EXPECT_EQ(source.requests.back().type, c.kind) << c.id;
    }
}

TEST_F(ParkingDetailsStoreTest, WithoutAStayStoreNoStayIsSent)
{
    // Built directly, because make() would put the fixture's stay in place of the null one.
    POIParkingDetailsStore store(QStringLiteral("off_street_1"), model::POIParkingType::off_street, {},
                                 nullptr, source, location, opener, nullptr);
    EXPECT_FALSE(source.requests.back().startTime);
    EXPECT_FALSE(source.requests.back().endTime);
}

TEST_F(ParkingDetailsStoreTest, TheChosenPlaceComesBeforeTheUsersPositionForRequestAndDistance)
{
    // This position is used by the first store, which has no place of its own. It stays set while
    // the second store is made, so the second request shows that the place wins over it.
    location.location.send(model::Coordinate{-37.80, 144.96, -1, -1});
    auto fromUser = make();
    EXPECT_EQ(source.requests.back().latitude, -37.80);
    EXPECT_EQ(source.requests.back().longitude, 144.96);
    EXPECT_FALSE(fromUser->getDistance()) << "before the car park has loaded";

    auto place = std::make_shared<model::DestinationResult>(
        QStringLiteral("d1"), model::Geometry::point(-37.8176, 144.9568), QStringLiteral("Somewhere"),
        std::nullopt, std::nullopt);
    auto fromPlace =
        make(QStringLiteral("off_street_1234"), model::POIParkingType::off_street, nullptr, place);
    EXPECT_EQ(source.requests.back().latitude, -37.8176);
    EXPECT_EQ(source.requests.back().longitude, 144.9568);
    // Index 1 is the second store's request; the first store's request is left unanswered. The car
    // park lies at -37.8076 and the place at -37.8176, which gives the 0.01 degree, and the
    // distance is cut to whole metres.
    answer(carPark(), 1);
    // 0.01 degree of latitude here is 1109.9 m on the ellipsoid.
    EXPECT_EQ(fromPlace->getDistance(), 1109);

    // Without a position or a place there is nothing to measure from, so the distance stays empty
    // even after the car park has loaded.
    location.location.send(std::nullopt);
    auto fromNowhere = make();
    EXPECT_FALSE(source.requests.back().latitude);
    answer(carPark(), 2);
    EXPECT_FALSE(fromNowhere->getDistance());
}

TEST_F(ParkingDetailsStoreTest, ARetryCancelsTheLoadUnderWayAndOnlyItsAnswerCounts)
{
    auto store = make();
    // Building the store sent request 0 and this call sends request 1. The answer to request 0
    // must change nothing, not even the loading state, or an old answer could overwrite a newer
    // one.
    store->fetchDetails();
    ASSERT_EQ(source.requests.size(), 2u);
    answer(carPark("first"), 0);
    EXPECT_FALSE(store->isLoaded());
    EXPECT_TRUE(store->query().isLoading());
    answer(carPark("second"), 1);
    ASSERT_TRUE(store->isLoaded());
    EXPECT_TRUE(store->query().isLoaded());
    EXPECT_EQ(store->pOIParking()->id, "second");

    // Once the store is gone a late answer is dropped.
    store->fetchDetails();
    store.reset();
    EXPECT_TRUE(device.console.lines().contains("deinit POIParkingDetailsStore"));
    answer(carPark("late"), 2);
}

TEST_F(ParkingDetailsStoreTest, AFailedLoadReportsItsErrorAndARetryClearsIt)
{
    // A body that is valid JSON but a list counts as bad data from the API. Text that is not JSON,
    // and an object whose fields do not fit, are decoding failures instead.
    const struct {
        const char* body;
        bool badData;
    } cases[] = {{"[1, 2]", true}, {"not json", false}, {R"({"id": 3})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Starts the numbering afresh, so that index 0 in answer() is the request of this row's
        // store.
        source.requests.clear();
        auto store = make();
        QList<POIParkingDetailsStore::OptionalError> alerts;
        rx::CancellableSet subscriptions;
        subscriptions.insert(
            store->presentErrorAlertPublisher().publisher().sink([&](const auto& e) { alerts << e; }));
        answer(c.body);
        ASSERT_TRUE(store->error());
        EXPECT_EQ(store->error()->apiError() &&
                      store->error()->apiError()->kind() == backend::APIError::Kind::badData,
                  c.badData);
        EXPECT_EQ(store->error()->decodingFailure() != nullptr, !c.badData);
        // The first entry is the value delivered on subscribing, the second the failure. The retry
        // below adds a third, empty one, which tells a listener that the error is over.
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.back(), store->error());
        EXPECT_TRUE(store->hasError());
        EXPECT_FALSE(store->isLoaded());
        EXPECT_FALSE(store->locationSearchResult());

        // Cancelling keeps a failure, and leaves a load it stops as never asked.
        store->cancelFetchDetails();
        EXPECT_TRUE(store->query().isFailed());

        store->fetchDetails();
        EXPECT_FALSE(store->error());
        EXPECT_TRUE(store->query().isLoading());
        EXPECT_EQ(alerts.size(), 3);
        EXPECT_FALSE(alerts.back());
        store->cancelFetchDetails();
        EXPECT_TRUE(store->query().isIdle());
        EXPECT_FALSE(store->hasError());
    }
    // One line for each of the three bodies; neither the retries nor the cancelled loads add
    // another.
    EXPECT_TRUE(device.console.lines().filter("Error :").size() == 3);
}

TEST_F(ParkingDetailsStoreTest, AFreshMarkerUpdatesAnOffStreetCarParksPriceAndBays)
{
    auto store = make();
    // The marker carries the id the store was made with, while the answer will call the facility
    // P-301. The update further down still lands, so the two need not be equal.
    auto marker = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street,
                                                              QStringLiteral("off_street_1234"));
    marker->cost = 7.5f;
    marker->numOfBays = 200;
    marker->freeBays = 9;
    // An update before the load is dropped and not kept for later: the cost is still empty once
    // the answer has come.
    store->updateParking(marker); // not loaded yet
    EXPECT_FALSE(store->isLoaded());

    answer(carPark());
    EXPECT_FALSE(store->pOIParking()->cost);
    // An on-street marker must leave the loaded facility alone, even though it carries a cost.
    auto onStreet = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::on_street,
                                                                QStringLiteral("on_street_1234"));
    onStreet->cost = 1;
    store->updateParking(onStreet);
    EXPECT_FALSE(store->pOIParking()->cost);

    int changes = 0;
    rx::CancellableSet subscriptions;
    subscriptions.insert(store->pOIParkingPublisher().dropFirst().sink([&](const auto&) { ++changes; }));
    store->updateParking(marker);
    // Cost, number of bays and free bays are written one after the other, and each write publishes
    // the facility. A subscriber therefore sees two half-updated states before the final one.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(store->pOIParking()->cost, 7.5f);
    EXPECT_EQ(store->pOIParking()->numOfBays, 200);
    EXPECT_EQ(store->pOIParking()->freeBays, 9);
    EXPECT_EQ(store->pOIParking()->name, "Market Car Park");
}

TEST_F(ParkingDetailsStoreTest, TheFactoryMakesALoadingStoreForTheStayItHolds)
{
    parking::POIParkingDetailsStoreFactory factory(source, location, opener, stay);
    // The your-rate pair is told the stay afresh once per card, before its store asks.
    QStringList told;
    // The request count is taken at the moment the stay is told, so the text proves the order: a
    // count of 0 means the store had not asked yet. The subscription has to be kept in a variable
    // for as long as it should listen.
    auto copies = stay.tmpStartDatePublisher().dropFirst().sink(
        [&](const QDateTime&) { told << "stay told, requests " + QString::number(source.requests.size()); });
    auto store =
        factory.makeStore(QStringLiteral("off_street_9"), model::POIParkingType::off_street, {}, nullptr);
    EXPECT_EQ(told, QStringList{"stay told, requests 0"});
    auto* details = dynamic_cast<POIParkingDetailsStore*>(store.get());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->parkingTimeStore(), &stay);
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests.back().parkingId, "9");
    EXPECT_EQ(source.requests.back().startTime, "2026-12-09T14:30:00%2b11:00");
    // The request has already gone out, so its answer still arrives after the cancel and must be
    // ignored.
    store->cancelFetchDetails();
    answer(carPark());
    EXPECT_FALSE(static_cast<POIParkingDetailsStore*>(store.get())->isLoaded());
}

} // namespace
