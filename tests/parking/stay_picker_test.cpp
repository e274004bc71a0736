/*
 * Drives the state behind the parking time sheet with a clock set by hand, and checks the arriving
 * and leaving times it holds. A picked date goes to the end that is selected; the state then
 * raises an arrival in the past to now and keeps leaving at least 1800 seconds after arriving. The
 * results stay temporary until done() writes them to the store, so only the last test reads the
 * store.
 */
#include "parking/parking_search_time_picker_state.h"
#include "parking/parking_time_store.h"
#include "parking_fixture.h"

#include <QSignalSpy>

using namespace parking_test;
using Kind = parking::ParkingDateTimeSelectionType;
using parking::ParkingSearchTimePickerState;

namespace {

const QTimeZone plusEleven(11 * 3600);

QDateTime dec(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, ms), plusEleven);
}

// Wednesday 9 December 2026, 10:00; the sheet opens on a stay from 11:00 to 12:00.
class StayPicker : public ::testing::Test {
protected:
    std::unique_ptr<ParkingSearchTimePickerState> open(const QDateTime& start = dec(9, 11, 0),
                                                       const QDateTime& end = dec(9, 12, 0))
    {
        return std::make_unique<ParkingSearchTimePickerState>(stay, start, start, end, Kind::arriving,
                                                              device.clock);
    }

    // Must stand before stay, which is built from device.clock: members are initialised in the
    // order they are declared.
    Device device{dec(9, 10, 0), plusEleven};
    parking::ParkingTimeStore stay{device.clock};
};

TEST_F(StayPicker, OpeningAppliesNoRule)
{
    // Arriving is an hour before the clock's 10:00 and leaving only 10 minutes after it. Either
    // limit would change these times, yet construction must keep them as given.
    ParkingSearchTimePickerState state(stay, dec(9, 9, 0), dec(9, 9, 0), dec(9, 9, 10), Kind::arriving,
                                       device.clock);
    EXPECT_EQ(state.tmpArrivingDate(), dec(9, 9, 0));
    EXPECT_EQ(state.tmpLeavingDate(), dec(9, 9, 10));
    EXPECT_EQ(state.pickerDate(), dec(9, 9, 0));
}

TEST_F(StayPicker, LeavingStaysAtLeastHalfAnHourAfterArriving)
{
    // Each case starts from 11:00 to 12:00. Picking 11:50 leaves 600 seconds, below 1800, so
    // leaving becomes 11:50 plus 30 minutes, 12:20. Picking 11:30:00.100 leaves 1799.9 seconds,
    // counted as 1799, so leaving moves by a tenth of a second. Picking 09:00 raises arriving to
    // 10:00, and leaving, two hours on, stays.
    const struct {
        const char* name;
        QDateTime picked;
        QDateTime arriving;
        QDateTime leaving;
    } cases[] = {
        {"10 minutes before leaving", dec(9, 11, 50), dec(9, 11, 50), dec(9, 12, 20)},
        {"31 minutes before leaving", dec(9, 11, 29), dec(9, 11, 29), dec(9, 12, 0)},
        {"exactly 1800 s", dec(9, 11, 30), dec(9, 11, 30), dec(9, 12, 0)},
        {"1799.9 s is cut to 1799", dec(9, 11, 30, 0, 100), dec(9, 11, 30, 0, 100), dec(9, 12, 0, 0, 100)},
        {"after leaving", dec(9, 13, 0), dec(9, 13, 0), dec(9, 13, 30)},
        {"in the past", dec(9, 9, 0), dec(9, 10, 0), dec(9, 12, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = open();
        state->setPickerDate(c.picked);
        EXPECT_EQ(state->tmpArrivingDate(), c.arriving);
        EXPECT_EQ(state->tmpLeavingDate(), c.leaving);
        // The wheel keeps what was picked.
        EXPECT_EQ(state->pickerDate(), c.picked);
    }
}

TEST_F(StayPicker, TheWheelEditsTheSelectedEndAndShowsItsTime)
{
    auto state = open();
    state->setSelection(1);
    EXPECT_EQ(state->tmpDateSelectionType(), Kind::leaving);
    EXPECT_EQ(state->pickerDate(), dec(9, 12, 0));
    // 11:10 is only 10 minutes after arriving, so leaving is raised to 11:30; editing this end
    // must not move arriving.
    state->setPickerDate(dec(9, 11, 10));
    EXPECT_EQ(state->tmpArrivingDate(), dec(9, 11, 0));
    EXPECT_EQ(state->tmpLeavingDate(), dec(9, 11, 30));
    state->setSelection(0);
    EXPECT_EQ(state->pickerDate(), dec(9, 11, 0));
}

TEST_F(StayPicker, TheRangeRunsSevenCalendarDaysFromTheEarliestTime)
{
    auto state = open();
    EXPECT_EQ(state->dateRange(), std::make_pair(dec(9, 10, 0), dec(16, 10, 0)));
    // The 9th and the 16th both count, which makes eight titles for seven days.
    EXPECT_EQ(state->dayTitles().size(), 8);
    state->setSelection(1);
    EXPECT_EQ(state->dateRange(), std::make_pair(dec(9, 11, 30), dec(16, 11, 30)));

    // Across the end of summer time the clock time is kept: 7 days of 24 hours plus one.
    const QTimeZone melbourne("Australia/Melbourne");
    platform::ManualClock clock(QDateTime(QDate(2027, 4, 1), QTime(9, 0), melbourne), melbourne);
    ParkingSearchTimePickerState autumn(stay, clock.now(), clock.now(), clock.now().addSecs(3600),
                                        Kind::arriving, clock);
    const auto [first, last] = autumn.dateRange();
    EXPECT_EQ(last.toTimeZone(melbourne).time(), QTime(9, 0));
    // Adding a plain 604800 seconds would end at 08:00 on 8 April, since the clocks go back in
    // between.
    EXPECT_EQ(first.secsTo(last), 7 * 86400 + 3600);
}

// The day wheel's days as a person says them, for either end.
TEST_F(StayPicker, TheDaysAreReadAsAPersonSaysThem)
{
    auto state = open();
    const QStringList spoken = state->spokenDayTitles();
    ASSERT_EQ(spoken.size(), state->dayTitles().size());
    EXPECT_EQ(spoken.mid(0, 3), (QStringList{"Today", "Tomorrow", "Friday 11 December"}));
    EXPECT_EQ(spoken.last(), "Wednesday 16 December");
    // Leaving from tomorrow on: the wheel starts on tomorrow.
    state->setPickerDate(dec(10, 9, 0));
    state->setSelection(1);
    // Arriving at 09:00 on the 10th allows leaving from 09:30, so index 0 is the 10th, while the
    // names still count from the clock's 9 December.
    EXPECT_EQ(state->spokenDayTitles().mid(0, 2), (QStringList{"Tomorrow", "Friday 11 December"}));
}

// A new day list puts the day wheel back at its start, so turning the hour must not announce one.
TEST_F(StayPicker, TheDayListIsAnnouncedOnlyWhenItChanges)
{
    auto state = open();
    QSignalSpy announced(state.get(), &ParkingSearchTimePickerState::rangeChanged);
    state->pick(2, 15, 45);
    state->pick(2, 16, 0);
    const int afterArriving = int(announced.count());
    EXPECT_LE(afterArriving, 1);
    // Leaving's days start half an hour after arriving: a new list.
    state->setSelection(1);
    EXPECT_EQ(announced.count(), afterArriving + 1);
    // Index 0 now means 11 December. Both times are after the earliest leaving time, 16:30, so the
    // list stays the same.
    state->pick(0, 18, 0);
    state->pick(0, 19, 30);
    EXPECT_EQ(announced.count(), afterArriving + 1);
}

TEST_F(StayPicker, PickingFromTheWheelsStaysInTheRange)
{
    auto state = open();
    state->pick(0, 9, 0); // earlier than now
    // Unlike setPickerDate, pick moves the wheel's own date to the limit as well.
    EXPECT_EQ(state->pickerDate(), dec(9, 10, 0));
    state->pick(2, 15, 45);
    EXPECT_EQ(state->tmpArrivingDate(), dec(11, 15, 45));
    EXPECT_EQ(state->dayIndex(), 2);
    EXPECT_EQ(state->hour(), 15);
    EXPECT_EQ(state->minute(), 45);
    state->pick(7, 23, 0); // past the last time
    EXPECT_EQ(state->pickerDate(), dec(16, 10, 0));
}

TEST_F(StayPicker, NowGivesArrivingNowAndLeavingHalfAnHourLaterFromEitherSegment)
{
    for (const int selection : {0, 1}) {
        auto state = open(dec(10, 8, 0), dec(10, 18, 0));
        state->setSelection(selection);
        // Set after opening, so 10:05 can only come from reading the clock at the tap.
        device.clock.setNow(dec(9, 10, 5));
        state->tapNow();
        EXPECT_EQ(state->tmpDateSelectionType(), Kind::arriving);
        EXPECT_EQ(state->pickerDate(), dec(9, 10, 5));
        EXPECT_EQ(state->tmpArrivingDate(), dec(9, 10, 5));
        EXPECT_EQ(state->tmpLeavingDate(), dec(9, 10, 35));
        // Both rounds share the fixture's clock, so the next one must open at 10:00 again.
        device.clock.setNow(dec(9, 10, 0));
    }
}

TEST_F(StayPicker, DoneMovesAPassedArrivalToNowAndWritesTheStay)
{
    QStringList writes;
    auto start = stay.startDatePublisher().dropFirst().sink([&](const QDateTime&) { writes << "start"; });
    auto end = stay.endDatePublisher().dropFirst().sink([&](const QDateTime&) { writes << "end"; });

    auto state = open(dec(9, 10, 10), dec(9, 11, 0));
    // By 10:40 the arrival at 10:10 has passed and becomes 10:40. Only 20 minutes then remain
    // until 11:00, so leaving moves to 11:10.
    device.clock.setNow(dec(9, 10, 40));
    state->done();
    EXPECT_EQ(stay.startDate(), dec(9, 10, 40));
    EXPECT_EQ(stay.endDate(), dec(9, 11, 10));
    EXPECT_EQ(writes, (QStringList{"start", "end"}));

    auto roomy = open(dec(9, 10, 10), dec(9, 12, 0));
    roomy->done();
    EXPECT_EQ(stay.startDate(), dec(9, 10, 40));
    EXPECT_EQ(stay.endDate(), dec(9, 12, 0));
}

} // namespace
