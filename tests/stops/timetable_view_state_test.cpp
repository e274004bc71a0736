/*
 * Checks how a run's stops become timetable rows, and how the view state acts on them. The first
 * tests call TimetableRows directly with made-up stops. The later ones go through a store: it asks
 * the fake data source for a timetable, the test resolves or rejects that request and runs the
 * virtual scheduler so the outcome arrives, and the view state then exposes rows, scrolls or
 * raises a banner. The last test follows the screen report to the marketing recorder.
 */
#include "stops/departure_timetable_view_state.h"
#include "stops/timetable_rows.h"

#include "backend/scoped_fatal_hook.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/modal_presenter.h"
#include "kit/ui/network_availability.h"
#include "platform/recording_analytics.h"
#include "stops_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using stops::DepartureTimetableStore;
using stops::DepartureTimetableViewState;
using stops::ScheduledDepartureListItem;
using stops::TimetableRows;
using namespace stops_test;

namespace {

// Stops a minute apart from the origin; ids "s0", "s1", ...
QList<model::DepartureStop> run(int count, int firstOffsetMin = 0)
{
    QList<model::DepartureStop> stops;
    for (int i = 0; i < count; ++i) {
        model::DepartureStop stop;
        stop.stopId = u"s"_qs + QString::number(i);
        stop.stopName = u"Stop "_qs + QString::number(i);
        // A negative offset starts the run before the origin: run(3, -10) leaves at 17:20, 17:21
        // and 17:22.
        stop.departureTime = {origin().addSecs(60 * (firstOffsetMin + i)), QTimeZone(10 * 3600)};
        stops.append(stop);
    }
    return stops;
}

struct Flags {
    bool isFirst, isLast, fillCircle, isInPast, isPreviousInPast;
    const char* identifier;
};

void expectFlags(const QList<TimetableRows::Row>& rows, const std::vector<Flags>& expected)
{
    // A failed ASSERT returns from this helper, which keeps the loop from indexing rows that are
    // not there; the calling test goes on.
    ASSERT_EQ(rows.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[qsizetype(i)];
        const auto& e = expected[i];
        EXPECT_EQ(r.isFirst, e.isFirst);
        EXPECT_EQ(r.isLast, e.isLast);
        EXPECT_EQ(r.fillCircle, e.fillCircle);
        EXPECT_EQ(r.isInPast, e.isInPast);
        EXPECT_EQ(r.isPreviousInPast, e.isPreviousInPast);
        EXPECT_EQ(r.identifier, QString::fromLatin1(e.identifier));
    }
}

} // namespace

TEST(TimetableRows, MarkedStopAndRowFlags)
{
    const QDateTime scheduled = origin().addSecs(120);
    {
        SCOPED_TRACE("five stops, the third at the scheduled time");
        // The marked row is the first stop at or after the scheduled time. Here that is 17:32, so
        // of 17:30 to 17:34 the third is marked; the two before it are past, and isPreviousInPast
        // is the same flag moved down one row. Rows between the first and the last carry "stop_"
        // and their index as identifier.
        const auto rows =
            TimetableRows::rows(run(5), scheduled, QLocale(QLocale::English, QLocale::Australia));
        expectFlags(rows, {{true, false, false, true, false, ""},
                           {false, false, false, true, true, "stop_1"},
                           {false, false, true, false, true, "stop_2"},
                           {false, false, false, false, false, "stop_3"},
                           {false, true, false, false, false, ""}});
    }
    {
        SCOPED_TRACE("every stop earlier: the first is marked, nothing faded");
        // 17:20 to 17:22 all lie before 17:32, so no stop qualifies and the mark falls back to row
        // 0. Past means above the marked row, so no row is past, although the times are.
        expectFlags(
            TimetableRows::rows(run(3, -10), scheduled, QLocale(QLocale::English, QLocale::Australia)),
            {{true, false, true, false, false, ""},
             {false, false, false, false, false, "stop_1"},
             {false, true, false, false, false, ""}});
    }
    {
        SCOPED_TRACE("the last stop marked");
        // 17:31:50 falls between the second stop (17:31) and the third (17:32), so the last row is
        // marked.
        expectFlags(TimetableRows::rows(run(3, 0), origin().addSecs(110),
                                        QLocale(QLocale::English, QLocale::Australia)),
                    {{true, false, false, true, false, ""},
                     {false, false, false, true, true, "stop_1"},
                     {false, true, true, false, true, ""}});
    }
    {
        SCOPED_TRACE("one stop: first, not last, filled");
        expectFlags(TimetableRows::rows(run(1, 5), scheduled, QLocale(QLocale::English, QLocale::Australia)),
                    {{true, false, true, false, false, ""}});
    }
    {
        SCOPED_TRACE("two stops: no identifiers");
        expectFlags(TimetableRows::rows(run(2, 5), scheduled, QLocale(QLocale::English, QLocale::Australia)),
                    {{true, false, true, false, false, ""}, {false, true, false, false, false, ""}});
    }
    EXPECT_TRUE(TimetableRows::rows({}, scheduled, QLocale(QLocale::English, QLocale::Australia)).isEmpty());
}

TEST(TimetableRows, ALateRunMarksTheRidersStopNotTheOneBefore)
{
    // Harton Station is due at 6:07 pm and the run is 3 minutes late: the run's times are live ones,
    // so Gilton Station (due 6:05) leaves at 6:08, after Harton's scheduled time.
    const QDateTime six = QDateTime(QDate(2023, 4, 5), QTime(18, 0), QTimeZone(10 * 3600));
    QList<model::DepartureStop> stops;
    const std::pair<const char*, int> calls[] = {
        {"Marrin", 3}, {"Gilton Station", 5}, {"Harton Station", 7}, {"Lenby", 9}, {"Oster Park", 11}};
    for (const auto& [name, minute] : calls) {
        model::DepartureStop stop;
        // Gives "harton" for "Harton Station", the form the departure ids below use after their
        // hyphen.
        stop.stopId = QString::fromLatin1(name).section(u' ', 0, 0).toLower();
        stop.stopName = QString::fromLatin1(name);
        // The live times become 6:06, 6:08, 6:10, 6:12 and 6:14.
        stop.departureTime = {six.addSecs(60 * (minute + 3)), QTimeZone(10 * 3600)};
        stops.append(stop);
    }
    const QDateTime scheduled = six.addSecs(7 * 60);
    const QDateTime estimated = six.addSecs(10 * 60);
    struct Case {
        const char* what;
        TimetableRows::Departure departure;
        int marked;
    };
    // The id and the live time count when the estimate differs from the schedule. Due 6:07,
    // expected 6:10: the schedule alone would pick Gilton at 6:08, while the id or the estimate
    // picks Harton, index 2. Due 6:13, expected 6:10: the schedule would pick Oster Park at 6:14,
    // the estimate again Harton. With no estimate, 6:08 picks Gilton, index 1, though the id names
    // Harton.
    const Case cases[] = {
        {"the id names the rider's stop", {scheduled, estimated, u"run951-harton"_qs}, 2},
        {"no stop in the id: the live times", {scheduled, estimated, u"run951"_qs}, 2},
        {"three minutes early, no stop in the id", {six.addSecs(13 * 60), six.addSecs(10 * 60), {}}, 2},
        // On time the times are alike and the date rule stands, even against the id.
        {"on time", {six.addSecs(10 * 60), six.addSecs(10 * 60), u"run951-gilton"_qs}, 2},
        {"no live time", {six.addSecs(8 * 60), {}, u"run951-harton"_qs}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TimetableRows::markedIndex(stops, c.departure), c.marked);
        const auto rows =
            TimetableRows::rows(stops, c.departure, QLocale(QLocale::English, QLocale::Australia));
        ASSERT_EQ(rows.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rows[i].fillCircle, i == c.marked) << rows[i].title.toStdString();
            if (i > 0 && i < 4) {
                EXPECT_EQ(rows[i].isInPast, i < c.marked) << rows[i].title.toStdString();
            }
        }
    }
}

TEST(TimetableRows, TimesAreShownInEachStopsZone)
{
    auto stops = run(2);
    // Swaps the zone and leaves the instant alone: 17:31 at +10:00 reads 7:31am in UTC.
    stops[1].departureTime.timeZone = QTimeZone::utc();
    const auto rows = TimetableRows::rows(stops, origin(), QLocale(QLocale::English, QLocale::Australia));
    EXPECT_EQ(rows[0].title, u"Stop 0"_qs);
    EXPECT_EQ(rows[0].time, u"5:30pm"_qs);
    EXPECT_EQ(rows[1].time, u"7:31am"_qs);
}

// Shared parts for the view state tests. The order of members matters: device comes first, so its
// virtual main scheduler is set up before the others are built and outlives them; subscriptions
// comes last, so it is destroyed first, before the counter and the presenter its sink uses.
struct TimetableViewStateTest : ::testing::Test {
    Device device;
    FakeTimetables timetables;
    testsupport::OutsideAnalytics analytics;
    kit::NetworkAvailabilitySubject network;
    kit::LumraBannerStore banner{false, std::nullopt, std::nullopt, {}, {}, std::nullopt, network};
    platform::RecordingMarketingAnalytics marketing;
    int dismissals = 0;
    kit::ModalPresenter modals;
    rx::CancellableSet subscriptions;

    TimetableViewStateTest()
    {
        network.set(false);
        modals.dismissModalPublisher().publisher().sink([this] { ++dismissals; }).storeIn(subscriptions);
    }

    // A departure of run "dep-x"; its id names stop s3.
    DepartureTimetableStore::Row departure(const QString& id = u"dep-s3"_qs)
    {
        // Due at 17:31 and on time, which is s1's minute in run(n). A scroll to another row
        // therefore shows that the id was used. The namespace is spelled out because this member
        // hides the free function of the same name.
        return ScheduledDepartureListItem::make(
            stops_test::departure(id, u"R-1"_qs, 120, origin().addSecs(60)), route(u"R-1"_qs), {}, origin(),
            device.clock);
    }
};

TEST_F(TimetableViewStateTest, ScrollsToTheCurrentStopReadWhenTheDeferralRuns)
{
    DepartureTimetableStore store(departure(), timetables, analytics);
    DepartureTimetableViewState state;
    state.setStore(&store);
    QSignalSpy scrolls(&state, &DepartureTimetableViewState::scrollToRow);

    // By now the store has asked for its timetable, so the newest request holds the promise to
    // answer. Two stops are too few to contain s3.
    timetables.requests.back().resolve(model::DepartureTimetable{run(2)});
    device.scheduler.runUntilIdle();
    state.listShown();
    // The run changes before the scroll runs: the index is read then.
    store.setStops(run(6));
    // 299 ms and then 1 ms more pin the delay to 300 ms after listShown.
    device.scheduler.advance(299ms);
    EXPECT_EQ(scrolls.count(), 0);
    device.scheduler.advance(1ms);
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.at(0).at(0).toInt(), 3) << "the stop the departure id names";
    EXPECT_EQ(state.rows().size(), 6);
}

TEST_F(TimetableViewStateTest, TheListOfALateRunFillsTheStopOfTheDeparture)
{
    // Due at s2's scheduled minute, 90 s late: the run's live times put s1 after that minute.
    auto late = ScheduledDepartureListItem::make(
        stops_test::departure(u"dep-s2"_qs, u"R-1"_qs, 120, origin().addSecs(90), 90), route(u"R-1"_qs), {},
        origin(), device.clock);
    DepartureTimetableStore store(late, timetables, analytics);
    DepartureTimetableViewState state;
    state.setStore(&store);
    // s0 to s4 leave from 17:31 to 17:35. The departure is scheduled for 17:31:30 and expected at
    // 17:33; the date rule alone would fill s1 at 17:32, while the live time and the id both give
    // s2.
    timetables.requests.back().resolve(model::DepartureTimetable{run(5, 1)});
    device.scheduler.runUntilIdle();
    // The rows arrive as maps. A missing key would read as false, so the check on row 2 is the one
    // that proves fillCircle is there.
    const QVariantList rows = state.rows();
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i].toMap().value(u"fillCircle"_qs).toBool(), i == 2) << i;
}

TEST_F(TimetableViewStateTest, NoScrollToAFirstOrLastStopNorAfterTheViewHasGone)
{
    struct Case {
        const char* name;
        QString departureId;
        int stops;
    };
    // What counts is the stop's place in the loaded run: s1 would be a middle stop in a longer
    // run, but it is the last of two, so it does not scroll either.
    const Case cases[] = {
        {"first stop", u"dep-s0"_qs, 5},
        {"last stop", u"dep-s4"_qs, 5},
        {"two stops", u"dep-s1"_qs, 2},
        {"no stops", u"dep"_qs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepartureTimetableStore store(departure(c.departureId), timetables, analytics);
        DepartureTimetableViewState state;
        state.setStore(&store);
        QSignalSpy scrolls(&state, &DepartureTimetableViewState::scrollToRow);
        timetables.requests.back().resolve(model::DepartureTimetable{run(c.stops)});
        device.scheduler.runUntilIdle();
        state.listShown();
        device.scheduler.advance(1s);
        EXPECT_EQ(scrolls.count(), 0);
    }

    DepartureTimetableStore store(departure(), timetables, analytics);
    timetables.requests.back().resolve(model::DepartureTimetable{run(6)});
    device.scheduler.runUntilIdle();
    // On the heap so that it can be destroyed before the store and while its scroll is still
    // waiting.
    auto state = std::make_unique<DepartureTimetableViewState>();
    state->setStore(&store);
    state->listShown();
    state.reset();
    device.scheduler.advance(1s); // nothing left to run on
}

TEST_F(TimetableViewStateTest, AFailedLoadRaisesACloseBannerThatDismissesAndHidesEvenOffline)
{
    DepartureTimetableStore store(departure(), timetables, analytics);
    DepartureTimetableViewState state;
    state.setStore(&store);
    // Attached before the request is rejected, so the failure has a banner to raise and the close
    // action a presenter to dismiss through.
    state.setAlertStore(&banner);
    state.setModals(&modals);
    timetables.requests.back().reject(statusError(500));
    device.scheduler.runUntilIdle();

    ASSERT_TRUE(banner.isShowBanner());
    ASSERT_EQ(banner.type(), kit::Banner::BannerType::close);
    EXPECT_FALSE(store.isLoading());
    EXPECT_TRUE(store.stops().isEmpty());

    // The network is down: the banner's own rule would keep it up.
    banner.handleBannerAction();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(banner.isShowBanner());
}

TEST_F(TimetableViewStateTest, ReportsItsScreenState)
{
    testsupport::OutsideAnalytics recorded({nullptr, &marketing});
    DepartureTimetableStore store(departure(), timetables, recorded);
    DepartureTimetableViewState state;
    state.setStore(&store);
    state.reportShown();
    EXPECT_EQ(marketing.trackedStates(), QStringList{u"lumra:map:poi_timetable"_qs});

    // The analytics come with the store: a view without one stops the app.
    ScopedFatalHook fatal;
    DepartureTimetableViewState alone;
    // While the hook lives, the fatal stop arrives as a FatalStop exception, which lets the test
    // carry on after it.
    EXPECT_THROW(alone.reportShown(), FatalStop);
    // Still the one state from before: the failed call tracked nothing.
    EXPECT_EQ(marketing.trackedStates().size(), 1);
}
