/*
 * Checks how a stay's status follows from its start, its end, the opening hours and the present
 * moment. Most cases are StayCase rows, in one group for stays within a day and one for stays over
 * several days, and a single parameterised test runs each row in several device time zones. Plain
 * tests then cover the weekday lookup, a clock with another language, and the reading of time
 * texts.
 */
#include "model/open_time_status.h"
#include "platform/manual_clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace model;

namespace {

// Namespace objects of one file are initialised in the order of their definition, and deviceZones
// copies this one, so it must stay above it.
const QTimeZone melbourne("Australia/Melbourne");

// 1 May 2023 is a Monday; Melbourne is 10 hours ahead of UTC then.
QDateTime at(int day, int hour, int minute)
{
    // Year and month are fixed, so the day alone picks the weekday: 1 is Monday, 2 Tuesday, 3
    // Wednesday.
    return QDateTime(QDate(2023, 5, day), QTime(hour, minute), melbourne);
}
QDateTime mon(int h, int m)
{
    return at(1, h, m);
}
QDateTime tue(int h, int m)
{
    return at(2, h, m);
}

OpeningHour hours(OpeningHourType day, const char* open, const char* close)
{
    return OpeningHour{day, Hour{QString::fromLatin1(open), QString::fromLatin1(close)}};
}

// Monday comes first and Tuesday second; withMonday and withTuesday replace entries by position,
// so this order must stay.
QList<OpeningHour> everyDay(const char* open, const char* close)
{
    QList<OpeningHour> list;
    for (const auto day :
         {OpeningHourType::mon, OpeningHourType::tue, OpeningHourType::wed, OpeningHourType::thu,
          OpeningHourType::fri, OpeningHourType::sat, OpeningHourType::sun})
        list.append(hours(day, open, close));
    return list;
}

struct StayCase {
    const char* name;
    QDateTime now;
    QDateTime start;
    QDateTime end;
    QList<OpeningHour> hours;
    OpenTimeStatus expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside StayCase. It
// makes a failing row show its name instead of a dump of the struct.
void PrintTo(const StayCase& c, std::ostream* os)
{
    *os << c.name;
}

class StayStatus : public ::testing::TestWithParam<StayCase> {};

// The device may stand in any zone: the city's days and hours decide.
const QTimeZone deviceZones[] = {melbourne, QTimeZone::utc(), QTimeZone(10 * 3600),
                                 QTimeZone("America/New_York"), QTimeZone(14 * 3600)};

TEST_P(StayStatus, FollowsTheHoursOfTheStay)
{
    const StayCase& c = GetParam();
    for (const QTimeZone& zone : deviceZones) {
        // toTimeZone keeps the instant and changes the local date and time: Monday 1:00 in
        // Melbourne is Sunday 15:00 in UTC. A status taken from the device's own weekday or hour
        // could therefore differ from zone to zone.
        platform::ManualClock clock(c.now.toTimeZone(zone), zone);
        EXPECT_EQ(
            rawValue(openTimeStatus(c.start.toTimeZone(zone), c.end.toTimeZone(zone), c.hours, clock.now())),
            rawValue(c.expected))
            << zone.id().toStdString();
    }
}

// Open from minute 480 to minute 1080 of the day. At 17:30 exactly 30 minutes are left and the
// status is still open; at 17:31 it becomes closes_soon.
const auto dayHours = everyDay("08:00", "18:00");

QList<OpeningHour> withMonday(QList<OpeningHour> list, const char* open, const char* close)
{
    // The list came by value, so this change leaves the caller's list, often a shared constant, as
    // it was.
    list[0] = hours(OpeningHourType::mon, open, close);
    return list;
}
QList<OpeningHour> withTuesday(QList<OpeningHour> list, const char* open, const char* close)
{
    list[1] = hours(OpeningHourType::tue, open, close);
    return list;
}

// Closing time counts differently for now and for a planned end: at 18:00 now the place is closed,
// but a later stay may end at exactly 18:00. A stay under way is judged now, so at 17:40 an end of
// 18:30 gives closes_soon, not closed. Hours that close earlier than they open wrap past midnight:
// 18:00 to 02:00 covers 1:00 but not 3:00. The warning at 23:45 is dropped when the next day opens
// at 00:00.
INSTANTIATE_TEST_SUITE_P(
    SameDay, StayStatus,
    ::testing::Values(
        // Today the status is taken now, with half an hour's warning before closing.
        StayCase{"31 minutes left", mon(17, 29), mon(17, 29), mon(17, 59), dayHours, OpenTimeStatus::open},
        StayCase{"30 minutes left", mon(17, 30), mon(17, 30), mon(17, 59), dayHours, OpenTimeStatus::open},
        StayCase{"29 minutes left", mon(17, 31), mon(17, 31), mon(17, 59), dayHours,
                 OpenTimeStatus::closes_soon},
        StayCase{"at closing", mon(18, 0), mon(18, 0), mon(18, 30), dayHours, OpenTimeStatus::closed},
        StayCase{"before opening", mon(7, 59), mon(7, 59), mon(8, 29), dayHours, OpenTimeStatus::closed},
        StayCase{"at opening", mon(8, 0), mon(8, 0), mon(8, 30), dayHours, OpenTimeStatus::open},
        StayCase{"tomorrow never closes soon", mon(9, 0), tue(17, 45), tue(17, 59), dayHours,
                 OpenTimeStatus::open},
        // A stay that starts later is judged at its own start and end, not now.
        StayCase{"later today inside the hours", mon(7, 0), mon(10, 0), mon(10, 30), dayHours,
                 OpenTimeStatus::open},
        StayCase{"later today after closing", mon(10, 0), mon(19, 0), mon(20, 0), dayHours,
                 OpenTimeStatus::closed},
        StayCase{"later today past closing", mon(10, 0), mon(17, 0), mon(18, 30), dayHours,
                 OpenTimeStatus::closed},
        StayCase{"later today leaving as it closes", mon(10, 0), mon(17, 0), mon(18, 0), dayHours,
                 OpenTimeStatus::open},
        StayCase{"later today before opening", mon(6, 0), mon(7, 0), mon(9, 0), dayHours,
                 OpenTimeStatus::closed},
        StayCase{"tomorrow past closing", mon(9, 0), tue(17, 0), tue(19, 0), dayHours,
                 OpenTimeStatus::closed},
        StayCase{"later tonight overnight", mon(10, 0), mon(20, 0), mon(23, 0), everyDay("18:00", "02:00"),
                 OpenTimeStatus::open},
        StayCase{"under way since earlier is judged now", mon(17, 40), mon(17, 0), mon(18, 30), dayHours,
                 OpenTimeStatus::closes_soon},
        StayCase{"equal texts are around the clock", mon(3, 0), mon(3, 0), mon(3, 30),
                 everyDay("00:00", "00:00"), OpenTimeStatus::open},
        StayCase{"equal times are around the clock", mon(23, 0), mon(23, 0), mon(23, 30),
                 everyDay("09:00", "09:00"), OpenTimeStatus::open},
        StayCase{"until midnight closes soon", mon(23, 45), mon(23, 45), mon(23, 59),
                 everyDay("08:00", "24:00"), OpenTimeStatus::closes_soon},
        StayCase{"until midnight runs on into the next day", mon(23, 45), mon(23, 45), mon(23, 59),
                 withTuesday(everyDay("08:00", "24:00"), "00:00", "18:00"), OpenTimeStatus::open},
        StayCase{"until 23:59 runs on into a day from 00:00", mon(23, 45), mon(23, 45), mon(23, 59),
                 everyDay("00:00", "23:59"), OpenTimeStatus::open},
        StayCase{"until 23:59 closes soon before a later opening", mon(23, 45), mon(23, 45), mon(23, 59),
                 withTuesday(everyDay("00:00", "23:59"), "06:00", "23:59"), OpenTimeStatus::closes_soon},
        StayCase{"closing at 00:00 means midnight", mon(23, 45), mon(23, 45), mon(23, 59),
                 everyDay("08:00", "00:00"), OpenTimeStatus::closes_soon},
        StayCase{"closing at 00:00 is closed early", mon(3, 0), mon(3, 0), mon(3, 30),
                 everyDay("08:00", "00:00"), OpenTimeStatus::closed},
        StayCase{"overnight evening", mon(20, 0), mon(20, 0), mon(20, 30), everyDay("18:00", "02:00"),
                 OpenTimeStatus::open},
        StayCase{"overnight morning", mon(1, 0), mon(1, 0), mon(1, 30), everyDay("18:00", "02:00"),
                 OpenTimeStatus::open},
        StayCase{"overnight after the morning", mon(3, 0), mon(3, 0), mon(3, 30), everyDay("18:00", "02:00"),
                 OpenTimeStatus::closed},
        StayCase{"overnight before the evening", mon(17, 59), mon(17, 59), mon(18, 29),
                 everyDay("18:00", "02:00"), OpenTimeStatus::closed},
        StayCase{"overnight runs on past midnight", mon(23, 45), mon(23, 45), mon(23, 59),
                 everyDay("18:00", "02:00"), OpenTimeStatus::open},
        StayCase{"overnight morning closes soon", mon(1, 45), mon(1, 45), mon(1, 59),
                 everyDay("18:00", "02:00"), OpenTimeStatus::closes_soon},
        StayCase{"no entry for the weekday", mon(10, 0), mon(10, 0), mon(10, 30),
                 QList<OpeningHour>{hours(OpeningHourType::tue, "00:00", "00:00")}, OpenTimeStatus::closed},
        StayCase{"no hours at all", mon(10, 0), mon(10, 0), mon(10, 30), {}, OpenTimeStatus::closed}));

// Monday 10:00 to Wednesday 10:00: Tuesday must be open around the clock and Monday must run on into it.
const auto acrossTuesday = withTuesday(withMonday(dayHours, "08:00", "24:00"), "00:00", "00:00");
const auto roundTheClock = everyDay("00:00", "23:59");

// Three things must hold: the first day is open at the start and runs on past midnight, the days
// between are open throughout, and the last day is open at the end. Ending Wednesday at 7:00 fails
// the third, since that day opens at 08:00. With Tuesday opening at 06:00, a stay from Monday
// 22:00 to Tuesday 7:00 has both ends inside the hours, yet the gap after midnight closes it.
INSTANTIATE_TEST_SUITE_P(
    SeveralDays, StayStatus,
    ::testing::Values(StayCase{"continuous", mon(9, 0), mon(10, 0), at(3, 10, 0), acrossTuesday,
                               OpenTimeStatus::open},
                      StayCase{"a day between closes", mon(9, 0), mon(10, 0), at(3, 10, 0),
                               withTuesday(acrossTuesday, "08:00", "18:00"), OpenTimeStatus::closed},
                      StayCase{"the first day does not run on", mon(9, 0), mon(10, 0), at(3, 10, 0),
                               withMonday(acrossTuesday, "08:00", "20:00"), OpenTimeStatus::closed},
                      StayCase{"the end falls outside its day", mon(9, 0), mon(10, 0), at(3, 7, 0),
                               acrossTuesday, OpenTimeStatus::closed},
                      StayCase{"a reversed stay ends", mon(9, 0), at(3, 10, 0), mon(10, 0), acrossTuesday,
                               OpenTimeStatus::closed},
                      // Round-the-clock hours are often published as 00:00 to 23:59: such a day runs on
                      // into a next one that opens at midnight.
                      StayCase{"overnight at 00:00 to 23:59", mon(10, 0), mon(22, 0), tue(1, 0),
                               roundTheClock, OpenTimeStatus::open},
                      StayCase{"overnight at 00:00 to 23:59 under way", mon(22, 30), mon(22, 0), tue(1, 0),
                               roundTheClock, OpenTimeStatus::open},
                      StayCase{"two nights at 00:00 to 23:59", mon(10, 0), mon(22, 0), at(3, 1, 0),
                               roundTheClock, OpenTimeStatus::open},
                      StayCase{"two nights at 00:00 to 24:00", mon(10, 0), mon(22, 0), at(3, 1, 0),
                               everyDay("00:00", "24:00"), OpenTimeStatus::open},
                      StayCase{"arriving in the last minute of 23:59", mon(10, 0), mon(23, 59), tue(1, 0),
                               roundTheClock, OpenTimeStatus::open},
                      StayCase{"23:59 before a day opening later", mon(10, 0), mon(22, 0), tue(7, 0),
                               withTuesday(roundTheClock, "06:00", "23:59"), OpenTimeStatus::closed},
                      StayCase{"a day between opening later", mon(10, 0), mon(22, 0), at(3, 7, 0),
                               withTuesday(roundTheClock, "00:30", "23:59"), OpenTimeStatus::closed},
                      StayCase{"a day between closing earlier", mon(10, 0), mon(22, 0), at(3, 1, 0),
                               withTuesday(roundTheClock, "00:00", "23:00"), OpenTimeStatus::closed},
                      StayCase{"closing at 23:58 does not run on", mon(10, 0), mon(22, 0), tue(1, 0),
                               withMonday(roundTheClock, "00:00", "23:58"), OpenTimeStatus::closed}));

TEST(StayStatusZones, WeekdaysAndDaysAreTheCitys)
{
    // Tuesday 08:30 in Melbourne is Monday 22:30 on a device in UTC: still Tuesday's hours.
    const QList<OpeningHour> tuesdayOnly{hours(OpeningHourType::tue, "08:00", "18:00")};
    for (const QTimeZone& zone : deviceZones) {
        platform::ManualClock clock(tue(8, 30).toTimeZone(zone), zone);
        // The list holds Tuesday alone, so a weekday taken from a device still on Monday would
        // find no entry and give closed.
        EXPECT_EQ(openTimeStatus(tue(8, 30), tue(9, 0), tuesdayOnly, clock.now()), OpenTimeStatus::open);
        // The lookup picks the entry by the city's date and does not ask whether the place is
        // open: 0:30 is before the 08:00 opening, yet Tuesday's entry comes back.
        EXPECT_EQ(startParkingDateWorkingHours(tue(0, 30), dayHours)->openingHourType, OpeningHourType::tue);
        // 17:45 Tuesday is today in the city, where the car park closes in 15 minutes, though the device's
        // day may still be Monday.
        clock.setNow(tue(17, 45).toTimeZone(zone));
        // The stay ends at 18:15, after closing, so judging it at its own start and end would give
        // closed. It has begun, so the present moment decides instead.
        EXPECT_EQ(openTimeStatus(tue(17, 45), tue(18, 15), dayHours, clock.now()),
                  OpenTimeStatus::closes_soon)
            << zone.id().toStdString();
    }
}

TEST(StayStatusZones, AnyDeviceLanguageFindsTheDay)
{
    platform::ManualClock clock(mon(10, 0), melbourne, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(openTimeStatus(mon(10, 0), mon(10, 30), dayHours, clock.now()), OpenTimeStatus::open);
    EXPECT_EQ(startParkingDateWorkingHours(tue(10, 0), dayHours)->openingHourType, OpeningHourType::tue);
    // Without an entry the result tests false, so a caller must check it before reading
    // openingHourType.
    EXPECT_FALSE(startParkingDateWorkingHours(tue(10, 0), {}));
}

TEST(TimeOfDayTexts, MinutesAndTwelveHourForms)
{
    struct Case {
        const char* text;
        double minutes;
        const char* twelveHour;
    };
    // Minutes count from midnight: 13:45 is 13 * 60 + 45 = 825, and 24:00 stays 1440 though its
    // twelve-hour form wraps to 12:00am. Spaces around the parts are ignored. An hour that is not
    // a number counts as 0, so xx:30 gives 30. A text without a colon gives 0 minutes and comes
    // back unchanged as its twelve-hour form.
    const Case cases[] = {
        {"08:30", 510, "8:30am"},   {" 08 : 30 ", 510, "8:30am"}, {"00:00", 0, "12:00am"},
        {"00:30", 30, "12:30am"},   {"11:59", 719, "11:59am"},    {"12:00", 720, "12:00pm"},
        {"12:59", 779, "12:59pm"},  {"13:45", 825, "1:45pm"},     {"23:00", 1380, "11:00pm"},
        {"24:00", 1440, "12:00am"}, {"xx:30", 30, "12:30am"},     {"10", 0, "10"}};
    for (const Case& c : cases) {
        EXPECT_EQ(toDoubleHHmm(QString::fromLatin1(c.text)), c.minutes) << c.text;
        EXPECT_EQ(tohhmma(QString::fromLatin1(c.text)), QString::fromLatin1(c.twelveHour)) << c.text;
    }
}

} // namespace
