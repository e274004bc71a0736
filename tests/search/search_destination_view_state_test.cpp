/*
 * Checks the rules of the search screen on top of a real search store: what it shows, and what a
 * pick, a button or a missing permission sets off. Searches run through the store as in the app,
 * while the recent searches are a shared value that the tests can set directly. What the screen
 * tells its host lands in recorders: picked places, picked favourites, and a log of flag changes
 * in the order they were made. Picks from a list are delivered on a later turn, so those tests
 * settle the scheduler before looking.
 */
#include "kit/localized_string.h"
#include "kit/ui/lumra_alert.h"
#include "search_screen_fixture.h"

using namespace searchtest;
using namespace std::chrono_literals;
using ResultState = search::SearchDestinationViewState::ResultState;

namespace {

class SearchScreenRules : public SearchScreenFixture {};

TEST_F(SearchScreenRules, ShowsTheFirstResultStateThatApplies)
{
    // One screen lives through the whole test, so each state must follow from the current data.
    // The order that shows is error first, then the outcome of a search, then recent searches, and
    // the bare map entry when there is nothing else.
    const auto screen = makeViewState();
    EXPECT_EQ(screen->resultState(), ResultState::FindOnMapOnly);

    recentSearchItems.set({recentItem(u"r1"_qs, u"Museum"_qs)});
    EXPECT_EQ(screen->resultState(), ResultState::RecentSearches);
    EXPECT_EQ(screen->recentRows().size(), 1);

    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}});
    EXPECT_EQ(screen->resultState(), ResultState::Results);
    EXPECT_EQ(screen->resultRows().size(), 1);

    searchAndAnswer(u"zzz"_qs, {});
    EXPECT_EQ(screen->resultState(), ResultState::NoResult);

    // An error hides whatever else there is.
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}});
    // Done step by step because this request has to fail. The rows of the search before are still
    // in the store, which proves that the error wins over them.
    store.setSearchText(u"town h"_qs);
    device.scheduler.advance(search::SearchDestinationStore::debounceDelay + 1ms);
    places.requests.back()->fail(backend::BackendError(backend::APIError::badResponse()));
    settle();
    EXPECT_EQ(store.searchResults().size(), 1);
    EXPECT_EQ(screen->resultState(), ResultState::Error);

    // Emptying the field goes back to the recent searches once a search clears the error.
    searchAndAnswer(u"park"_qs, {});
    store.setSearchText(QString());
    settle();
    EXPECT_EQ(screen->resultState(), ResultState::RecentSearches);
}

TEST_F(SearchScreenRules, ThePlaceholderNamesTheEndBeingChosen)
{
    ViewState::Options options;
    // The end is read from the options a screen is made with, so a new screen is made for each of
    // the two.
    options.searchFor = ViewState::SearchResultFor::from;
    EXPECT_EQ(makeViewState(options)->placeholderText(), kit::LocalizedString::Search::where_from());
    options.searchFor = ViewState::SearchResultFor::to;
    EXPECT_EQ(makeViewState(options)->placeholderText(), kit::LocalizedString::Search::where_to());
}

TEST_F(SearchScreenRules, FavouritesAreOfferedOnlyOutsideTheMainEdition)
{
    // Of the pairs tried, only false followed by true shows the strip, so both arguments have to
    // be right.
    EXPECT_FALSE(ViewState::showsFavouritesStrip(true, true));
    EXPECT_FALSE(ViewState::showsFavouritesStrip(false, false));
    EXPECT_TRUE(ViewState::showsFavouritesStrip(false, true));
    EXPECT_EQ(ViewState::favouriteIcon(model::FavouriteType::education), u"fav_school_ic"_qs);
    EXPECT_EQ(ViewState::favouriteIcon(model::FavouriteType::public_transport), u"fav_other_address_ic"_qs);
}

TEST_F(SearchScreenRules, APickedResultIsRecordedAndSentOnTheNextTurn)
{
    const auto screen = makeViewState();
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}, {u"p2"_qs, u"Town Park"_qs}});
    screen->pickResult(1);
    // Further picks are blocked from the tap until the pick has been delivered, so a quick second
    // tap cannot send another place in between.
    EXPECT_TRUE(screen->selectionDisabled());
    EXPECT_TRUE(selected.isEmpty());
    settle();
    EXPECT_FALSE(screen->selectionDisabled());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->id(), u"p2"_qs);
    EXPECT_TRUE(log.isEmpty()) << "the host decides what a plain pick closes";

    // The pick has to land in two places: the shared list that the screen shows and the stored
    // records.
    ASSERT_EQ(recentSearchItems.value().size(), 1);
    EXPECT_EQ(recentSearchItems.value().first()->destinationResult().id(), u"p2"_qs);
    const QVariantList stored = defaults.records(u"RECENT_SEACH_ITEMS"_qs);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toMap().value(u"destinationResult"_qs).toMap().value(u"name"_qs),
              u"Town Park"_qs);
}

TEST_F(SearchScreenRules, AFavouritesPlaceClosesTheScreenAndRunsTheFavouriteAction)
{
    // The favourite has the same id as the result found below but its own name, "Work". Receiving
    // that name later shows that the favourite is sent and not the search result.
    favourites = {model::FavouriteItem(u"p1"_qs, u"Work"_qs, u"Town Hall"_qs, std::nullopt, -37.8, 144.9,
                                       model::FavouriteType::work)};
    const auto screen = makeViewState();
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}});
    screen->pickResult(0);
    settle();
    EXPECT_TRUE(selected.isEmpty());
    ASSERT_EQ(favouritesSelected.size(), 1);
    EXPECT_EQ(favouritesSelected.first().name(), u"Work"_qs);
    // Unlike a plain pick, this one closes the screen itself, and the flag for adding a favourite
    // is cleared before the screen goes.
    EXPECT_EQ(log, (QStringList{u"adding favourite off"_qs, u"presented off"_qs}));
    EXPECT_EQ(recentSearchItems.value().size(), 1) << "still kept as a recent search";

    // A pill is the same pick, at once.
    screen->pickFavourite(0);
    EXPECT_EQ(favouritesSelected.size(), 2);
}

TEST_F(SearchScreenRules, ARecentSearchIsSentAndTheListKeepsItsOrder)
{
    recentSearchItems.set({recentItem(u"r1"_qs, u"Museum"_qs), recentItem(u"r2"_qs, u"Gallery"_qs)});
    const auto screen = makeViewState();
    screen->pickRecentSearch(1);
    settle();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->name(), u"Gallery"_qs);
    ASSERT_EQ(recentSearchItems.value().size(), 2);
    EXPECT_EQ(recentSearchItems.value().first()->destinationResult().id(), u"r1"_qs);
    // The list was set directly on the shared value and never stored. The missing key therefore
    // shows that picking a known search writes nothing.
    EXPECT_FALSE(defaults.contains(u"RECENT_SEACH_ITEMS"_qs));

    // Clearing does write, and it leaves an empty list under the key instead of removing the key.
    screen->clearRecentSearch();
    EXPECT_TRUE(recentSearchItems.value().isEmpty());
    EXPECT_TRUE(defaults.contains(u"RECENT_SEACH_ITEMS"_qs));
    EXPECT_TRUE(defaults.records(u"RECENT_SEACH_ITEMS"_qs).isEmpty());
    EXPECT_EQ(screen->resultState(), ResultState::FindOnMapOnly);
}

TEST_F(SearchScreenRules, LeavingForTheMapSetsTheHostsFlagsInOrder)
{
    const auto screen = makeViewState();
    screen->findOnMap();
    // The braces mark where the animation block begins and ends, so the log shows which flags
    // change inside it. All three have to.
    EXPECT_EQ(log, (QStringList{u"animation {"_qs, u"presented off"_qs, u"journey off"_qs, u"finding on"_qs,
                                u"}"_qs}));

    log.clear();
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}, {u"p2"_qs, u"Town Park"_qs}});
    screen->viewOnMap();
    // Showing results turns finding off where the call before turned it on, and the results are
    // switched on before the map is asked to show them.
    EXPECT_EQ(log, (QStringList{u"animation {"_qs, u"presented off"_qs, u"journey off"_qs, u"finding off"_qs,
                                u"results on map on"_qs, u"show on map, hiding home"_qs, u"}"_qs}));
    ASSERT_TRUE(shownOnMap);
    EXPECT_EQ(*shownOnMap, store.searchResults());

    log.clear();
    screen->handleBackAction();
    // Going back clears the favourite flag before the animation and calls the host's back action
    // only after it, so neither is part of the animated change.
    EXPECT_EQ(log, (QStringList{u"adding favourite off"_qs, u"animation {"_qs, u"presented off"_qs, u"}"_qs,
                                u"back"_qs}));
}

TEST_F(SearchScreenRules, YourLocationNeedsAPositionAndPermission)
{
    ViewState::Options options;
    options.allowsUserLocationSelection = true;
    const auto screen = makeViewState(options);
    QList<kit::LumraAlert::Alert> alerts;
    // The subscription is kept in a local so that it lasts as long as the test; the list it fills
    // is declared before it and so outlives it.
    const auto subscription = testsupport::appAlerts().presentAlertPublisher().publisher().sink(
        [&alerts](const auto& a) { alerts << a; });

    screen->selectYourLocation();
    EXPECT_TRUE(selected.isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().id, kit::LumraAlert::LumraAlertId::searchDestination);
    EXPECT_EQ(alerts.first().title, kit::LocalizedString::Error::location_title());
    // The alert only informs: it has neither a primary nor a cancel action.
    EXPECT_FALSE(alerts.first().primaryAction || alerts.first().cancelAction);

    location.location.send(model::Coordinate{-37.8, 145.0, -1, -1});
    settle();
    // The position is known now, but permission is gone. A position left over from earlier is not
    // enough, so a second alert follows and nothing is picked.
    location.permitted = false;
    screen->selectYourLocation();
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(alerts.size(), 2);

    location.permitted = true;
    screen->selectYourLocation();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->id(), u"USER_LOCATION_RESULT_ID"_qs);
    // The user's own position is sent like a place but is not kept as a recent search.
    EXPECT_TRUE(recentSearchItems.value().isEmpty());
    // The console line is written for all three taps, the two refused ones included.
    EXPECT_EQ(device.console.lines().count(u"Selected Your Location"_qs), 3);
}

TEST_F(SearchScreenRules, TheFieldTakesTheFocusAThirdOfASecondAfterTheScreenAppears)
{
    const auto screen = makeViewState();
    screen->appeared();
    // The delay is exactly 300 ms: still without focus at 299, focused one millisecond later.
    device.scheduler.advance(299ms);
    EXPECT_FALSE(screen->searchIsResponder());
    device.scheduler.advance(1ms);
    EXPECT_TRUE(screen->searchIsResponder());
}

// The screen reports itself on coming on screen, and each tap on "your location" whatever follows it.
TEST_F(SearchScreenRules, ReportsTheScreenAndEachYourLocationTap)
{
    ViewState::Options options;
    options.allowsUserLocationSelection = true;
    const auto screen = makeViewState(options);
    screen->appeared();
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:search:home"_qs});
    EXPECT_TRUE(analytics.events().isEmpty());

    const QString tapped =
        u"journey_planner_user_location_tapped: "_qs + kit::LocalizedString::Search::your_location();
    // The first tap comes without a position and selects nothing, the second one succeeds. Both
    // are reported, so there are two events for one selected place.
    screen->selectYourLocation();
    location.location.send(model::Coordinate{-37.8, 145.0, -1, -1});
    settle();
    screen->selectYourLocation();
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(analytics.events(), (QStringList{tapped, tapped}));
    EXPECT_EQ(analytics.states(), QStringList{u"lumra:search:home"_qs});
}

} // namespace
