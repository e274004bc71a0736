/*
 * Checks a store that keeps one result for each distinct set of opening hours. A counter inside
 * the function handed to of() shows when a result is really worked out and when a kept one is
 * returned. The first test covers equal and differing lists and the sharing of one list through
 * shared(); the second fills the store to its capacity and goes past it.
 */
#include "model/open_time_status.h"
#include "model/opening_hours_once.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <span>

using namespace model;

namespace {

QList<OpeningHour> weekdays(const char* open, const char* close)
{
    QList<OpeningHour> list;
    for (const auto day : {OpeningHourType::mon, OpeningHourType::tue, OpeningHourType::wed, OpeningHourType::thu,
                           OpeningHourType::fri})
        list.append(OpeningHour{day, Hour{QString::fromLatin1(open), QString::fromLatin1(close)}});
    return list;
}

std::span<const OpeningHour> daysOf(const QList<OpeningHour>& list)
{
    return {list.constData(), std::size_t(list.size())};
}

// Each set of hours is worked out once, whichever list carries it, and gives what working it out
// gives; car parks of equal hours are handed the first list met.
TEST(OpeningHoursOnce, WorksOutEachSetOnce)
{
    const QTimeZone melbourne("Australia/Melbourne");
    // Monday 1 May 2023, 9:00 to 10:00 in Melbourne.
    const QDateTime start(QDate(2023, 5, 1), QTime(9, 0), melbourne);
    const QDateTime end = start.addSecs(3600);
    // Ten minutes before the stay begins, so it is judged at its own start and end: 9:00 to 10:00
    // fits the office hours but not an opening at noon.
    const QDateTime now = start.addSecs(-600);
    const QList<OpeningHour> office = weekdays("08:00", "18:00");
    const QList<OpeningHour> late = weekdays("12:00", "23:00");
    const QList<OpeningHour> early = weekdays("06:00", "20:00");
    // The rows run in order against one store, so a false in workedOut depends on an equal set in
    // an earlier row.
    const struct {
        const char* name;
        QList<OpeningHour> hours;
        OpenTimeStatus status;
        bool workedOut;
    } table[] = {
        {"office hours", office, OpenTimeStatus::open, true},
        {"opening at noon", late, OpenTimeStatus::closed, true},
        {"the office hours' list again", office, OpenTimeStatus::open, false},
        {"a copy of the office hours", QList<OpeningHour>(office.cbegin(), office.cend()), OpenTimeStatus::open,
         false},
        {"open from six", early, OpenTimeStatus::open, true},
        {"no hours", {}, OpenTimeStatus::closed, true},
        {"no hours again", {}, OpenTimeStatus::closed, false},
    };
    OpeningHoursOnce<OpenTimeStatus> once;
    int made = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const int before = made;
        const auto& entry = once.of(row.hours, [&](const QList<OpeningHour>& hours) {
            ++made;
            return openTimeStatus(start, end, hours, now);
        });
        EXPECT_EQ(entry.value, row.status);
        EXPECT_EQ(made - before, row.workedOut ? 1 : 0);
        EXPECT_EQ(entry.hours, row.hours);
    }
    // Seven rows hold four distinct sets; the empty list is one of them and is kept like the
    // others.
    EXPECT_EQ(once.keptCount(), 4u);

    // Read from a buffer, equal hours come back as the one list first met.
    OpeningHoursOnce<> lists;
    const QList<OpeningHour> copy(office.cbegin(), office.cend());
    // This reference is read again after another list is added, so adding one must not move or
    // replace those already kept.
    const QList<OpeningHour>& first = lists.shared(daysOf(office));
    EXPECT_EQ(first, office);
    // Comparing the data pointers proves that the buffer is shared; comparing the lists would show
    // only equal contents.
    EXPECT_EQ(lists.shared(daysOf(copy)).constData(), first.constData());
    EXPECT_NE(lists.shared(daysOf(late)).constData(), first.constData());
    EXPECT_EQ(lists.keptCount(), 2u);
}

// Past the sets it keeps, a set is worked out each time it comes, and the kept ones still are not.
TEST(OpeningHoursOnce, WorksOutSetsPastTheKeptOnesEachTime)
{
    OpeningHoursOnce<int> once;
    int made = 0;
    const auto openingHour = [&made](const QList<OpeningHour>& hours) {
        ++made;
        return int(hours.size()) ? hours.first().hour.openTime.left(2).toInt() : -1;
    };
    const auto opening = [](int hour) {
        // The hour is padded to two digits, so 7 gives "07:00". The temporary bytes live until
        // weekdays() returns, and it has copied the text by then.
        return weekdays(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')).toLatin1().constData(), "23:00");
    };
    // Hours 0 to kept - 1 fill the store. Sets 20 and 21 must not be among them, so this test
    // needs a capacity of at most 20.
    const int kept = int(OpeningHoursOnce<int>::capacity);
    for (int hour = 0; hour < kept; ++hour)
        EXPECT_EQ(once.of(opening(hour), openingHour).value, hour);
    EXPECT_EQ(made, kept);
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(once.of(opening(20), openingHour).value, 20);
        EXPECT_EQ(once.of(opening(21), openingHour).value, 21);
    }
    // Two rounds of two sets that are not kept add four calls.
    EXPECT_EQ(made, kept + 4);
    for (int hour = 0; hour < kept; ++hour)
        EXPECT_EQ(once.of(opening(hour), openingHour).value, hour);
    EXPECT_EQ(made, kept + 4);
    EXPECT_EQ(once.keptCount(), OpeningHoursOnce<int>::capacity);
}

} // namespace
