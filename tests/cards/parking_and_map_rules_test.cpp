/*
 * Drives the map store, view state and chosen place through virtual time and checks what the
 * coordinator does in response: which parking and stop queries go out, when parkings are
 * re-sorted, when the zoom hint shows and when a long press is allowed. Taking the recorded
 * queries also empties the record, so a take before the step under test throws away what the
 * set-up asked. An empty result straight after a step means nothing went out at once, and one
 * after settling or advancing means nothing came late either.
 */
#include "cards_fixture.h"

#include <cmath>
#include <limits>

using namespace cardstest;
using map::FilterPOIType;
using Query = RecordingMapData::StopQuery;

namespace {

constexpr double userLatitude = -37.80;
constexpr double userLongitude = 144.90;
constexpr double regionLatitude = -37.70;
constexpr double regionLongitude = 145.10;
// The parking queries the cards ask of the map store.
const QString retry = RecordingParkingQuery::query("retry");
// The first flag asks for the user's surroundings and the second forces the query.
const QString retryForced = RecordingParkingQuery::query("retry", false, true);
const QString retryAroundUser = RecordingParkingQuery::query("retry", true, false);

// The map shows a region near the user, with the stops layer, before the coordinator comes.
class ParkingRulesTest : public MapRulesFixture {
protected:
    ParkingRulesTest()
    {
        m_location.location.send(model::Coordinate{userLatitude, userLongitude});
        mapStore().setMapRegion(regionAt(regionLatitude, regionLongitude, 15));
        // The map store's own query of the region, after its debounce.
        m_scheduler.advance(1000);
        // Dropped here, so that the first test can expect exactly one query from the coordinator
        // itself.
        takeParkingQueries();
    }

    // Chooses a place in both the card store and the map's copy, as the chosen-place transition does.
    void choose(const std::shared_ptr<const model::LocationSearchResult>& place)
    {
        m_store->setSelectedSearchResult(place);
        choosePlace(place);
    }
    // A car park's card is open: a query that is not forced is skipped.
    void openCarParkCard() { selectParking(carPark("9")); }
};

// Both pickers start closed, and that first value already counts as a close: the stay picker gives
// one forced query, the sort picker one re-sort.
TEST_F(ParkingRulesTest, AtSetUpTheClosedPickersQueryTheKnownRegionAndResortOnce)
{
    makeCoordinator();
    EXPECT_EQ(takeParkingQueries(), QStringList{retryForced});
    EXPECT_EQ(m_parkingQueries.resorts, 1);
    settle();
    EXPECT_TRUE(takeParkingQueries().isEmpty());
}

// Re-centring happens within the call, but the query waits, and it is not forced.
TEST_F(ParkingRulesTest, SwitchingToParkingWithoutAPlaceRecentresThenQueriesAroundTheUserLater)
{
    start();
    takeParkingQueries();
    int repositions = 0;
    auto counting =
        mapStore().repositionMapForUsersLocationPublisher().publisher().sink([&] { ++repositions; });

    mapStore().setActiveMap(FilterPOIType::parking);
    EXPECT_EQ(repositions, 1);
    // The two steps pin the delay at exactly 300: nothing at 299, the query at 300.
    m_scheduler.advance(299);
    EXPECT_TRUE(takeParkingQueries().isEmpty());
    m_scheduler.advance(1);
    EXPECT_EQ(takeParkingQueries(), QStringList{retryAroundUser});
}

// Coming back to the stops must ask for the region on screen, even though the map is not touched
// after the switch.
TEST_F(ParkingRulesTest, BackOnTheStopsTheRegionShownNowIsQueriedOnceWithTheMapAtRest)
{
    double latitude = -37.75;
    for (const FilterPOIType away : {FilterPOIType::parking, FilterPOIType::cycling}) {
        SCOPED_TRACE(rawValue(away).toStdString());
        start();
        mapStore().setActiveMap(away);
        m_scheduler.advance(1000);
        // Moved away under the other layer, then back on the stops without touching the map.
        latitude -= 0.05;
        // The two passes use latitudes -37.80 and -37.85, so a query repeating the first pass's
        // region cannot satisfy the second.
        model::MapRegion moved = regionAt(latitude, 145.00, 15);
        moved.searchRadius = 1000;
        mapStore().setMapRegion(moved);
        m_scheduler.advance(1000);
        // Moving under the other layer may have asked for stops; only what the switch back causes
        // should count.
        takeStopQueries();
        mapStore().setActiveMap(FilterPOIType::public_transport);
        EXPECT_TRUE(takeStopQueries().isEmpty()) << "once the map holds the layer";
        m_scheduler.advance(1000);
        EXPECT_EQ(takeStopQueries(), (QList<Query>{{latitude, 145.00, 1700}}));
    }
    // The stops again, or away from them, query no stops.
    for (const FilterPOIType to : {FilterPOIType::public_transport, FilterPOIType::cycling}) {
        mapStore().setActiveMap(to);
        m_scheduler.advance(1000);
    }
    // One check covers both steps: choosing the stops layer while it is already active, and
    // leaving it.
    EXPECT_TRUE(takeStopQueries().isEmpty());
}

// A chosen place takes over from the user as the centre, so the map stays put and the query goes
// out after one turn instead of after the delay.
TEST_F(ParkingRulesTest, SwitchingToParkingWithAPlaceQueriesAroundThePlaceWithoutRecentring)
{
    start();
    choose(placeAt("A", -37.60, 145.20));
    settle();
    takeParkingQueries();
    int repositions = 0;
    auto counting =
        mapStore().repositionMapForUsersLocationPublisher().publisher().sink([&] { ++repositions; });

    mapStore().setActiveMap(FilterPOIType::parking);
    // On the next turn, once the map holds the new layer.
    turn();
    EXPECT_EQ(takeParkingQueries(), QStringList{retry});
    // Runs past the delay of the case without a place, to show that no second query around the
    // user follows.
    settle();
    EXPECT_TRUE(takeParkingQueries().isEmpty());
    EXPECT_EQ(repositions, 0);
}

TEST_F(ParkingRulesTest, OnlyASwitchToParkingFromAnotherLayerQueries)
{
    const struct {
        FilterPOIType from;
        FilterPOIType to;
    } cases[] = {
        {FilterPOIType::parking, FilterPOIType::parking},
        {FilterPOIType::parking, FilterPOIType::public_transport},
        {FilterPOIType::public_transport, FilterPOIType::cycling},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.from).toStdString() + " to " + rawValue(c.to).toStdString());
        // The starting layer is set before start() and its queries are dropped below, so only the
        // move to the second layer is judged.
        mapStore().setFilterActive(c.from);
        start();
        takeParkingQueries();
        mapStore().setFilterActive(c.to);
        settle();
        EXPECT_TRUE(takeParkingQueries().isEmpty());
    }
}

TEST_F(ParkingRulesTest, ClosingTheStayPickerForcesAQueryOnAnyLayerAndOpeningItDoesNothing)
{
    start();
    // With this card open an unforced query would be skipped, so the query seen after the close
    // proves that it was forced.
    openCarParkCard();
    takeParkingQueries();

    viewState().setIsParkingTimePickerPresented(true);
    EXPECT_TRUE(takeParkingQueries().isEmpty());
    viewState().setIsParkingTimePickerPresented(false);
    EXPECT_EQ(takeParkingQueries(), QStringList{retryForced});
    // A repeated close is not a new close.
    viewState().setIsParkingTimePickerPresented(false);
    EXPECT_TRUE(takeParkingQueries().isEmpty());
}

TEST_F(ParkingRulesTest, OpeningAndClosingTheSortPickerEachResortOnce)
{
    start();
    // Set-up has already re-sorted once, so the counts below are differences from this baseline.
    const int resorts = m_parkingQueries.resorts;

    viewState().setShowSortByParkingTimePickerPresented(true);
    // The repeated value adds nothing: true, true gives 1, and the following false gives 2.
    viewState().setShowSortByParkingTimePickerPresented(true);
    EXPECT_EQ(m_parkingQueries.resorts - resorts, 1);
    viewState().setShowSortByParkingTimePickerPresented(false);
    EXPECT_EQ(m_parkingQueries.resorts - resorts, 2);
}

// Changes are judged by the place's id, and removing a place counts as one. The open car park card
// would swallow unforced queries.
TEST_F(ParkingRulesTest, AChangedPlaceForcesAQueryAroundTheNewPlaceWhileParkingIsTheChosenLayer)
{
    const auto a = placeAt("A", -37.60, 145.20);
    // Same id as the first place but other coordinates, so replacing one with the other must not
    // query.
    const auto sameA = placeAt("A", -37.61, 145.21);
    const auto b = placeAt("B", -37.50, 145.30);
    const struct {
        const char* name;
        std::shared_ptr<const model::LocationSearchResult> before;
        std::shared_ptr<const model::LocationSearchResult> after;
        FilterPOIType chosenLayer;
        QStringList queries;
    } cases[] = {
        {"chosen", nullptr, a, FilterPOIType::parking, {retryForced}},
        {"replaced", a, b, FilterPOIType::parking, {retryForced}},
        {"removed", a, nullptr, FilterPOIType::parking, {retryForced}},
        {"same id", a, sameA, FilterPOIType::parking, {}},
        {"chosen on another layer", nullptr, a, FilterPOIType::public_transport, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule depends on the layer last chosen, which is set apart from the active filter
        // used in the other tests.
        mapStore().setLastFilterActive(c.chosenLayer);
        start();
        // Replaces whatever place the previous case left, and is settled and dropped before the
        // change that is measured.
        choosePlace(c.before);
        settle();
        openCarParkCard();
        takeParkingQueries();

        choosePlace(c.after);
        settle();
        EXPECT_EQ(takeParkingQueries(), c.queries);
        // Closes the car park card, so the next case does its own set-up without one selected.
        selectParking(nullptr);
    }
}

// The limit is inclusive: 14.0 shows the hint and 14.5 does not. The layer must be parking as
// well, so zoom 10 on the stops or cycling layer shows nothing.
TEST_F(ParkingRulesTest, TheZoomHintShowsOnTheParkingLayerAtZoomFourteenOrFurtherOut)
{
    // Every ordered comparison with NaN is false, so an unknown zoom must end up hiding the hint,
    // as a missing region does.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct {
        FilterPOIType layer;
        std::optional<double> zoom;
        bool shown;
    } cases[] = {
        {FilterPOIType::parking, 14.0, true},          {FilterPOIType::parking, 9.5, true},
        {FilterPOIType::parking, 14.5, false},         {FilterPOIType::parking, notANumber, false},
        {FilterPOIType::parking, std::nullopt, false}, {FilterPOIType::public_transport, 10.0, false},
        {FilterPOIType::cycling, 10.0, false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.layer).toStdString() + " at " + (c.zoom ? std::to_string(*c.zoom) : "none"));
        mapStore().setFilterActive(c.layer);
        mapStore().setMapRegion(c.zoom ? std::optional(regionAt(regionLatitude, regionLongitude, *c.zoom))
                                       : std::nullopt);
        EXPECT_EQ(mapStore().shouldShowZoomingToViewParkings(), c.shown);
    }
}

// Traced: zoom 13 on the stops keeps false, parking turns it true, zoom 12 keeps true and zoom 16
// turns it false. Two writes result from four changes.
TEST_F(ParkingRulesTest, TheZoomHintIsWrittenOnlyWhenItChanges)
{
    start();
    QList<bool> written;
    // The current value arrives on subscribing and is not a change, so it is dropped.
    auto recording = mapStore().shouldShowZoomingToViewParkingsPublisher().dropFirst().sink(
        [&](bool shown) { written.append(shown); });

    mapStore().setMapRegion(regionAt(regionLatitude, regionLongitude, 13));
    mapStore().setFilterActive(FilterPOIType::parking);
    mapStore().setMapRegion(regionAt(regionLatitude, regionLongitude, 12));
    mapStore().setMapRegion(regionAt(regionLatitude, regionLongitude, 16));
    EXPECT_EQ(written, (QList<bool>{true, false}));
}

// A place card vetoes the press whatever else is shown; without it, any one of the other three
// flags is enough.
TEST_F(ParkingRulesTest, APinMayBeDroppedOnTheHomeCardWhileFindingOnTheMapOrOnAPinCardButNotOverAPlaceCard)
{
    const struct {
        const char* name;
        bool placeCard;
        bool homeCard;
        bool findingOnMap;
        bool pinCard;
        bool allowed;
    } cases[] = {
        {"home card", false, true, false, false, true},
        {"finding on the map", false, false, true, false, true},
        {"dropped-pin card", false, false, false, true, true},
        {"stop or car-park card", false, false, false, false, false},
        {"place card over the home card", true, true, false, false, false},
        {"place card while finding", true, false, true, true, false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes all four flags, so nothing carries over from the one before. The result
        // is read without settling, which requires the rule to run within the setters.
        viewState().setSelectedSearchResultCardPresented(c.placeCard);
        viewState().setDashboardCardPresented(c.homeCard);
        viewState().setFindingOnMapPresented(c.findingOnMap);
        viewState().setPinOnMapDetailInfoCardPresented(c.pinCard);
        EXPECT_EQ(mapStore().shouldAllowLongPress(), c.allowed);
    }
}

TEST_F(ParkingRulesTest, TheLongPressRuleIsWrittenAgainOnEveryFlagValue)
{
    start();
    ASSERT_TRUE(mapStore().shouldAllowLongPress());
    // Puts in a value that contradicts the rule. Writing a flag must then restore true, unlike the
    // zoom hint, which stays unwritten while its result is the same.
    mapStore().setShouldAllowLongPress(false);
    viewState().setFindingOnMapPresented(false);
    EXPECT_TRUE(mapStore().shouldAllowLongPress());
}

} // namespace
