/*
 * Loads a card with a fence inside a larger screen, presses Escape while the focus is in the card,
 * and reads a log to learn who answered. The screen, the back button, the close control, the
 * fence's signal and the inner control each add a different word to the log on the QML root, so
 * the list shows who acted and how often. The first test works through a table, setting root
 * properties that the scene's bindings hand on to the fence before the key is pressed. The second
 * gives the fence another parent item and checks that its reach moves with it.
 */
#include "kit/ui/focus_fence.h"
#include "kit_view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A fenced card over a screen whose own Escape handler notes what reaches it: the card holds a close
// control and a control with an Escape of its own, and a back button stands beside it over the map.
const QByteArray kFencedCard = R"(
import QtQuick
import Lumra.Kit
FocusScope {
    id: root
    width: 390; height: 844
    focus: true
    property int escapeAction: FocusFence.PassesOn
    property bool withCompanion: false
    property bool companionShown: true
    property bool withClose: true
    property bool controlTakesEscape: false
    property var log: []
    function note(what) { root.log = root.log.concat([what]) }
    Keys.onEscapePressed: root.note("screen")
    Rectangle {
        id: back
        objectName: "back"
        visible: root.companionShown
        width: 40; height: 40
        activeFocusOnTab: true
        function run() { root.note("back") }
    }
    FocusScope {
        objectName: "card"
        y: 100; width: 390; height: 700
        FocusFence {
            escapeAction: root.escapeAction
            companion: root.withCompanion ? back : null
            onEscaped: root.note("escaped")
        }
        Rectangle {
            objectName: "close"
            visible: root.withClose
            width: 40; height: 40
            activeFocusOnTab: true
            readonly property bool closesCard: true
            function run() { root.note("close") }
        }
        Rectangle {
            objectName: "control"
            y: 50; width: 100; height: 40
            activeFocusOnTab: true
            Keys.onEscapePressed: event => {
                if (root.controlTakesEscape)
                    root.note("control")
                else
                    event.accepted = false
            }
        }
    }
}
)";

using FenceEscape = kit::FocusFence::EscapeAction;

class FocusFenceEscapeTest : public KitViewTest {};

// Escape inside a fenced card does what its owner set, once no control inside took it, and goes on to
// the screen where the fence leaves it. Each row is a way the app's fenced screens use it.
TEST_F(FocusFenceEscapeTest, EscapeInAFencedCardDoesWhatItsOwnerSet)
{
    // A companion takes the close control's place even while it is out of sight: withCompanion
    // true, companionShown false and withClose true give "screen", not "close". Without a
    // companion the same visible close control gives "close".
    const struct {
        const char* what;
        FenceEscape escape;
        bool withCompanion;
        bool companionShown;
        bool withClose;
        bool controlTakesEscape;
        // The whole log is compared, so an Escape that was answered and still travelled on fails
        // too: "close" followed by "screen" is not the expected one-word list.
        QStringList reached;
    } cases[] = {
        {"a card that is part of its screen (the home card, the screen's own fence)",
         FenceEscape::PassesOn,
         false,
         true,
         true,
         false,
         {"screen"}},
        {"a card slot, the sign-in flow or a modal: the close control",
         FenceEscape::PressesClose,
         false,
         true,
         true,
         false,
         {"close"}},
        {"with no close control in sight, Escape goes on",
         FenceEscape::PressesClose,
         false,
         true,
         false,
         false,
         {"screen"}},
        {"a card whose back button stands beside it over the map",
         FenceEscape::PressesClose,
         true,
         true,
         true,
         false,
         {"back"}},
        {"that back button hidden: on to the screen, the card's own close control left",
         FenceEscape::PressesClose,
         true,
         false,
         true,
         false,
         {"screen"}},
        {"a sheet that closes itself (the filter menu, a service window, a web page, an alert's cancel)",
         FenceEscape::Signals,
         false,
         true,
         true,
         false,
         {"escaped"}},
        {"a control's own Escape comes first",
         FenceEscape::PressesClose,
         false,
         true,
         true,
         true,
         {"control"}},
        {"a control's own Escape first, over a sheet that closes itself",
         FenceEscape::Signals,
         false,
         true,
         true,
         true,
         {"control"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is loaded again for each row, so the log starts empty and no property set for
        // an earlier row carries over.
        ASSERT_TRUE(harness.loadData(kFencedCard)) << harness.errors().toStdString();
        QObject* root = harness.root();
        // The QML property is an int, so the enum value is cast before it is set.
        root->setProperty("escapeAction", int(c.escape));
        root->setProperty("withCompanion", c.withCompanion);
        root->setProperty("companionShown", c.companionShown);
        root->setProperty("withClose", c.withClose);
        root->setProperty("controlTakesEscape", c.controlTakesEscape);
        // The key goes to the window, which passes it to the item with active focus. If the focus
        // were outside the card, "screen" could turn up without the fence having been asked, so
        // the focus is checked before the press.
        harness.find("control")->forceActiveFocus();
        ASSERT_EQ(harness.window()->activeFocusItem(), harness.find("control"));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        EXPECT_EQ(root->property("log").toStringList(), c.reached);
        // Other keys are not the fence's.
        QTest::keyClick(harness.window(), Qt::Key_Return);
        // The log still holds the one word that Escape left; a fence that answered Return as well
        // would have added a second.
        EXPECT_EQ(root->property("log").toStringList(), c.reached);
    }
}

// A fence moved to another item answers Escape there and no longer where it stood.
TEST_F(FocusFenceEscapeTest, AFenceMovedToAnotherItemAnswersEscapeThere)
{
    ASSERT_TRUE(harness.loadData(kFencedCard)) << harness.errors().toStdString();
    QObject* root = harness.root();
    root->setProperty("escapeAction", int(FenceEscape::Signals));
    // Found by type, since the fence has no objectName in the scene.
    auto* fence = root->findChild<kit::FocusFence*>();
    ASSERT_TRUE(fence);
    QQuickItem* back = harness.find("back");
    // The fence keeps its bindings when it moves, so it still has the Signals action set above.
    fence->setParentItem(back);
    harness.find("control")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // The control sits in the card, which has no fence now, and it declines the key, so Escape
    // climbs to the root's handler.
    EXPECT_EQ(root->property("log").toStringList(), QStringList{"screen"});
    back->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // The log runs on from the first press: "escaped" is added and no second "screen", so the
    // fence kept the key to itself. The extra parentheses stop the macro from reading the comma in
    // the braces as one between its arguments.
    EXPECT_EQ(root->property("log").toStringList(), (QStringList{"screen", "escaped"}));
}

} // namespace
