/*
 * Checks that a Pressable makes the item it sits in respond to taps, keys and screen reader
 * actions, and that this follows the item's enabled state. Each test loads the three controls
 * above into the harness, drives the middle one, then reads the root's count of presses, the focus
 * or the accessibility node. The root's on, tabbable and role properties are bound to that
 * control, so a test can set them at loading or change them later. Loading has to come first,
 * because items and nodes are looked up in the loaded scene.
 */
#include "kit_view_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QQuickItem>

namespace {

// Three pressable controls in a row: the middle one, enabled or not, between two that Tab reaches.
const QByteArray kControls = R"(
import QtQuick
import Lumra.Kit
Item {
    id: root
    width: 390; height: 200
    property bool on: true
    property bool tabbable: true
    property int role: Accessible.Button
    property int presses: 0
    Rectangle { objectName: "before"; width: 60; height: 44; Accessible.name: "Before"; Pressable {} }
    Text {
        objectName: "control"
        x: 100; width: 80; height: 44
        text: "Go"
        enabled: root.on
        Accessible.name: text
        Pressable { role: root.role; focusable: root.tabbable; onActivated: root.presses++ }
    }
    Rectangle { objectName: "after"; x: 200; width: 60; height: 44; Accessible.name: "After"; Pressable {} }
}
)";

// Passes a missing item on as a null node, so callers check one result for both failures before
// they use it.
QAccessibleInterface* nodeOf(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

enum class Input { tap, returnKey, enterKey, spaceKey, pressAction, toggleAction };

struct Case {
    const char* name;
    Input input;
    // Holds a QAccessible role as a plain int, because the QML property it is loaded into is an
    // int.
    int role;
};

class PressableTest : public KitViewTest {
protected:
    QQuickItem* control() const { return harness.find("control"); }
    int presses() const { return harness.root()->property("presses").toInt(); }

    // Sends one input by the route it would really take: a click, a key, or an action on the
    // accessibility node. There is no default case, so a compiler can warn when a new input is not
    // handled.
    void give(Input input)
    {
        switch (input) {
        case Input::tap:
            harness.click("control");
            break;
        case Input::returnKey:
            type(Qt::Key_Return);
            break;
        case Input::enterKey:
            type(Qt::Key_Enter);
            break;
        case Input::spaceKey:
            type(Qt::Key_Space);
            break;
        case Input::pressAction:
            runAction(QAccessibleActionInterface::pressAction());
            break;
        case Input::toggleAction:
            runAction(QAccessibleActionInterface::toggleAction());
            break;
        }
    }
    // Where the control can take the focus the key goes through the window, as typed; otherwise it is
    // sent to the control itself, which must ignore it.
    void type(Qt::Key key)
    {
        // Asks for the focus first and then tests whether it was granted; a disabled control does
        // not get it.
        control()->forceActiveFocus(Qt::TabFocusReason);
        if (control()->hasActiveFocus()) {
            QTest::keyClick(harness.window(), key);
            return;
        }
        // sendEvent delivers at once and does not take ownership, so an event on the stack is
        // enough; a posted one would have to be on the heap.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(control(), &event);
    }
    // As a screen reader asks: whether or not the node offers it.
    void runAction(const QString& action)
    {
        QAccessibleInterface* node = nodeOf(control());
        // A failed assertion leaves only this helper, which must return void for it, and the test
        // goes on to its own checks.
        ASSERT_TRUE(node && node->actionInterface());
        node->actionInterface()->doAction(action);
    }
};

TEST_F(PressableTest, EveryInputActivatesOnceWhenEnabledAndNeverWhenDisabled)
{
    // The roles matter to the actions: a box is tried with toggle and a link with press, while a
    // radio choice has to answer to both.
    const Case cases[] = {
        {"tap", Input::tap, QAccessible::Button},
        {"Return", Input::returnKey, QAccessible::Button},
        {"Enter", Input::enterKey, QAccessible::Button},
        {"Space", Input::spaceKey, QAccessible::Button},
        {"press action", Input::pressAction, QAccessible::Button},
        {"press action of a link", Input::pressAction, QAccessible::Link},
        {"toggle action of a box", Input::toggleAction, QAccessible::CheckBox},
        {"press action of a choice", Input::pressAction, QAccessible::RadioButton},
        {"toggle action of a choice", Input::toggleAction, QAccessible::RadioButton},
    };
    for (const bool enabled : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? ", enabled" : ", disabled"));
            // Loads a fresh scene for each of the 9 cases in both states, 18 in all, so presses
            // starts from 0 each time.
            ASSERT_TRUE(harness.loadData(kControls, {{"on", enabled}, {"role", c.role}}))
                << harness.errors().toStdString();
            give(c.input);
            // Exactly 1, so an input that fires twice fails as surely as one that does nothing.
            EXPECT_EQ(presses(), enabled ? 1 : 0);
        }
    }
}

TEST_F(PressableTest, TheBusAndTabSeeTheControlAsEnabledOrDisabled)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        ASSERT_TRUE(harness.loadData(kControls, {{"on", enabled}})) << harness.errors().toStdString();
        QAccessibleInterface* node = nodeOf(control());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), "Go");
        EXPECT_EQ(node->state().disabled, !enabled);
        EXPECT_EQ(node->state().focusable, enabled);
        ASSERT_TRUE(node->actionInterface());
        const QStringList actions = node->actionInterface()->actionNames();
        // Counts the name instead of testing for it, so an action listed twice fails too.
        EXPECT_EQ(actions.count(QAccessibleActionInterface::pressAction()), enabled ? 1 : 0)
            << actions.join(", ").toStdString();

        harness.find("before")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        // Tab from the first control reaches the middle one when it is enabled and skips to the
        // last when it is not.
        EXPECT_TRUE(harness.find(enabled ? "control" : "after")->hasActiveFocus());
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        // The Tab before moves one control on and this key comes back, so the focus should be
        // where the first Tab left it. Shift+Tab arrives as the Backtab key with Shift held.
        QTest::keyClick(harness.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(harness.find(enabled ? "control" : "after")->hasActiveFocus()) << "Shift+Tab alike";
    }
}

// The state follows the control: turned off, it is off on the bus at once.
TEST_F(PressableTest, DisablingLaterTakesEffectEverywhere)
{
    ASSERT_TRUE(harness.loadData(kControls)) << harness.errors().toStdString();
    // Fetched once, before the change, so the checks below show that a node already held follows
    // the control.
    QAccessibleInterface* node = nodeOf(control());
    ASSERT_TRUE(node);
    // Gives the control the focus beforehand, so that the later check can show it being lost.
    control()->forceActiveFocus(Qt::TabFocusReason);
    harness.root()->setProperty("on", false);
    EXPECT_TRUE(node->state().disabled);
    EXPECT_TRUE(node->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(control()->hasActiveFocus());
    // Runs the action although the node no longer lists it, as a client with an old list might;
    // the count must stay 0.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses(), 0);
}

// A control that leaves the Tab order while it has the focus (Clear once the text is gone) does not keep
// it: the control before it takes it, where Shift+Tab would go.
TEST_F(PressableTest, LeavingTheTabOrderUnderTheFocusHandsItToTheControlBefore)
{
    ASSERT_TRUE(harness.loadData(kControls)) << harness.errors().toStdString();
    control()->forceActiveFocus(Qt::TabFocusReason);
    // The control stays enabled here and only leaves the Tab order, unlike in the test above.
    harness.root()->setProperty("tabbable", false);
    EXPECT_FALSE(control()->activeFocusOnTab());
    EXPECT_TRUE(harness.find("before")->hasActiveFocus());
}

// The ring shows round the control while it has the keyboard's focus, and only then.
TEST_F(PressableTest, TheRingShowsWithTheFocus)
{
    ASSERT_TRUE(harness.loadData(kControls)) << harness.errors().toStdString();
    QQuickItem* ring = nullptr;
    // Finds the ring among the control's direct children by its having a property called shown.
    // isValid asks whether the property exists, not whether it is true, so a hidden ring is found
    // too. Renaming that property makes the assertion after the loop fail.
    for (QQuickItem* child : control()->childItems())
        if (child->property("shown").isValid())
            ring = child;
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->isVisible());
    control()->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->isVisible());
    // Wider than the control, so the ring reaches past its edges instead of covering it.
    EXPECT_GT(ring->width(), control()->width());
}

} // namespace
