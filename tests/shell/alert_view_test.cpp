#include "shell/app_hosting_controller.h"
#include "shell_fixture.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace shelltest {
namespace {

using kit::LumraAlert;
using AlertId = kit::LumraAlert::LumraAlertId;

// The alert layer on its own, over a control that had the keyboard's focus before the alert came.
class AlertViewTest : public ShellViewTest {
protected:
    ~AlertViewTest() override { unload(); }

    // With overScreen, the alert lies over a screen of its own: a settings page with a heading, a text
    // and the row, on a green ground.
    bool loadLayer(bool overScreen = false)
    {
        const QByteArray qml = overScreen ? R"(
import QtQuick
import Lumra.Shell
Item {
    id: root
    width: 390; height: 844
    required property AppHostingController controller
    Rectangle {
        id: page
        objectName: "settings-page"
        anchors.fill: parent
        color: "#00ff00"
        Rectangle {
            objectName: "log-out-row"
            width: 200; height: 44
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Log out"
        }
        Text { objectName: "device-id"; y: 100; text: "Device ID"; Accessible.role: Accessible.StaticText; Accessible.name: text }
    }
    AlertView {
        anchors.fill: parent
        controller: root.controller
        beneath: page
    }
}
)"
                                          : R"(
import QtQuick
import Lumra.Shell
Item {
    id: root
    width: 390; height: 844
    required property AppHostingController controller
    Rectangle {
        objectName: "log-out-row"
        width: 200; height: 44
        activeFocusOnTab: true
    }
    AlertView {
        anchors.fill: parent
        controller: root.controller
    }
}
)";
        const bool loaded =
            harness.loadData(qml, {{"controller", QVariant::fromValue<QObject*>(&controller)}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    void present(bool actionSheet)
    {
        LumraAlert::Alert a;
        a.id = AlertId::settings;
        a.title = QStringLiteral("Log out?");
        a.preferredStyle = actionSheet ? LumraAlert::AlertStyle::actionSheet : LumraAlert::AlertStyle::alert;
        a.primaryAction = LumraAlert::Alert::AlertAction{"Log out", LumraAlert::ActionStyle::destructive,
                                                         [this] { ++loggedOut; }};
        a.cancelAction = LumraAlert::Alert::AlertAction{"Cancel", LumraAlert::ActionStyle::cancel, {}};
        alerts.presentAlertPublisher().send(a);
        settle();
    }
    QString focused() const
    {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(harness.window(), key);
        settle();
    }

    shell::AppHostingController controller{nullptr, alerts, modals};
    int loggedOut = 0;
};

TEST_F(AlertViewTest, AnActionSheetClosesWithoutAWarning)
{
    ASSERT_TRUE(loadLayer());
    present(true);
    ASSERT_TRUE(controller.hasAlert());
    // Pressed as a screen reader presses it: after the app container's tests in one process, a synthetic
    // click here does not reach the sheet's button.
    QAccessibleInterface* logOut = QAccessible::queryAccessibleInterface(harness.find("alert-button-0"));
    ASSERT_TRUE(logOut && logOut->actionInterface());
    logOut->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(loggedOut, 1);
    EXPECT_FALSE(controller.hasAlert());
    // The harness fails the test on any QML warning, the TypeError of a button outliving its model
    // among them.
}

TEST_F(AlertViewTest, TheKeyboardIsInTheAlertWhileItShowsAndEscapeCancels)
{
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "action sheet" : "alert");
        ASSERT_TRUE(loadLayer());
        harness.find("log-out-row")->forceActiveFocus();
        present(sheet);
        EXPECT_TRUE(focused().startsWith("alert-button-")) << focused().toStdString();
        // Tab goes round the alert's two buttons only.
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            key(Qt::Key_Tab);
            seen << focused();
        }
        EXPECT_FALSE(seen.contains("log-out-row")) << seen.join(",").toStdString();
        key(Qt::Key_Escape);
        EXPECT_FALSE(controller.hasAlert());
        EXPECT_EQ(loggedOut, 0) << "Escape is the cancel button";
        EXPECT_EQ(focused(), "log-out-row");
        advance(100);
    }
}

// An alert without a cancel button leaves Escape alone: it stays, with the keyboard, until one of its
// buttons is pressed.
TEST_F(AlertViewTest, AnAlertWithoutACancelButtonStaysOnEscape)
{
    ASSERT_TRUE(loadLayer());
    harness.find("log-out-row")->forceActiveFocus();
    LumraAlert::Alert a;
    a.id = AlertId::settings;
    a.title = QStringLiteral("Logged out");
    a.primaryAction =
        LumraAlert::Alert::AlertAction{"OK", LumraAlert::ActionStyle::defaultStyle, [this] { ++loggedOut; }};
    alerts.presentAlertPublisher().send(a);
    settle();
    ASSERT_TRUE(controller.hasAlert());
    ASSERT_EQ(focused(), "alert-button-0");
    key(Qt::Key_Escape);
    EXPECT_TRUE(controller.hasAlert());
    EXPECT_EQ(loggedOut, 0);
    EXPECT_EQ(focused(), "alert-button-0");
    key(Qt::Key_Return);
    EXPECT_FALSE(controller.hasAlert());
    EXPECT_EQ(loggedOut, 1);
    advance(100);
}

// A screen reader must not wander under a modal: what lies beneath is off the bus while the alert
// shows, still drawn dimmed, and back with the focus where it was once the alert goes.
TEST_F(AlertViewTest, TheScreenBeneathIsOffTheBusButDrawnWhileTheAlertShows)
{
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "action sheet" : "alert");
        ASSERT_TRUE(loadLayer(true));
        QQuickItem* page = harness.find("settings-page");
        harness.find("log-out-row")->forceActiveFocus();
        present(sheet);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return !page->isVisible();
            },
            2000))
            << "the screen beneath is still on the bus under the alert";
        // Drawn all the same, dimmed by the backdrop: green, darker, at a corner the alert leaves free.
        const QColor corner = harness.window()->grabWindow().pixelColor(380, 5);
        EXPECT_GT(corner.green(), 100) << corner.name().toStdString();
        EXPECT_LT(corner.green(), 230) << corner.name().toStdString();
        EXPECT_LT(corner.red(), 40) << corner.name().toStdString();
        key(Qt::Key_Escape);
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(harness.find("alert-still")->isVisible());
        EXPECT_EQ(focused(), "log-out-row");
        advance(100);
    }
}

// An alert that can destroy something opens with the keyboard on its cancel button: a Return pressed
// at once does no harm.
TEST_F(AlertViewTest, ADestructiveAlertOpensOnItsSafeButton)
{
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "action sheet" : "alert");
        ASSERT_TRUE(loadLayer());
        harness.find("log-out-row")->forceActiveFocus();
        present(sheet);
        QQuickItem* focusedItem = harness.window()->activeFocusItem();
        ASSERT_TRUE(focusedItem);
        EXPECT_EQ(focusedItem->property("buttonIndex").toInt(), 1) << focused().toStdString();
        EXPECT_TRUE(focusedItem->isVisible());
        key(Qt::Key_Return);
        EXPECT_FALSE(controller.hasAlert());
        EXPECT_EQ(loggedOut, 0);
        advance(100);
    }
}

TEST_F(AlertViewTest, ReturnPressesTheFocusedButton)
{
    ASSERT_TRUE(loadLayer());
    present(false);
    // Tab until the destructive button has the focus, then press it.
    for (int i = 0; i < 2 && harness.window()->activeFocusItem() &&
                    harness.window()->activeFocusItem()->property("buttonIndex").toInt() != 0;
         ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(harness.window()->activeFocusItem()->property("buttonIndex").toInt(), 0);
    key(Qt::Key_Return);
    EXPECT_EQ(loggedOut, 1);
}

} // namespace
} // namespace shelltest
