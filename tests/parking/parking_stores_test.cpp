/*
 * Tests the stay kept by ParkingTimeStore and the choices kept by ParkingFilterStore. The stay
 * tests drive a manual clock: they write a start and an end, move the time, then check what the
 * store reports and which publishers fire. The filter tests check how chosen indexes, which are
 * positions in the map::parkingKinds() table, become a filter type and a list of kinds, and what
 * counts as equal or as different from the defaults.
 */
#include "map/map_test_support.h"
#include "map/parking_kind.h"
#include "parking/parking_filter_store.h"
#include "parking/parking_time_store.h"
#include "platform/manual_clock.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <algorithm>

using namespace map;
using parking::ParkingFilterStore;
using parking::ParkingTimeStore;
using parking::ParkingTimeType;

namespace {

const QTimeZone melbourne("Australia/Melbourne");

// A Melbourne time in December 2023, so a test names just the day and the time of day.
QDateTime dec(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2023, 12, day), QTime(hour, minute, second, ms), melbourne);
}

// Each test gets a fresh clock standing at 10:00 on 9 December. Stores read this clock, so moving
// it changes what "now" means for a store that already exists.
class ParkingStay : public ::testing::Test {
protected:
    platform::ManualClock m_clock{dec(9, 10, 0), melbourne};
};

TEST_F(ParkingStay, StartsAsHalfAnHourFromNow)
{
    ParkingTimeStore store(m_clock);
    EXPECT_EQ(store.startDate(), dec(9, 10, 0));
    EXPECT_EQ(store.endDate(), dec(9, 10, 30));
    EXPECT_EQ(store.tmpStartDate(), store.startDate());
    EXPECT_EQ(store.tmpEndDate(), store.endDate());
    EXPECT_EQ(store.parkingTimeRange(), "Parking now for 30 min");
    EXPECT_EQ(store.parkingTimeType(), ParkingTimeType::oneHrFromNow);
    EXPECT_EQ(store.parkingTimeList().size(), 6);
    EXPECT_EQ(store.parkingTimeList().first(), "1 hour from now");
    EXPECT_EQ(rawValue(ParkingTimeType::fourHrsForNow), "fourHrsForNow");

    // Half an hour from 23:45 ends at 00:15 the next day. A stay that crosses midnight is written
    // with both dates, even though it starts now and lasts less than an hour.
    m_clock.setNow(dec(9, 23, 45));
    ParkingTimeStore late(m_clock);
    EXPECT_EQ(late.parkingTimeRange(), "Parking from 9 Dec 23:45 to 10 Dec 00:15");
}

TEST_F(ParkingStay, SummariesAgainstTheCurrentMinute)
{
    // The "now for" form needs a start in the current minute and a length above zero and up to one
    // hour, with fractions of a second ignored: 11:00:00.900 still reads as 1 hour, while 11:00:01
    // switches to the "today from" form. Minutes are rounded down, so 10:00:30 to 10:45:00 is 44
    // and 59 seconds is 0. Once either end falls on another day, both dates are written out.
    const struct {
        QDateTime start;
        QDateTime end;
        const char* summary;
    } cases[] = {
        {dec(9, 10, 0, 30), dec(9, 10, 45), "Parking now for 44 min"}, // whole minutes, cut
        {dec(9, 10, 0), dec(9, 10, 30), "Parking now for 30 min"},
        {dec(9, 10, 0), dec(9, 10, 59, 59), "Parking now for 59 min"},
        {dec(9, 10, 0), dec(9, 10, 0, 59), "Parking now for 0 min"},
        {dec(9, 10, 0), dec(9, 10, 0), "Parking today from 10:00 to 10:00"}, // no length
        {dec(9, 10, 0), dec(9, 11, 0), "Parking now for 1 hour"},
        {dec(9, 10, 0), dec(9, 11, 0, 0, 900), "Parking now for 1 hour"},
        {dec(9, 10, 0), dec(9, 11, 0, 1), "Parking today from 10:00 to 11:00"},
        {dec(9, 10, 1), dec(9, 12, 0), "Parking today from 10:01 to 12:00"},
        {dec(10, 9, 0), dec(10, 11, 0), "Parking from 10 Dec 09:00 to 10 Dec 11:00"},
        {dec(9, 10, 0), dec(10, 9, 0), "Parking from 9 Dec 10:00 to 10 Dec 09:00"},
        {dec(9, 10, 0), dec(9, 9, 0), "Parking today from 10:00 to 09:00"}, // an end before the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParkingTimeStore::calcParkingTimeRange(c.start, c.end, m_clock), c.summary) << c.summary;
}

TEST_F(ParkingStay, AWrittenDateUpdatesTheSummaryThenItsCopy)
{
    ParkingTimeStore store(m_clock);
    QStringList events;
    rx::CancellableSet subscriptions;
    // A subscription first delivers the current value; dropFirst skips it, so that just later
    // writes are recorded.
    subscriptions.insert(store.parkingTimeRangePublisher().dropFirst().sink(
        [&](const QString& summary) { events << "summary " + summary; }));
    subscriptions.insert(store.tmpEndDatePublisher().dropFirst().sink([&](const QDateTime& copy) {
        events << "copy " + copy.toTimeZone(melbourne).toString("HH:mm") + " summary then " +
                      store.parkingTimeRange();
    }));
    // One write must publish the new summary before the copy of the end date, so that a subscriber
    // to the copy who reads the summary back does not get the old one.
    store.setEndDate(dec(9, 12, 0));
    EXPECT_EQ(events, (QStringList{"summary Parking today from 10:00 to 12:00",
                                   "copy 12:00 summary then Parking today from 10:00 to 12:00"}));

    // The summary does not follow the clock, only writes.
    m_clock.setNow(dec(9, 11, 0));
    EXPECT_EQ(store.parkingTimeRange(), "Parking today from 10:00 to 12:00");

    events.clear();
    // The reset announces the end copy again but publishes no summary. The start copy has no
    // subscriber here, so a single event is expected.
    store.resetTmpParkingTime();
    EXPECT_EQ(events, QStringList{"copy 12:00 summary then Parking today from 10:00 to 12:00"});
}

TEST_F(ParkingStay, TheCardsViewIsTheStayAndAResetOnlyTellsItAgain)
{
    // An empty optional means that side is not written, and its publisher must then stay silent.
    const struct {
        const char* name;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    } cases[] = {
        {"as made", {}, {}},
        {"a new start", dec(9, 11, 0), {}},
        {"a new end", {}, dec(9, 12, 0)},
        {"both, as the picker writes them", dec(10, 9, 0), dec(10, 11, 0)},
        {"the same values again", dec(9, 10, 0), dec(9, 10, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParkingTimeStore store(m_clock);
        int startNotices = 0;
        int endNotices = 0;
        QStringList heard;
        rx::CancellableSet subscriptions;
        subscriptions.insert(store.tmpStartDatePublisher().dropFirst().sink([&](const QDateTime& date) {
            ++startNotices;
            heard << date.toTimeZone(melbourne).toString("d HH:mm");
        }));
        subscriptions.insert(store.tmpEndDatePublisher().dropFirst().sink([&](const QDateTime& date) {
            ++endNotices;
            heard << date.toTimeZone(melbourne).toString("d HH:mm");
        }));
        // The Qt signals are counted next to the publishers, since both have to report the same
        // changes: one signal for each notice, on a write as well as on a reset.
        QSignalSpy startSignals(&store, &ParkingTimeStore::tmpStartDateChanged);
        QSignalSpy endSignals(&store, &ParkingTimeStore::tmpEndDateChanged);
        if (c.start)
            store.setStartDate(*c.start);
        if (c.end)
            store.setEndDate(*c.end);
        EXPECT_EQ(store.tmpStartDate(), store.startDate());
        EXPECT_EQ(store.tmpEndDate(), store.endDate());
        // A write is announced even when the value is unchanged: the last row writes 10:00 and
        // 10:30 over the same dates and still expects one notice for each.
        EXPECT_EQ(startNotices, c.start ? 1 : 0);
        EXPECT_EQ(endNotices, c.end ? 1 : 0);
        EXPECT_EQ(startSignals.count(), startNotices);
        EXPECT_EQ(endSignals.count(), endNotices);

        const QDateTime start = store.startDate();
        const QDateTime end = store.endDate();
        const QString summary = store.parkingTimeRange();
        // Subscribed after the writes above, so it counts just what the reset does to the stay
        // itself, which must be nothing.
        int stayWrites = 0;
        subscriptions.insert(
            store.startDatePublisher().dropFirst().sink([&](const QDateTime&) { ++stayWrites; }));
        subscriptions.insert(
            store.endDatePublisher().dropFirst().sink([&](const QDateTime&) { ++stayWrites; }));
        heard.clear();
        store.resetTmpParkingTime();
        // Start, then end, each once with the value it already had.
        EXPECT_EQ(heard, (QStringList{start.toTimeZone(melbourne).toString("d HH:mm"),
                                      end.toTimeZone(melbourne).toString("d HH:mm")}));
        // The sinks above have also counted the reset, so these comparisons expect one more signal
        // for each date than before it.
        EXPECT_EQ(startSignals.count(), startNotices);
        EXPECT_EQ(endSignals.count(), endNotices);
        EXPECT_EQ(store.startDate(), start);
        EXPECT_EQ(store.endDate(), end);
        EXPECT_EQ(store.tmpStartDate(), start);
        EXPECT_EQ(store.tmpEndDate(), end);
        EXPECT_EQ(store.parkingTimeRange(), summary);
        EXPECT_EQ(stayWrites, 0);
    }
}

TEST_F(ParkingStay, AStayThatStartsNowIsTakenFromTheCurrentTimeAndAPlannedOneAsItIs)
{
    // Whether a stay starts now is settled when it is written, not when it is read: a start of
    // 19:00 written at 12:00 remains 19:00 even at 19:30. For a stay that starts now, the shown
    // start moves to the current time once the minute has changed, and the end is kept unless less
    // than 30 minutes would remain. With an end of 11:00 read at 10:40, just 20 minutes are left,
    // so the end shown is 11:10.
    const struct {
        const char* name;
        // Written at `writtenAt`, when given; else the stay as made at 10:00.
        std::optional<QDateTime> writtenAt;
        QDateTime start;
        QDateTime end;
        QDateTime now;
        QDateTime shownStart;
        QDateTime shownEnd;
    } cases[] = {
        // The half hour made at launch would have ended at 10:30: the shortest stay is kept.
        {"as made, later", {}, {}, {}, dec(9, 10, 12, 30), dec(9, 10, 12, 30), dec(9, 10, 42, 30)},
        {"as made, the same minute", {}, {}, {}, dec(9, 10, 0, 40), dec(9, 10, 0), dec(9, 10, 30)},
        {"now until 17:00, later", dec(9, 10, 12, 30), dec(9, 10, 12, 30), dec(9, 17, 0), dec(9, 11, 5),
         dec(9, 11, 5), dec(9, 17, 0)},
        {"now, written with a past start", dec(9, 10, 20), dec(9, 10, 5), dec(9, 11, 0), dec(9, 10, 40),
         dec(9, 10, 40), dec(9, 11, 10)},
        {"planned for later", dec(9, 12, 0), dec(9, 19, 0), dec(9, 20, 0), dec(9, 12, 30), dec(9, 19, 0),
         dec(9, 20, 0)},
        {"planned, once under way", dec(9, 12, 0), dec(9, 19, 0), dec(9, 20, 0), dec(9, 19, 30),
         dec(9, 19, 0), dec(9, 20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is shared by the rows, so it goes back to 10:00 before the store is made;
        // otherwise the stay as made would start at the previous row's time.
        m_clock.setNow(dec(9, 10, 0));
        ParkingTimeStore store(m_clock);
        if (c.writtenAt) {
            // The clock must move before the dates are written, because the store compares the
            // start with the time of writing.
            m_clock.setNow(*c.writtenAt);
            store.setStartDate(c.start);
            store.setEndDate(c.end);
        }
        const QDateTime start = store.startDate();
        const QDateTime end = store.endDate();
        int writes = 0;
        rx::CancellableSet subscriptions;
        subscriptions.insert(
            store.startDatePublisher().dropFirst().sink([&](const QDateTime&) { ++writes; }));
        subscriptions.insert(store.endDatePublisher().dropFirst().sink([&](const QDateTime&) { ++writes; }));
        m_clock.setNow(c.now);
        EXPECT_EQ(store.currentStay(), (ParkingTimeStore::Stay{c.shownStart, c.shownEnd}));
        // Read for a query, the summary follows the stay as shown.
        EXPECT_EQ(store.currentStayToPrice(), (ParkingTimeStore::Stay{c.shownStart, c.shownEnd}));
        EXPECT_EQ(store.parkingTimeRange(),
                  ParkingTimeStore::calcParkingTimeRange(c.shownStart, c.shownEnd, m_clock));
        // Only the picker writes the stay.
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(store.startDate(), start);
        EXPECT_EQ(store.endDate(), end);
    }
}

TEST_F(ParkingStay, ASummaryOfAStayThatStartsNowFollowsTheTimeItIsReadAt)
{
    ParkingTimeStore store(m_clock);
    // Writing a start equal to the current time makes this a stay that starts now, which is what
    // lets its start move later on.
    m_clock.setNow(dec(9, 10, 12, 30));
    store.setStartDate(dec(9, 10, 12, 30));
    store.setEndDate(dec(9, 17, 0));
    EXPECT_EQ(store.parkingTimeRange(), QStringLiteral("Parking today from 10:12 to 17:00"));
    m_clock.setNow(dec(9, 11, 5));
    // Read to be shown, the stay leaves the summary as it is.
    store.currentStay();
    EXPECT_EQ(store.parkingTimeRange(), QStringLiteral("Parking today from 10:12 to 17:00"));
    // Reading the stay for a price also brings the summary up to date, so the text matches the
    // times that are priced: the start becomes 11:05 while the end stays at 17:00.
    store.currentStayToPrice();
    EXPECT_EQ(store.parkingTimeRange(), QStringLiteral("Parking today from 11:05 to 17:00"));
}

TEST(ParkingFilter, TheChosenKindsAndTheHeightMakeTheFilter)
{
    ParkingFilterStore filter;
    EXPECT_EQ(filter.isSortBy(), model::ParkingSortType::price);
    EXPECT_EQ(filter.parkingTypeSelect(), (QList<int>{0, 1}));
    EXPECT_EQ(filter.heightValue(), 0);
    ASSERT_EQ(filter.listMultiChoice().size(), 2);
    EXPECT_EQ(filter.listMultiChoice()[0].first, "off_street");
    EXPECT_EQ(filter.listMultiChoice()[1].first, "on_street");

    // Choosing both kinds, no kind or an unknown index such as 5 gives "parking"; a single known
    // kind gives its own key. The comparison with the defaults looks at the order too, so {1, 0}
    // differs from {0, 1}. A height of 0.9 still counts as the default, and 1.0 does not.
    const struct {
        QList<int> kinds;
        double height;
        const char* type;
        bool differs;
    } cases[] = {
        {{0, 1}, 0, "parking", false},  {{1, 0}, 0, "parking", true}, {{}, 0, "parking", true},
        {{0}, 0, "off_street", true},   {{1}, 0, "on_street", true},  {{0, 1}, 0.9, "parking", false},
        {{0, 1}, 1.0, "parking", true}, {{5}, 0, "parking", true},
    };
    // Both values are written for each row, so nothing carries over from the row before.
    for (const auto& c : cases) {
        filter.setParkingTypeSelect(c.kinds);
        filter.setHeightValue(c.height);
        EXPECT_EQ(filter.getfilterType(), c.type);
        EXPECT_EQ(filter.isdifferenceWithDefault(), c.differs);
    }
}

TEST(ParkingKinds, EveryKindHasOneRowWhichTheFilterOffersInTheTablesOrder)
{
    for (const model::POIParkingType type : model::allPOIParkingTypes()) {
        SCOPED_TRACE(model::rawValue(type).toStdString());
        // Exactly one row for each kind: with none, a kind would have no entry to look up, and
        // with two the filter would offer it twice.
        const auto rows = std::ranges::count_if(
            map::parkingKinds(), [type](const map::ParkingKind& row) { return row.type == type; });
        EXPECT_EQ(rows, 1);
    }
    ParkingFilterStore filter;
    const auto kinds = map::parkingKinds();
    // Stops the test on a mismatch, because the loop below indexes both lists with the same
    // position.
    ASSERT_EQ(filter.listMultiChoice().size(), qsizetype(kinds.size()));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(filter.listMultiChoice()[qsizetype(i)].first, kinds[i].key());
        EXPECT_EQ(filter.listMultiChoice()[qsizetype(i)].second, kinds[i].filterTitle());
    }
    EXPECT_EQ(filter.parkingTypeSelect(), ParkingFilterStore::allKinds());
    EXPECT_EQ(map::parkingKind(model::POIParkingType::off_street).shape, map::ParkingShape::pins);
    EXPECT_EQ(map::parkingKind(model::POIParkingType::on_street).shape, map::ParkingShape::lines);

    using model::POIParkingType;
    // The result keeps the order of choice rather than the table's order, and indexes outside the
    // table, here 5 and -1, are dropped instead of failing.
    const struct {
        QList<int> chosen;
        QList<POIParkingType> kinds;
    } cases[] = {
        {{0, 1}, {POIParkingType::off_street, POIParkingType::on_street}},
        {{1, 0}, {POIParkingType::on_street, POIParkingType::off_street}},
        {{1}, {POIParkingType::on_street}},
        {{}, {}},
        {{5, -1}, {}},
    };
    for (const auto& c : cases) {
        filter.setParkingTypeSelect(c.chosen);
        EXPECT_EQ(filter.chosenKinds(), c.kinds);
    }
}

TEST(ParkingFilter, EqualityLeavesTheSortOrderOut)
{
    ParkingFilterStore filter;
    filter.setIsSortBy(model::ParkingSortType::distance);
    filter.setHeightValue(2.1);
    // The copy takes over the sort order as well, although comparison ignores it. Changing the
    // sort order therefore leaves the two equal, while a height of 2.2 against 2.1 does not.
    ParkingFilterStore copy(filter, nullptr);
    EXPECT_EQ(copy.isSortBy(), model::ParkingSortType::distance);
    EXPECT_TRUE(copy == filter);
    copy.setIsSortBy(model::ParkingSortType::price);
    EXPECT_TRUE(copy == filter);
    copy.setHeightValue(2.2);
    EXPECT_FALSE(copy == filter);
    ParkingFilterStore reordered(filter, nullptr);
    // The same two kinds in another order make the filters unequal, since the chosen indexes are
    // compared as a list and not as a set.
    reordered.setParkingTypeSelect({1, 0});
    EXPECT_FALSE(reordered == filter);
}

} // namespace
