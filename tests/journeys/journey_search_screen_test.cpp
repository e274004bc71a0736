/*
 * Drives the view state of the journey search screen over the planner fixture's store, with a
 * backend answered by hand and a URL opener that records. Data goes from a filter sent to the
 * store, through the test's answer, to the rows and result area of the view. Taps go outward to
 * the host callbacks, the analytics records or the maps hand-off. Planning is queued on a
 * scheduler, so tests run it until idle between acting and checking. make() has to come before
 * open(), because the view is built on the current store.
 */
#include "journey_screen_fakes.h"
#include "planner_fixture.h"

#include "journeys/journey_maps_hand_off.h"
#include "journeys/journey_search_view_state.h"
#include "kit/localized_string.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/system_maps_app.h"
#include "model/localized_text.h"
#include "platform/recording_url_opener.h"
#include "support/qml_singletons.h"

#include <QCoreApplication>

namespace {

using namespace journeys_test;
using journeys::JourneyListItem;
using journeys::JourneySearchViewState;
using model::JourneyLegType;
using model::JourneyTransportType;
using Area = JourneySearchViewState::ResultArea;

// Collects what the view sends outward in plain lists and a counter, so the effect of a tap can be
// read after it. There is no view until a test calls open().
class JourneySearchScreenTest : public PlannerTest {
protected:
    JourneySearchScreenTest()
    {
        // The client is declared after screenAnalytics, so the two are linked here, once both
        // exist. Without the link, events() and lastLabel() would miss what the screen reports
        // through screenAnalytics.
        screenAnalytics.appMeasurement = &measurementClient;
        host.journeyListItemSelected = [this](const auto& item) { selected.append(item); };
        host.setPresented = [this](bool on) { presented.append(on); };
        host.backAction = [this] { ++backs; };
    }
    // Drops the view before the members it was built on. Member destruction alone would end
    // cancellables first, while the view was still alive.
    ~JourneySearchScreenTest() override { view.reset(); }

    JourneySearchViewState&
    open(JourneySearchViewState::JourneySearchType type = JourneySearchViewState::JourneySearchType::all)
    {
        // On a second call the new view is built before the old one is destroyed, so both exist
        // for a moment. A test that replaces the store has to reset the view first.
        view = std::make_unique<JourneySearchViewState>(*store, screenAnalytics, testsupport::appAlerts(),
                                                        handOff, host, type);
        return *view;
    }
    // A plan of public transport answered with these journeys.
    void planWith(const QList<model::Journey>& journeys)
    {
        // Narrowing to public transport gives a known request to answer. The newest match is
        // taken, since earlier plans may have left requests with the same modes.
        store->sendSearchFilter({QStringLiteral("public_transport")});
        scheduler.runUntilIdle();
        const auto index = backend.lastIndexOf(QStringLiteral("public_transport"));
        // A failed ASSERT leaves this helper only, not the calling test, which then goes on
        // without journeys.
        ASSERT_GE(index, 0);
        // Route r1 comes with the answer because the tram legs in these tests refer to it by that
        // id.
        backend.answer(index, model::JourneyRoutes{journeys, {route("r1", "86")}, {}});
        scheduler.runUntilIdle();
    }
    // The app-measurement events of these names, in order, with their parameters.
    QList<platform::RecordingAppMeasurement::Event> events(const QStringList& names) const
    {
        QList<platform::RecordingAppMeasurement::Event> found;
        for (const auto& event : measurement.events())
            if (names.contains(event.name))
                found.append(event);
        return found;
    }
    QString lastLabel(const QString& name) const
    {
        // A missing event and an event without parameters both give an empty string, so a
        // comparison with a real label fails instead of reading an absent value.
        const auto found = events({name});
        return found.isEmpty() || !found.last().parameters
                   ? QString()
                   : found.last().parameters->value("button_label").toString();
    }
    // Flattens the log across sends, so walk followed by bicycle reads the same as one send of
    // both. The log fills only in tests that subscribe to the store's filter changes.
    QStringList sentFilters()
    {
        QStringList sent;
        for (const auto& filters : filterLog)
            for (const auto type : filters)
                sent.append(model::rawValue(type));
        return sent;
    }

    // Only https can be opened at first, so the comgooglemaps app counts as missing until a test
    // adds its scheme. Declared ahead of routeUrls, mapsApp and handOff, which are built from it.
    platform::RecordingUrlOpener opener{{"https"}};
    testsupport::RouteUrlOpener routeUrls{opener};
    std::unique_ptr<kit::SystemMapsApp> mapsApp = kit::SystemMapsApp::viaUrlOpener(opener);
    ScreenAnalytics screenAnalytics;
    backend::FirebaseClient measurementClient{measurement};
    journeys::JourneyMapsHandOff handOff{opener, *mapsApp};
    JourneySearchViewState::Host host;
    QList<std::shared_ptr<model::JourneyDetailItem>> selected;
    QList<bool> presented;
    int backs = 0;
    QList<Store::TransportTypes> filterLog;
    std::unique_ptr<JourneySearchViewState> view;
    rx::CancellableSet cancellables;
};

TEST_F(JourneySearchScreenTest, LoadingWinsOverAnErrorWhichWinsOverTheMessage)
{
    struct Case {
        bool loading;
        bool error;
        bool none;
        Area area;
    };
    // With all three inputs true, Loading wins; clearing loading gives Error, and clearing error
    // as well gives NoJourneys. The last row shows that loading also hides a list with nothing
    // wrong in it.
    const QList<Case> cases{{true, true, true, Area::Loading},
                            {false, true, true, Area::Error},
                            {false, false, true, Area::NoJourneys},
                            {false, false, false, Area::List},
                            {true, false, false, Area::Loading}};
    for (const Case& c : cases)
        EXPECT_EQ(JourneySearchViewState::resultArea(c.loading, c.error, c.none), c.area);
}

TEST_F(JourneySearchScreenTest, RowsAreOrderedByArrivalKeepingTheStoreOrderOfTies)
{
    // Arriving 10:05, 09:50, 09:50 in this order.
    const auto a = JourneyListItem::make(journey(JourneyTransportType::publicTransport, 3600, {}, 0), {}, {},
                                         deviceLocale());
    const auto b =
        JourneyListItem::make(journey(JourneyTransportType::walk, 2700, {}, 0), {}, {}, deviceLocale());
    // Starts 35 minutes after the other two: 9:05 plus 35 minutes plus 600 seconds is 9:50, which
    // ties with 9:05 plus 2700 seconds for b.
    const auto c =
        JourneyListItem::make(journey(JourneyTransportType::drive, 600, {}, 35), {}, {}, deviceLocale());
    const auto sorted = JourneySearchViewState::sortedByArrival({a, b, c});
    // b stays ahead of c because it came first in the input, so the sort has to be stable. a
    // arrives last and moves from the front to the end.
    EXPECT_EQ(sorted, (JourneySearchViewState::Items{b, c, a}));
}

TEST_F(JourneySearchScreenTest, BeforeTheFirstPlanTheMessageFollowsTheEnds)
{
    make(home, nullptr);
    // The scheduler is not run in this test, so both messages are read before a queued plan can
    // start. Setting the missing destination changes the text at once.
    open();
    EXPECT_EQ(view->resultArea(), Area::NoJourneys);
    EXPECT_EQ(view->noJourneysText(), kit::LocalizedString::Journey::search_criteria_not_met());
    store->setToDestination(work);
    EXPECT_EQ(view->noJourneysText(), kit::LocalizedString::Journey::none_available());
}

TEST_F(JourneySearchScreenTest, TheChipsStartFromTheStoreOrFromTheSearchType)
{
    {
        rx::CancellableSet log;
        make(home, work);
        store->searchFilterChanged()
            .publisher()
            .sink([this](const auto& f) { filterLog.append(f); })
            .storeIn(log);
        // The store already holds walk and cycle when the view opens, so they win over the
        // publicTransport search type. Clearing the log afterwards drops this send and leaves only
        // what the view itself might send.
        store->searchFilterChanged().send({JourneyTransportType::walk, JourneyTransportType::cycle});
        scheduler.runUntilIdle();
        filterLog.clear();
        open(JourneySearchViewState::JourneySearchType::publicTransport);
        EXPECT_EQ(view->activeFilters(), QStringList({"walk", "bicycle"}));
        EXPECT_TRUE(filterLog.isEmpty());
        // The view has to go before make() below replaces the store it was built on.
        view.reset();
    }

    make(home, work); // filters [all]
    // Subscribed before open(), because the view sends its filter while it is being built; the
    // checks follow without running the scheduler.
    store->searchFilterChanged()
        .publisher()
        .sink([this](const auto& f) { filterLog.append(f); })
        .storeIn(cancellables);
    open(JourneySearchViewState::JourneySearchType::cycle);
    // With the store at its default, the search type decides the chip and is also sent to the
    // store. A second send would show up below as a second entry.
    EXPECT_EQ(view->activeFilters(), QStringList({"bicycle"}));
    EXPECT_EQ(sentFilters(), QStringList({"bicycle"}));
}

TEST_F(JourneySearchScreenTest, ATapOpensTheDetailsHandsOffOrDoesNothingByTheJourneysKind)
{
    make(home, work);
    open();
    auto walkFirst = journey(JourneyTransportType::drive, 600,
                             {moveLeg(JourneyLegType::walk, 60), moveLeg(JourneyLegType::drive, 540)}, 0);
    // With no first leg to read, the hand-off falls back to driving, which gives dirflg=d below.
    auto noLegs = journey(JourneyTransportType::drive, 660, {}, 0);
    auto mixed = journey(JourneyTransportType::cycle, 720,
                         {moveLeg(JourneyLegType::cycle, 60), rideLeg(JourneyLegType::tram, "r1")}, 0);
    auto bike = cycleJourney(780, 0);
    auto transit =
        journey(JourneyTransportType::publicTransport, 840, {rideLeg(JourneyLegType::tram, "r1")}, 0);
    // Passed in reverse order of arrival. The journeys take 14, 13, 12, 11 and 10 minutes from the
    // same start, so row 0 is the last one here, and the taps below also check that an index
    // refers to the sorted rows.
    planWith({transit, bike, mixed, noLegs, walkFirst});
    ASSERT_EQ(view->resultArea(), Area::List);
    ASSERT_EQ(view->rows().size(), 5); // by arrival: walkFirst, noLegs, mixed, bike, transit

    // Public transport: the details card, no bike state.
    view->selectJourney(4);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.last()->transportType, JourneyTransportType::publicTransport);
    EXPECT_TRUE(screenAnalytics.states.isEmpty());
    EXPECT_EQ(lastLabel("PT_returned_routes_tapped"), "public_transport");
    EXPECT_EQ(screenAnalytics.facebookEvents, QStringList({"PT_returned_routes_tapped"}));

    // Cycling only: reported and opened.
    view->selectJourney(3);
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(screenAnalytics.states, QStringList({"lumra:bike_route_result"}));

    // Cycling with a tram: reported, nothing else.
    view->selectJourney(2);
    EXPECT_EQ(selected.size(), 2);
    // The second state comes from the mixed journey: being of the cycle type is enough for the
    // report, while opening the details also needs legs by bike only.
    EXPECT_EQ(screenAnalytics.states.size(), 2);
    EXPECT_EQ(handOff.handOffCount(), 0);
    EXPECT_EQ(events({"PT_returned_routes_tapped"}).size(), 3);

    // Driving: the system maps app (the other one is missing), walking when it starts on foot.
    view->selectJourney(0);
    view->selectJourney(1);
    EXPECT_EQ(selected.size(), 2);
    ASSERT_EQ(opener.openedUrls().size(), 2);
    EXPECT_TRUE(opener.openedUrls().at(0).toString().endsWith("dirflg=w"));
    EXPECT_TRUE(opener.openedUrls().at(1).toString().endsWith("dirflg=d"));
    EXPECT_EQ(handOff.handOffCount(), 2);

    // With the other maps app installed it takes the hand-off, with the mode's own name.
    opener.setOpenableSchemes({"https", "comgooglemaps"});
    view->selectJourney(0);
    // The installed app is picked up at the next tap, without reopening the view. The coordinates
    // are home and then work, latitude first.
    EXPECT_TRUE(opener.openedUrls().last().toString().startsWith(
        "comgooglemaps://?saddr=-37.81,144.96&daddr=-37.85,145.01"));
    EXPECT_TRUE(opener.openedUrls().last().toString().endsWith("directionsmode=walking"));
    EXPECT_EQ(handOff.lastAddress(), opener.openedUrls().last().toString());
}

TEST_F(JourneySearchScreenTest, ATapWithoutBothEndsIsIgnored)
{
    make(home, work);
    open();
    planWith({journey(JourneyTransportType::publicTransport, 840, {rideLeg(JourneyLegType::tram, "r1")}, 0)});
    // Taken before the destination is cleared, so the tap has a real item whatever happens to the
    // list. value(0) gives null for an empty list, which the ASSERT then reports.
    const auto item = store->journeyListItems().value(0);
    ASSERT_NE(item, nullptr);
    store->setToDestination(nullptr);
    scheduler.runUntilIdle();
    view->handleClickOnRoute(item);
    EXPECT_TRUE(selected.isEmpty());
    // The tap is dropped before the analytics too, not only before the details open.
    EXPECT_TRUE(events({"PT_returned_routes_tapped"}).isEmpty());
}

TEST_F(JourneySearchScreenTest, ACancelledPlanShowsTheErrorAndAsksForTheUpdateAlert)
{
    QList<kit::LumraAlert::Alert> alerts;
    // These are the same shared alerts that open() gives to the view, so whatever the view
    // presents is caught here.
    testsupport::appAlerts()
        .presentAlertPublisher()
        .publisher()
        .sink([&](const auto& a) { alerts.append(a); })
        .storeIn(cancellables);
    make(home, work);
    open();
    store->sendSearchFilter({QStringLiteral("public_transport")});
    scheduler.runUntilIdle();
    backend.fail(backend.lastIndexOf(QStringLiteral("public_transport")),
                 platform::UrlError(platform::UrlError::Cancelled));
    scheduler.runUntilIdle();
    EXPECT_EQ(view->resultArea(), Area::Error);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().id, kit::LumraAlert::LumraAlertId::searchDestination);
    ASSERT_TRUE(alerts.first().cancelAction.has_value()); // not forced

    // The alert's store button plans again, like the error view's retry.
    const qsizetype before = backend.requests.size();
    alerts.first().primaryAction->handler();
    scheduler.runUntilIdle();
    // A plan can send several requests, so the check asks for growth and not for an exact number.
    EXPECT_GT(backend.requests.size(), before);

    // Any other failure shows only the error view.
    backend.fail(backend.requests.size() - 1, statusError(404));
    scheduler.runUntilIdle();
    // This is still the alert from the cancelled plan; the 404 added none.
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(JourneySearchScreenTest, PullToRefreshPlansAgainAndEndsAfterOneAndAHalfSeconds)
{
    make(home, work);
    open();
    planWith({journey(JourneyTransportType::publicTransport, 840, {rideLeg(JourneyLegType::tram, "r1")}, 0)});
    const qsizetype before = backend.requests.size();
    view->pullToRefresh();
    EXPECT_TRUE(view->isRefreshing());
    // Runs the queued work without using up the refresh time, so the 1499 ms below still count
    // from the pull.
    scheduler.runUntilIdle();
    EXPECT_GT(backend.requests.size(), before);
    // The new requests stay unanswered, yet the flag falls at 1500 ms: the view's indicator
    // follows the clock and not the answer. The two checks, one millisecond apart, pin the limit
    // from both sides.
    scheduler.advance(std::chrono::milliseconds(1499));
    EXPECT_TRUE(view->isRefreshing());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(view->isRefreshing());
}

TEST_F(JourneySearchScreenTest, TheFieldsSwapTheEndsAndTheTimeRowOpensThePicker)
{
    make(home, nullptr);
    open();
    // Now on the device's clock: 10:00am.
    const QString departText = model::LocalizedText::capitalized(kit::LocalizedString::Journey::depart_at());
    EXPECT_EQ(view->timeText(), departText + " 10:00am");

    // An absent end is swapped like a present one: the origin becomes null and home becomes the
    // destination. The flag toggles, so the second swap restores both the ends and the flag.
    view->swap();
    EXPECT_EQ(store->fromDestination(), nullptr);
    EXPECT_EQ(store->toDestination(), home);
    EXPECT_TRUE(view->isSwapped());
    view->swap();
    EXPECT_FALSE(view->isSwapped());
    EXPECT_EQ(store->fromDestination(), home);
    const auto swaps = events({"reverse_origin_dest_tapped"});
    ASSERT_EQ(swaps.size(), 2);
    EXPECT_FALSE(swaps.first().parameters.has_value());

    view->tapTimeRow();
    EXPECT_TRUE(view->isTimePickerPresented());
    // The reported label is the text the row showed when it was tapped, here the departure time.
    EXPECT_EQ(lastLabel("date_time_tapped"), view->timeText());

    // Done with an arrival time: the row reads it.
    view->confirmTime(QDateTime(QDate(2026, 12, 14), QTime(18, 30), QTimeZone::utc()), 1);
    EXPECT_FALSE(view->isTimePickerPresented());
    EXPECT_EQ(view->timeText(),
              model::LocalizedText::capitalized(kit::LocalizedString::Journey::arrive_by()) + " 6:30pm");
    // An empty variant clears the chosen time, so the store goes back to planning with the current
    // time.
    view->confirmTime(QVariant(), 0);
    EXPECT_FALSE(store->selectedDate().has_value());
}

TEST_F(JourneySearchScreenTest, LeavingLowersTheFlagThenRunsTheBackAction)
{
    make(home, work);
    open();
    view->appeared();
    view->handleBackAction();
    // The single entry is the false sent on leaving, so neither opening nor appearing raises the
    // flag through the host.
    EXPECT_EQ(presented, QList<bool>({false}));
    EXPECT_EQ(backs, 1);
    // The whole visit, from open() to leaving, reports the home state once.
    EXPECT_EQ(screenAnalytics.states, QStringList({"lumra:journey_planner:home"}));
}

} // namespace
