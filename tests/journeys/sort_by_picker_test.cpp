/*
 * Loads the sort order sheet in a QML harness and checks what it reports when used by tap, by
 * keyboard and through the accessibility interface. A small wrapper item around the sheet collects
 * its signals in two properties, which the tests read back from the root. The sheet opens on the
 * second of two orders, so a move to index 0 shows as a change. Each harness holds its own sheet,
 * and tests that need an untouched one load another.
 */
#include "support/qml_harness.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The handlers are pasted as QML source inside the sheet's own braces, so `parent` in them means
// the wrapper item. An empty string gives a sheet with nothing connected.
QByteArray sheet(const char* handlers)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Journeys
Item {
    width: 390; height: 844
    property var applied: []
    property int cancelled: 0
    SortByPickerView {
        objectName: "sheet"
        sorbyItems: ["time", "safety"]
        currentSelectedItem: "safety"
        )") +
           handlers + R"(
    }
}
)";
}

// Both literals join into one line of QML, so the semicolon is needed to separate the two
// handlers. `applied` is given a new array instead of being pushed to, because a QML var property
// signals a change only on assignment.
const char* const recording =
    "onApplyBtnClick: (sortType) => parent.applied = parent.applied.concat([sortType]);"
    " onCancelBtnClick: parent.cancelled += 1";

TEST(SortByPickerViewTest, ApplyHandsBackTheWheelsChoiceAndCancelNothing)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
    EXPECT_EQ(harness.property("sort-by-wheel", "count").toInt(), 2);
    // "safety" is the second of the two items, hence index 1.
    EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 1);
    EXPECT_EQ(harness.size("sort-by-wheel").height(), 120);
    ASSERT_TRUE(harness.click("sort-by-apply"));
    EXPECT_EQ(harness.root()->property("applied").toStringList(), QStringList{"safety"});

    // Moving the wheel alone must report nothing. The backdrop and the Cancel button each count as
    // one cancel, which makes 2, while `applied` keeps its single entry.
    harness.find("sort-by-wheel")->setProperty("currentIndex", 0);
    ASSERT_TRUE(harness.click("sort-by-backdrop"));
    ASSERT_TRUE(harness.click("sort-by-cancel"));
    EXPECT_EQ(harness.root()->property("cancelled").toInt(), 2);
    EXPECT_EQ(harness.root()->property("applied").toStringList(), QStringList{"safety"});
    // Nothing here closes the sheet on cancel, so the wheel still stands at 0 and Apply now adds
    // "time".
    ASSERT_TRUE(harness.click("sort-by-apply"));
    EXPECT_EQ(harness.root()->property("applied").toStringList(), (QStringList{"safety", "time"}));
    harness.saveScreenshot("journeys_sort_picker");
}

TEST(SortByPickerViewTest, ReopeningStartsFromTheOrderInForce)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
    harness.find("sort-by-wheel")->setProperty("currentIndex", 0);
    ASSERT_TRUE(harness.click("sort-by-backdrop"));
    // A second harness plays the reopened sheet. The first was left at index 0, so finding 1 here
    // shows that the abandoned choice did not carry over and that the order passed in decides.
    testsupport::QmlHarness reopened;
    ASSERT_TRUE(reopened.loadData(sheet(recording))) << reopened.errors().toStdString();
    EXPECT_EQ(reopened.property("sort-by-wheel", "currentIndex").toInt(), 1);

    // Without handlers the sheet closes nothing and sends nothing.
    testsupport::QmlHarness bare;
    ASSERT_TRUE(bare.loadData(sheet(""))) << bare.errors().toStdString();
    EXPECT_TRUE(bare.click("sort-by-apply"));
    EXPECT_TRUE(bare.click("sort-by-cancel"));
    EXPECT_TRUE(bare.find("sort-by-wheel")->isVisible());
}

// Without a finger: the orders are a list whose centre one is selected, pressed through the bus; the
// focus starts on Cancel, Tab reaches Apply and the wheel, the arrows turn it, Escape cancels.
TEST(SortByPickerViewTest, TheKeyboardAndAScreenReaderChooseAnOrder)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
    QQuickWindow* window = harness.window();
    // Gives an empty name when nothing has focus, so a lost focus fails the comparison instead of
    // dereferencing null.
    const auto focused = [window] {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    };
    EXPECT_EQ(focused(), u"sort-by-cancel"_qs);

    QAccessibleInterface* wheel = QAccessible::queryAccessibleInterface(harness.find("sort-by-options"));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->role(), QAccessible::List);
    EXPECT_FALSE(wheel->text(QAccessible::Name).isEmpty());
    QList<QAccessibleInterface*> options;
    // Searches at any depth, since the items need not be direct children of the list, and does not
    // descend into an item once found. It is a std::function because the lambda has to call
    // itself.
    const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child->role() == QAccessible::ListItem)
                options.append(child);
            else
                collect(child);
        }
    };
    collect(wheel);
    ASSERT_EQ(options.size(), 2);
    QAccessibleInterface* selected = options[0]->state().selected ? options[0] : options[1];
    QAccessibleInterface* other = selected == options[0] ? options[1] : options[0];
    EXPECT_TRUE(selected->state().selectable);
    EXPECT_FALSE(other->state().selected);
    // Pressing the order that is off centre must turn the wheel from 1 to 0. It must also leave
    // the focus on Cancel, or the first Tab below would not land on Apply.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 0);
    EXPECT_TRUE(other->state().selected);

    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), u"sort-by-apply"_qs);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), u"sort-by-options"_qs);
    // Down goes from 0 to 1 and Up back to 0, so the wheel ends on "time" for the steps that
    // follow.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 1);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 0);
    // Backtab returns from the wheel to Apply, where Space presses it, which is why "time" is
    // reported without a click.
    QTest::keyClick(window, Qt::Key_Backtab);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(harness.root()->property("applied").toStringList(), QStringList{"time"});
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(harness.root()->property("cancelled").toInt(), 1);
}

// Every action an order offers a screen reader does what it says: whichever runs, the order comes to
// the wheel's centre.
TEST(SortByPickerViewTest, EveryActionOfAnOrderDoesWhatItSays)
{
    // Used just to learn the action names; the actions themselves run on fresh sheets.
    testsupport::QmlHarness probe;
    ASSERT_TRUE(probe.loadData(sheet(recording))) << probe.errors().toStdString();
    // The order off the wheel's centre, as a screen reader finds it in the list.
    const auto otherOption = [](testsupport::QmlHarness& harness) {
        QAccessibleInterface* found = nullptr;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; node && i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                // The selected item falls through to the else branch and is searched like any
                // other node. With two orders one item is unselected, so `found` is set once.
                if (child->role() == QAccessible::ListItem && !child->state().selected)
                    found = child;
                else
                    walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(harness.find("sort-by-options")));
        return found;
    };
    QAccessibleInterface* option = otherOption(probe);
    ASSERT_TRUE(option && option->actionInterface());
    const QStringList actions = option->actionInterface()->actionNames();
    // Without this an item offering no actions would pass, because the loop would have nothing to
    // run.
    ASSERT_FALSE(actions.isEmpty());
    for (const QString& action : actions) {
        SCOPED_TRACE(action.toStdString());
        // A new sheet per action, because an action that works leaves the wheel at 0 and the next
        // one would then start from the wrong place.
        testsupport::QmlHarness harness;
        ASSERT_TRUE(harness.loadData(sheet(recording))) << harness.errors().toStdString();
        ASSERT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 1);
        QAccessibleInterface* node = otherOption(harness);
        ASSERT_TRUE(node && node->actionInterface());
        node->actionInterface()->doAction(action);
        EXPECT_EQ(harness.property("sort-by-wheel", "currentIndex").toInt(), 0);
    }
}

} // namespace
