#include "kit_view_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QQuickItem>

namespace {

// An owner that records the rows picked and shows none of them until told.
const QByteArray kWheels = R"(
import QtQuick
import Lumra.Kit
Row {
    property var picks: []
    width: 300; height: 180
    PickerWheel {
        id: hour
        objectName: "hour"; name: "Hour"; model: 24; height: parent.height
        onPicked: index => parent.picks = parent.picks.concat(["hour " + index])
    }
    PickerWheel {
        id: day
        objectName: "day"; name: "Day"; width: 150; height: parent.height; wraps: false; firstValue: -1
        model: ["Sun 13 Dec", "Mon 14 Dec", "Tue 15 Dec"]
        spokenValues: ["Sunday 13 December", "Today", "Tomorrow"]
        onPicked: index => parent.picks = parent.picks.concat(["day " + index])
    }
    Component.onCompleted: { hour.show(23); day.show(1) }
}
)";

class PickerWheelTest : public KitViewTest {
protected:
    QStringList picks() const { return harness.root()->property("picks").toStringList(); }
    void clearPicks() { harness.root()->setProperty("picks", QVariantList()); }
    QAccessibleInterface* node(const char* wheel) { return QAccessible::queryAccessibleInterface(harness.find(wheel)); }
    void act(const char* wheel, const QString& action) { node(wheel)->actionInterface()->doAction(action); }
};

// A spin button to a screen reader: its name, its value in its range, the row as a person says it.
TEST_F(PickerWheelTest, ReadsAsASpinButton)
{
    ASSERT_TRUE(harness.loadData(kWheels)) << harness.errors().toStdString();
    const struct {
        const char* wheel;
        const char* name;
        int value, minimum, maximum;
        const char* spoken;
    } wheels[] = {{"hour", "Hour", 23, 0, 23, "23"}, {"day", "Day", 0, -1, 1, "Today"}};
    for (const auto& w : wheels) {
        SCOPED_TRACE(w.wheel);
        QAccessibleInterface* wheel = node(w.wheel);
        ASSERT_TRUE(wheel && wheel->valueInterface() && wheel->actionInterface());
        EXPECT_EQ(wheel->role(), QAccessible::SpinBox);
        EXPECT_EQ(wheel->text(QAccessible::Name).toStdString(), w.name);
        EXPECT_EQ(wheel->valueInterface()->currentValue().toInt(), w.value);
        EXPECT_EQ(wheel->valueInterface()->minimumValue().toInt(), w.minimum);
        EXPECT_EQ(wheel->valueInterface()->maximumValue().toInt(), w.maximum);
        EXPECT_EQ(wheel->text(QAccessible::Description).toStdString(), w.spoken);
    }
    EXPECT_EQ(harness.size("day").width(), 150);
    EXPECT_EQ(harness.size("hour").width(), 60);
    // Numbered rows read as the wheel shows them.
    QMetaObject::invokeMethod(harness.find("hour"), "show", Q_ARG(QVariant, 5));
    EXPECT_EQ(node("hour")->text(QAccessible::Description), "05");
    EXPECT_TRUE(picks().isEmpty());
}

// A turn, a key and a screen reader's write hand the row to the owner; the wheel moves only when the
// owner shows it. The hours turn round, the days stop at their ends.
TEST_F(PickerWheelTest, HandsEveryTurnToItsOwner)
{
    ASSERT_TRUE(harness.loadData(kWheels)) << harness.errors().toStdString();
    clearPicks();
    act("hour", QAccessibleActionInterface::increaseAction());
    act("hour", QAccessibleActionInterface::decreaseAction());
    act("day", QAccessibleActionInterface::increaseAction());
    act("day", QAccessibleActionInterface::decreaseAction());
    QMetaObject::invokeMethod(harness.find("day"), "show", Q_ARG(QVariant, 2));
    act("day", QAccessibleActionInterface::increaseAction());
    harness.find("hour")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Up);
    EXPECT_EQ(picks(), (QStringList{"hour 0", "hour 22", "day 2", "day 0", "hour 22", "hour 0"}));
    // Nothing shown the picks: the wheel still reads the row it shows.
    EXPECT_EQ(harness.find("hour")->property("currentIndex").toInt(), 23);

    clearPicks();
    node("day")->valueInterface()->setCurrentValue(-1);
    EXPECT_EQ(picks(), QStringList{"day 0"});
    EXPECT_EQ(node("day")->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(node("day")->text(QAccessible::Description), "Tomorrow");
    QMetaObject::invokeMethod(harness.find("day"), "show", Q_ARG(QVariant, 0));
    EXPECT_EQ(node("day")->valueInterface()->currentValue().toInt(), -1);
    EXPECT_EQ(node("day")->text(QAccessible::Description), "Sunday 13 December");
    EXPECT_EQ(harness.find("day")->property("currentIndex").toInt(), 0);
}

} // namespace
