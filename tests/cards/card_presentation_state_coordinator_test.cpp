/*
 * Checks how the card coordinator answers the view state's presentation flags and the requests to
 * open a stop or a car park. Tests bring up the coordinator, set a flag or send a request, let the
 * event loop run, and then compare the flags, the detail stores, the map's selection and the order
 * of the logged lines. Work is deferred by whole turns of the loop, so turn() stands where the
 * exact turn matters and settle() where only the end state does. The stores come from fake
 * factories, whose made lists show how many were built and with what input.
 */
#include "cards_fixture.h"

using namespace cardstest;
using map::FilterPOIType;

namespace {

// Store and map publishers write to the same m_log as the FlagLog objects that are given it, so
// one list comparison proves the order across all three sources.
class CoordinatorTest : public CardsFixture {
protected:
    // Adds a line to the log at each later value of the source.
    template <class T>
    void watch(const rx::Publisher<T>& source, QString line)
    {
        // The value present at subscription is skipped, so a line stands for a change made after
        // watch() was called. Several tests therefore prepare their state first and watch last.
        // The subscription has to be kept in the set to stay alive.
        m_watching.insert(source.dropFirst().sink([this, line] { m_log.append(line); }));
    }
    // Empties the log as it hands it over, so each comparison covers just the lines since the
    // previous one.
    QStringList takeLog() { return std::exchange(m_log, {}); }

    void showBanner()
    {
        // The retry closure is there so that a test can see it removed together with the banner.
        m_banner.showGenericBanner(
            std::any(), [] {}, std::nullopt);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(m_banner.isShowBanner());
    }
    static map::PinOnMapAnnotationPtr pin()
    {
        return std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.81, 144.96});
    }

    QStringList m_log;
    // Declared after m_log and so destroyed before it; the sinks append to that list.
    rx::CancellableSet m_watching;
};

// Every rule gets something to undo before the coordinator exists, so each one leaves a line when
// it acts on its current value. The expected list is the set-up order of the rules.
TEST_F(CoordinatorTest, AtSetUpEveryRuleTakesItsCurrentValueOnTheFirstTurnInSetUpOrder)
{
    // What the screen held before the coordinator came; the stop and parking families' selections were
    // shown on the map.
    using Planner = FakeJourneyPlannerStore;
    m_store->setJourneySearchStore(std::make_shared<Planner>());
    m_store->setPointOfInterestDetailsStore(std::make_shared<FakeStopDetailsStore>());
    const auto selectedStop = std::make_shared<stops::SelectedStop>();
    static_cast<map::CardMap&>(mapStore()).showStopSelection(selectedStop);
    selectedStop->select(stop("1"));
    m_store->setPOIParkingDetailsStore(std::make_shared<FakeParkingDetailsStore>());
    const auto selectedParking = std::make_shared<map::ParkingSelection>();
    static_cast<map::CardMap&>(mapStore()).showParkingSelection(selectedParking);
    selectedParking->select(carPark("2"));
    // The last filter is the one the home card brings back when it rises, which is why
    // filterActive is parking after the first turn.
    mapStore().setLastFilterActive(FilterPOIType::parking);

    watch(m_store->journeySearchStorePublisher(), "reset");
    watch(m_store->pointOfInterestDetailsStorePublisher(), "stop store dropped");
    watch(mapStore().selectedStopPublisher(), "stop deselected");
    watch(m_store->pOIParkingDetailsStorePublisher(), "car-park store dropped");
    watch(mapStore().selectedParkingPublisher(), "car park deselected");
    FlagLog flags(viewState(), m_log, {"dashboardCardPresented"});
    watch(mapStore().filterActivePublisher(), "filter restored");

    auto families = app::cardFamilies(selectedParking);
    // The stop family is rebuilt around this test's selection. The coordinator then clears the
    // same object that the map is showing; with another selection, "stop deselected" would not be
    // logged.
    for (cards::CardFamily& family : families) {
        if (family.name == u"stop")
            family = stops::StopCardFlow::family(selectedStop);
    }
    makeCoordinator(families);
    // Building the coordinator changes nothing by itself; its rules wait for the next turn.
    EXPECT_TRUE(m_log.isEmpty());
    turn();
    EXPECT_EQ(takeLog(), (QStringList{"reset", "stop store dropped", "stop deselected",
                                      "car-park store dropped", "car park deselected",
                                      animated("dashboardCardPresented true"), "filter restored"}));
    EXPECT_EQ(mapStore().filterActive(), FilterPOIType::parking);
    // The view state's own first value, then the home-page rule for each raised home card.
    turn();
    // The home card is raised once in the first turn and again here, and each rise resets the
    // journey store one turn later. The rise of turn one gives the reset here, and the rise of
    // turn two gives the one in turn three.
    EXPECT_EQ(takeLog(), (QStringList{animated("dashboardCardPresented true"), "reset"}));
    turn();
    EXPECT_EQ(takeLog(), QStringList{"reset"});
    settle();
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CoordinatorTest, RequestsBeforeSetUpOrAfterReleaseAreDropped)
{
    // Nobody is listening yet and the request is not kept, so start() must not open this stop.
    viewState().presentPointOfInterestDetailsCard().send(stop("early"));
    start();
    EXPECT_TRUE(m_stopFactory.made.isEmpty());

    const auto lines = m_console.lines().size();
    viewState().presentPointOfInterestDetailsCard().send(stop("late"));
    viewState().presentPOIParkingDetailsCard().send(carPark("late"));
    // The two requests were sent while the coordinator was alive but their turn has not come.
    // Releasing it now must drop them, without a line on the console either.
    m_coordinator.reset();
    settle();
    EXPECT_TRUE(m_stopFactory.made.isEmpty());
    EXPECT_TRUE(m_parkingFactory.made.isEmpty());
    EXPECT_FALSE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_EQ(m_console.lines().size(), lines);
}

TEST_F(CoordinatorTest, TheHomeCardGoesTwoTurnsAfterAFullScreenFlagRisesAndComesBackAnimated)
{
    start();
    QStringList log;
    FlagLog dashboard(viewState(), log, {"dashboardCardPresented"});
    for (const QString& name : fullScreenFlags()) {
        const QByteArray flag = name.toLatin1();
        // The flags are reached as Qt properties by name, so one loop can run through the whole
        // list.
        viewState().setProperty(flag, true);
        turn();
        EXPECT_TRUE(log.isEmpty()) << flag.constData();
        // The first turn only works out requiresFullScreen; the home card follows that value in
        // the second.
        EXPECT_TRUE(viewState().requiresFullScreen()) << flag.constData();
        turn();
        EXPECT_EQ(std::exchange(log, {}), QStringList{"dashboardCardPresented false"}) << flag.constData();

        // A journey card switched the layer meanwhile; the home card brings back the user's.
        mapStore().setFilterActive(FilterPOIType::cycling);
        viewState().setProperty(flag, false);
        turn();
        EXPECT_TRUE(log.isEmpty()) << flag.constData();
        turn();
        EXPECT_EQ(std::exchange(log, {}), QStringList{animated("dashboardCardPresented true")})
            << flag.constData();
        EXPECT_EQ(mapStore().filterActive(), FilterPOIType::public_transport) << flag.constData();
        // The risen home card still has its reset to run. Left pending, it would reach into the
        // turns counted for the next flag.
        settle();
    }

    // The other flags leave the home card alone.
    for (const Flag& flag : allFlags()) {
        // Wrapping the literal in a QByteArray makes this a comparison of text, not of pointers.
        if (fullScreenFlags().contains(QLatin1String(flag.name)) ||
            flag.name == QByteArray("dashboardCardPresented"))
            continue;
        viewState().setProperty(flag.name, true);
        settle();
        viewState().setProperty(flag.name, false);
        settle();
        // Read once after both settings, so neither raising nor lowering the flag may have touched
        // the home card.
        EXPECT_TRUE(std::exchange(log, {}).isEmpty()) << flag.name;
    }
}

// Four lines are expected: one for the stop card opening, two for the next pair of settings, and
// one for the stop card closing while the car park stays open. Setting a flag to the value it
// already has counts as a change.
TEST_F(CoordinatorTest, EveryChangeOfTheTenLowersTheHomeCardAgainWhileOneCardStaysOpen)
{
    start();
    QStringList log;
    FlagLog dashboard(viewState(), log, {"dashboardCardPresented"});
    viewState().setPointOfInterestDetailsCardPresented(true);
    settle();
    viewState().setPointOfInterestDetailsCardPresented(true);
    viewState().setPOIParkingDetailsCardPresented(true);
    settle();
    viewState().setPointOfInterestDetailsCardPresented(false);
    settle();
    EXPECT_EQ(log, QStringList(4, "dashboardCardPresented false"));
    EXPECT_FALSE(viewState().dashboardCardPresented());
}

TEST_F(CoordinatorTest, TheReturningHomeCardResetsTheStoreAndTheMapsPlaceOnlyOnTheHomePage)
{
    using Planner = FakeJourneyPlannerStore;
    start();
    const auto chosen = place("chosen");
    // The first four are modes in which the journey store and the chosen place must survive;
    // nullptr stands for the plain home page, where both go.
    const char* modes[] = {"findingOnMapPresented", "searchItemsOnMapPresented",
                           "pinOnMapDetailInfoCardPresented", "journeySearchViewPresented", nullptr};
    for (const char* mode : modes) {
        m_store->setJourneySearchStore(std::make_shared<Planner>());
        choosePlace(chosen);
        if (mode)
            viewState().setProperty(mode, true);
        // Assigning true is enough to run the rule, even if the card is already up.
        viewState().setDashboardCardPresented(true);
        turn();
        // Comparing two truth values checks both directions: the store is gone on the home page
        // and still there in each mode.
        EXPECT_EQ(m_store->journeySearchStore() == nullptr, mode == nullptr) << (mode ? mode : "home page");
        EXPECT_EQ(mapStore().selectedPlace() == nullptr, mode == nullptr) << (mode ? mode : "home page");
        if (mode)
            viewState().setProperty(mode, false);
        settle();
    }
    // A lowered home card resets nothing.
    m_store->setJourneySearchStore(std::make_shared<Planner>());
    choosePlace(chosen);
    viewState().setDashboardCardPresented(false);
    turn();
    EXPECT_TRUE(m_store->journeySearchStore());
    EXPECT_EQ(mapStore().selectedPlace(), chosen);
}

TEST_F(CoordinatorTest, AStopClosesTheCarParkCardAndTheChosenPlaceAndOpensInItsAnimation)
{
    start();
    const auto park = carPark("7");
    viewState().presentPOIParkingDetailsCard().send(park);
    settle();
    // Held on to so that the store can be recognised after the car park's flag has fallen.
    const auto parkingStore = m_store->pOIParkingDetailsStore();
    ASSERT_TRUE(parkingStore);
    showBanner();
    m_store->setSelectedSearchResult(place("chosen"));
    viewState().setSelectedSearchResultCardPresented(true);
    viewState().setEditFavoutiteItemCardPresented(true);
    setPins({pin()});
    watch(mapStore().favouriteItemsAnnotationsPublisher(), "favourite pins redrawn");
    FlagLog flags(viewState(), m_log,
                  {"selectedSearchResultCardPresented", "pOIParkingDetailsCardPresented",
                   "pointOfInterestDetailsCardPresented", "editFavoutiteItemCardPresented"});

    const auto tapped = stop("19");
    viewState().presentPointOfInterestDetailsCard().send(tapped);
    // A request is not handled inside send(); the stop opens on the next turn.
    EXPECT_TRUE(m_stopFactory.made.isEmpty());
    turn();
    EXPECT_EQ(takeLog(), (QStringList{"selectedSearchResultCardPresented false", "favourite pins redrawn",
                                      "pOIParkingDetailsCardPresented false",
                                      animated("pointOfInterestDetailsCardPresented true"),
                                      "editFavoutiteItemCardPresented false"}));
    EXPECT_FALSE(m_banner.isShowBanner());
    EXPECT_FALSE(m_banner.retryAction());
    EXPECT_FALSE(m_store->selectedSearchResult());
    EXPECT_TRUE(mapStore().pins().isEmpty());
    EXPECT_FALSE(mapStore().selectedParking());
    EXPECT_EQ(mapStore().selectedStop(), tapped);
    ASSERT_EQ(m_stopFactory.made.size(), 1);
    EXPECT_EQ(m_stopFactory.made[0]->pointOfInterestId, "19");
    EXPECT_EQ(m_store->pointOfInterestDetailsStore(), m_stopFactory.made[0]);
    // The car park's store goes with its flag, a turn later.
    EXPECT_EQ(m_store->pOIParkingDetailsStore(), parkingStore);
    turn();
    EXPECT_FALSE(m_store->pOIParkingDetailsStore());
    // A store dropped because its card closed is let go without a cancel, whereas a store replaced
    // by another of its kind is cancelled once.
    EXPECT_EQ(m_parkingFactory.made[0]->cancelCount, 0);
}

TEST_F(CoordinatorTest, ResultsOnTheMapKeepTheirPinsWhenAStopOpens)
{
    start();
    for (const bool resultsOnMap : {true, false}) {
        viewState().setSearchItemsOnMapPresented(resultsOnMap);
        const auto shown = pin();
        setPins({shown});
        // The same stop is requested in both passes. An open stop is handled afresh when asked for
        // again, so the second pass does reach the pins.
        viewState().presentPointOfInterestDetailsCard().send(stop("1"));
        settle();
        EXPECT_EQ(mapStore().pins().size(), resultsOnMap ? 1 : 0) << resultsOnMap;
        EXPECT_FALSE(viewState().selectedSearchResultCardPresented());
    }
}

// The filters are the favourite's own routes that its departures store also follows: routes a and
// b against ids b and x leave b. The ids themselves are passed on whole, x included.
TEST_F(CoordinatorTest, AFavouriteStopOpensOnTheRoutesItsFavouriteDeparturesFollow)
{
    model::PointOfInterest favourite;
    favourite.id = "19";
    favourite.favouritedRoutes = {route("a"), route("b")};
    const struct {
        const char* what;
        bool isFavourite;
        QStringList favouriteRouteIds; // of the favourite stop's departures; none without a store
        QList<model::Route> filters;
        QList<model::Route> favouriteRoutes;
        QStringList routeIds;
    } cases[] = {
        {"favourite following one of its routes",
         true,
         {"b", "x"},
         {route("b")},
         {route("a"), route("b")},
         {"b", "x"}},
        {"favourite without a departures store", true, {}, {}, {route("a"), route("b")}, {}},
        {"not a favourite", false, {}, {}, {}, {}},
    };
    start();
    for (const auto& c : cases) {
        m_favourites.stops =
            c.isFavourite ? QList<model::PointOfInterest>{favourite} : QList<model::PointOfInterest>{};
        // A store for a different stop comes first and follows route a. Picking a store by
        // position instead of by stop id would let a into the filters.
        m_favourites.stopStores = {std::make_shared<FakeFavouriteStopStore>("other", QStringList{"a"})};
        if (!c.favouriteRouteIds.isEmpty())
            m_favourites.stopStores.append(
                std::make_shared<FakeFavouriteStopStore>("19", c.favouriteRouteIds));
        viewState().presentPointOfInterestDetailsCard().send(stop("19"));
        settle();
        const auto& made = *m_stopFactory.made.constLast();
        EXPECT_EQ(made.selectedRoutesFilters, c.filters) << c.what;
        EXPECT_EQ(made.favouriteRoutes, c.favouriteRoutes) << c.what;
        EXPECT_EQ(made.filteredRouteIds, c.routeIds) << c.what;
    }
}

TEST_F(CoordinatorTest, TheOpenStopAgainStartsAFreshStoreAndClosingTheCardDropsIt)
{
    start();
    const auto tapped = stop("19");
    viewState().presentPointOfInterestDetailsCard().send(tapped);
    settle();
    viewState().presentPointOfInterestDetailsCard().send(stop("19"));
    settle();
    ASSERT_EQ(m_stopFactory.made.size(), 2);
    EXPECT_EQ(m_stopFactory.made[0]->cancelCount, 1);
    EXPECT_EQ(m_store->pointOfInterestDetailsStore(), m_stopFactory.made[1]);

    viewState().setPointOfInterestDetailsCardPresented(false);
    // The flag is already down, but the selection and the store are cleared a turn later.
    EXPECT_TRUE(mapStore().selectedStop());
    turn();
    EXPECT_FALSE(m_store->pointOfInterestDetailsStore());
    EXPECT_FALSE(mapStore().selectedStop());
    EXPECT_EQ(m_stopFactory.made[1]->cancelCount, 0);
}

TEST_F(CoordinatorTest, ACarParkOpensOnThePlannedStayBesideAnOpenStopCard)
{
    start();
    viewState().presentPointOfInterestDetailsCard().send(stop("19"));
    settle();
    const auto chosen = place("chosen");
    choosePlace(chosen);
    showBanner();
    // The stop card's flag is watched as well, so the single line expected below also proves that
    // it was not set. Opening a stop closes the car park card, but not the other way round.
    FlagLog flags(viewState(), m_log,
                  {"pOIParkingDetailsCardPresented", "pointOfInterestDetailsCardPresented"});

    const auto park = carPark("7");
    viewState().presentPOIParkingDetailsCard().send(park);
    turn();
    EXPECT_EQ(takeLog(), QStringList{animated("pOIParkingDetailsCardPresented true")});
    EXPECT_FALSE(m_banner.isShowBanner());
    EXPECT_EQ(mapStore().selectedParking(), park);
    ASSERT_EQ(m_parkingFactory.made.size(), 1);
    const auto& made = *m_parkingFactory.made[0];
    EXPECT_EQ(made.pointOfInterestId, "off_street_7");
    EXPECT_EQ(made.parkingType, model::POIParkingType::off_street);
    EXPECT_EQ(made.detailUrl, "/parking/7");
    EXPECT_EQ(made.selectedSearchResult, chosen);
    EXPECT_EQ(m_store->pOIParkingDetailsStore(), m_parkingFactory.made[0]);
    // The stop card and its store stay.
    settle();
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_TRUE(m_store->pointOfInterestDetailsStore());
    EXPECT_TRUE(mapStore().selectedStop());
}

// Car parks are matched by identity of the place, not of the marker object, so a new marker for 7
// keeps the running store. This differs from stops, where the same request builds a new store.
TEST_F(CoordinatorTest, TheOpenCarParkAgainOnlyHidesTheBannerAndAnotherReplacesIt)
{
    start();
    viewState().presentPOIParkingDetailsCard().send(carPark("7"));
    settle();

    // A fresh marker of the same car park, as a new parking answer makes it.
    showBanner();
    viewState().presentPOIParkingDetailsCard().send(carPark("7"));
    settle();
    EXPECT_FALSE(m_banner.isShowBanner());
    EXPECT_EQ(m_parkingFactory.made.size(), 1);
    EXPECT_EQ(m_parkingFactory.made[0]->cancelCount, 0);

    const auto other = carPark("8");
    viewState().presentPOIParkingDetailsCard().send(other);
    settle();
    ASSERT_EQ(m_parkingFactory.made.size(), 2);
    // Going from 7 to 8 replaces the store while the card stays open, and here the old one is
    // cancelled.
    EXPECT_EQ(m_parkingFactory.made[0]->cancelCount, 1);
    EXPECT_EQ(m_store->pOIParkingDetailsStore(), m_parkingFactory.made[1]);
    EXPECT_EQ(mapStore().selectedParking(), other);

    viewState().setPOIParkingDetailsCardPresented(false);
    turn();
    EXPECT_FALSE(m_store->pOIParkingDetailsStore());
    EXPECT_FALSE(mapStore().selectedParking());
}

} // namespace
