#include "journeys/journey_time_picker_state.h"
#include "kit/ui/kit_theme.h"
#include "platform/manual_clock.h"
#include "support/qml_harness.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using journeys::JourneyTimePickerState;
using model::DateSelectionType;
using namespace std::chrono_literals;

// The picker under UTC and under a +10:00 zone, on a clock standing at 10:00:30 local time.
class TimePickerTest : public ::testing::TestWithParam<int> {
protected:
    QTimeZone zone{GetParam() * 3600};
    platform::ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone};
    platform::ScopedClock scoped{clock};

    QDateTime local(int day, int hour, int minute, int second = 0) const
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), zone);
    }
};

TEST_P(TimePickerTest, OpenedOnNowDoneWithinTheMinuteStoresNoTime)
{
    JourneyTimePickerState state;
    state.start(std::nullopt, DateSelectionType::departAt);
    EXPECT_EQ(state.pickerDate(), local(14, 10, 0, 30));
    EXPECT_FALSE(state.nowEnabled());
    clock.advance(20s);
    EXPECT_FALSE(state.confirmedDate().has_value());
}

TEST_P(TimePickerTest, TheShownTimeBecomesFixedOnceItsMinuteHasPassed)
{
    JourneyTimePickerState state;
    state.start(std::nullopt, DateSelectionType::departAt);
    clock.advance(35s); // 10:01:05
    EXPECT_TRUE(state.nowEnabled());
    EXPECT_EQ(state.confirmedDate(), local(14, 10, 0, 30));
}

TEST_P(TimePickerTest, NowShowsTheCurrentTimeAndIsOfferedOnlyWhenDeparting)
{
    JourneyTimePickerState state;
    state.start(local(15, 8, 15), DateSelectionType::departAt);
    EXPECT_TRUE(state.nowEnabled());
    state.tapNow();
    EXPECT_EQ(state.pickerDate(), local(14, 10, 0, 30));
    EXPECT_FALSE(state.nowEnabled());
    EXPECT_FALSE(state.confirmedDate().has_value());

    state.pick(2, 18, 45);
    state.setDateSelectionType(DateSelectionType::arriveBy);
    EXPECT_FALSE(state.nowEnabled());
    // Switching the kind leaves the time as it is.
    EXPECT_EQ(state.pickerDate(), local(15, 18, 45));
    EXPECT_EQ(state.confirmedDate(), local(15, 18, 45));

    state.tapNow();
    EXPECT_FALSE(state.confirmedDate().has_value());
    EXPECT_EQ(state.dateSelectionType(), DateSelectionType::arriveBy);
}

TEST_P(TimePickerTest, OffersFromADayBeforeToSevenDaysAfterNow)
{
    JourneyTimePickerState state;
    state.start(std::nullopt, DateSelectionType::departAt);
    EXPECT_EQ(state.dayTitles().size(), 9);
    EXPECT_EQ(state.dayTitles().first(), QStringLiteral("Sun 13 Dec"));
    EXPECT_EQ(state.dayIndex(), 1);
    // Picking keeps the list of days, so the day wheel stays where it was turned.
    QSignalSpy days(&state, &JourneyTimePickerState::daysChanged);
    state.pick(0, 0, 0);
    EXPECT_EQ(state.pickerDate(), local(13, 10, 0, 30));
    state.pick(8, 23, 59);
    EXPECT_EQ(state.pickerDate(), local(21, 10, 0, 30));
    state.pick(3, 7, 5);
    EXPECT_EQ(state.pickerDate(), local(16, 7, 5));
    EXPECT_EQ(state.hour(), 7);
    EXPECT_EQ(state.minute(), 5);
    EXPECT_EQ(days.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimePickerTest, ::testing::Values(0, 10));

QByteArray pickerView(const char* selectedDate, int kind, int inset)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Journeys
Item {
    width: 390; height: 420
    property var confirmedWith: []
    JourneySearchTimePicker {
        id: picker
        objectName: "picker"
        isPresented: true
        selectedDate: )") +
           selectedDate + R"(
        selectedDateSelectionType: )" +
           QByteArray::number(kind) + R"(
        bottomSafeAreaInset: )" +
           QByteArray::number(inset) + R"(
        onConfirmed: (date, kind) => parent.confirmedWith = [date, kind]
    }
}
)";
}

TEST(JourneySearchTimePickerView, DoneWritesBackTheCopyAndCloses)
{
    const QTimeZone zone(10 * 3600);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone);
    platform::ScopedClock scoped(clock);
    testsupport::QmlHarness harness;
    harness.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(harness.loadData(pickerView("new Date(Date.UTC(2026, 11, 14, 22, 15))", 0, 0)))
        << harness.errors().toStdString();
    EXPECT_EQ(harness.size("time-picker-bottom-space").height(), 16);
    // The wheels show the stored time: tomorrow, 8:15 on the device's clock.
    EXPECT_EQ(harness.property("time-picker-day", "currentIndex").toInt(), 2);
    EXPECT_EQ(harness.property("time-picker-hour", "currentIndex").toInt(), 8);
    EXPECT_EQ(harness.property("time-picker-minute", "currentIndex").toInt(), 15);
    EXPECT_TRUE(harness.find("time-picker-now")->isEnabled());
    ASSERT_TRUE(harness.click("time-picker-kind-1"));
    EXPECT_FALSE(harness.find("time-picker-now")->isEnabled());
    ASSERT_TRUE(harness.click("time-picker-done"));
    EXPECT_FALSE(harness.property("picker", "isPresented").toBool());
    EXPECT_EQ(harness.property("picker", "selectedDateSelectionType").toInt(), 1);
    EXPECT_EQ(harness.property("picker", "selectedDate").toDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(8, 15), zone));
    EXPECT_EQ(harness.root()->property("confirmedWith").toList().size(), 2);

    testsupport::QmlHarness now;
    now.engine().addImportPath(u"qrc:/"_qs);
    ASSERT_TRUE(now.loadData(pickerView("null", 0, 34))) << now.errors().toStdString();
    EXPECT_EQ(now.size("time-picker-bottom-space").height(), 34);
    ASSERT_TRUE(now.click("time-picker-done"));
    EXPECT_TRUE(now.property("picker", "selectedDate").isNull());
}

TEST(JourneySearchTimePickerView, Screenshots)
{
    const QTimeZone zone(10 * 3600);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone);
    platform::ScopedClock scoped(clock);
    for (const auto appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        kit::KitTheme::sharedInstance().setAppearance(appearance);
        testsupport::QmlHarness harness;
        harness.engine().addImportPath(u"qrc:/"_qs);
        ASSERT_TRUE(harness.loadData(pickerView("new Date(Date.UTC(2026, 11, 14, 22, 15))", 0, 34)))
            << harness.errors().toStdString();
        EXPECT_FALSE(harness
                         .saveScreenshot(appearance == kit::Appearance::dark ? "journeys_time_picker_dark"
                                                                             : "journeys_time_picker_light")
                         .isEmpty());
    }
    kit::KitTheme::sharedInstance().setAppearance(kit::Appearance::light);
}

} // namespace
