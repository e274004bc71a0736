/*
 * Checks the state a map store holds and publishes, using fakes and virtual time. Some tests build
 * a bare store with makeStore(), to see it before a selection, pins or a place is handed over;
 * others use the fixture's store(), which comes with them and with a stop side that queries its
 * regions. Hand-overs go through the store's CardMap side, and query outcomes go in through its
 * MapArea side. Sinks append what they hear to lists, so the comparisons check the order and
 * number of publications as well as the final values. A region counts only after rest() has moved
 * the virtual clock, whereas the sends and writes checked without it must take effect within the
 * call.
 */
#include "backend/launch_configuration_store.h"
#include "kit/lumra_static_content.h"
#include "map_store_fixture.h"
#include "platform/info_list.h"

#include <functional>

using namespace map;
using maptest::MapStoreFixture;

namespace {

// Adds nothing to the fixture but a suite name. GoogleTest builds a new fixture object for each
// test, so stores, fakes and the virtual clock do not carry over; state set through static calls
// does, and a test that changes it must put it back.
class MapStoreState : public MapStoreFixture {};

// The store takes its first filter from the installed edition when it is built. The flavour is
// therefore installed and the cached content dropped before makeStore(); a store made earlier
// would not show the edition under test.
TEST_F(MapStoreState, EachEditionStartsOnItsFilter)
{
    const struct {
        const char* edition;
        FilterPOIType filter;
    } cases[] = {{"lumra", FilterPOIType::public_transport},
                 {"vesk", FilterPOIType::public_transport},
                 {"qorin", FilterPOIType::cycling}};
    for (const auto& c : cases) {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QString::fromLatin1(c.edition)}});
        kit::LumraStaticContent::resetCacheForTesting();
        const auto store = makeStore();
        EXPECT_EQ(store->filterActive(), c.filter) << c.edition;
        // The shown filter and the chosen filter start equal, so qorin begins with cycling in
        // both.
        EXPECT_EQ(store->lastFilterActive(), c.filter) << c.edition;
        // The query reads as loading from the start, although no region has been set and nothing
        // has been asked.
        EXPECT_TRUE(store->regionQuery().isLoading());
        EXPECT_TRUE(store->isMapOnNorth());
        EXPECT_TRUE(store->shouldAllowLongPress());
        EXPECT_FALSE(store->pointAnnotations());
    }
    // The installed values and the cache belong to the process, not to the fixture, so the last
    // edition, qorin, would leak into later tests. The loop uses EXPECT rather than ASSERT so that
    // a mismatch still reaches this cleanup.
    platform::InfoList::install({});
    kit::LumraStaticContent::resetCacheForTesting();
}

// The cycling style is used when the map type is cycling or the preference asks for it, and the
// appearance picks the ending. A public transport map with the preference on and a dark appearance
// gives cycling-dark; with the preference off it gives standard-dark.
TEST_F(MapStoreState, TheStyleFollowsTheMapTypeThePreferenceAndTheAppearance)
{
    const struct {
        MapStoreType type;
        bool preferCycle;
        kit::Appearance appearance;
        const char* style;
    } cases[] = {
        {MapStoreType::publicTransport, false, kit::Appearance::light, "lumra://styles/standard-light"},
        {MapStoreType::publicTransport, false, kit::Appearance::dark, "lumra://styles/standard-dark"},
        {MapStoreType::publicTransport, true, kit::Appearance::dark, "lumra://styles/cycling-dark"},
        {MapStoreType::cycling, false, kit::Appearance::light, "lumra://styles/cycling-light"},
    };
    for (const auto& c : cases) {
        const auto store = makeStore(c.type);
        store->setPreferCycleStyle(c.preferCycle);
        // The expected flag is read from the expected style, so the table needs no column for it:
        // cycling-light contains "cycling" and must give true, standard-light must give false.
        EXPECT_EQ(store->isCyclingMap(), QByteArray(c.style).contains("cycling"));
        const auto style = store->styleURLFor(c.appearance);
        // The style is dereferenced on the next line, so a missing one has to stop the test here.
        ASSERT_TRUE(style);
        EXPECT_EQ(style->toString(), c.style);
    }
}

// Compares two sources of the zoom: a launch configuration store that has had no answer, which
// must still yield 14, and the fake configuration with a value of its own.
TEST_F(MapStoreState, TheZoomComesFromTheLaunchConfigurationOnceThereIsOne)
{
    // The launch-configuration store itself, before its first answer.
    struct NoAnswer final : backend::LaunchConfigurationDataSource {
        rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override
        {
            // A default publisher carries no configuration, so the store built on this source
            // stays in the state it has before an answer.
            return {};
        }
    } never;
    backend::LaunchConfigurationStore configuration(never, QStringLiteral("1.0"), std::nullopt);
    // This local hides the fixture's store() for the rest of the test. It is declared after the
    // configuration it is built on, and so is destroyed before it.
    MapStore store(m_location, MapStore::Configuration(configuration), MapStoreType::publicTransport, nullptr,
                   m_favourites, m_views);
    EXPECT_EQ(store.defaultZoomLevel(), 14.0);

    // The fake also starts at 14, which could not be told from the 14 above. With 15.5 the second
    // check shows that the value really comes from the configuration.
    m_configuration.zoom = 15.5;
    EXPECT_EQ(makeStore()->defaultZoomLevel(), 15.5);
}

// No scheduler turn lies between a send and its check, so the flag has to change inside the send
// itself. Delivery posted to the main loop would fail here.
TEST_F(MapStoreState, ThePositionFlagFollowsTheSourceAtOnce)
{
    // Sent before the store exists: the store must pick up the position the source already holds,
    // not just later ones.
    m_location.location.send(model::Coordinate{cbdLatitude, cbdLongitude, 3, 5});
    const auto store = makeStore();
    EXPECT_TRUE(store->hasUserLocation());
    m_location.location.send(std::nullopt);
    EXPECT_FALSE(store->hasUserLocation());
    m_location.location.send(model::Coordinate{1, 2});
    EXPECT_TRUE(store->hasUserLocation());
}

// Whoever hears the shown filter change may read the chosen one at that moment, so the chosen one
// must be written first. In the opposite order the sink would record the filter chosen before
// parking.
TEST_F(MapStoreState, AFilterChipSetsTheChosenFilterBeforeTheShownOne)
{
    QList<FilterPOIType> chosenWhenShown;
    rx::CancellableSet subscriptions;
    // dropFirst skips the current filter, which is replayed on subscribing. The list then holds
    // one entry for the one change, and a second publication would fail the comparison.
    subscriptions.insert(store().filterActivePublisher().dropFirst().sink(
        [&](FilterPOIType) { chosenWhenShown.append(store().lastFilterActive()); }));
    store().setActiveMap(FilterPOIType::parking);
    EXPECT_EQ(chosenWhenShown, QList<FilterPOIType>{FilterPOIType::parking});
    EXPECT_EQ(store().filterActive(), FilterPOIType::parking);
}

// Records the moves the store asks of the map. The recording starts in SetUp, before the test body
// acts, and its members are destroyed before the base fixture's store.
class Recentring : public MapStoreFixture {
protected:
    QList<MapStore::Reposition> m_sent;
    rx::CancellableSet m_subscriptions;

    // Calling store() here also creates the store and gives the loop its first turn, so the tests
    // start with a settled store.
    void SetUp() override
    {
        m_subscriptions.insert(store().repositionMapForUsersLocationPublisher().publisher().sink(
            [this](const MapStore::Reposition& r) { m_sent.append(r); }));
    }
    // The points of the latest move. The result is empty both when nothing was sent and when the
    // last move had no points, so a test that needs to tell these apart checks the size of m_sent
    // as well.
    QList<model::Coordinate> points() const
    {
        return m_sent.isEmpty() ? QList<model::Coordinate>{} : m_sent.last().points;
    }
};

// Recentring announces itself whether or not a position is known, and asks for a move only when
// one is. Two calls, the first without a position, give two announcements and one move.
TEST_F(Recentring, WithoutAPositionOnlyTellsTheParkingAreaToStartAfresh)
{
    int recentred = 0;
    m_subscriptions.insert(store().recentredPublisher().publisher().sink([&](rx::Unit) {
        ++recentred;
        // This also runs during the second call, where a move does follow. The list is still empty
        // then because the announcement precedes the move.
        EXPECT_TRUE(m_sent.isEmpty()); // before any move
    }));
    store().repositionWithUsersLocation();
    EXPECT_EQ(recentred, 1);
    EXPECT_TRUE(m_sent.isEmpty());
    m_location.location.send(model::Coordinate{cbdLatitude, cbdLongitude});
    store().repositionWithUsersLocation();
    EXPECT_EQ(recentred, 2);
    EXPECT_EQ(m_sent.size(), 1);
}

// The candidates are added from the weakest to the strongest and the earlier ones stay set. Each
// step therefore shows that the new candidate outranks those below it, not merely that it works
// alone.
TEST_F(Recentring, KeepsTheSelectedStopElseThePlaceElseTheJourneyInView)
{
    const model::Coordinate user{cbdLatitude, cbdLongitude, 4.5, 12};
    m_location.location.send(user);
    auto stop = std::make_shared<PointOfInterestAnnotation>(model::PointOfInterestType::tram_stop, "2172");
    stop->updatePointCoordinate({-37.815, 144.966});
    const auto place = maptest::place("p", -37.82, 144.95);
    const auto from = maptest::place("f", -37.80, 144.90);
    const auto to = maptest::place("t", -37.85, 145.00);

    store().repositionWithUsersLocation();
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_EQ(m_sent[0].user.speed, 4.5); // as the source gave it
    EXPECT_TRUE(points().isEmpty());

    // A journey contributes both its ends, origin first. It stays set for the rest of the test.
    store().setFromToCoordinates(MapStore::FromTo{from, to});
    store().repositionWithUsersLocation();
    EXPECT_EQ(points(), (QList<model::Coordinate>{{-37.80, 144.90}, {-37.85, 145.00}}));

    // The journey is still there, yet one point comes back: the place replaces the journey's ends
    // and is not added to them.
    choosePlace(place);
    store().repositionWithUsersLocation();
    EXPECT_EQ(points(), (QList<model::Coordinate>{{-37.82, 144.95}}));

    selectStop(stop);
    store().repositionWithUsersLocation();
    ASSERT_EQ(points().size(), 1);
    EXPECT_EQ(points()[0], (model::Coordinate{-37.815, 144.966}));
    // The point made from the stop carries -1 for speed and accuracy. The user's own 4.5 and 12
    // must not slip into it.
    EXPECT_EQ(points()[0].speed, -1);
    EXPECT_EQ(points()[0].horizontalAccuracy, -1);
}

// Follows the selected stop from a store without a selection, through a late hand-over and
// repeated writes, to the store's destruction. The log interleaves will-change and value, so their
// order is tested too.
TEST_F(MapStoreState, TheSelectedStopIsTheHandedSelectionsNoneBeforeAndNothingAfterTheStore)
{
    // A map no stop family hands a selection: no stop, and the filters have none to let go.
    auto store = makeStore();
    QList<PointOfInterestAnnotationPtr> published;
    QStringList log;
    auto recording = store->selectedStopPublisher().sink([&](const PointOfInterestAnnotationPtr& stop) {
        published.append(stop);
        log.append(QStringLiteral("stop ") + (stop ? stop->pointID() : QStringLiteral("none")));
    });
    store->followFilter(FilterPOIType::cycling);
    EXPECT_FALSE(store->selectedStop());
    // The one entry is the empty value replayed on subscribing. Changing the filter with no
    // selection to clear must not publish another.
    EXPECT_EQ(published, QList<PointOfInterestAnnotationPtr>{nullptr});

    // Handed late, its marker reaches those who came first; handed again, nothing. Each write of it is
    // the store's change: its will-change comes first, while the store still reads the old stop.
    auto willChange = store->objectWillChange().sink([&](rx::Unit) {
        const auto stop = store->selectedStop();
        log.append(QStringLiteral("will change from ") + (stop ? stop->pointID() : QStringLiteral("none")));
    });
    const auto selection = std::make_shared<StopSelection>();
    const auto a = std::make_shared<PointOfInterestAnnotation>(model::PointOfInterestType::bus_stop, "a");
    // The stop is selected before the hand-over, so the store has to read what the selection
    // already holds.
    selection->select(a);
    auto& cardMap = static_cast<CardMap&>(*store);
    cardMap.showStopSelection(selection);
    cardMap.showStopSelection(selection);
    EXPECT_EQ(store->selectedStop(), a);
    // Selecting the same stop again is not filtered out: it gives another will-change and another
    // value. Only handing over the same selection object twice is silent.
    selection->select(a);
    selection->letGo();
    EXPECT_EQ(log, (QStringList{"stop none", "will change from none", "stop a", "will change from a",
                                "stop a", "will change from a", "stop none"}));
    // The parking layer lets it go.
    selection->select(a);
    store->followFilter(FilterPOIType::parking);
    EXPECT_FALSE(selection->marker());
    // The six are none on subscribing, a at the hand-over, a again, none from letGo, a once more,
    // and none from the parking filter.
    EXPECT_EQ(published.size(), 6);

    // The selection outlives the store: what the store published says no more.
    willChange.cancel();
    // The will-change sink reads through this pointer, which is null after the reset, so it had to
    // be cancelled first. The value sink does not touch the store and stays subscribed to show the
    // silence.
    store.reset();
    selection->select(a);
    EXPECT_EQ(published.size(), 6);
}

// Follows the selected car park and how an answer renews it. Markers are matched by their ID, so
// an answer holding another object with the ID "a" replaces the selected one.
TEST_F(MapStoreState, TheSelectedCarParkIsTheHandedSelectionsAndAnAnswerSwapsInItsFreshMarker)
{
    const auto carPark = [](const QString& id) {
        return std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, id);
    };
    auto store = makeStore();
    auto& area = static_cast<MapArea&>(*store);
    QStringList log;
    const auto name = [](const POIParkingAnnotationPtr& marker) {
        return marker ? marker->pointID() : QStringLiteral("none");
    };
    // Declared after the store, so these sinks are cancelled before the store they read through is
    // destroyed.
    rx::CancellableSet recording;
    recording.insert(store->selectedParkingPublisher().sink([&](const POIParkingAnnotationPtr& marker) {
        log.append(QStringLiteral("car park ") + name(marker));
    }));
    // A map no parking family hands a selection: no car park, none to swap in, none to let go.
    area.receiveParking({carPark("a")}, false);
    store->followFilter(FilterPOIType::public_transport);
    EXPECT_FALSE(area.selectedParking());
    EXPECT_EQ(log, QStringList{"car park none"});

    // Handed late, its car park reaches those who came first, after the store's will-change.
    recording.insert(store->objectWillChange().sink(
        [&](rx::Unit) { log.append(QStringLiteral("will change from ") + name(store->selectedParking())); }));
    recording.insert(store->pOIParkingAnnotationsPublisher().dropFirst().sink(
        [&](const MapArea::OptionalParkingList&) { log.append(QStringLiteral("markers")); }));
    // Logs loaded states alone, so a loading or failed state would not appear in the log. A second
    // answer logs "loaded" again although the query was loaded already.
    recording.insert(store->regionQueryPublisher().dropFirst().sink([&](const MapStore::RegionQuery& query) {
        if (query.isLoaded())
            log.append(QStringLiteral("loaded"));
    }));
    const auto selection = std::make_shared<ParkingSelection>();
    const auto old = carPark("a");
    selection->select(old);
    static_cast<CardMap&>(*store).showParkingSelection(selection);
    // The first entry, the "car park none" from subscribing, was checked above and is skipped
    // here.
    EXPECT_EQ(log.mid(1), (QStringList{"will change from none", "car park a"}));
    log.clear();

    // An answer with the same car park: its fresh marker goes into the family's selection, after the
    // markers and before the loaded state. One without it leaves the selection be.
    const auto fresh = carPark("a");
    area.receiveParking({carPark("b"), fresh}, false);
    // Compares pointers. The log names markers by ID and would read "a" for the old and the fresh
    // marker alike, so this check is what proves the swap.
    EXPECT_EQ(selection->marker(), fresh);
    area.receiveParking({carPark("b")}, false);
    EXPECT_EQ(selection->marker(), fresh);
    // The first answer accounts for six entries: markers, car park and loaded, each behind its
    // will-change. The second has no car park "a" and accounts for the last four, with no car park
    // entry.
    EXPECT_EQ(log, (QStringList{"will change from a", "markers", "will change from a", "car park a",
                                "will change from a", "loaded", "will change from a", "markers",
                                "will change from a", "loaded"}));

    // Only the parking layer keeps it.
    store->followFilter(FilterPOIType::parking);
    EXPECT_EQ(store->selectedParking(), fresh);
    store->followFilter(FilterPOIType::petrol);
    EXPECT_FALSE(selection->marker());
}

// Follows the pins through the same stages as the selections above. Unlike a stop or a car park,
// they survive a change of filter.
TEST_F(MapStoreState, ThePinsAreTheHandedOnesNoneBeforeKeptUnderEveryFilterAndNothingAfterTheStore)
{
    // A map no search family hands pins shows none.
    auto store = makeStore();
    QStringList log;
    const auto ids = [](const QList<PinOnMapAnnotationPtr>& pins) {
        QStringList ids;
        for (const auto& pin : pins)
            ids.append(pin->pointId());
        // No pins give an empty string, so the log shows them as "pins " with its trailing space.
        return ids.join(',');
    };
    auto recording = store->pinsPublisher().sink(
        [&](const QList<PinOnMapAnnotationPtr>& pins) { log.append("pins " + ids(pins)); });
    EXPECT_TRUE(store->pins().isEmpty());

    // Handed late, they reach those who came first; each write is the store's change, announced while
    // the store still reads the pins before it.
    auto willChange = store->objectWillChange().sink(
        [&](rx::Unit) { log.append("will change from " + ids(store->pins())); });
    const auto pins = std::make_shared<ShownPins>();
    const auto a = std::make_shared<PinOnMapAnnotation>(mapkit::LatLng{-37.81, 144.96});
    a->setPointId("a");
    const auto b = std::make_shared<PinOnMapAnnotation>(mapkit::LatLng{-37.82, 144.97});
    b->setPointId("b");
    pins->select({a});
    static_cast<CardMap&>(*store).showPins(pins);
    // Handing over the same object again must add nothing to the log; the expected list has a
    // single "pins a".
    static_cast<CardMap&>(*store).showPins(pins);
    pins->select({a, b});
    EXPECT_EQ(store->pins(), (QList<PinOnMapAnnotationPtr>{a, b}));
    pins->letGo();
    EXPECT_EQ(log, (QStringList{"pins ", "will change from ", "pins a", "will change from a", "pins a,b",
                                "will change from a,b", "pins "}));
    willChange.cancel();

    // No layer takes them away.
    pins->select({b});
    for (const FilterPOIType filter : {FilterPOIType::cycling, FilterPOIType::parking, FilterPOIType::none})
        store->followFilter(filter);
    EXPECT_EQ(pins->marker(), QList<PinOnMapAnnotationPtr>{b});

    // The pins outlive the store: what the store published says no more.
    store.reset();
    pins->select({a});
    // Seven entries were compared above and selecting b added the eighth. The three filters and
    // the write after the reset add none.
    EXPECT_EQ(log.size(), 8);
}

// Follows the chosen place through the same stages as the pins, and also reads it through the
// MapArea side, which must agree with the store.
TEST_F(MapStoreState, TheChosenPlaceIsTheHandedOneNoneBeforeKeptUnderEveryFilterAndNothingAfterTheStore)
{
    // A map no search family hands a place has none chosen.
    auto store = makeStore();
    QStringList log;
    const auto id = [](const MapStore::LocationSearchResultPtr& place) {
        return place ? place->id() : QStringLiteral("none");
    };
    auto recording = store->selectedPlacePublisher().sink(
        [&](const MapStore::LocationSearchResultPtr& place) { log.append("place " + id(place)); });
    EXPECT_FALSE(store->selectedPlace());

    // Handed late, it reaches those who came first; each write, the same place again too, is the
    // store's change, announced while the store still reads the place before it.
    auto willChange = store->objectWillChange().sink(
        [&](rx::Unit) { log.append("will change from " + id(store->selectedPlace())); });
    const auto chosen = std::make_shared<ChosenPlace>();
    const auto a = maptest::place("a", -37.81, 144.96);
    const auto b = maptest::place("b", -37.82, 144.97);
    chosen->select(a);
    static_cast<CardMap&>(*store).showChosenPlace(chosen);
    static_cast<CardMap&>(*store).showChosenPlace(chosen);
    chosen->select(b);
    // A repeated choice still counts as a write, which is why the log holds "place b" twice, the
    // second time after "will change from b".
    chosen->select(b);
    EXPECT_EQ(store->selectedPlace(), b);
    EXPECT_EQ(static_cast<MapArea&>(*store).selectedPlace(), b);
    chosen->letGo();
    EXPECT_EQ(log,
              (QStringList{"place none", "will change from none", "place a", "will change from a", "place b",
                           "will change from b", "place b", "will change from b", "place none"}));
    willChange.cancel();

    // No layer lets it go.
    chosen->select(a);
    for (const FilterPOIType filter : {FilterPOIType::cycling, FilterPOIType::parking, FilterPOIType::none})
        store->followFilter(filter);
    EXPECT_EQ(store->selectedPlace(), a);

    // The place outlives the store: what the store published says no more.
    const auto told = log.size();
    // The count is taken before this so that the check covers just the write made once the store
    // is gone.
    store.reset();
    chosen->select(b);
    EXPECT_EQ(log.size(), told);
}

// Rebuilding turns the favourites into pins in one step: two favourites give two pins but a single
// will-change, so a listener does not hear of a half-built list.
TEST_F(MapStoreState, FavouritePinsAreRebuiltAsOneChange)
{
    store().rebuildFavouriteAnnotationsItem();
    EXPECT_TRUE(store().favouriteItemsAnnotations().isEmpty());

    m_favourites.places = {
        FavouritePlace{"h", "Home", std::nullopt, -37.9, 145.1, FavouriteType::home},
        FavouritePlace{"w", "Work", QStringLiteral("Collins St"), -37.81, 144.97, FavouriteType::work}};
    int changes = 0;
    rx::CancellableSet subscriptions;
    subscriptions.insert(store().objectWillChange().sink([&] { ++changes; }));
    store().rebuildFavouriteAnnotationsItem();
    EXPECT_EQ(changes, 1);
    const auto first = store().favouriteItemsAnnotations();
    // The entries are indexed below, so a wrong size must end the test here.
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0]->pointId(), "h");
    EXPECT_EQ(first[1]->address(), "Collins St");
    EXPECT_EQ(first[1]->favType(), FavouriteType::work);
    EXPECT_EQ(first[1]->pointAnnotation().point, (mapkit::LatLng{-37.81, 144.97}));

    store().rebuildFavouriteAnnotationsItem();
    // A rebuild makes new annotations even for unchanged favourites, so the same favourite gets a
    // new annotation ID. The list kept in first still holds the earlier pins for the comparison.
    EXPECT_NE(store().favouriteItemsAnnotations()[0]->pointAnnotation().id(),
              first[0]->pointAnnotation().id());

    // A reload publishes the same pins again.
    QList<FavouriteItemAnnotationPtr> published;
    // The replayed list is dropped, so published stays empty until the reload sends something.
    // Equality with the two current pins therefore proves that it did.
    subscriptions.insert(store().favouriteItemsAnnotationsPublisher().dropFirst().sink(
        [&](const QList<FavouriteItemAnnotationPtr>& pins) { published = pins; }));
    store().reloadFavouriteAnnotations();
    EXPECT_EQ(published, store().favouriteItemsAnnotations());
}

// Separates the store's own reset(), after which it still exists but ignores regions and
// positions, from its destruction, which writes one line to the console.
TEST_F(MapStoreState, AResetStoreFollowsNothingAndSaysGoodbyeWhenItGoes)
{
    // This is the map store's method, not the smart pointer's: the fixture keeps the same store,
    // and the calls below reach it.
    store().reset();
    store().setMapRegion(maptest::region(cbdLatitude, cbdLongitude));
    rest();
    EXPECT_TRUE(m_data.stops.isEmpty());
    m_location.location.send(model::Coordinate{1, 2});
    EXPECT_FALSE(store().hasUserLocation());

    // Clears earlier output so that the comparison sees only what the destruction writes.
    m_console.clear();
    // This destroys the store. Calling store() from here on would build a new one, so the last
    // check reads the console alone.
    m_store.reset();
    EXPECT_EQ(m_console.lines(), QStringList{"deinit MapStore"});
}

// The active filter decides where a rested region or a retry goes: to the parking publisher under
// parking, to the stop query under public transport.
TEST_F(MapStoreState, TheRestedRegionsAndTheLoadErrorRetryArePublishedForParking)
{
    // With nobody to hear them nothing is asked, and nothing breaks.
    store().setActiveMap(FilterPOIType::parking);
    // The zoom serves as a label for the region. This 14.5 goes out with no listener and is not
    // replayed to the later one, so it is absent from the expected list.
    store().setMapRegion(maptest::region(cbdLatitude, cbdLongitude, 14.5));
    rest();
    store().retryRegionQuery();
    EXPECT_TRUE(m_data.parking.isEmpty());

    QStringList published;
    rx::Cancellable hearing = store().parkingRegionPublisher().publisher().sink(
        [&](const model::MapRegion& region) { published << QString::number(region.zoomLevel); });
    store().setMapRegion(maptest::region(cbdLatitude, cbdLongitude, 15));
    rest();
    store().retryRegionQuery();
    // The stop layer's regions and retries go to the stop query.
    store().setActiveMap(FilterPOIType::public_transport);
    store().setMapRegion(maptest::region(cbdLatitude, cbdLongitude, 16));
    rest();
    store().retryRegionQuery();
    // The first 15 is the rested region and the second its retry. Zoom 16 went to the stops
    // instead, once at rest and once on retry, which makes the two stop requests below.
    EXPECT_EQ(published, (QStringList{"15", "15"}));
    EXPECT_EQ(m_data.stops.size(), 2);
    EXPECT_TRUE(m_data.parking.isEmpty());
}

// Walks the region query through its states and checks that the error alert changes with it: the
// alert holds the error of a failed query and is empty while loading or loaded.
TEST_F(MapStoreState, TheRegionQueryAndItsErrorAlertMoveAsOne)
{
    using Query = MapStore::RegionQuery;
    // Two different errors are needed to show that one failure following another replaces the
    // error and does not keep the first.
    const backend::BackendError badResponse(backend::APIError::badResponse());
    const backend::BackendError timedOut{platform::UrlError(platform::UrlError::TimedOut)};
    MapArea& area = store();
    const auto region = maptest::region(cbdLatitude, cbdLongitude);

    QList<Query> states;
    QList<std::optional<backend::BackendError>> alerts;
    rx::CancellableSet subscriptions;
    subscriptions.insert(
        store().regionQueryPublisher().dropFirst().sink([&](const Query& query) { states.append(query); }));
    subscriptions.insert(store().presentErrorAlertPublisher().dropFirst().sink(
        [&](const std::optional<backend::BackendError>& error) { alerts.append(error); }));

    // Each step writes the query once; the alert follows that one write and replays it to a late view.
    const struct {
        // The steps form one sequence, and each starts from the state the one before it left.
        // Moving or removing a row changes what the following rows test.
        const char* step;
        std::function<void()> act;
        Query expected;
    } steps[] = {
        {"begin", [&] { area.beginRegionQuery(region); }, Query::loading()},
        {"stops", [&] { area.receiveStops({}); }, Query::loaded()},
        {"failure", [&] { area.receiveFailure(badResponse); }, Query::failed(badResponse)},
        {"begin clears the error", [&] { area.beginRegionQuery(region); }, Query::loading()},
        {"parking", [&] { area.receiveParking({}, false); }, Query::loaded()},
        {"begin", [&] { area.beginRegionQuery(region); }, Query::loading()},
        {"too large", [&] { area.receiveParkingTooLarge(); }, Query::loaded()},
        {"failure after a load", [&] { area.receiveFailure(timedOut); }, Query::failed(timedOut)},
        {"another failure", [&] { area.receiveFailure(badResponse); }, Query::failed(badResponse)},
        // A slower query of the other layer answering after the failure: the area has loaded.
        {"stops after a failure", [&] { area.receiveStops({}); }, Query::loaded()},
        {"failure", [&] { area.receiveFailure(timedOut); }, Query::failed(timedOut)},
        {"parking after a failure", [&] { area.receiveParking({}, false); }, Query::loaded()},
        {"failure", [&] { area.receiveFailure(badResponse); }, Query::failed(badResponse)},
        {"too large after a failure", [&] { area.receiveParkingTooLarge(); }, Query::loaded()},
        {"failure", [&] { area.receiveFailure(badResponse); }, Query::failed(badResponse)},
        {"begin again", [&] { area.beginRegionQuery(region); }, Query::loading()},
    };
    for (const auto& s : steps) {
        states.clear();
        alerts.clear();
        s.act();
        EXPECT_EQ(store().regionQuery(), s.expected) << s.step;
        // Comparing the whole list also rejects a state passed through on the way: a begin after a
        // failure must publish loading alone.
        EXPECT_EQ(states, QList<Query>{s.expected}) << s.step;
        // One alert is expected even if its value stays the same. Going from loading to loaded
        // publishes an empty alert again.
        EXPECT_EQ(alerts, QList<std::optional<backend::BackendError>>{s.expected.error()}) << s.step;
        alerts.clear();
        // Subscribes and cancels at once, so the entry can only come from a replay made during the
        // subscription. It must be the current error, or the empty value when there is none.
        store().presentErrorAlertPublisher().sink([&](const auto& error) { alerts.append(error); }).cancel();
        EXPECT_EQ(alerts, QList<std::optional<backend::BackendError>>{s.expected.error()}) << s.step;
    }
}

} // namespace
