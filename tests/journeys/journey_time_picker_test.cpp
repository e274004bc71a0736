/*
 * Checks the journey time picker in two layers: first its state object alone, on a clock the test
 * moves by hand, then the QML view bound to such a state. The state tests run in two zones and
 * turn on the moment when a time shown as now becomes a stored one. The view tests load a small
 * QML root, drive it by clicks, keys and the accessibility interface, then read back what the
 * picker wrote to its properties. The state follows the clock and the view borrows the state, so
 * they are created in the order clock, state, harness.
 */
#include "journeys/journey_time_picker_state.h"
#include "kit/ui/kit_theme.h"
#include "platform/manual_clock.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using journeys::JourneyTimePickerState;
using model::DateSelectionType;
using namespace std::chrono_literals;

// The picker under UTC and under a +10:00 zone, on a clock standing at 10:00:30 local time.
class TimePickerTest : public ::testing::TestWithParam<int> {
protected:
    // QTimeZone takes its offset in seconds, so the parameter 10 becomes 36000. The zone has to
    // stay above the clock: members are initialised in the order they are declared, and the
    // clock's initialiser reads it.
    QTimeZone zone{GetParam() * 3600};
    // Starting half a minute in leaves 30 seconds before 10:01, and lets the tests tell a time
    // that kept its seconds from one cut to the minute.
    platform::ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone};

    // The month is fixed, so day 14 is today. Picked times carry no seconds and use the default;
    // times taken from the clock need the 30 spelt out.
    QDateTime local(int day, int hour, int minute, int second = 0) const
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), zone);
    }
};

// Twenty seconds on, the clock reads 10:00:50, still in the minute the wheels show, so the choice
// still counts as now and there is no date to store.
TEST_P(TimePickerTest, OpenedOnNowDoneWithinTheMinuteStoresNoTime)
{
    JourneyTimePickerState state(clock);
    state.start(std::nullopt, DateSelectionType::departAt);
    EXPECT_EQ(state.pickerDate(), local(14, 10, 0, 30));
    EXPECT_FALSE(state.nowEnabled());
    clock.advance(20s);
    EXPECT_FALSE(state.confirmedDate().has_value());
}

TEST_P(TimePickerTest, TheShownTimeBecomesFixedOnceItsMinuteHasPassed)
{
    JourneyTimePickerState state(clock);
    state.start(std::nullopt, DateSelectionType::departAt);
    clock.advance(35s); // 10:01:05
    EXPECT_TRUE(state.nowEnabled());
    // The result is the time the picker opened on, seconds included, and not the 10:01:05 the
    // clock has reached.
    EXPECT_EQ(state.confirmedDate(), local(14, 10, 0, 30));
}

TEST_P(TimePickerTest, NowShowsTheCurrentTimeAndIsOfferedOnlyWhenDeparting)
{
    JourneyTimePickerState state(clock);
    state.start(local(15, 8, 15), DateSelectionType::departAt);
    EXPECT_TRUE(state.nowEnabled());
    state.tapNow();
    EXPECT_EQ(state.pickerDate(), local(14, 10, 0, 30));
    EXPECT_FALSE(state.nowEnabled());
    EXPECT_FALSE(state.confirmedDate().has_value());

    // The first argument is an index into the list of days, which starts yesterday: 0 is the 13th,
    // so 2 is the 15th.
    state.pick(2, 18, 45);
    state.setDateSelectionType(DateSelectionType::arriveBy);
    EXPECT_FALSE(state.nowEnabled());
    // Switching the kind leaves the time as it is.
    EXPECT_EQ(state.pickerDate(), local(15, 18, 45));
    EXPECT_EQ(state.confirmedDate(), local(15, 18, 45));

    // Now is disabled for arriving, yet the state still accepts the call: it drops the fixed time
    // and leaves the kind alone.
    state.tapNow();
    EXPECT_FALSE(state.confirmedDate().has_value());
    EXPECT_EQ(state.dateSelectionType(), DateSelectionType::arriveBy);
}

TEST_P(TimePickerTest, OffersFromADayBeforeToSevenDaysAfterNow)
{
    JourneyTimePickerState state(clock);
    state.start(std::nullopt, DateSelectionType::departAt);
    // One day back, today and seven days ahead make nine titles, 13 to 21 December, which puts
    // today at index 1.
    EXPECT_EQ(state.dayTitles().size(), 9);
    EXPECT_EQ(state.dayTitles().first(), QStringLiteral("Sun 13 Dec"));
    EXPECT_EQ(state.dayIndex(), 1);
    // Picking keeps the list of days, so the day wheel stays where it was turned.
    QSignalSpy days(&state, &JourneyTimePickerState::daysChanged);
    // Midnight on the 13th is more than a day before now, so the pick is pulled forward to the
    // lower bound, 10:00:30 on that day. The bounds are measured from the exact time, not from the
    // start of a day.
    state.pick(0, 0, 0);
    EXPECT_EQ(state.pickerDate(), local(13, 10, 0, 30));
    // The upper end works alike: 23:59 on the 21st is past now plus seven days and comes back to
    // 10:00:30.
    state.pick(8, 23, 59);
    EXPECT_EQ(state.pickerDate(), local(21, 10, 0, 30));
    state.pick(3, 7, 5);
    EXPECT_EQ(state.pickerDate(), local(16, 7, 5));
    EXPECT_EQ(state.hour(), 7);
    EXPECT_EQ(state.minute(), 5);
    // The spy was attached after start, so this count covers the three picks alone, two of which
    // were moved to a bound.
    EXPECT_EQ(days.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimePickerTest, ::testing::Values(0, 10));

// The date is pasted in as a JavaScript expression, so callers pass either "null" or a "new
// Date(...)" call. confirmedWith starts as an empty list and is filled by the confirmed handler,
// which lets a test tell whether Done reported anything.
QByteArray pickerView(const char* selectedDate, int kind, int inset)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Journeys
Item {
    id: root
    required property JourneyTimePickerState pickerState
    width: 390; height: 420
    property var confirmedWith: []
    JourneySearchTimePicker {
        id: picker
        objectName: "picker"
        pickerState: root.pickerState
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

// The picker's state on the device's clock, as the planner's view state hands it down.
QVariantMap handed(JourneyTimePickerState& state)
{
    // The key must match the required property in pickerView, or the root cannot be created. The
    // map holds a bare pointer, so the state has to outlive the harness; declaring it first
    // ensures that, as locals are destroyed in reverse order.
    return {{QStringLiteral("pickerState"), QVariant::fromValue<QObject*>(&state)}};
}

TEST(JourneySearchTimePickerView, DoneWritesBackTheCopyAndCloses)
{
    const QTimeZone zone(10 * 3600);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone);
    JourneyTimePickerState state(clock);
    testsupport::QmlHarness harness;
    // JavaScript counts months from 0, so 11 is December. 22:15 UTC on the 14th is 8:15 on the
    // 15th at +10:00, which also shows that the wheels use the clock's zone.
    ASSERT_TRUE(harness.loadData(pickerView("new Date(Date.UTC(2026, 11, 14, 22, 15))", 0, 0), handed(state)))
        << harness.errors().toStdString();
    // With no inset the space is 16 high, while the inset of 34 further down gives exactly 34: the
    // inset takes the place of the 16 and is not added to it.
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
    // QDateTime compares instants, so this holds whichever zone the date coming back from QML is
    // expressed in.
    EXPECT_EQ(harness.property("picker", "selectedDate").toDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(8, 15), zone));
    EXPECT_EQ(harness.root()->property("confirmedWith").toList().size(), 2);

    JourneyTimePickerState nowState(clock);
    testsupport::QmlHarness now;
    ASSERT_TRUE(now.loadData(pickerView("null", 0, 34), handed(nowState))) << now.errors().toStdString();
    EXPECT_EQ(now.size("time-picker-bottom-space").height(), 34);
    ASSERT_TRUE(now.click("time-picker-done"));
    // The clock has not moved since opening, so Done means now and the date stays null instead of
    // becoming 10:00:30.
    EXPECT_TRUE(now.property("picker", "selectedDate").isNull());
}

// Without a finger: the focus goes in on opening; Tab reaches Now, the chosen kind, Done and the three
// wheels; each wheel is a spin button that a screen reader reads and turns, and the arrow keys turn;
// Escape closes without writing anything back.
TEST(JourneySearchTimePickerView, TheKeyboardAndAScreenReaderSetTheTime)
{
    const QTimeZone zone(10 * 3600);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone);
    JourneyTimePickerState state(clock);
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(pickerView("new Date(Date.UTC(2026, 11, 14, 22, 15))", 0, 0), handed(state)))
        << harness.errors().toStdString();
    QQuickWindow* window = harness.window();
    // An item without an object name is reported by its class name, so a failed comparison still
    // says where the focus went. An empty string means that nothing has it.
    const auto focused = [window] {
        QQuickItem* item = window->activeFocusItem();
        return item ? (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                    : item->objectName())
                    : QString();
    };
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(window, k);
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(focused(), u"time-picker-now"_qs);
    QStringList reached;
    // Focus starts on Now, so five Tabs cover the other stops. The kinds count as one stop, the
    // chosen one, which is why time-picker-kind-1 is not in the list.
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        reached.append(focused());
    }
    EXPECT_EQ(reached, (QStringList{u"time-picker-kind-0"_qs, u"time-picker-done"_qs, u"time-picker-day"_qs,
                                    u"time-picker-hour"_qs, u"time-picker-minute"_qs}));

    // Each wheel: its label as its name, its value in its range, and the value as a person says it as
    // its description. The day wheel counts from today: yesterday is -1.
    const struct {
        const char* wheel;
        const char* name;
        // The day's value is its wheel index less one: the 15th is index 2 and value 1, and the
        // nine days run from -1 to 7.
        int value, minimum, maximum;
        const char* spoken;
    } wheels[] = {{"time-picker-day", "Day", 1, -1, 7, "Tomorrow"},
                  {"time-picker-hour", "Hour", 8, 0, 23, "08"},
                  {"time-picker-minute", "Minute", 15, 0, 59, "15"}};
    for (const auto& w : wheels) {
        SCOPED_TRACE(w.wheel);
        QAccessibleInterface* wheel = QAccessible::queryAccessibleInterface(harness.find(w.wheel));
        ASSERT_TRUE(wheel && wheel->valueInterface());
        EXPECT_EQ(wheel->role(), QAccessible::SpinBox);
        EXPECT_EQ(wheel->text(QAccessible::Name).toStdString(), w.name);
        EXPECT_EQ(wheel->valueInterface()->currentValue().toInt(), w.value);
        EXPECT_EQ(wheel->valueInterface()->minimumValue().toInt(), w.minimum);
        EXPECT_EQ(wheel->valueInterface()->maximumValue().toInt(), w.maximum);
        EXPECT_EQ(wheel->text(QAccessible::Description).toStdString(), w.spoken);
    }
    QAccessibleInterface* hour = QAccessible::queryAccessibleInterface(harness.find("time-picker-hour"));
    EXPECT_EQ(hour->text(QAccessible::Description), u"08"_qs);
    hour->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(hour->valueInterface()->currentValue().toInt(), 9);
    EXPECT_EQ(hour->text(QAccessible::Description), u"09"_qs);
    // A screen reader may write a wheel's value; the wheel turns there and reads it.
    hour->valueInterface()->setCurrentValue(11);
    EXPECT_EQ(hour->valueInterface()->currentValue().toInt(), 11);
    EXPECT_EQ(hour->text(QAccessible::Description), u"11"_qs);
    // Back to 9 on purpose: the date that Done writes further down is expected at 9:16.
    hour->valueInterface()->setCurrentValue(9);
    EXPECT_EQ(harness.property("time-picker-hour", "currentIndex").toInt(), 9);

    // The minute wheel has the focus: Up turns it on, as its Increase action does, Down back.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    // Two steps up and one down from 15: 16, 17, 16.
    EXPECT_EQ(harness.property("time-picker-minute", "currentIndex").toInt(), 16);

    // The kinds are one of two, with their checked state; Right chooses the other.
    QAccessibleInterface* leaving = QAccessible::queryAccessibleInterface(harness.find("time-picker-kind-0"));
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->role(), QAccessible::RadioButton);
    EXPECT_TRUE(leaving->state().checked);
    harness.find("time-picker-kind-0")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), u"time-picker-kind-1"_qs);
    EXPECT_FALSE(leaving->state().checked);

    // Done from the keyboard writes the copy back.
    key(Qt::Key_Tab);
    // An assertion, because Return goes to whatever has the focus and the checks after it mean
    // nothing unless that is Done.
    ASSERT_EQ(focused(), u"time-picker-done"_qs);
    key(Qt::Key_Return);
    EXPECT_FALSE(harness.property("picker", "isPresented").toBool());
    EXPECT_EQ(harness.property("picker", "selectedDateSelectionType").toInt(), 1);
    EXPECT_EQ(harness.property("picker", "selectedDate").toDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(9, 16), zone));

    // Escape closes as a tap beside the panel does: nothing is written back.
    JourneyTimePickerState otherState(clock);
    testsupport::QmlHarness other;
    ASSERT_TRUE(other.loadData(pickerView("null", 0, 0), handed(otherState))) << other.errors().toStdString();
    // The day written by a screen reader reads as the day it is.
    QAccessibleInterface* day = QAccessible::queryAccessibleInterface(other.find("time-picker-day"));
    // The values jump about and include the lower end, so the description must follow each write.
    // Yesterday is read as a date, while today and tomorrow have words of their own; 3 is the 14th
    // plus three days.
    const struct {
        int value;
        const char* spoken;
    } days[] = {{-1, "Sunday 13 December"}, {0, "Today"}, {3, "Thursday 17 December"}, {1, "Tomorrow"}};
    for (const auto& d : days) {
        day->valueInterface()->setCurrentValue(d.value);
        EXPECT_EQ(day->valueInterface()->currentValue().toInt(), d.value);
        EXPECT_EQ(day->text(QAccessible::Description).toStdString(), d.spoken);
    }
    other.find("time-picker-hour")->forceActiveFocus(Qt::TabFocusReason);
    // The key helper above is bound to the first harness's window, so the keys for this one are
    // sent directly. Turning the hour first gives Escape a change to throw away.
    QTest::keyClick(other.window(), Qt::Key_Up);
    QTest::keyClick(other.window(), Qt::Key_Escape);
    EXPECT_FALSE(other.property("picker", "isPresented").toBool());
    EXPECT_TRUE(other.property("picker", "selectedDate").isNull());
    EXPECT_TRUE(other.root()->property("confirmedWith").toList().isEmpty());
}

TEST(JourneySearchTimePickerView, Screenshots)
{
    const QTimeZone zone(10 * 3600);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30), zone), zone);
    for (const auto appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        testsupport::appTheme().setAppearance(appearance);
        JourneyTimePickerState state(clock);
        testsupport::QmlHarness harness;
        ASSERT_TRUE(
            harness.loadData(pickerView("new Date(Date.UTC(2026, 11, 14, 22, 15))", 0, 34), handed(state)))
            << harness.errors().toStdString();
        // An empty result counts as a failure to save. The pictures are not compared with anything
        // here.
        EXPECT_FALSE(harness
                         .saveScreenshot(appearance == kit::Appearance::dark ? "journeys_time_picker_dark"
                                                                             : "journeys_time_picker_light")
                         .isEmpty());
    }
    // The loop ends on dark and the theme is not owned by this test, so light is put back for
    // whatever runs next.
    testsupport::appTheme().setAppearance(kit::Appearance::light);
}

} // namespace
