/*
 * Checks the controller of the map screen: which cards and controls are drawn for a given state,
 * how much of the map stays free above the cards, when the map is redrawn, and what the screen's
 * actions do. The controller reads the view state, the card store and the map store, which the
 * coordinator also changes, so a test sets these, lets turns run and then reads the layers, flags
 * or signals. The rules can also be evaluated without a turn, which the large table of cases
 * relies on. Cases that need a fresh start take down the controller first and then what it was
 * built on.
 */
#include "cards_fixture.h"

#include "backend/identity_provider.h"
#include "backend/user_store.h"
#include "cards/map_presentation_controller.h"
#include "platform/geodesic.h"

#include "model/journey_detail_item.h"

#include <QSignalSpy>

#include <cmath>

using namespace cardstest;
using map::FilterPOIType;

namespace {

// Fixed switches, apart from the guidance settings, which a test sets to choose the radius around
// the destination.
class Features final : public backend::FeaturesConfiguration {
public:
    std::optional<model::LaunchConfiguration::TurnByTurn> guidance;

    bool isParkingEnabled() const override { return true; }
    bool isTurnByTurnEnabled() const override { return true; }
    bool isFavouritesEnabled() const override { return true; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return guidance; }
};

class Planner final : public cards::JourneyPlannerStore {
public:
    LocationSearchResultPtr to;
    LocationSearchResultPtr from;
    // Stays unset until the planner is told something, so "never told" differs from "told false".
    std::optional<bool> searchPresented;

    void reset() override {}
    LocationSearchResultPtr toDestination() const override { return to; }
    LocationSearchResultPtr fromDestination() const override { return from; }
    void setIsSearchPresented(bool presented) override { searchPresented = presented; }
};

// A guidance store whose destination a test can leave out, which stands for a trip without a
// journey.
class Guidance final : public cards::GuidanceStore {
public:
    std::optional<model::Coordinate> destination;
    int stopCount = 0;

    void reset() override {}
    void stopTracking() override { ++stopCount; }
    std::optional<model::Coordinate> journeyDestination() const override { return destination; }
};

// Does nothing: the destination search is drawn when its flag is raised and a store exists, so
// existing is all this has to do.
struct DestinationSearch final : cards::DestinationSearchStore {
    void cancelSearch() override {}
    void setSearchText(const QString&) override {}
    void setSearchResults(const QList<cards::SearchDestinationListItemPtr>&) override {}
};

// The layers drawn, by name, for short expectations.
QStringList drawn(const cards::MapPresentationLayers& layers)
{
    QStringList names;
    // The order here fixes the order of names in the expected lists of the cases, which are
    // compared as lists. A new layer needs an entry here, or no case would notice it.
    const QList<std::pair<const char*, bool>> all{
        {"mapLoadingError", layers.mapLoadingError},
        {"filterBar", layers.filterBar},
        {"settingsButton", layers.settingsButton},
        {"settingsPanel", layers.settingsPanel},
        {"parkingStayPicker", layers.parkingStayPicker},
        {"sortPicker", layers.sortPicker},
        {"homeCard", layers.homeCard},
        {"stopCard", layers.stopCard},
        {"parkingCard", layers.parkingCard},
        {"destinationSearch", layers.destinationSearch},
        {"chosenPlace", layers.chosenPlace},
        {"chosenPlaceCard", layers.chosenPlaceCard},
        {"journeyPlanner", layers.journeyPlanner},
        {"journeyDetails", layers.journeyDetails},
        {"guidance", layers.guidance},
        {"findingOnMap", layers.findingOnMap},
        {"droppedPin", layers.droppedPin},
        {"droppedPinCard", layers.droppedPinCard},
        {"resultsOnMap", layers.resultsOnMap},
        {"favouriteEditor", layers.favouriteEditor},
        {"endOfTripFeedback", layers.endOfTripFeedback},
    };
    for (const auto& [name, on] : all) {
        if (on)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// The screen controller over the card trio, with its coordinator settled, on an 800-point screen.
class MapPresentationControllerTest : public CardsFixture {
protected:
    MapPresentationControllerTest() { settle(); }
    // The controller refers to the coordinator in the base fixture and to the services below, so
    // it goes first.
    ~MapPresentationControllerTest() override { m_controller.reset(); }

    // Makes the controller on the first call and returns the same one afterwards. The edition
    // counts only when it is made: to change it, reset m_controller first, as the guidance test
    // does for each case.
    cards::MapPresentationController& controller(bool isMainEdition = false)
    {
        if (!m_controller) {
            start();
            m_controller = std::make_unique<cards::MapPresentationController>(
                *m_coordinator,
                cards::MapPresentationController::Services{m_user, m_features, m_location, isMainEdition});
            // The top space is worked out from this height; 800 is the base of the expected
            // numbers, such as 800 - 200 - 50 = 550.
            m_controller->setScreenHeight(800);
            settle();
        }
        return *m_controller;
    }
    // Declared before the user store, whose initialiser uses it; members are initialised in the
    // order of declaration.
    std::shared_ptr<backend::ScriptedIdentityService> m_identityService =
        std::make_shared<backend::ScriptedIdentityService>();
    backend::UserStore m_user{backend::FirebaseProvider::create(m_identityService, m_defaults,
                                                                backend::FirebaseProvider::Options{true}),
                              m_defaults};
    Features m_features;
    // Declared last among the members, so it is destroyed before the user store, features and
    // other members it was given.
    std::unique_ptr<cards::MapPresentationController> m_controller;
};

// --- The rules ---

struct RuleCase {
    const char* name;
    // Changes the state of a fresh screen; it is called after the controller has been made and
    // before anything is evaluated.
    std::function<void(cards::CardPresentationViewState&, cards::CardPresentationStore&)> given;
    // The names of the rules that must hold; a rule that holds but is not listed fails the case
    // too.
    QStringList rules;
    // The layers that must be drawn, in the order used by drawn().
    QStringList layers;
    double topSpace;
};

TEST_F(MapPresentationControllerTest, VisibilityRulesLayersAndTopSpace)
{
    using VS = cards::CardPresentationViewState;
    using CS = cards::CardPresentationStore;
    // A stop card needs three things: a details store, a selected marker and the raised flag. The
    // case with the flag alone shows that the home card then stays as if nothing were open.
    const auto stopOpen = [this](VS& v, CS& s) {
        s.setPointOfInterestDetailsStore(std::make_shared<FakeStopDetailsStore>());
        selectStop(stop("1"));
        v.setPointOfInterestDetailsCardPresented(true);
    };
    // The counterpart for a car park, with the same three parts.
    const auto carParkOpen = [this](VS& v, CS& s) {
        s.setPOIParkingDetailsStore(std::make_shared<FakeParkingDetailsStore>());
        selectParking(carPark("2"));
        v.setPOIParkingDetailsCardPresented(true);
    };
    // Needs both the journey and the flag; a flag without a journey draws the home layers.
    const auto journeyOpen = [](VS& v, CS& s) {
        s.setJourneyDetailsItem(std::make_shared<model::JourneyDetailItem>());
        v.setJourneyDetailsCardPresented(true);
    };
    const auto chosenPlace = [](VS& v, CS& s) {
        s.setSelectedSearchResult(place("p"));
        v.setSelectedSearchResultCardPresented(true);
    };
    // With a bottom safe area of 0 the home card keeps 200 points: 800 - 200 - 50.
    const double home = 550;
    const QStringList homeLayers{"filterBar", "settingsButton", "homeCard"};
    const QList<RuleCase> cases{
        {"the home card alone", [](VS&, CS&) {}, {"isNoViewDetailCardShown"}, homeLayers, home},
        // The home card goes down only through the full-screen rule, turns later.
        {"a stop card", stopOpen, {"isPointOfInterestDetailsShown"}, {"homeCard", "stopCard"}, 240},
        {"a stop flag without its store",
         [](VS& v, CS&) { v.setPointOfInterestDetailsCardPresented(true); },
         {"isNoViewDetailCardShown"},
         homeLayers,
         home},
        {"a stop and a car park: only the stop card, none of the other cards",
         [&](VS& v, CS& s) {
             // All four are raised at once. The rules for the stop and for the car park both hold,
             // but the layers settle the conflict: the stop card is drawn and the car park, the
             // chosen place and the guidance are not.
             stopOpen(v, s);
             carParkOpen(v, s);
             chosenPlace(v, s);
             v.setTurnbyTurnNavigationPresented(true);
         },
         {"isPointOfInterestDetailsShown", "isPOIParkingDetailsShown"},
         {"stopCard"},
         240},
        {"a car park", carParkOpen, {"isPOIParkingDetailsShown"}, {"parkingCard"}, 240},
        {"a stop flagged while the favourite editor is open",
         [&](VS& v, CS& s) {
             // Everything for a stop card is in place, yet the stop rule is false while the editor
             // is open. The editor is drawn because a stop is selected, and it hides finding on
             // the map and the dropped pin as well. Without a stop or place, as in the next case,
             // the editor flag draws no editor.
             stopOpen(v, s);
             v.setEditFavoutiteItemCardPresented(true);
             v.setFindingOnMapPresented(true);
             v.setPinOnMapDetailInfoCardPresented(true);
         },
         {},
         {"homeCard", "favouriteEditor"},
         home},
        {"the editor flag with neither a stop nor a place",
         [](VS& v, CS&) { v.setEditFavoutiteItemCardPresented(true); },
         {},
         {"homeCard"},
         home},
        {"journey details", journeyOpen, {}, {"homeCard", "journeyDetails"}, 600},
        {"journey details hide the searches and the chosen place",
         [&](VS& v, CS& s) {
             // Each of the others has its flag and its store or place, so they are missing from
             // the layers because of the open journey and not for want of data.
             journeyOpen(v, s);
             chosenPlace(v, s);
             s.setSearchDestinationStore(std::make_shared<DestinationSearch>());
             v.setSearchDestinationViewPresented(true);
             s.setJourneySearchStore(std::make_shared<Planner>());
             v.setJourneySearchViewPresented(true);
         },
         {},
         {"homeCard", "journeyDetails"},
         600},
        {"a journey flagged without a journey",
         [](VS& v, CS&) { v.setJourneyDetailsCardPresented(true); },
         {"isNoViewDetailCardShown"},
         homeLayers,
         home},
        {"destination search",
         [](VS& v, CS& s) {
             // The search lies over the home card: both its own rule and the one for "no detail
             // card" hold, so the filter bar and the settings button stay.
             s.setSearchDestinationStore(std::make_shared<DestinationSearch>());
             v.setSearchDestinationViewPresented(true);
         },
         {"isSearchDestinationShown", "isNoViewDetailCardShown"},
         {"filterBar", "settingsButton", "homeCard", "destinationSearch"},
         home},
        {"a chosen place",
         chosenPlace,
         {"isSearchResultDestinationDetailsShown"},
         {"homeCard", "chosenPlace", "chosenPlaceCard"},
         home},
        {"a chosen place under an open destination search",
         [&](VS& v, CS& s) {
             // The search flag has no store here, so no search is drawn, but the flag alone is
             // enough to hide the chosen place. What remains is the home card with its controls.
             chosenPlace(v, s);
             v.setSearchDestinationViewPresented(true);
         },
         {"isNoViewDetailCardShown"},
         homeLayers,
         home},
        {"a chosen place with the parking filter keeps the home card though lowered",
         [&](VS& v, CS& s) {
             // The flag for the home card is lowered, but with the parking filter and a chosen
             // place the nearby parking rule holds and the home card is drawn all the same. It
             // takes the place of the chosen place's own card, so "chosenPlaceCard" is missing.
             chosenPlace(v, s);
             v.setDashboardCardPresented(false);
             s.cardMap().showFilter(FilterPOIType::parking);
         },
         {"isSearchResultDestinationDetailsShown", "isNearbyParkingDestinationShown"},
         {"homeCard", "chosenPlace"},
         home},
        {"the journey planner",
         [](VS& v, CS& s) {
             // Like the destination search, the planner needs its store and its flag and leaves
             // the home card in place below.
             s.setJourneySearchStore(std::make_shared<Planner>());
             v.setJourneySearchViewPresented(true);
         },
         {"isJourneySearchShown", "isNoViewDetailCardShown"},
         {"filterBar", "settingsButton", "homeCard", "journeyPlanner"},
         home},
        {"finding on the map and a dropped pin: the pin, no home card",
         [](VS& v, CS&) {
             // Of the two flags the dropped pin wins, in the rules as well as in the layers. No
             // place is known for it yet, so the pin is drawn without its card.
             v.setFindingOnMapPresented(true);
             v.setPinOnMapDetailInfoCardPresented(true);
         },
         {"isPinOnMapDetailInfoCardShown"},
         {"droppedPin"},
         home},
        {"a dropped pin with its place",
         [](VS& v, CS& s) {
             // The place is what adds the pin's card to the layers of the case before.
             s.setSelectedSearchResult(place("p"));
             v.setPinOnMapDetailInfoCardPresented(true);
         },
         {"isPinOnMapDetailInfoCardShown"},
         {"droppedPin", "droppedPinCard"},
         home},
        {"a dropped pin over the parking map: the home card in place of the pin's card",
         [](VS& v, CS& s) {
             // The same pin and place as before, but on the parking map: the home card is drawn
             // although it was lowered, and the pin's card gives way to it.
             s.setSelectedSearchResult(place("p"));
             v.setPinOnMapDetailInfoCardPresented(true);
             v.setDashboardCardPresented(false);
             s.cardMap().showFilter(FilterPOIType::parking);
         },
         {"isPinOnMapDetailInfoCardShown", "isNearbyParkingDestinationShown"},
         {"homeCard", "droppedPin"},
         home},
        {"finding on the map",
         [](VS& v, CS&) { v.setFindingOnMapPresented(true); },
         {"isFindingOnMapCardShown"},
         {"findingOnMap"},
         home},
        {"guidance before finding on the map",
         [](VS& v, CS&) {
             // The rule for finding on the map still holds here; the precedence lies in the
             // layers, which draw the guidance alone.
             v.setTurnbyTurnNavigationPresented(true);
             v.setFindingOnMapPresented(true);
         },
         {"isFindingOnMapCardShown"},
         {"guidance"},
         home},
        {"results on the map",
         [](VS& v, CS&) { v.setSearchItemsOnMapPresented(true); },
         {},
         {"homeCard", "resultsOnMap"},
         home},
        {"the editor before the feedback form",
         [&](VS& v, CS& s) {
             // Both flags are raised and a place is chosen, so there is something to edit and the
             // editor comes first. The next case shows that the form is drawn when its flag stands
             // alone.
             s.setSelectedSearchResult(place("p"));
             v.setEditFavoutiteItemCardPresented(true);
             v.setEndOfTripFeedbackPresented(true);
         },
         {},
         {"homeCard", "favouriteEditor"},
         home},
        {"the feedback form",
         [](VS& v, CS&) { v.setEndOfTripFeedbackPresented(true); },
         {"isNoViewDetailCardShown"},
         {"filterBar", "settingsButton", "homeCard", "endOfTripFeedback"},
         home},
        {"a map error in place of the map and its filter bar",
         [](VS& v, CS&) { v.setMapLoadingErrorPresented(true); },
         {"isNoViewDetailCardShown"},
         {"mapLoadingError", "homeCard"},
         home},
        {"the settings panel over the pickers, without its button",
         [](VS& v, CS&) {
             // The open panel replaces the settings button, while both pickers are drawn as well;
             // none of them counts as a detail card, so the home card stays.
             v.setIsSettingPresented(true);
             v.setPickerDateTimePresented(true);
             v.setShowSortByParkingTimePickerPresented(true);
         },
         {"isNoViewDetailCardShown"},
         {"filterBar", "settingsPanel", "parkingStayPicker", "sortPicker", "homeCard"},
         home},
    };
    // These names are paired by position with the values read in the loop below, so a rule added
    // to one list has to go into the other at the same place.
    const QStringList ruleNames{"isPointOfInterestDetailsShown", "isPOIParkingDetailsShown",
                                "isSearchDestinationShown",      "isSearchResultDestinationDetailsShown",
                                "isJourneySearchShown",          "isFindingOnMapCardShown",
                                "isPinOnMapDetailInfoCardShown", "isNearbyParkingDestinationShown",
                                "isNoViewDetailCardShown"};
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh objects. They are taken down from the user to the used: the
        // controller, the coordinator, the view state, and the store last, by replacing it.
        // controller() then builds the rest again.
        m_controller.reset();
        m_coordinator.reset();
        m_viewState.reset();
        m_store = makeStore();
        // Taken before the state is changed: the rules look at the state when they are asked, so
        // the values read below already include the case's changes.
        const cards::MapPresentationRules& screen = controller().rules();
        c.given(viewState(), *m_store);
        const QList<bool> values{
            screen.isPointOfInterestDetailsShown(), screen.isPOIParkingDetailsShown(),
            screen.isSearchDestinationShown(),      screen.isSearchResultDestinationDetailsShown(),
            screen.isJourneySearchShown(),          screen.isFindingOnMapCardShown(),
            screen.isPinOnMapDetailInfoCardShown(), screen.isNearbyParkingDestinationShown(),
            screen.isNoViewDetailCardShown()};
        QStringList shown;
        for (qsizetype i = 0; i < ruleNames.size(); ++i) {
            if (values[i])
                shown.append(ruleNames[i]);
        }
        EXPECT_EQ(shown, c.rules);
        // Evaluated directly, without a turn. Otherwise the coordinator's later reactions, such as
        // lowering the home card behind a stop card, would mix with the layers of the given state.
        const auto layers = controller().evaluateLayers();
        EXPECT_EQ(drawn(layers), c.layers);
        EXPECT_DOUBLE_EQ(layers.availableTopSpace, c.topSpace);
    }
}

TEST_F(MapPresentationControllerTest, TheHomeCardKeepsItsLargerMinimumAboveATallSafeArea)
{
    auto& screen = controller();
    // 60 + 160 = 220 is more than 200.
    screen.setSafeAreaBottom(60);
    turn();
    // That makes 530, where a safe area of 0 leaves 550.
    EXPECT_DOUBLE_EQ(screen.layers().availableTopSpace, 800 - 220 - 50);
}

TEST_F(MapPresentationControllerTest, TheJourneyDetailsCardAtRestCoversTheMapFromItsTopStripDown)
{
    auto& screen = controller();
    // The journey is put straight into the store, not sent as a request, so the controller's own
    // calculation is tested without the coordinator opening the card.
    m_store->setJourneyDetailsItem(std::make_shared<model::JourneyDetailItem>());
    viewState().setJourneyDetailsCardPresented(true);
    turn();
    EXPECT_DOUBLE_EQ(screen.layers().availableTopSpace, 600) << "three quarters until the card tells";
    // The card rests higher: its map controls and its summary are left out of the map's space.
    screen.setJourneyDetailsCardTop(450);
    turn();
    EXPECT_DOUBLE_EQ(screen.layers().availableTopSpace, 450);
    // Lower down, the three quarters hold.
    screen.setJourneyDetailsCardTop(700);
    turn();
    // The space is the smaller of the two: a card top of 450 gives 450, one of 700 gives 600,
    // three quarters of 800.
    EXPECT_DOUBLE_EQ(screen.layers().availableTopSpace, 600);
}

// --- The redraw ---

TEST_F(MapPresentationControllerTest, TheCardOfAStopOrCarParkTheMapNoLongerSelectsClosesAtTheNextRedraw)
{
    auto& screen = controller();
    // Both cards have their store and their raised flag, but no marker is selected on the map.
    // That one missing part is what must close them.
    m_store->setPointOfInterestDetailsStore(std::make_shared<FakeStopDetailsStore>());
    viewState().setPointOfInterestDetailsCardPresented(true);
    m_store->setPOIParkingDetailsStore(std::make_shared<FakeParkingDetailsStore>());
    viewState().setPOIParkingDetailsCardPresented(true);

    // Nothing happens while the change is being made.
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_TRUE(viewState().pOIParkingDetailsCardPresented());
    // Made after the changes, so the spy counts redraws from the coming turn onwards.
    QSignalSpy redraws(&screen, &cards::MapPresentationController::layersChanged);
    // One turn is enough for the redraw to lower both flags; the stores go later, when the
    // coordinator has reacted to the flags.
    turn();
    EXPECT_FALSE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_FALSE(viewState().pOIParkingDetailsCardPresented());
    settle();
    // The coordinator tidied up after the lowered flags; the screen shows the home card again.
    EXPECT_FALSE(m_store->pointOfInterestDetailsStore());
    EXPECT_FALSE(m_store->pOIParkingDetailsStore());
    EXPECT_TRUE(screen.layers().homeCard);
    EXPECT_FALSE(screen.layers().stopCard);
    // At least one, since the lowered flags cause further changes and the exact number of redraws
    // is not part of the rule.
    EXPECT_GE(redraws.count(), 1);
}

TEST_F(MapPresentationControllerTest, ASelectedStopKeepsItsCardAcrossRedraws)
{
    auto& screen = controller();
    // Opened through the request, so the coordinator selects the stop and supplies its store; that
    // selection is what keeps the card open here, unlike in the test before.
    viewState().presentPointOfInterestDetailsCard().send(stop("7"));
    settle();
    EXPECT_TRUE(screen.layers().stopCard);
    EXPECT_DOUBLE_EQ(screen.layers().availableTopSpace, 240);
    // A redraw for an unrelated change.
    viewState().setIsSettingPresented(true);
    // If the redraw did not find the stop selected, the card would be closed here.
    settle();
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_TRUE(screen.layers().stopCard);
}

TEST_F(MapPresentationControllerTest, EveryRedrawUpdatesTheMapViewButThoseOfTheMapsOwnMoves)
{
    auto& screen = controller();
    viewState().presentPointOfInterestDetailsCard().send(stop("7"));
    settle();
    // Two signals are told apart: one tells the map view to update, the other that the drawn
    // layers or their space differ.
    QSignalSpy updates(&screen, &cards::MapPresentationController::mapViewRedrawn);
    QSignalSpy layers(&screen, &cards::MapPresentationController::layersChanged);

    // A change that leaves the layers and the top space as they were still updates the map, once a turn.
    viewState().setIsParkingTimePickerPresented(false);
    // Two changes in the same turn are gathered into one redraw, so the map view is updated once
    // and, as no layer changes, the other signal stays silent.
    viewState().setShowSortByParkingTimePickerPresented(false);
    turn();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(layers.count(), 0);

    // The camera's moves write the region into the map store: the map is not sent back to the stop.
    mapStore().setMapRegion(model::MapRegion());
    mapStore().setIsMapOnNorth(false);
    settle();
    EXPECT_EQ(updates.count(), 1);

    // Both in one turn: one update.
    mapStore().setIsMapOnNorth(true);
    viewState().setIsParkingTimePickerPresented(false);
    settle();
    EXPECT_EQ(updates.count(), 2);
}

TEST_F(MapPresentationControllerTest, TheMapFilterClosesTheCardsOfOtherLayers)
{
    // For a given filter, which of the two cards may stay open: stops belong to public transport,
    // car parks to parking, and the other filters keep neither.
    struct Case {
        FilterPOIType filter;
        bool stopStays;
        bool carParkStays;
    };
    // Called for its effect: the controller must exist before the filter changes, or nothing would
    // react to it.
    controller();
    for (const Case& c :
         {Case{FilterPOIType::public_transport, true, false}, Case{FilterPOIType::parking, false, true},
          Case{FilterPOIType::cycling, false, false}, Case{FilterPOIType::none, false, false}}) {
        SCOPED_TRACE(int(c.filter));
        viewState().setPointOfInterestDetailsCardPresented(true);
        viewState().setPOIParkingDetailsCardPresented(true);
        mapStore().setFilterActive(c.filter);
        // Checked before any turn runs. The filter closes the cards at once, and no marker is
        // selected here, so a redraw would be a second reason for a card to close.
        EXPECT_EQ(viewState().pointOfInterestDetailsCardPresented(), c.stopStays);
        EXPECT_EQ(viewState().pOIParkingDetailsCardPresented(), c.carParkStays);
        settle();
    }
}

// --- The screen actions ---

TEST_F(MapPresentationControllerTest, ResetToShowDashboardEndsTheMapModesAndDropsPlannerAndPins)
{
    auto& screen = controller();
    m_store->setJourneySearchStore(std::make_shared<Planner>());
    setPins({pinWithId("a")});
    // Raised to show the limit of the reset: the stop's card is still open at the end.
    viewState().setPointOfInterestDetailsCardPresented(true);
    QStringList log;
    FlagLog flags(viewState(), log);
    screen.actions().resetToShowDashboard();
    // None of these five was raised in this test, so the log shows what is written, in order, and
    // not only what changes.
    EXPECT_EQ(log, (QStringList{"pinOnMapDetailInfoCardPresented false", "searchItemsOnMapPresented false",
                                "findingOnMapPresented false", "editFavoutiteItemCardPresented false",
                                "isAddNewFavouriteViaLocationSearch false"}));
    // The planner and the pins are gone straight after the call, without a turn.
    EXPECT_FALSE(m_store->journeySearchStore());
    EXPECT_TRUE(mapStore().pins().isEmpty());
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
}

TEST_F(MapPresentationControllerTest, BackGoesToTheSearchThatLedToTheMapOrHome)
{
    struct Case {
        const char* name;
        // The name of a view state flag, matched by text further down to choose the setter.
        const char* mode; // the search mode on, or none
        int planner;      // 0: none, 1: with no ends, 2: with a destination
        FilterPOIType filter;
        // Expected in the request that clears the pins; in these cases it is true with the public
        // transport filter and false with cycling and parking.
        bool forceHideDashboard;
        // The flags the call must raise, by name; an empty list means that no search is opened.
        QStringList raised;
        bool home;
    };
    // The four ways back: with no planner, to the destination search; with a planner that has a
    // destination, to the journey search; with a planner without ends, to neither, though the home
    // card is still lowered; and with no search mode on, to the home screen.
    const QList<Case> cases{
        {"finding on the map, no planner",
         "findingOnMapPresented",
         0,
         FilterPOIType::public_transport,
         true,
         {"searchDestinationViewPresented"},
         false},
        {"results on the map, planner with a destination",
         "searchItemsOnMapPresented",
         2,
         FilterPOIType::cycling,
         false,
         {"journeySearchViewPresented"},
         false},
        {"adding a favourite, planner without ends",
         "isAddNewFavouriteViaLocationSearch",
         1,
         FilterPOIType::public_transport,
         true,
         {},
         false},
        {"a pin from the home card's favourites", nullptr, 0, FilterPOIType::parking, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.reset();
        m_coordinator.reset();
        m_viewState.reset();
        m_store = makeStore();
        auto& screen = controller();
        // Always made, but put into the store only for cases that have a planner. The last check
        // of the loop can then ask in each case whether it was told anything.
        auto planner = std::make_shared<Planner>();
        if (c.planner == 2)
            planner->to = place("to");
        if (c.planner)
            m_store->setJourneySearchStore(planner);
        mapStore().setFilterActive(c.filter);
        // Raised in each case, since going back starts from a pin on the map and has to close it.
        viewState().setPinOnMapDetailInfoCardPresented(true);
        if (c.mode) {
            if (QLatin1String(c.mode) == QLatin1String("findingOnMapPresented"))
                viewState().setFindingOnMapPresented(true);
            else if (QLatin1String(c.mode) == QLatin1String("searchItemsOnMapPresented"))
                viewState().setSearchItemsOnMapPresented(true);
            else
                viewState().setIsAddNewFavouriteViaLocationSearch(true);
        }
        QList<cards::CardPresentationViewState::SearchItemsOnMapRequest> requests;
        rx::Cancellable watch = viewState().presentSearchItemsOnMap().publisher().sink(
            [&](const cards::CardPresentationViewState::SearchItemsOnMapRequest& r) { requests.append(r); });
        // The log starts after the case has been set up, so flags raised by the set-up are not
        // taken for those raised by the call.
        QStringList log;
        FlagLog flags(viewState(), log);

        screen.actions().backToDestinationOrJourneySearch();
        ASSERT_EQ(requests.size(), 1);
        // An empty request takes the pins off the map; exactly one must be sent, whichever way
        // back is taken.
        EXPECT_TRUE(requests[0].data.isEmpty());
        EXPECT_EQ(requests[0].forceHideDashboard, c.forceHideDashboard);
        EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
        EXPECT_FALSE(viewState().findingOnMapPresented());
        EXPECT_FALSE(viewState().searchItemsOnMapPresented());
        QStringList raised;
        for (const QString& line : log) {
            // The ending " true" is five characters long, so chopped(5) leaves the flag's name:
            // "journeySearchViewPresented true" becomes "journeySearchViewPresented".
            if (line.endsWith(QLatin1String(" true")))
                raised.append(line.chopped(5));
        }
        EXPECT_EQ(raised, c.raised);
        // Home: the reset ran and dropped the planner; otherwise the home card went down.
        EXPECT_EQ(log.contains("dashboardCardPresented false"), !c.home);
        if (c.home) {
            // This entry belongs to the reset to the home screen, so finding it shows that the
            // reset ran.
            EXPECT_TRUE(log.contains("isAddNewFavouriteViaLocationSearch false"));
        }
        // The planner is told to show its search only when it has a destination; in the other
        // cases the value must still be unset, even where a planner is in the store.
        EXPECT_EQ(planner->searchPresented, c.planner == 2 ? std::optional(true) : std::nullopt);
    }
}

TEST_F(MapPresentationControllerTest, RouteToDestinationClosesTheMapCardsAndOpensThePlannerForThePair)
{
    auto& screen = controller();
    // Opened through the request, so that there is a selected stop with a card for the action to
    // close.
    viewState().presentPointOfInterestDetailsCard().send(stop("7"));
    settle();
    setPins({pinWithId("a"), pinWithId("b")});
    viewState().setPinOnMapDetailInfoCardPresented(true);
    QList<cards::CardPresentationViewState::JourneySearchRequest> requests;
    rx::Cancellable watch = viewState().presentJourneySearchView().publisher().sink(
        [&](const cards::CardPresentationViewState::JourneySearchRequest& r) { requests.append(r); });
    const auto source = place("from");
    const auto target = place("to");

    screen.actions().routeToDestination(source, target);
    // All checks follow the call directly: the cards are closed, the pins removed and the planner
    // asked for before it returns.
    EXPECT_TRUE(viewState().journeySearchViewPresented());
    EXPECT_FALSE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
    EXPECT_TRUE(mapStore().pins().isEmpty());
    ASSERT_EQ(requests.size(), 1);
    // The ends must arrive in their roles; swapped ends would plan the way back.
    EXPECT_EQ(requests[0].source, source);
    EXPECT_EQ(requests[0].target, target);
}

TEST_F(MapPresentationControllerTest, DroppedPinAndChosenPlaceActions)
{
    auto& screen = controller();
    // The back button over a dropped pin on the parking map brings the home card back.
    mapStore().setFilterActive(FilterPOIType::parking);
    m_store->setSelectedSearchResult(place("p"));
    viewState().setPinOnMapDetailInfoCardPresented(true);
    // Lowered first, so that the raised flag below must come from the action.
    viewState().setDashboardCardPresented(false);
    screen.actions().backFromDroppedPin();
    EXPECT_FALSE(m_store->selectedSearchResult());
    // The map store holds its own copy of the chosen place, which has to go together with the one
    // in the card store.
    EXPECT_FALSE(mapStore().selectedPlace());
    EXPECT_FALSE(viewState().pinOnMapDetailInfoCardPresented());
    EXPECT_TRUE(viewState().dashboardCardPresented());
    // Lets the reactions to the first half run out before the same place is chosen again.
    settle();

    // Closing a chosen place removes its own pins only.
    mapStore().setFilterActive(FilterPOIType::public_transport);
    m_store->setSelectedSearchResult(place("p"));
    viewState().setSelectedSearchResultCardPresented(true);
    // The chosen place's id occurs twice, with another pin in between: both must go and "q" must
    // stay, so neither removing the first match nor clearing the list would pass.
    setPins({pinWithId("p"), pinWithId("q"), pinWithId("p")});
    screen.actions().closeChosenPlace();
    EXPECT_FALSE(viewState().selectedSearchResultCardPresented());
    EXPECT_FALSE(m_store->selectedSearchResult());
    ASSERT_EQ(mapStore().pins().size(), 1);
    EXPECT_EQ(mapStore().pins()[0]->pointId(), "q");
}

// --- The return from guidance ---

TEST_F(MapPresentationControllerTest, ReturnFromGuidanceAsksFeedbackByEditionFinishedAndDistance)
{
    // The centre that the distances in the cases are measured from.
    const model::Coordinate destination{-37.8136, 144.9631};
    // A point due north of the destination, at the given distance or a hair nearer.
    const auto north = [&](double metres) {
        // Halves the range between lo and hi until it can shrink no further. The upper end of 0.01
        // degrees is a little over a kilometre, well beyond the 51 metres needed. lo moves only to
        // points nearer than the wanted distance, so the result does not overshoot it; for 0
        // metres no point is nearer and lo stays at 0, the destination itself.
        double lo = 0;
        double hi = 0.01;
        for (int i = 0; i < 80; ++i) {
            // The conditional expression yields one of the two variables, and mid is assigned to
            // that one.
            const double mid = (lo + hi) / 2;
            (platform::geodesicDistance(destination.latitude + mid, destination.longitude,
                                        destination.latitude, destination.longitude) < metres
                 ? lo
                 : hi) = mid;
        }
        return model::Coordinate{destination.latitude + lo, destination.longitude};
    };
    // One return from guidance. The name is shown on a failure, the next fields are the situation,
    // and the last two are the expected results.
    struct Case {
        const char* name;
        bool mainEdition;
        bool finished;
        std::optional<double> metresAway; // none: no position
        // The launch configuration's radius; 0: exactly the distance of the point 50 m away.
        std::optional<double> configuredRadius;
        bool withJourney;
        bool feedback;
        // Whether the user store still has the trip's route id afterwards.
        bool routeIdKept;
    };
    // The main edition never asks and forgets the route id at once. The other cases keep the id,
    // and a finished trip is asked about even without a position or a journey. An unfinished one
    // needs both, and a distance no greater than the radius: 30 metres passes with the default
    // radius and 31 does not.
    const QList<Case> cases{
        {"main edition, finished", true, true, 0.0, {}, true, false, false},
        {"main edition, at the destination", true, false, 0.0, {}, true, false, false},
        {"finished, no position, no journey", false, true, {}, {}, false, true, true},
        {"not finished, at the default radius", false, false, 30.0, {}, true, true, true},
        {"not finished, a metre beyond it", false, false, 31.0, {}, true, false, true},
        {"not finished, exactly at a configured radius", false, false, 50.0, 0.0, true, true, true},
        {"not finished, a metre beyond it", false, false, 51.0, 0.0, true, false, true},
        {"not finished, without a journey", false, false, 0.0, {}, false, false, true},
        {"not finished, without a position", false, false, {}, {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_controller.reset();
        m_coordinator.reset();
        m_viewState.reset();
        m_store = makeStore();
        m_features.guidance = model::LaunchConfiguration::TurnByTurn{};
        // An unset radius is passed on as unset, which leaves the choice of the default to the
        // controller.
        m_features.guidance->destinationCompleteMeters = c.configuredRadius;
        // The 0 is replaced by the measured distance of the very point used as the position in the
        // 50-metre case. Both sides of the comparison are then the same number, which shows that a
        // distance equal to the radius counts as arrived.
        if (c.configuredRadius == 0.0) {
            const auto at = north(50);
            m_features.guidance->destinationCompleteMeters = platform::geodesicDistance(
                at.latitude, at.longitude, destination.latitude, destination.longitude);
        }
        m_location.location.send(c.metresAway ? std::optional(north(*c.metresAway)) : std::nullopt);
        m_user.setMainRouteId(QStringLiteral("route-1"));
        // The edition is fixed when the controller is made, so this has to follow the resets
        // above.
        auto& screen = controller(c.mainEdition);
        auto guidance = std::make_shared<Guidance>();
        if (c.withJourney)
            guidance->destination = destination;
        m_store->setTurnByTurnNavigationStore(guidance);
        // Three flags are raised, so the return has to close the journey details and the planner
        // along with the guidance.
        viewState().setJourneyDetailsCardPresented(true);
        viewState().setJourneySearchViewPresented(true);
        viewState().setTurnbyTurnNavigationPresented(true);
        int recentred = 0;
        const rx::Cancellable watch =
            mapStore().recentredPublisher().publisher().sink([&](rx::Unit) { ++recentred; });

        screen.actions().resetToHomeScreenFromTBT(c.finished);
        EXPECT_FALSE(viewState().journeyDetailsCardPresented());
        EXPECT_FALSE(viewState().journeySearchViewPresented());
        EXPECT_FALSE(viewState().turnbyTurnNavigationPresented());
        EXPECT_EQ(guidance->stopCount, 1);
        // Checked before the clock moves: the route id is dropped or kept during the call itself,
        // not with the delayed form.
        EXPECT_EQ(m_user.mainRouteId().has_value(), c.routeIdKept);
        // The form and the return to the user's position are due at 500 on the test's clock: at
        // 499 neither may have happened, and one step later both are decided.
        m_scheduler.advance(499);
        EXPECT_FALSE(viewState().endOfTripFeedbackPresented());
        EXPECT_EQ(recentred, 0);
        m_scheduler.advance(1);
        // Recentring takes place in each case, also in those where no feedback is asked for.
        EXPECT_EQ(viewState().endOfTripFeedbackPresented(), c.feedback);
        // The map was brought back to the user.
        EXPECT_EQ(recentred, 1);
        // The guidance store stays for the feedback form.
        EXPECT_EQ(m_store->turnByTurnNavigationStore(), guidance);
    }
}

TEST_F(MapPresentationControllerTest, ClosingTheFeedbackFormForgetsTheTripsRouteId)
{
    auto& screen = controller();
    viewState().setEndOfTripFeedbackPresented(true);
    m_user.setMainRouteId(QStringLiteral("route-1"));
    // When the form is shown the route id is still kept, and closing it is the point at which the
    // id is dropped.
    screen.actions().closeEndOfTripFeedback();
    EXPECT_FALSE(viewState().endOfTripFeedbackPresented());
    EXPECT_FALSE(m_user.mainRouteId());
}

// --- What the cards are given ---

TEST_F(MapPresentationControllerTest, TheStopCardsFavouriteMarkFollowsTheFavouriteStopsById)
{
    auto& screen = controller();
    viewState().presentPointOfInterestDetailsCard().send(stop("s1"));
    settle();
    EXPECT_FALSE(screen.isStopFavourited());
    // The same name under another id is another stop.
    m_favourites.stops = {namedStop("s2", "Place s1")};
    // Any change of the view state would do. It causes the redraw in which the favourites are
    // looked at again.
    viewState().setIsSettingPresented(true);
    settle();
    EXPECT_FALSE(screen.isStopFavourited());
    QSignalSpy changed(&screen, &cards::MapPresentationController::cardInputsChanged);
    // Now the id matches and the name does not, so the mark must come from the id.
    m_favourites.stops.append(namedStop("s1", "Other"));
    viewState().setIsSettingPresented(false);
    settle();
    EXPECT_TRUE(screen.isStopFavourited());
    // The mark changes once, from false to true, so the cards are told once.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MapPresentationControllerTest, TheJourneyPlannerSearchesCyclingOnlyAfterTheCyclingFilter)
{
    using Type = cards::MapPresentationController::JourneySearchType;
    auto& screen = controller();
    for (const auto& [filter, expected] :
         QList<std::pair<FilterPOIType, Type>>{{FilterPOIType::cycling, Type::cycle},
                                               {FilterPOIType::public_transport, Type::all},
                                               {FilterPOIType::parking, Type::all},
                                               {FilterPOIType::none, Type::all}}) {
        // It is the remembered filter that is set here and not the one in use, since the planner's
        // kind depends on the former.
        mapStore().setLastFilterActive(filter);
        settle();
        EXPECT_EQ(screen.journeySearchType(), expected) << int(filter);
    }
}

// --- The pickers and the settings panel ---

TEST_F(MapPresentationControllerTest, DoneClosesBothFlagsOfTheStayPicker)
{
    auto& screen = controller();
    screen.actions().openParkingTimePicker();
    // This flag alone is enough to draw the stay picker, as the case with the settings panel
    // shows. Lowering just the other one would leave the picker on the screen.
    viewState().setPickerDateTimePresented(true);
    settle();
    EXPECT_TRUE(screen.layers().parkingStayPicker);
    screen.actions().finishParkingStayPicker();
    // Both flags are down as soon as the call returns; the layer follows with the next redraw,
    // hence the settle() before it is checked.
    EXPECT_FALSE(viewState().isParkingTimePickerPresented());
    EXPECT_FALSE(viewState().pickerDateTimePresented());
    settle();
    EXPECT_FALSE(screen.layers().parkingStayPicker);
}

TEST_F(MapPresentationControllerTest, TheSettingsButtonAndTheMapErrorCard)
{
    auto& screen = controller();
    screen.actions().openSettings();
    settle();
    EXPECT_TRUE(screen.layers().settingsPanel);
    // The panel and its button exclude each other; closing the panel must bring the button back.
    EXPECT_FALSE(screen.layers().settingsButton);
    screen.actions().closeSettings();
    settle();
    EXPECT_TRUE(screen.layers().settingsButton);

    // The map's load errors reach the view state's request; a reload sends none.
    QList<cards::CardPresentationViewState::MapLoadingError> errors;
    rx::Cancellable watch = viewState().mapLoadingError().publisher().sink(
        [&](const cards::CardPresentationViewState::MapLoadingError& e) { errors.append(e); });
    // The error goes in at the subject handed to the map view and comes out at the view state with
    // no turn in between. An empty value has to pass too, as it is what takes the error card away.
    screen.mapViewSubjects()->mapLoadingError->send(std::nullopt);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0]);
}

} // namespace
