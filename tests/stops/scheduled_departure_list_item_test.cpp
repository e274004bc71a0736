/*
 * Tests a single departure row, whose countdown texts and flags rewrite themselves as time passes.
 * A row is made from a departure, its route, the time the answer was received and a clock; it then
 * arms one timer at a time for the next moment its text can change. The tests move a fake
 * scheduler to either side of those moments and watch the row's publishers. Further cases cover
 * the clock text for distant departures, the late or early label, equality between rows and the
 * end of the timer with the row.
 */
#include "stops/scheduled_departure_list_item.h"

#include "stops_fixture.h"

#include <gtest/gtest.h>

using stops::ScheduledDepartureListItem;
using OnSchedule = stops::ScheduledDepartureListItem::OnSchedule;
using namespace stops_test;

namespace {

// A departure whose estimate reads 10:41pm in the zone, leaving in `inSec` when the answer came.
std::shared_ptr<ScheduledDepartureListItem> row(const QTimeZone& zone, qint64 inSec, const QDateTime& receipt,
                                                const platform::Clock& clock)
{
    // The lateness passed below is 0, so the estimate equals this schedule. It isn't tied to
    // inSec: the countdown follows inSec from the receipt, while the clock text reads 22:41
    // whatever inSec is.
    const QDateTime scheduled(QDate(2023, 4, 5), QTime(22, 41), zone);
    return ScheduledDepartureListItem::make(departure(u"dep-1"_qs, u"R-86"_qs, inSec, scheduled, 0, zone),
                                            route(u"R-86"_qs), {}, receipt, clock);
}

// The five countdown fields taken together, so one comparison checks that the texts and the flags
// agree.
struct Shown {
    QString title;
    QString subtitle;
    bool hasDeparted;
    bool departingNow;
    bool departingLater;

    friend bool operator==(const Shown&, const Shown&) = default;
    // GoogleTest finds this by argument lookup and prints both texts and the flags when a
    // comparison fails, instead of raw bytes.
    friend void PrintTo(const Shown& s, std::ostream* os)
    {
        *os << '"' << s.title.toStdString() << "\" \"" << s.subtitle.toStdString() << "\" departed "
            << s.hasDeparted << " now " << s.departingNow << " later " << s.departingLater;
    }
};

Shown shown(const ScheduledDepartureListItem& r)
{
    return {r.departingInTimeTitle(), r.departingInTimeSubtitle(), r.hasDeparted(), r.departingNow(),
            r.departingLater()};
}

class Countdown : public ::testing::TestWithParam<int> {
protected:
    // The QTimeZone constructor takes an offset in seconds, so this is UTC+10. Running both zones
    // shows that the countdown doesn't depend on the zone.
    QTimeZone zone() const { return GetParam() == 0 ? QTimeZone::utc() : QTimeZone(10 * 3600); }
};

} // namespace

TEST_P(Countdown, TextsFlagsAndNextStepAtEachRangeEdge)
{
    struct Case {
        qint64 d;
        Shown expected;
        // Seconds from d until the row writes its fields again, whether or not the text changes
        // then.
        int nextStepSec;
    };
    // While d is above zero the next step comes after d % 60 seconds, or after 1 when that is 0:
    // 125 steps at 120, and 120 steps at 119, where the minutes drop. From 0 the step is also 1 s
    // away, to Departed. Below zero the wait is 60 less the seconds past the minute: -125 waits 60
    // - 5 = 55 and steps at -180. Minutes are shown up to 3599; from 3600 the clock text takes
    // over.
    const Case cases[] = {
        {125, {u"2"_qs, u"mins"_qs, false, false, false}, 5},
        {120, {u"2"_qs, u"mins"_qs, false, false, false}, 1},
        {119, {u"1"_qs, u"min"_qs, false, false, false}, 59},
        {60, {u"1"_qs, u"min"_qs, false, false, false}, 1},
        {59, {u"Now"_qs, u""_qs, false, true, false}, 59},
        {30, {u"Now"_qs, u""_qs, false, true, false}, 30},
        {0, {u"Now"_qs, u""_qs, false, true, false}, 1},
        {-1, {u"Departed"_qs, u""_qs, true, false, false}, 59},
        {-59, {u"Departed"_qs, u""_qs, true, false, false}, 1},
        {-60, {u"Departed"_qs, u"1 min ago"_qs, true, false, false}, 60},
        {-61, {u"Departed"_qs, u"1 min ago"_qs, true, false, false}, 59},
        {-125, {u"Departed"_qs, u"2 mins ago"_qs, true, false, false}, 55},
        {3599, {u"59"_qs, u"mins"_qs, false, false, false}, 59},
        {3600, {u"10:41"_qs, u"pm"_qs, false, false, true}, 1},
        {7265, {u"10:41"_qs, u"pm"_qs, false, false, true}, 5},
    };
    // Shared by all cases, so its time keeps moving; each row takes the current time as its
    // receipt and therefore starts at exactly d.
    Device device(zone());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        auto r = row(zone(), c.d, device.clock.now(), device.clock);
        EXPECT_EQ(shown(*r), c.expected);
        int steps = 0;
        // A new subscriber is first given the current value; dropFirst skips it, so steps counts
        // only later writes.
        auto counting = r->departingInTimeTitlePublisher().dropFirst().sink([&] { ++steps; });
        // Stopping 1 ms short and then adding it proves the step comes neither early nor late.
        device.scheduler.advance(std::chrono::seconds(c.nextStepSec) - 1ms);
        EXPECT_EQ(steps, 0);
        device.scheduler.advance(1ms);
        EXPECT_EQ(steps, 1);
    }
}

TEST_P(Countdown, StepsOneSecondAfterEachMinuteEdgeUntilLongDeparted)
{
    Device device(zone());
    auto r = row(zone(), 65, device.clock.now(), device.clock);
    std::vector<std::pair<qint64, Shown>> steps;
    // There is no dropFirst here, so the first entry records the row as it stands at 0 s.
    auto recording = r->departingLaterPublisher().sink(
        [&] { steps.emplace_back(device.scheduler.now().count() / 1000, shown(*r)); });
    // Reaches past the step at 185 s but not the following one, due at 245 s.
    device.scheduler.advance(190s);
    // Starting from 65 s left, the steps fall at 60, 59, 0, -1, -60 and -120 s left, which are 5,
    // 6, 65, 66, 125 and 185 s on. Before departure each minute edge brings two steps, because the
    // text changes only once the edge is passed; after it there is one step a minute.
    const std::vector<std::pair<qint64, Shown>> expected = {
        {0, {u"1"_qs, u"min"_qs, false, false, false}},
        {5, {u"1"_qs, u"min"_qs, false, false, false}},
        {6, {u"Now"_qs, u""_qs, false, true, false}},
        {65, {u"Now"_qs, u""_qs, false, true, false}},
        {66, {u"Departed"_qs, u""_qs, true, false, false}},
        {125, {u"Departed"_qs, u"1 min ago"_qs, true, false, false}},
        {185, {u"Departed"_qs, u"2 mins ago"_qs, true, false, false}},
    };
    // The last field written in a step: the others already hold the step's values.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, expected[i].first) << i;
        EXPECT_EQ(steps[i].second, expected[i].second) << i;
    }
}

// Gives the two runs readable suffixes in the test names in place of the bare indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Zones, Countdown, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Utc" : "PlusTen"; });

TEST(CountdownStep, CountsWholeSecondsSinceTheAnswerArrived)
{
    Device device;
    // 5.9 s ago counts as 5: 125 - 5 leaves two minutes, and the next step is one second away.
    auto r = row(QTimeZone::utc(), 125, device.clock.now().addMSecs(-5900), device.clock);
    // Rounding 5.9 up to 6 would leave 119 s and show 1 already.
    EXPECT_EQ(r->departingInTimeTitle(), u"2"_qs);
    int steps = 0;
    auto counting = r->departingInTimeTitlePublisher().dropFirst().sink([&] { ++steps; });
    // 6.9 s since the receipt counts as 6, and 125 - 6 = 119 is one whole minute.
    device.scheduler.advance(1s);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(r->departingInTimeTitle(), u"1"_qs);
}

TEST(CountdownStep, WritesAllFiveFieldsInOrderEvenWhenUnchanged)
{
    Device device;
    auto r = row(QTimeZone::utc(), 125, device.clock.now(), device.clock);
    QStringList written;
    // Holds the five subscriptions until the end of the test; it is declared after the list they
    // write to, so it goes first.
    rx::CancellableSet subscriptions;
    r->departingInTimeTitlePublisher()
        .dropFirst()
        .sink([&] { written << u"title"_qs; })
        .storeIn(subscriptions);
    r->departingInTimeSubtitlePublisher()
        .dropFirst()
        .sink([&] { written << u"subtitle"_qs; })
        .storeIn(subscriptions);
    r->hasDepartedPublisher().dropFirst().sink([&] { written << u"hasDeparted"_qs; }).storeIn(subscriptions);
    r->departingNowPublisher()
        .dropFirst()
        .sink([&] { written << u"departingNow"_qs; })
        .storeIn(subscriptions);
    r->departingLaterPublisher()
        .dropFirst()
        .sink([&] { written << u"departingLater"_qs; })
        .storeIn(subscriptions);
    // 125 -> 120: nothing the row shows changes, yet every field is written.
    device.scheduler.advance(5s);
    // Order matters to whoever listens to departingLater: it is written last, so at that point the
    // other four fields already belong to the same step.
    EXPECT_EQ(written, (QStringList{u"title"_qs, u"subtitle"_qs, u"hasDeparted"_qs, u"departingNow"_qs,
                                    u"departingLater"_qs}));
    EXPECT_EQ(r->departingInTimeTitle(), u"2"_qs);
}

TEST(CountdownStep, ClockTextIsTheEstimateInTheDeparturesOwnZoneSplitAtItsSymbol)
{
    // The device stays in UTC while the first departure below is at UTC+10, so a text taken from
    // the device's zone would read 12:41.
    Device device(QTimeZone::utc());
    const QDateTime instant(QDate(2023, 4, 5), QTime(12, 41), QTimeZone::utc());
    struct Case {
        QTimeZone zone;
        QDateTime estimate;
        const char16_t* title;
        const char16_t* subtitle;
    };
    // The same instant reads 22:41 at UTC+10 and 12:41 in UTC. The last case is 3 h 36 min
    // earlier, 9:05, and shows that the hour has no leading zero.
    const Case cases[] = {
        {QTimeZone(10 * 3600), instant, u"10:41", u"pm"},
        {QTimeZone::utc(), instant, u"12:41", u"pm"},
        {QTimeZone::utc(), instant.addSecs(-3 * 3600 - 36 * 60), u"9:05", u"am"},
    };
    for (const auto& c : cases) {
        // 4000 s is beyond the 3600 s limit of the minute countdown, so the title holds the clock
        // text.
        auto r =
            ScheduledDepartureListItem::make(departure(u"dep-1"_qs, u"R-86"_qs, 4000, c.estimate, 0, c.zone),
                                             route(u"R-86"_qs), {}, device.clock.now(), device.clock);
        EXPECT_EQ(r->departingInTimeTitle(), QString::fromUtf16(c.title));
        EXPECT_EQ(r->departingInTimeSubtitle(), QString::fromUtf16(c.subtitle));
        EXPECT_EQ(r->estimatedDepartureTime(), QString::fromUtf16(c.title) + QString::fromUtf16(c.subtitle));
    }
    // Scheduled and estimated each read in their own right.
    auto late = ScheduledDepartureListItem::make(
        departure(u"dep-1"_qs, u"R-86"_qs, 4000, instant, 61 * 60, QTimeZone(10 * 3600)), route(u"R-86"_qs),
        {}, device.clock.now(), device.clock);
    // The estimate is 61 minutes after the schedule, so 22:41 becomes 23:42, and the countdown
    // title follows the estimate.
    EXPECT_EQ(late->scheduledDepartureTime(), u"10:41pm"_qs);
    EXPECT_EQ(late->estimatedDepartureTime(), u"11:42pm"_qs);
    EXPECT_EQ(late->departingInTimeTitle(), u"11:42"_qs);
}

TEST(CountdownStep, ClockTextKeepsItsFormInOtherLocales)
{
    Device device;
    // German normally writes this time as 22:41, with no am or pm to split at, so a text made with
    // the clock's locale would fail both checks.
    SchedulerClock german(device.scheduler, origin(), QTimeZone(10 * 3600),
                          QLocale(QLocale::German, QLocale::Germany));
    auto r = row(QTimeZone(10 * 3600), 3700, german.now(), german);
    EXPECT_EQ(r->departingInTimeTitle(), u"10:41"_qs);
    EXPECT_EQ(r->departingInTimeSubtitle(), u"pm"_qs);
}

TEST(OnScheduleMark, WholeMinutesBetweenScheduleAndEstimate)
{
    Device device;
    struct Case {
        qint64 lateBySec;
        OnSchedule mark;
        const char16_t* label;
    };
    // Minutes are cut towards zero in both directions: 90 s is 1 min late, and -150 s is 2 mins
    // early, not 3. Less than a full minute either way counts as on schedule and has no label.
    // From 60 minutes the label uses hours and leaves out a zero minute part, so 120 minutes is
    // just 2 hrs.
    const Case cases[] = {
        {0, OnSchedule::onSchedule, u""},
        {59, OnSchedule::onSchedule, u""},
        {-59, OnSchedule::onSchedule, u""},
        {60, OnSchedule::delayed, u"1 min late"},
        {90, OnSchedule::delayed, u"1 min late"},
        {-60, OnSchedule::early, u"1 min early"},
        {-150, OnSchedule::early, u"2 mins early"},
        {61 * 60, OnSchedule::delayed, u"1 hr 1 min late"},
        {120 * 60, OnSchedule::delayed, u"2 hrs late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lateBySec);
        auto r =
            ScheduledDepartureListItem::make(departure(u"dep-1"_qs, u"R-86"_qs, 300, origin(), c.lateBySec),
                                             route(u"R-86"_qs), {}, device.clock.now(), device.clock);
        EXPECT_EQ(r->onSchedule(), c.mark);
        EXPECT_EQ(r->departingOnScheduleLabel(), QString::fromUtf16(c.label));
    }
}

TEST(DepartureRow, EqualWhenTheSameDepartureRouteAndTimes)
{
    Device device;
    const auto d = departure(u"dep-1"_qs, u"R-86"_qs, 300, origin(), 60);
    auto first = ScheduledDepartureListItem::make(d, route(u"R-86"_qs), {}, device.clock.now(), device.clock);
    device.scheduler.advance(30s);
    // A later answer for the same departure: counted from another receipt, still the same departure.
    auto again = ScheduledDepartureListItem::make(departure(u"dep-1"_qs, u"R-86"_qs, 270, origin(), 60),
                                                  route(u"R-86"_qs, u"000000"_qs), {}, device.clock.now(),
                                                  device.clock);
    // The seconds left and the receipt time differ, 300 then 270 after 30 s, and neither takes
    // part in the comparison.
    EXPECT_TRUE(*first == *again);
    auto moved = ScheduledDepartureListItem::make(departure(u"dep-1"_qs, u"R-86"_qs, 270, origin(), 120),
                                                  route(u"R-86"_qs), {}, device.clock.now(), device.clock);
    // Same departure and route, but the estimate is now 120 s late instead of 60, so the row
    // counts as changed.
    EXPECT_FALSE(*first == *moved);
    auto otherRoute =
        ScheduledDepartureListItem::make(d, route(u"R-10"_qs), {}, device.clock.now(), device.clock);
    EXPECT_FALSE(*first == *otherRoute);
}

TEST(DepartureRow, ReleasingTheRowEndsItsCountdown)
{
    Device device;
    auto r = row(QTimeZone::utc(), 300, device.clock.now(), device.clock);
    // One timer per row however long the countdown: each step arms the next.
    EXPECT_EQ(device.scheduler.pendingTimers(), 1u);
    // The pending timer must not keep the row alive; if it held a strong reference, this reset
    // would free nothing and the timer would remain.
    r.reset();
    EXPECT_EQ(device.scheduler.pendingTimers(), 0u);
    device.scheduler.advance(10min);
}

TEST(DepartureRow, RunAddressIsEmptyWhenTheDepartureHasNone)
{
    Device device;
    auto d = departure(u"dep-1"_qs, u"R-86"_qs, 300, origin());
    d.runUri.reset();
    auto r = ScheduledDepartureListItem::make(d, route(u"R-86"_qs), {}, device.clock.now(), device.clock);
    // Qt treats null and empty strings as equal, so this accepts either.
    EXPECT_EQ(r->runUri(), QString());
    // An area that was never set comes out as an invalid QVariant, which QML reads as undefined.
    EXPECT_FALSE(r->departureAreaValue().isValid());
}
