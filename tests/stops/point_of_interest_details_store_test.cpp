/*
 * Exercises the store behind a stop's card: its details, its departures under a route filter, and
 * the timetable of the focused departure. The fixture hands the store fakes that record requests,
 * and the tests answer them and turn the scheduler to let the answers arrive. Details are
 * requested during construction and departures one turn later, so a test must run the scheduler
 * before it can answer departures. Errors are collected from a subject that replays its current
 * value, so the recorded list starts with an empty entry. The last tests cover a card that redraws
 * on every change, and the factory with the handle it returns.
 */
#include "stops/point_of_interest_details_store.h"
#include "stops/point_of_interest_details_store_factory.h"

#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/network_availability.h"
#include "model/destination_result.h"
#include "stops_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using stops::DepartureTimetableStore;
using stops::PointOfInterestDetailsStore;
using namespace stops_test;

namespace {

// A stop feature whose properties claim a favourite with one route and a point of their own.
const QByteArray favouriteClaimingBody = R"({"type": "FeatureCollection", "features": [{
    "type": "Feature",
    "geometry": {"type": "Point", "coordinates": [144.96716, -37.81831]},
    "properties": {
        "property-identifier": "point_of_interest", "id": "19843", "name": "Flinders Street Station",
        "type": "train_station",
        "point-of-interest-details": {
            "address": "Flinders St", "disruptions": [],
            "routes": [{"id": "R-86", "name": "86", "color": "FFB531", "nightService": false}]},
        "isFavourite": true,
        "favouritedRoutes": [{"id": "R-86", "name": "86", "color": "FFB531", "nightService": false}],
        "geometry": {"type": "Point", "coordinates": [1.0, 2.0]}
    }}]})";

// The directory is a macro that must expand to a string literal, since it is joined to "/" at
// compile time. If the file does not open, the test is marked as failed and continues with an
// empty body.
QByteArray fixture(const char* path)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + QString::fromLatin1(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Answers from a plain list that a test can change, so the favourite mark is decided here and not
// by the response body.
struct FavouriteIds : stops::FavouriteStops {
    QStringList ids;
    bool isPOIFavourited(const QString& id) const override { return ids.contains(id); }
};

// The order of the members matters. The store is destroyed before the fakes it was made with, and
// the error subscription goes first of all, before the list its callback appends to.
struct DetailsFixture : ::testing::Test {
    Device device;
    FakeDetails details;
    FakeDepartures departures;
    FakeTimetables timetables;
    Configuration configuration;
    FavouriteIds favourites;
    testsupport::OutsideAnalytics analytics;
    std::unique_ptr<PointOfInterestDetailsStore> store;
    std::vector<PointOfInterestDetailsStore::OptionalError> errors;
    rx::Cancellable watchingErrors;

    // Can be called again within a test: the new store is built before the old one is released,
    // and errors keeps the entries of both. The constructor has already started the details fetch
    // when the subscription is made, so the first entry is the cleared state, nullopt.
    void make(QList<model::Route> filter = {}, QList<model::Route> favouriteRoutes = {})
    {
        store = std::make_unique<PointOfInterestDetailsStore>(
            u"19843"_qs,
            PointOfInterestDetailsStore::Services{details, departures, configuration, timetables, favourites,
                                                  analytics, device.clock},
            std::move(filter), std::move(favouriteRoutes));
        watchingErrors = store->presentErrorAlertPublisher().sink(
            [this](const PointOfInterestDetailsStore::OptionalError& e) { errors.push_back(e); });
    }

    // The store with its details and first departures answered.
    void loaded()
    {
        // The scheduler has to run before the answers, because the departures request does not
        // exist until a turn has passed and back() needs one. The ASSERT at the end leaves only
        // this helper, not the test that called it.
        make();
        device.scheduler.runUntilIdle();
        details.requests.back().resolve(fixture("points-of-interest/stop_details.json"));
        departures.requests.back().resolve(answer({u"R-86"_qs, u"R-10"_qs}, {u"R-86"_qs, u"R-10"_qs}));
        device.scheduler.runUntilIdle();
        ASSERT_EQ(store->scheduledDeparturesStore()->scheduledDepartures().size(), 2);
    }

    stops::ScheduledDeparturesStore& departuresStore() { return *store->scheduledDeparturesStore(); }
};

} // namespace

// The filter travels with the departures request in the order given, while the favourite routes,
// R-86 here, do not narrow it.
TEST_F(DetailsFixture, FetchesDetailsAtOnceAndDeparturesOneTurnLaterUnderTheFilter)
{
    make({route(u"R-86"_qs), route(u"R-10"_qs)}, {route(u"R-86"_qs)});
    ASSERT_EQ(details.requests.size(), 1u);
    EXPECT_EQ(details.requests[0].id, u"19843"_qs);
    EXPECT_TRUE(departures.requests.empty());
    device.scheduler.runOneTurn();
    ASSERT_EQ(departures.requests.size(), 1u);
    EXPECT_EQ(departures.requests[0].pointOfInterestId, u"19843"_qs);
    EXPECT_EQ(departures.requests[0].routeIds, (QStringList{u"R-86"_qs, u"R-10"_qs}));
    EXPECT_EQ(errors, std::vector<PointOfInterestDetailsStore::OptionalError>{std::nullopt});
}

// The body claims to be a favourite with route R-86 and puts a second point at 1.0, 2.0 in its
// properties. The store must ignore these claims: the mark comes from the favourites service, the
// routes from the constructor and the position from the feature's own geometry.
TEST_F(DetailsFixture, PublishesTheStopWithItsOwnFavouriteMarkAndRoutes)
{
    struct Case {
        bool listed;
        QList<model::Route> favouriteRoutes;
    };
    const Case cases[] = {{false, {}}, {true, {route(u"R-10"_qs), route(u"R-2"_qs)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        // The unlisted case still holds some other id, so a list that is merely not empty does not
        // make this stop a favourite.
        favourites.ids = c.listed ? QStringList{u"19843"_qs} : QStringList{u"1"_qs};
        make({}, c.favouriteRoutes);
        details.requests.back().resolve(favouriteClaimingBody);
        EXPECT_FALSE(store->pointOfInterest()); // answers land on the main loop
        device.scheduler.runUntilIdle();
        ASSERT_TRUE(store->pointOfInterest());
        EXPECT_EQ(store->pointOfInterest()->name, u"Flinders Street Station"_qs);
        EXPECT_EQ(store->pointOfInterest()->isFavourite, c.listed);
        EXPECT_EQ(store->pointOfInterest()->favouritedRoutes, c.favouriteRoutes);

        const auto place =
            std::dynamic_pointer_cast<const model::DestinationResult>(store->locationSearchResult());
        ASSERT_TRUE(place);
        EXPECT_EQ(place->id(), u"19843"_qs);
        EXPECT_EQ(place->name(), u"Flinders Street Station"_qs);
        EXPECT_EQ(place->address(), std::optional<QString>(u"Flinders St"_qs));
        // Present but empty, although the body gives the type "train_station": the search result
        // does not carry the stop's type over.
        EXPECT_EQ(place->type(), std::optional<QString>(QString()));
        // GeoJSON puts longitude first, so the second number of the body's pair is the latitude.
        EXPECT_DOUBLE_EQ(place->geometry().latitude, -37.81831);
        EXPECT_DOUBLE_EQ(place->geometry().longitude, 144.96716);
    }
}

// The body is valid JSON and a proper collection, but it holds no feature. That counts as bad
// data, and neither the stop nor the search result is set.
TEST_F(DetailsFixture, BodyThatIsNotAStopFailsOnTheErrorSubject)
{
    make();
    details.requests.back().resolve(R"({"type": "FeatureCollection", "features": []})");
    device.scheduler.runUntilIdle();
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_TRUE(errors[1]);
    EXPECT_EQ(*errors[1], backend::BackendError(backend::APIError::badData()));
    EXPECT_FALSE(store->pointOfInterest());
    EXPECT_FALSE(store->locationSearchResult());
    EXPECT_TRUE(device.console.lines().contains(u"Error : "_qs + errors[1]->description()));

    // A later subscriber gets the error; a new fetch clears it first.
    std::vector<bool> replayed;
    // Subscribing delivers the current error at once, the true entry. The new fetch then publishes
    // the cleared state within the call, without a turn of the scheduler, the false one.
    auto late = store->presentErrorAlertPublisher().sink(
        [&](const PointOfInterestDetailsStore::OptionalError& e) { replayed.push_back(bool(e)); });
    store->fetchDetails();
    EXPECT_EQ(replayed, (std::vector<bool>{true, false}));
}

TEST_F(DetailsFixture, FetchingAgainCancelsTheRunningRequest)
{
    make();
    store->fetchDetails();
    ASSERT_EQ(details.requests.size(), 2u);
    // Both requests are rejected, the cancelled one first. Three entries are expected: nullopt on
    // subscribing, nullopt from the second fetch, and the 503. A 500 among them would mean that
    // the cancelled request still reported.
    details.requests[0].reject(statusError(500));
    details.requests[1].reject(statusError(503));
    device.scheduler.runUntilIdle();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_FALSE(errors[0]);
    EXPECT_FALSE(errors[1]);
    EXPECT_EQ(errors[2]->statusCode(), 503);
}

TEST_F(DetailsFixture, ANewRouteFilterRefetchesDeparturesNotDetails)
{
    loaded();
    store->setSelectedRoutesFilters({route(u"R-10"_qs)});
    device.scheduler.runUntilIdle();
    EXPECT_EQ(details.requests.size(), 1u);
    ASSERT_EQ(departures.requests.size(), 2u);
    EXPECT_EQ(departures.requests[1].routeIds, QStringList{u"R-10"_qs});
    // The second departures request is left unanswered, so the store is loading again even though
    // it already had rows.
    EXPECT_TRUE(departuresStore().isLoading());
}

TEST_F(DetailsFixture, ReleaseStopsTheDetailsRequestAndThePolling)
{
    make();
    device.scheduler.runUntilIdle();
    // The first departures answer is delivered before the release, so that the polling which
    // follows an answer has a chance to begin.
    departures.requests.back().resolve(answer({u"R-86"_qs}, {u"R-86"_qs}));
    device.scheduler.runUntilIdle();
    store.reset();
    EXPECT_TRUE(device.console.lines().contains(u"deinit PointOfInterestDetailsStore"_qs));
    // The details request is still open when the store goes, and its answer now has nobody to
    // reach. Ten minutes of virtual time and the count of pending timers then show that polling
    // ended as well.
    details.requests.back().resolve(favouriteClaimingBody);
    device.scheduler.advance(10min);
    EXPECT_EQ(departures.requests.size(), 1u);
    EXPECT_EQ(device.scheduler.pendingTimers(), 0u);
}

TEST_F(DetailsFixture, OneTimetableStorePerFocusedDeparture)
{
    loaded();
    EXPECT_EQ(store->departureTimetableStore(), nullptr);
    const auto rows = departuresStore().scheduledDepartures();

    departuresStore().setOnFocusScheduledDeparture(rows[0]);
    DepartureTimetableStore* first = store->departureTimetableStore();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->scheduledDeparture(), rows[0]);
    ASSERT_EQ(timetables.requests.size(), 1u);
    // The run address is built from the departure's id, "dep-0" for the first row, which ties the
    // request to the focused row.
    EXPECT_EQ(timetables.requests[0].path, u"/runs/dep-0/timetable"_qs);

    // The same departure again (a redraw that writes the focus back) keeps the store.
    departuresStore().setOnFocusScheduledDeparture(rows[0]);
    EXPECT_EQ(store->departureTimetableStore(), first);
    EXPECT_EQ(timetables.requests.size(), 1u);

    // Another departure: a new store, the previous one released.
    departuresStore().setOnFocusScheduledDeparture(rows[1]);
    EXPECT_NE(store->departureTimetableStore(), nullptr);
    // The store is recognised by its departure, not by comparing it with first. That pointer
    // refers to a released store by now, and a new store could be given the same address.
    EXPECT_EQ(store->departureTimetableStore()->scheduledDeparture(), rows[1]);
    EXPECT_EQ(timetables.requests.size(), 2u);
    EXPECT_TRUE(device.console.lines().contains(u"deinit DepartureTimetableStore"_qs));

    // Clearing the focus drops it; its answer goes nowhere.
    std::vector<DepartureTimetableStore*> published;
    // dropFirst skips the store that is current on subscribing, so only the change caused by
    // clearing the focus is recorded.
    auto watching = store->departureTimetableStorePublisher().dropFirst().sink(
        [&](DepartureTimetableStore* s) { published.push_back(s); });
    departuresStore().setOnFocusScheduledDeparture(nullptr);
    EXPECT_EQ(published, std::vector<DepartureTimetableStore*>{nullptr});
    EXPECT_EQ(store->departureTimetableStore(), nullptr);
    // Answers the request of the store that has just been dropped, which must do no harm.
    timetables.requests[1].resolve({});
    device.scheduler.runUntilIdle();
}

// Guards against a loop: a failed run raises the banner, the banner redraws the card, and the
// redraw writes the focus back. If writing the same focus made a new timetable store, that store
// would request and fail again, and the circle would go on without end.
TEST_F(DetailsFixture, ARunThatCannotLoadIsRequestedOnceWhateverTheBannerDoes)
{
    kit::NetworkAvailabilitySubject network;
    kit::LumraBannerStore banner(false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network);
    loaded();
    // What the card does: a failed run raises the banner, and every change of the stores redraws the
    // card, which reads the timetable store and writes the focus it shows back.
    rx::CancellableSet card;
    std::vector<DepartureTimetableStore*> watched;
    const auto redraw = [&] {
        auto* timetable = store->departureTimetableStore();
        // Subscribes to each timetable store once, however often the card redraws. The size of
        // this list later tells how many different stores the card has seen.
        if (timetable && std::find(watched.begin(), watched.end(), timetable) == watched.end()) {
            watched.push_back(timetable);
            timetable->presentErrorAlertPublisher()
                .sink([&](const backend::BackendError& e) { banner.showGenericBanner(e, {}, std::nullopt); })
                .storeIn(card);
        }
        if (auto focused = departuresStore().onFocusScheduledDeparture())
            departuresStore().setOnFocusScheduledDeparture(focused);
    };
    // Delivery through the main scheduler keeps the redraw out of the notification itself, so
    // writing the focus back does not re-enter the store while it is announcing a change.
    banner.objectWillChange().receiveOn(rx::Scheduler::main()).sink(redraw).storeIn(card);
    store->objectWillChange().receiveOn(rx::Scheduler::main()).sink(redraw).storeIn(card);

    departuresStore().setOnFocusScheduledDeparture(departuresStore().scheduledDepartures()[0]);
    // Called directly so that the card is subscribed to the timetable store's errors before the
    // request is rejected.
    redraw();
    ASSERT_EQ(timetables.requests.size(), 1u);
    timetables.requests[0].reject(platform::UrlError(platform::UrlError::NotConnectedToInternet));
    device.scheduler.runUntilIdle();
    EXPECT_TRUE(banner.isShowBanner());
    // The network comes and goes: the banner hides and shows, the card redraws each time.
    for (bool up : {true, false, true, false}) {
        // Each change is followed by a second of virtual time, enough for the banner's change and
        // the redraw it causes to be delivered before the next one.
        network.set(up);
        device.scheduler.advance(1s);
    }
    EXPECT_EQ(timetables.requests.size(), 1u);
    EXPECT_EQ(watched.size(), 1u);
}

TEST_F(DetailsFixture, TheCardCoordinatorsFactoryAndHandle)
{
    stops::PointOfInterestDetailsStoreFactory factory(PointOfInterestDetailsStore::Services{
        details, departures, configuration, timetables, favourites, analytics, device.clock});
    // The filter and the favourite routes have the same type and sit side by side, so swapping
    // them would compile. The test gives them different routes, R-10 and R-86, and checks where
    // each ends up.
    const auto handle = factory.makeStore(u"77"_qs, {route(u"R-10"_qs)}, {route(u"R-86"_qs)});
    // The factory returns a handle of a more general type. The cast reaches the store behind it,
    // so that its state can be inspected.
    auto* made = dynamic_cast<PointOfInterestDetailsStore*>(handle.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->pointOfInterestId(), u"77"_qs);
    ASSERT_EQ(details.requests.size(), 1u) << "the details fetch starts at once";
    EXPECT_EQ(details.requests.back().id, u"77"_qs);
    EXPECT_EQ(made->favouriteRoutes(), QList<model::Route>{route(u"R-86"_qs)});
    device.scheduler.runUntilIdle();
    ASSERT_EQ(departures.requests.size(), 1u);
    EXPECT_EQ(departures.requests.back().routeIds, QStringList{u"R-10"_qs});

    // The ids are written silently; the next reload uses them.
    QSignalSpy filter(made, &PointOfInterestDetailsStore::selectedRoutesFiltersChanged);
    // Neither the change signal nor a request follows from this call, unlike
    // setSelectedRoutesFilters, which fetches departures again. The new ids take effect only when
    // something else reloads.
    handle->setFilteredRouteIds({u"R-2"_qs});
    EXPECT_EQ(filter.count(), 0);
    EXPECT_EQ(departures.requests.size(), 1u);
    made->scheduledDeparturesStore()->reloadScheduledDepartures();
    ASSERT_EQ(departures.requests.size(), 2u);
    EXPECT_EQ(departures.requests.back().routeIds, QStringList{u"R-2"_qs});

    // A cancelled details request never answers into the store.
    handle->cancelFetchDetails();
    // The answer is a complete stop body, so the only reason for the store to stay empty is the
    // cancelled request.
    details.requests.back().resolve(fixture("points-of-interest/stop_details.json"));
    device.scheduler.runUntilIdle();
    EXPECT_FALSE(made->pointOfInterest());
}
