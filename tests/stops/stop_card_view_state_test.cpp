/*
 * Checks what the stop card does in response to its store and to the user's taps. A test makes the
 * store and the card, resolves or rejects the newest request, then looks at the banner, the
 * alerts, the flag that shows the card and the recorded actions. A failed fetch goes one of two
 * ways: a cancelled one raises an alert and leaves the card open, another failure shows a banner
 * and lowers the flag. Lowering the flag and running the close action are separate steps, so the
 * tests check them separately.
 */
#include "stops/stop_card_view_state.h"

#include "model/destination_result.h"
#include "platform/recording_url_opener.h"
#include "stop_card_fixture.h"
#include "stops/disruption_alerts.h"
#include "support/qml_singletons.h"

#include <gtest/gtest.h>

using stops::JourneySearchEnds;
using stops::StopCardViewState;
using namespace stops_test;

namespace {

// A journey planner whose answers the test sets: filling names the end being searched for, and the
// two pointers are the ends already chosen, null until set.
struct Planner : JourneySearchEnds {
    SearchResultFor filling = SearchResultFor::from;
    LocationSearchResultPtr from;
    LocationSearchResultPtr to;
    SearchResultFor searchResultFor() const override { return filling; }
    LocationSearchResultPtr fromDestination() const override { return from; }
    LocationSearchResultPtr toDestination() const override { return to; }
};

QByteArray stopOfKind(const char* type, int disruptions)
{
    QByteArray body = fixture("points-of-interest/stop_details.json");
    // These edits are plain text replacements on the fixture's JSON, and they do nothing if its
    // wording or spacing differs.
    body.replace("\"type\": \"train_station\"", QByteArray("\"type\": \"") + type + '"');
    // Zero puts an empty list in place and moves the real one to a key named unused, which keeps
    // the JSON valid. Another count changes nothing: the fixture's own list stays, with the two
    // entries the alerts test expects.
    if (disruptions == 0)
        body.replace("\"disruptions\": [", "\"disruptions\": [], \"unused\": [");
    return body;
}

} // namespace

TEST_F(StopCardFixture, TheFaceFollowsTheFocusedDepartureAndItsCloseButtonReturnsToTheStop)
{
    make();
    answerDetails();
    answerDepartures(answer({u"R-86"_qs, u"R-10"_qs}, {u"R-86"_qs, u"R-10"_qs}));
    EXPECT_EQ(card->focusedDeparture(), nullptr);

    auto* row = departures().scheduledDepartures()[1].get();
    // Focus is set on the departures store, not on the card. The card's face follows it, and the
    // details store responds with a timetable store, which sends one request.
    departures().setFocusedDeparture(row);
    EXPECT_EQ(card->focusedDeparture(), row);
    ASSERT_TRUE(store->departureTimetableStore());
    EXPECT_EQ(timetables.requests.size(), 1u);

    // Clearing through the card reaches back into both stores: the departures store loses its
    // focus and the timetable store goes with it.
    card->clearFocus();
    EXPECT_EQ(card->focusedDeparture(), nullptr);
    EXPECT_EQ(departures().onFocusScheduledDeparture(), nullptr);
    EXPECT_EQ(store->departureTimetableStore(), nullptr);
    EXPECT_TRUE(presentation.pointOfInterestDetailsCardPresented()) << "the card stays open";
    EXPECT_EQ(closes, 0);
}

TEST_F(StopCardFixture, ACancelledFetchRaisesTheUpdateAlertAndKeepsTheCardOpen)
{
    platform::RecordingUrlOpener opener;
    // The alert's store button opens a URL; this sends it to the recorder for the length of the
    // test.
    testsupport::RouteUrlOpener routeUrls{opener};
    make();
    details.requests.back().reject(platform::UrlError(platform::UrlError::Cancelled));
    device.scheduler.runUntilIdle();

    ASSERT_EQ(alerts.size(), 1);
    const auto& alert = alerts.first();
    EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::poiDetailsCard);
    ASSERT_TRUE(alert.primaryAction && alert.cancelAction) << "not forced: the alert can be closed";
    EXPECT_FALSE(banner.isShowBanner());
    EXPECT_TRUE(presentation.pointOfInterestDetailsCardPresented());

    // The handler may be empty, hence the check. Closing the alert must not fetch, so the request
    // count stays at one until the other button is used.
    alert.cancelAction->handler ? alert.cancelAction->handler() : void();
    EXPECT_EQ(details.requests.size(), 1u);
    alert.primaryAction->handler();
    EXPECT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(details.requests.size(), 2u) << "the store button fetches the details again";
}

TEST_F(StopCardFixture, AnyOtherFailureShowsTheRetryBannerAndClosesTheCard)
{
    make();
    details.requests.back().reject(statusError(500));
    device.scheduler.runUntilIdle();

    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_TRUE(banner.isShowBanner());
    EXPECT_NE(banner.type(), kit::Banner::BannerType::close);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
    EXPECT_EQ(closes, 0) << "the error path does not run the close action";

    banner.handleBannerAction();
    EXPECT_EQ(details.requests.size(), 2u) << "retry fetches into the same store";
}

TEST_F(StopCardFixture, AnErrorHeldBeforeTheCardCameIsHandledWhenItSubscribes)
{
    makeStore();
    details.requests.back().reject(statusError(500));
    device.scheduler.runUntilIdle();
    EXPECT_FALSE(banner.isShowBanner());

    // The store keeps its error, and subscribing delivers it at once: no turn of the loop is
    // needed between making the card and seeing the banner.
    makeCard();
    EXPECT_TRUE(banner.isShowBanner());
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
}

TEST_F(StopCardFixture, TheRouteButtonPassesTheStopAsThePlannersMissingEnd)
{
    const auto origin = std::make_shared<model::DestinationResult>();
    const auto destination = std::make_shared<model::DestinationResult>();
    Planner planner;
    planner.from = origin;
    planner.to = destination;
    struct Case {
        const char* name;
        const JourneySearchEnds* search;
        JourneySearchEnds::SearchResultFor filling;
        bool stopIsOrigin;
        model::LocationSearchResult* other;
    };
    // The stop goes in as the end being searched for and the planner's other end is kept: filling
    // the origin gives stop to destination, filling the destination gives origin to stop. Without
    // a planner the stop is the destination and the origin is null.
    const Case cases[] = {
        {"no planner", nullptr, JourneySearchEnds::SearchResultFor::from, false, nullptr},
        {"filling the origin", &planner, JourneySearchEnds::SearchResultFor::from, true, destination.get()},
        {"filling the destination", &planner, JourneySearchEnds::SearchResultFor::to, false, origin.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routes.clear();
        measurement.clear();
        planner.filling = c.filling;
        // The pass before lowered the flag. It is raised again, or the check after route() would
        // hold without route() doing anything.
        presentation.setPointOfInterestDetailsCardPresented(true);
        make(c.search);
        answerDetails();
        ASSERT_TRUE(store->locationSearchResult());

        card->route();
        ASSERT_EQ(routes.size(), 1);
        const auto& [from, to] = routes.first();
        EXPECT_EQ((c.stopIsOrigin ? from : to), store->locationSearchResult());
        EXPECT_EQ((c.stopIsOrigin ? to : from).get(), c.other);
        EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
        EXPECT_EQ(closes, 0);
        ASSERT_EQ(measurement.events().size(), 1);
        EXPECT_EQ(measurement.events().first().name, u"route_to_poi_button_tapped"_qs);
        EXPECT_EQ(measurement.events().first().parameters->value(u"button_label"_qs), u"route"_qs);
    }
}

TEST_F(StopCardFixture, AlertsButtonNamesStopsAndStationsAndPresentsTheStopsDisruptions)
{
    struct Case {
        const char* type;
        const char* text;
    };
    const Case cases[] = {
        {"tram_stop", "Stop alerts (2)"},
        {"night_bus_stop", "Stop alerts (2)"},
        {"train_station", "Station alerts (2)"},
        {"vline_station", "Station alerts (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        modals.clear();
        measurement.clear();
        make();
        EXPECT_FALSE(card->hasDisruptions());
        answerDetails(stopOfKind(c.type, 2));
        ASSERT_TRUE(card->hasDisruptions());
        EXPECT_EQ(card->alertsButtonText(), QString::fromUtf8(c.text));

        card->showAlerts();
        ASSERT_EQ(modals.size(), 1);
        const auto& modal = modals.first();
        EXPECT_EQ(modal.view, stops::DisruptionAlerts::view());
        EXPECT_EQ(modal.presentationStyle, kit::Modal::PresentationStyle::overCurrentContext);
        EXPECT_EQ(modal.transitionStyle, kit::Modal::TransitionStyle::crossDissolve);
        // The title is the button text without its count: cutting at the bracket turns "Stop
        // alerts (2)" into "Stop alerts". The analytics label further down keeps the count.
        EXPECT_EQ(modal.viewProperties.value(u"title"_qs).toString(),
                  QString::fromUtf8(c.text).section(u" ("_qs, 0, 0));
        EXPECT_EQ(modal.viewProperties.value(u"subtitle"_qs).toString(), u"Flinders Street Station"_qs);
        EXPECT_EQ(modal.viewProperties.value(u"disruptions"_qs).toList().size(), 2);
        ASSERT_EQ(measurement.events().size(), 1);
        EXPECT_EQ(measurement.events().first().name, u"station_alerts_tapped"_qs);
        EXPECT_EQ(measurement.events().first().parameters->value(u"button_label"_qs).toString(),
                  QString::fromUtf8(c.text));
    }
    make();
    answerDetails(stopOfKind("bus_stop", 0));
    EXPECT_FALSE(card->hasDisruptions());
}

TEST_F(StopCardFixture, FavouriteButtonFollowsTheSwitchAndWaitsForTheStop)
{
    features.favourites = false;
    make();
    EXPECT_FALSE(card->showsFavouriteButton());
    // The switch is read on each call, so a change shows on a card that is already made.
    features.favourites = true;
    EXPECT_TRUE(card->showsFavouriteButton());

    card->favourite();
    EXPECT_EQ(favouriteTaps, 0) << "disabled until the stop is loaded";
    answerDetails();
    card->favourite();
    EXPECT_EQ(favouriteTaps, 1);
    EXPECT_FALSE(card->isFavourited()) << "the card never changes the mark itself";
}

TEST_F(StopCardFixture, CloseAndBackRunTheCloseActionThenLowerTheFlag)
{
    make();
    card->close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());
    // Raised again so that back() has a flag to lower.
    presentation.setPointOfInterestDetailsCardPresented(true);
    card->back();
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(presentation.pointOfInterestDetailsCardPresented());

    card->cardShown();
    EXPECT_EQ(marketing.trackedStates(), QStringList{u"lumra:map:poi_details"_qs});
}
