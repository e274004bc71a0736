/*
 * Works the stay picker and the filter menu as a user would, by click, key and screen reader
 * action, and checks what they write. The picker edits temporary dates in its state object, and
 * Done or Escape copies them to the stay. The menu edits a copy of the map's filter held by the
 * presenter; Apply hands that copy to the host, while closing leaves the map's filter as it was.
 * The hosts are small QML items that count closings or keep the applied filter. The device stands
 * at 10:00 on Wednesday 9 December, which decides what counts as now, today or past.
 */
#include "accessible_nodes.h"
#include "parking/parking_filter_presenter.h"
#include "parking/parking_filter_store.h"
#include "parking/parking_search_time_picker_state.h"
#include "parking/parking_time_store.h"
#include "parking_view_fixture.h"

#include <QRegularExpression>

using namespace parking_test;

namespace {

const QTimeZone plusEleven(11 * 3600);

// A time on the device's own day, which the day wheel calls Today.
QDateTime wed(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 9), QTime(hour, minute), plusEleven);
}

class StayPickerView : public ParkingViewTest {
protected:
    // The root is bound to the state below, and members of this class are destroyed before the
    // base destructor runs. The view therefore has to go here, not only in the base.
    ~StayPickerView() override
    {
        delete harness.root();
        settle();
    }
    // The host passes the state in as a required property and counts calls of doneAction in done,
    // so a test can tell that the sheet asked to close, and how often.
    bool loadPicker()
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                id: host
                required property ParkingSearchTimePickerState pickerState
                property int done: 0
                ParkingSearchTimePicker {
                    anchors.fill: parent
                    pickerState: host.pickerState
                    bottomSafeAreaInset: 34
                    doneAction: () => host.done++
                }
            })",
                       {{"pickerState", QVariant::fromValue<QObject*>(&state)}}, {390, 844});
    }

    // The state is built on the stay, so the stay has to be declared first. The hour wheel starts
    // at 11 for arriving and 12 for leaving, which tells the two kinds apart.
    parking::ParkingTimeStore stay{device.clock};
    parking::ParkingSearchTimePickerState state{
        stay,        wed(11, 0), wed(11, 0), wed(12, 0), parking::ParkingDateTimeSelectionType::arriving,
        device.clock};
};

TEST_F(StayPickerView, NowAndDoneWriteTheStay)
{
    // The picker is loaded once in each theme for a picture. The root is deleted after each turn
    // so that the next load starts without an old view.
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadPicker());
        EXPECT_TRUE(visible("stay-picker-wheels"));
        harness.saveScreenshot("parking-stay-picker-" + scheme(dark));
        delete harness.root();
        settle();
    }
    setDark(false);
    ASSERT_TRUE(loadPicker());
    EXPECT_EQ(harness.find("stay-picker-hour")->property("value").toInt(), 11);
    // The same wheels serve both kinds, so choosing leaving moves the hour wheel from 11 to 12.
    ASSERT_TRUE(clickAt("stay-picker-kind-1", {20, 10}));
    EXPECT_EQ(state.selection(), 1);
    EXPECT_EQ(harness.find("stay-picker-hour")->property("value").toInt(), 12);
    ASSERT_TRUE(clickAt("stay-picker-now", {5, 5}));
    EXPECT_EQ(state.selection(), 0);
    // Now goes back to arriving, takes 10:00 from the clock and sets leaving half an hour later,
    // whatever was picked before.
    EXPECT_EQ(state.tmpLeavingDate(), wed(10, 30));
    ASSERT_TRUE(clickAt("stay-picker-done", {5, 5}));
    EXPECT_EQ(stay.startDate(), wed(10, 0));
    EXPECT_EQ(stay.endDate(), wed(10, 30));
    EXPECT_EQ(harness.root()->property("done").toInt(), 1);
}

// A time on the day after the device's, which the day wheel calls Tomorrow.
QDateTime thu(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 10), QTime(hour, minute), plusEleven);
}

// Each wheel is a spin button that reads its value as a person says it.
TEST_F(StayPickerView, TheWheelsReadTheirValues)
{
    ASSERT_TRUE(loadPicker());
    // The day wheel counts days from today, so 0 is Today and 7 the same weekday next week.
    // Minutes are spoken with two digits and hours are not: the minute reads 00, while a later
    // case hears the hour as 7.
    const struct {
        const char* wheel;
        const char* name;
        double value;
        double maximum;
        const char* spoken;
    } wheels[] = {
        {"stay-picker-day", "Day", 0, 7, "Today"},
        {"stay-picker-hour", "Hour", 11, 23, "11"},
        {"stay-picker-minute", "Minute", 0, 59, "00"},
    };
    for (const auto& w : wheels) {
        SCOPED_TRACE(w.wheel);
        QAccessibleInterface* node = accessible(harness.find(w.wheel));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::SpinBox);
        EXPECT_EQ(node->text(QAccessible::Name), w.name);
        EXPECT_EQ(node->text(QAccessible::Description), w.spoken);
        ASSERT_TRUE(node->valueInterface());
        EXPECT_EQ(node->valueInterface()->currentValue().toDouble(), w.value);
        EXPECT_EQ(node->valueInterface()->minimumValue().toDouble(), 0);
        EXPECT_EQ(node->valueInterface()->maximumValue().toDouble(), w.maximum);
        EXPECT_TRUE(actionsOf(harness.find(w.wheel)).contains(QAccessibleActionInterface::increaseAction()));
        EXPECT_TRUE(actionsOf(harness.find(w.wheel)).contains(QAccessibleActionInterface::decreaseAction()));
        EXPECT_TRUE(accessible(harness.find(w.wheel))->state().focusable);
    }
    // The labels on the wheels are drawn, not read: the wheel reads its value once.
    const QStringList heard = readings(harness.find("stay-picker-wheels"));
    // Comparing the whole list also catches an extra node: a drawn number that was readable by
    // itself would show up as a further entry.
    EXPECT_EQ(heard, (QStringList{"Day | Today", "Hour | 11", "Minute | 00"}));
}

// Tomorrow 07:00 to 09:00 with nothing but a screen reader's actions.
TEST_F(StayPickerView, AScreenReaderSetsAStay)
{
    ASSERT_TRUE(loadPicker());
    QQuickItem* day = harness.find("stay-picker-day");
    QQuickItem* hour = harness.find("stay-picker-hour");
    QQuickItem* minute = harness.find("stay-picker-minute");
    QQuickItem* arriving = harness.find("stay-picker-kind-0");
    QQuickItem* leaving = harness.find("stay-picker-kind-1");
    EXPECT_TRUE(accessible(arriving)->state().selectable);
    EXPECT_TRUE(accessible(arriving)->state().selected);
    EXPECT_FALSE(accessible(leaving)->state().selected);

    // The day has to move before the hour. At 10:00 today an arrival at 07:00 would lie in the
    // past and be held back, while tomorrow it is allowed; four turns then take the hour from 11
    // to 7.
    ASSERT_TRUE(act(day, QAccessibleActionInterface::increaseAction()));
    settle();
    EXPECT_EQ(accessible(day)->text(QAccessible::Description), "Tomorrow");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(act(hour, QAccessibleActionInterface::decreaseAction()));
    settle();
    EXPECT_EQ(accessible(hour)->text(QAccessible::Description), "7");
    EXPECT_EQ(state.tmpArrivingDate(), thu(7, 0));

    ASSERT_TRUE(act(leaving, QAccessibleActionInterface::pressAction()));
    settle();
    EXPECT_TRUE(accessible(leaving)->state().selected);
    EXPECT_FALSE(accessible(arriving)->state().selected);
    // Leaving began as today at 12:00. Moving the arrival to tomorrow has carried it along, so the
    // day wheel needs no turn here.
    EXPECT_EQ(accessible(day)->text(QAccessible::Description), "Tomorrow");
    // A screen reader may also write a wheel's value.
    accessible(hour)->valueInterface()->setCurrentValue(9);
    // The hour alone would not do, since leaving can have minutes of its own after it was carried
    // along with the arrival.
    accessible(minute)->valueInterface()->setCurrentValue(0);
    settle();
    EXPECT_EQ(state.tmpLeavingDate(), thu(9, 0));
    EXPECT_EQ(accessible(minute)->text(QAccessible::Description), "00");

    ASSERT_TRUE(act(harness.find("stay-picker-done"), QAccessibleActionInterface::pressAction()));
    settle();
    EXPECT_EQ(stay.startDate(), thu(7, 0));
    EXPECT_EQ(stay.endDate(), thu(9, 0));
    EXPECT_EQ(harness.root()->property("done").toInt(), 1);
}

// A turn the rules hold back puts the wheel back on the time picked.
TEST_F(StayPickerView, AWheelTurnedIntoThePastGoesBack)
{
    ASSERT_TRUE(loadPicker());
    QQuickItem* hour = harness.find("stay-picker-hour");
    // The first turn reaches 10:00, which is now and still allowed; the second asks for 09:00.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(act(hour, QAccessibleActionInterface::decreaseAction()));
    settle();
    // 09:00 today has passed: arriving is now, 10:00.
    EXPECT_EQ(state.tmpArrivingDate(), wed(10, 0));
    EXPECT_EQ(accessible(hour)->valueInterface()->currentValue().toInt(), 10);
    // The accessible value and the wheel's own property are checked separately, because both must
    // return to 10 and not just the date in the state.
    EXPECT_EQ(hour->property("value").toInt(), 10);
    // The day wheel stops at its ends; the hour wheel turns round.
    ASSERT_TRUE(act(harness.find("stay-picker-day"), QAccessibleActionInterface::decreaseAction()));
    settle();
    // Had the day wheel turned round from 0 to its maximum of 7, the arrival would now be a week
    // later.
    EXPECT_EQ(state.tmpArrivingDate(), wed(10, 0));
}

// Tomorrow 07:00 to 09:00 with the keyboard alone.
TEST_F(StayPickerView, TheKeyboardSetsAStay)
{
    ASSERT_TRUE(loadPicker());
    QQuickWindow* window = harness.window();
    // An item without an object name is given by its class name, so that a failed comparison still
    // says where the focus went.
    const auto focused = [&] {
        QQuickItem* item = window->activeFocusItem();
        return !item                          ? QString()
               : item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                              : item->objectName();
    };
    // The view settles once, after all the repeats, so several quick key presses must add up
    // without losing a step.
    const auto press = [&](Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {}) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(window, key, modifiers);
        settle();
    };
    // The sheet takes the focus on its first control, and Tab runs through them in reading order.
    EXPECT_EQ(focused(), "stay-picker-now");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "stay-picker-kind-0");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "stay-picker-done");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "stay-picker-day");
    // Up raises a wheel's value and Down lowers it: one Up makes the day tomorrow, and four Downs
    // take the hour from 11 to 7. As with the screen reader, the day goes first so that 07:00 is
    // not in the past.
    press(Qt::Key_Up);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "stay-picker-hour");
    press(Qt::Key_Down, 4);
    EXPECT_EQ(state.tmpArrivingDate(), thu(7, 0));
    // The pictures are taken while the hour wheel has the focus. Changing the theme must not move
    // it, as the steps back below are counted from that wheel.
    for (bool dark : {false, true}) {
        setDark(dark);
        harness.saveScreenshot("parking-stay-picker-focus-" + scheme(dark));
    }
    setDark(false);

    // From the hour, three steps back pass the day and Done and reach the kinds. The two kinds
    // share one Tab stop, and the arrow keys move and select between them.
    press(Qt::Key_Backtab, 3);
    EXPECT_EQ(focused(), "stay-picker-kind-0");
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "stay-picker-kind-1");
    EXPECT_EQ(state.selection(), 1);
    press(Qt::Key_Tab, 3);
    EXPECT_EQ(focused(), "stay-picker-hour");
    press(Qt::Key_Down, 2);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "stay-picker-minute");
    // Thirty steps up end on 00, so the wheel stood at 30 and turned round from 59 to 00. Turning
    // down would have got there as well; going up shows that the wheel has no end.
    press(Qt::Key_Up, 30);
    EXPECT_EQ(state.tmpLeavingDate(), thu(9, 0));
    EXPECT_EQ(harness.find("stay-picker-minute")->property("value").toInt(), 0);

    // Escape closes the sheet as Done does, the only way it closes.
    press(Qt::Key_Escape);
    EXPECT_EQ(stay.startDate(), thu(7, 0));
    EXPECT_EQ(stay.endDate(), thu(9, 0));
    EXPECT_EQ(harness.root()->property("done").toInt(), 1);
}

// Now is pressed with Space and Done with Return, so both keys are covered.
TEST_F(StayPickerView, NowAndDoneArePressedByKey)
{
    ASSERT_TRUE(loadPicker());
    QQuickWindow* window = harness.window();
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Right);
    settle();
    EXPECT_EQ(state.selection(), 1);
    // The focus goes back from the kinds to Now. Pressing it selects arriving again, so the Tab
    // stop of the kinds is the first one once more, and two Tabs from Now lead to Done.
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(state.selection(), 0);
    EXPECT_EQ(state.tmpLeavingDate(), wed(10, 30));
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(stay.endDate(), wed(10, 30));
    EXPECT_EQ(harness.root()->property("done").toInt(), 1);
}

// When the sheet goes from the map screen's slot, the control that opened it has the focus again.
TEST_F(StayPickerView, TheFocusGoesBackToTheOpener)
{
    // Here doneAction closes the slot instead of counting, so Escape takes the sheet away and the
    // return of the focus can be seen.
    ASSERT_TRUE(loadQml(R"(
        import QtQuick
        import Lumra.Cards
        import Lumra.Parking
        Item {
            id: host
            required property ParkingSearchTimePickerState pickerState
            property bool open: false
            Item {
                id: opener
                objectName: "opener"
                width: 10
                height: 10
                focus: true
                activeFocusOnTab: true
                Keys.onReturnPressed: host.open = true
            }
            CardSlot {
                shown: host.open
                card: ParkingSearchTimePicker {
                    pickerState: host.pickerState
                    doneAction: () => host.open = false
                }
            }
        })",
                        {{"pickerState", QVariant::fromValue<QObject*>(&state)}}, {390, 844}));
    QQuickWindow* window = harness.window();
    // The opener must hold the focus before Return is pressed, both to receive the key and to be
    // the item the focus returns to.
    harness.find("opener")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(harness.find("stay-picker-now"));
    EXPECT_TRUE(harness.find("stay-picker-now")->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    // The closed sheet must be gone from the view and not merely hidden, as find() no longer gives
    // the button.
    EXPECT_FALSE(harness.find("stay-picker-now"));
    EXPECT_TRUE(harness.find("opener")->hasActiveFocus());
}

class FilterMenu : public ParkingViewTest {
protected:
    // As with the picker, the view is bound to the filter and presenter below and has to go before
    // they do.
    ~FilterMenu() override
    {
        delete harness.root();
        settle();
    }
    // The menu can start open or closed. The host's menuClose counts and closes, while applyAction
    // keeps the filter it is given and closes without counting, so closed and applied tell the two
    // ways out apart.
    bool loadMenu(bool open)
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                id: host
                required property ParkingFilterPresenter presenter
                required property QtObject filter
                property bool open
                property int closed: 0
                property var applied: null
                SideMenuView {
                    anchors.fill: parent
                    presenter: host.presenter
                    parkingFilterStore: host.filter
                    isOpen: host.open
                    menuClose: () => { host.closed++; host.open = false }
                    applyAction: f => { host.applied = f; host.open = false }
                }
            })",
                       {{"presenter", QVariant::fromValue<QObject*>(&presenter)},
                        {"filter", QVariant::fromValue<QObject*>(&mapFilter)},
                        {"open", open}},
                       {390, 844});
    }

    parking::ParkingFilterStore mapFilter;
    parking::ParkingFilterPresenter presenter;
};

TEST_F(FilterMenu, TheKindsToggleInTheOrderChosen)
{
    // Editing starts with a copy of the map's filter, which has both kinds, 0 and 1.
    presenter.edit(mapFilter);
    presenter.toggle(0);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), QList<int>{1});
    // A kind switched on again goes to the end of the list, so 0 and 1 become 1 and 0. The order
    // counts: both kinds are chosen as in the default, yet the filter is said to differ from it.
    presenter.toggle(0);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{1, 0}));
    EXPECT_TRUE(presenter.isdifferenceWithDefault());
    // There is no kind 7, so the list stays as it is and no unknown number gets into it.
    presenter.toggle(7);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{1, 0}));
    // The map's own filter is untouched until Apply, and Apply sends the copy.
    EXPECT_EQ(mapFilter.parkingTypeSelect(), (QList<int>{0, 1}));
    std::shared_ptr<parking::ParkingFilterStore> sent;
    auto subscription = presenter.tapUpdate().publisher().sink([&](const auto& filter) { sent = filter; });
    presenter.apply();
    // This compares pointers: Apply sends the edited object itself, not another copy, so the
    // receiver shares it with the presenter.
    EXPECT_EQ(sent, presenter.editedFilter());
    EXPECT_FALSE(*sent == mapFilter);
}

TEST_F(FilterMenu, ApplyIsOffWithoutAKindAndDefaultBringsBothBack)
{
    // Height and sorting are both moved off their defaults, so that the Default button below can
    // show which of them it resets.
    mapFilter.setHeightValue(2.4);
    mapFilter.setIsSortBy(model::ParkingSortType::distance);
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadMenu(true));
        settle();
        harness.saveScreenshot("parking-filter-menu-" + scheme(dark));
        delete harness.root();
        settle();
    }
    setDark(false);
    ASSERT_TRUE(loadMenu(true));
    EXPECT_EQ(presenter.editedFilter()->heightValue(), 2.4);
    ASSERT_TRUE(clickAt("multi-choice-row-0", {30, 10}));
    ASSERT_TRUE(clickAt("multi-choice-row-1", {30, 10}));
    EXPECT_TRUE(presenter.editedFilter()->parkingTypeSelect().isEmpty());
    EXPECT_FALSE(harness.find("parking-filter-apply")->isEnabled());
    // clickAt() gives true for a disabled button, since the item is visible. That nothing was
    // applied is what the next check shows.
    ASSERT_TRUE(clickAt("parking-filter-apply", {30, 10}));
    EXPECT_TRUE(harness.root()->property("applied").isNull());

    ASSERT_TRUE(clickAt("parking-filter-default", {5, 5}));
    // Default brings back both kinds and sets the height to 0, but keeps the sorting by distance
    // that the map's filter came with.
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{0, 1}));
    EXPECT_EQ(presenter.editedFilter()->heightValue(), 0);
    EXPECT_EQ(presenter.editedFilter()->isSortBy(), model::ParkingSortType::distance);
    ASSERT_TRUE(clickAt("parking-filter-apply", {30, 10}));
    // The host gets the very object the presenter edits. The menu does not write the map's filter,
    // whose height is still 2.4; taking over the new values is left to the host.
    EXPECT_EQ(harness.root()->property("applied").value<QObject*>(), presenter.editedFilter().get());
    EXPECT_EQ(mapFilter.heightValue(), 2.4);
}

// The menu takes the focus when it opens, Tab runs through its controls in reading order, Escape closes
// it as the back button does, and the focus goes back to what opened it.
TEST_F(FilterMenu, TheKeyboardRunsThroughTheMenuAndEscapeClosesIt)
{
    // The menu starts closed so that the opener can take the focus first. An item that held no
    // focus before the opening could not get it back.
    ASSERT_TRUE(loadMenu(false));
    QQuickWindow* window = harness.window();
    // The opener hangs on the window's content item, beside the loaded root and outside the menu,
    // and is destroyed with that item.
    auto* opener = new QQuickItem(harness.window()->contentItem());
    opener->setObjectName("opener");
    opener->setSize({10, 10});
    opener->setActiveFocusOnTab(true);
    opener->forceActiveFocus();
    harness.root()->setProperty("open", true);
    settle();
    const auto focused = [&] {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    };
    QStringList reached{focused()};
    // Tab is pressed up to eight times and stops early when an item comes round again, so the loop
    // ends whether or not the menu keeps the focus inside.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
        if (reached.contains(focused()))
            break;
        reached << focused();
    }
    // Only the menu's own controls are compared. The focus may also stop on others, such as the
    // back button, and those must not upset the order.
    QStringList ours = reached.filter(QRegularExpression(
        "^(parking-filter-default|multi-choice-row-|parking-slider-control|parking-filter-apply)"));
    EXPECT_EQ(ours, (QStringList{"parking-filter-default", "multi-choice-row-0", "multi-choice-row-1",
                                 "parking-slider-control", "parking-filter-apply"}))
        << reached.join(", ").toStdString();
    EXPECT_TRUE(reached.first().startsWith("parking-filter") || reached.first() == "map-card-back-button")
        << reached.first().toStdString();

    harness.find("multi-choice-row-0")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), QList<int>{1});
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    // Escape goes through menuClose, so closed is 1, and the kind switched off just before stays
    // in the presenter's copy.
    EXPECT_EQ(harness.root()->property("closed").toInt(), 1);
    EXPECT_EQ(mapFilter.parkingTypeSelect(), (QList<int>{0, 1}));
    EXPECT_TRUE(opener->hasActiveFocus());
}

TEST_F(FilterMenu, TheBackdropClosesWithoutChangingTheMapsFilter)
{
    ASSERT_TRUE(loadMenu(true));
    ASSERT_TRUE(clickAt("multi-choice-row-0", {30, 10}));
    // The point lies close to the right edge of the 390 wide window, where the backdrop is not
    // covered by the menu.
    ASSERT_TRUE(clickAt("parking-filter-backdrop", {380, 400}));
    EXPECT_EQ(harness.root()->property("closed").toInt(), 1);
    EXPECT_EQ(mapFilter.parkingTypeSelect(), (QList<int>{0, 1}));
    // Opening again edits a fresh copy.
    harness.root()->setProperty("open", true);
    settle();
    // The earlier edit had taken kind 0 out. Seeing both kinds again shows that opening copies the
    // map's filter anew and does not carry on with the old copy.
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{0, 1}));
}

} // namespace
