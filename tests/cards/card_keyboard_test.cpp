#include "card_view_fixture.h"

#include <QAccessible>
#include <QQuickItem>

namespace cardstest {
namespace {

// A map screen in small around `body` (its own properties first): `root` is a phone's window, and a
// `Control` is a button a person tabs to, read by its objectName.
QByteArray screenQml(const char* body)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Kit
import Lumra.Cards
Rectangle {
    id: root
    width: 390; height: 844
    component Control: Rectangle {
        width: 60; height: 30
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: objectName
    }
)") + body +
           "}\n";
}

// A map screen in small: a control on the map that opens a card, another beside it, and the card's
// slot with a header (close button) and two controls of its own.
const QByteArray slotQml = screenQml(R"(
    property bool open: false
    property int closes: 0
    Control { objectName: "opener"; y: 10 }
    Control { objectName: "map-chip"; y: 50 }
    CardSlot {
        objectName: "slot"
        shown: root.open
        card: Component {
            Item {
                Column {
                    y: 400
                    width: 390
                    CardHeaderView {
                        closeAction: () => { root.closes++; root.open = false }
                    }
                    Control { objectName: "departures" }
                    Control { objectName: "timetable" }
                }
            }
        }
    }
)");

class CardKeyboardTest : public CardViewTest {
protected:
    QString focused() const
    {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(harness.window(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void setOpen(bool open)
    {
        harness.root()->setProperty("open", open);
        // Focus moves in once the card is made.
        QCoreApplication::processEvents();
    }
};

TEST_F(CardKeyboardTest, ACardTakesTheFocusKeepsTabInsideAndGivesTheFocusBackWhenEscapeClosesIt)
{
    ASSERT_TRUE(harness.loadData(slotQml)) << harness.errors().toStdString();
    item("opener")->forceActiveFocus();
    setOpen(true);
    // On its first control: its close button is a way out, not where a person starts.
    EXPECT_EQ(focused(), "departures");

    // Round the card and back, never onto the map's controls.
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        forward << focused();
    }
    EXPECT_EQ(forward, QStringList({"timetable", "card-close-button", "departures", "timetable"}));
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), "departures");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "card-close-button");

    // Escape presses the close button, whose action closes the card; the focus goes back.
    key(Qt::Key_Escape);
    EXPECT_EQ(harness.root()->property("closes").toInt(), 1);
    EXPECT_FALSE(harness.root()->property("open").toBool());
    EXPECT_EQ(focused(), "opener");
}

// A card whose back button stands over the map beside it (the dropped pin, the chosen place) leaves by
// that button on Escape, not by its own close button; while that button is hidden, Escape goes on to the
// screen and the card stays.
TEST_F(CardKeyboardTest, EscapePressesTheBackButtonBesideTheCardWhileItShows)
{
    const QByteArray qml = screenQml(R"(
    property bool open: false
    property bool backShown: true
    property int closes: 0
    property int backs: 0
    property int passedOn: 0
    Keys.onEscapePressed: root.passedOn++
    Control { objectName: "opener"; y: 10 }
    MapCardBackButton {
        id: back
        y: 100
        visible: root.backShown
        action: () => { root.backs++; root.open = false }
    }
    CardSlot {
        shown: root.open
        escapeControl: back
        card: Component {
            Item {
                Column {
                    y: 400
                    width: 390
                    CardHeaderView { closeAction: () => { root.closes++; root.open = false } }
                    Control { objectName: "departures" }
                }
            }
        }
    }
)");
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "back button shown" : "back button hidden");
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        harness.root()->setProperty("backShown", shown);
        item("opener")->forceActiveFocus();
        setOpen(true);
        ASSERT_EQ(focused(), "departures");
        key(Qt::Key_Escape);
        EXPECT_EQ(harness.root()->property("backs").toInt(), shown ? 1 : 0);
        EXPECT_EQ(harness.root()->property("closes").toInt(), 0);
        EXPECT_EQ(harness.root()->property("passedOn").toInt(), shown ? 0 : 1);
        EXPECT_EQ(harness.root()->property("open").toBool(), !shown);
    }
}

TEST_F(CardKeyboardTest, TheCloseButtonPressesOnReturnEnterAndSpaceAndShowsTheRing)
{
    for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(harness.loadData(slotQml)) << harness.errors().toStdString();
        item("opener")->forceActiveFocus();
        setOpen(true);
        key(Qt::Key_Backtab);
        ASSERT_EQ(focused(), "card-close-button");
        QQuickItem* button = item("card-close-button");
        // The ring is the child that knows whether it is shown.
        const auto children = button->childItems();
        EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](QQuickItem* child) {
            return child->property("shown").toBool() && child->isVisible();
        }));
        key(press);
        EXPECT_EQ(harness.root()->property("closes").toInt(), 1);
        EXPECT_EQ(focused(), "opener");
    }
}

const QByteArray expandableQml = R"(
import QtQuick
import Lumra.Kit
import Lumra.Cards
Rectangle {
    width: 390; height: 844
    ExpandableCardView {
        topPadding: 500
        Column {
            CardHeaderView { isDraggable: true; closeAction: () => {} }
            Rectangle {
                objectName: "row"
                width: 390; height: 44
                activeFocusOnTab: true
            }
        }
    }
}
)";

TEST_F(CardKeyboardTest, AScreenReaderExpandsAndCollapsesTheCardByNameAndHearsItsState)
{
    ASSERT_TRUE(harness.loadData(expandableQml)) << harness.errors().toStdString();
    QQuickItem* card = item("expandable-card");
    ASSERT_TRUE(card);
    QAccessibleInterface* expander = QAccessible::queryAccessibleInterface(item("expandable-card-expander"));
    ASSERT_TRUE(expander && expander->actionInterface());
    EXPECT_EQ(expander->role(), QAccessible::Button);
    EXPECT_EQ(expander->text(QAccessible::Name), "Card");
    EXPECT_TRUE(expander->state().expandable);
    EXPECT_TRUE(expander->state().collapsed);
    EXPECT_EQ(expander->actionInterface()->actionNames(), QStringList{"Expand"});
    // It is a node of the tree, read before what the card holds.
    ASSERT_TRUE(expander->parent());
    EXPECT_GE(expander->parent()->indexOfChild(expander), 0);

    expander->actionInterface()->doAction("Expand");
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 60; }));
    EXPECT_TRUE(expander->state().expanded);
    EXPECT_EQ(expander->actionInterface()->actionNames(), QStringList{"Collapse"});

    expander->actionInterface()->doAction("Collapse");
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 500; }));
    EXPECT_FALSE(expander->state().expanded);
}

// The expander is read as the card it expands: its owner's title, else the first heading the card
// shows (a hidden one is not read), else the plain word. Both kinds of draggable card alike.
TEST_F(CardKeyboardTest, TheExpanderIsNamedAfterTheCardItExpands)
{
    struct Case {
        const char* container;
        const char* title;
        const char* headings;
        const char* heard;
    };
    const char* expandable = "ExpandableCardView { topPadding: 500; %1 %2 }";
    const char* dockable = "ExpandableDockableCardView { topPadding: 600; dockedHeight: 300; %1 %2 }";
    const char* headings = R"(Column {
            Text { text: "Hidden"; visible: false; Accessible.role: Accessible.Heading; Accessible.name: text }
            Text { text: "Departures"; Accessible.role: Accessible.StaticText; Accessible.name: text }
            Item { Text { text: "Flinders Street"; Accessible.role: Accessible.Heading; Accessible.name: text } }
        })";
    const Case cases[] = {
        {expandable, "title: \"Journey details\";", headings, "Journey details"},
        {expandable, "", headings, "Flinders Street"},
        {expandable, "", "Item {}", "Card"},
        {dockable, "title: \"Home\";", headings, "Home"},
        {dockable, "", headings, "Flinders Street"},
    };
    for (const Case& c : cases) {
        const QString card =
            QString::fromLatin1(c.container).arg(QLatin1String(c.title), QLatin1String(c.headings));
        SCOPED_TRACE(card.toStdString());
        const QByteArray qml = "import QtQuick\nimport Lumra.Cards\nRectangle { width: 390; height: 844; " +
                               card.toUtf8() + " }";
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        QQuickItem* expanderItem = item("expandable-card-expander")
                                       ? item("expandable-card-expander")
                                       : item("expandable-dockable-card-expander");
        QAccessibleInterface* expander = QAccessible::queryAccessibleInterface(expanderItem);
        ASSERT_TRUE(expander);
        EXPECT_EQ(expander->text(QAccessible::Name), QString::fromUtf8(c.heard));
        EXPECT_EQ(expander->role(), QAccessible::Button);
    }
}

TEST_F(CardKeyboardTest, TheKeyboardExpandsTheCardFromItsExpanderAndPageKeysFromAnyControl)
{
    ASSERT_TRUE(harness.loadData(expandableQml)) << harness.errors().toStdString();
    harness.window()->contentItem()->forceActiveFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "expandable-card-expander") << "read and reached first";
    key(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 60; }));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 500; }));

    item("row")->forceActiveFocus();
    key(Qt::Key_PageUp);
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 60; }));
    key(Qt::Key_PageDown);
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-card").top() == 500; }));
}

TEST_F(CardKeyboardTest, ADockableCardMovesToTheTopAndBackAndTellsItsOwnerAsAfterADrag)
{
    const QByteArray qml = R"(
import QtQuick
import Lumra.Cards
Rectangle {
    id: root
    width: 390; height: 844
    property var modes: []
    ExpandableDockableCardView {
        topPadding: 600
        dockedHeight: 300
        cardPositionCallback: mode => root.modes = root.modes.concat([mode])
        Rectangle { color: "white" }
    }
}
)";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    QAccessibleInterface* expander =
        QAccessible::queryAccessibleInterface(item("expandable-dockable-card-expander"));
    ASSERT_TRUE(expander && expander->actionInterface());
    EXPECT_TRUE(expander->state().collapsed);
    expander->actionInterface()->doAction("Expand");
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-dockable-card").top() == 40; }));
    EXPECT_TRUE(expander->state().expanded);
    expander->actionInterface()->doAction("Collapse");
    EXPECT_TRUE(waitFor([&] { return sceneRect("expandable-dockable-card").top() == 600; }));
    // Maximize, then Minimize.
    EXPECT_EQ(harness.root()->property("modes").toList(), QVariantList({1, 0}));
}

TEST_F(CardKeyboardTest, ACardWhoseOpenerIsGoneLeavesTabToStartAgainFromTheTop)
{
    ASSERT_TRUE(harness.loadData(slotQml)) << harness.errors().toStdString();
    item("opener")->forceActiveFocus(Qt::TabFocusReason);
    setOpen(true);
    ASSERT_EQ(focused(), "departures");
    // The opener goes with the screen that held it, as a search result does when its place opens.
    delete item("opener");
    key(Qt::Key_Escape);
    ASSERT_EQ(harness.root()->property("closes").toInt(), 1);
    QCoreApplication::processEvents();
    // Not held at the closed card's slot.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "map-chip");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "map-chip") << "the only control left";
}

// A popup whose action hides the control that opened it for good (Log out, which logging out hides):
// the focus goes to the first control of the card that held it, not to the hidden control or nothing.
TEST_F(CardKeyboardTest, APopupWhoseOpenerItHidForGoodLeavesTheFocusAtTheTopOfTheOpenersCard)
{
    const QByteArray qml = screenQml(R"(
    property bool popup: false
    property bool signedIn: true
    CardSlot {
        shown: true
        card: Component {
            Column {
                y: 100
                Control { objectName: "back" }
                Control { objectName: "log-out"; visible: root.signedIn; Keys.onReturnPressed: root.popup = true }
            }
        }
    }
    CardSlot {
        shown: root.popup
        card: Component {
            Control {
                objectName: "confirm"
                y: 600
                Keys.onReturnPressed: { root.signedIn = false; root.popup = false }
            }
        }
    }
)");
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    QCoreApplication::processEvents();
    item("log-out")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(), "confirm");
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), "back");
}

// A card that carries the map's floating buttons over it: opening, it takes the focus on its own first
// control, not on the buttons; Tab still reaches them.
TEST_F(CardKeyboardTest, ACardOpensOnItsOwnControlsNotOnTheMapButtonsItCarries)
{
    const QByteArray qml = screenQml(R"(
    property bool open: false
    Control { objectName: "opener" }
    CardSlot {
        shown: root.open
        card: Component {
            Column {
                y: 400
                Item {
                    readonly property bool besideCard: true
                    width: 60; height: 30
                    Control { objectName: "map-legend" }
                }
                Control { objectName: "route" }
                Control { objectName: "star" }
            }
        }
    }
)");
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    item("opener")->forceActiveFocus(Qt::TabFocusReason);
    setOpen(true);
    EXPECT_EQ(focused(), "route");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "map-legend") << "still in the card's round";
}

// The map screen's home card is part of the screen: coming back in, it takes the focus only where the
// focus is on nothing (its opener stays hidden, as the chips do over a chosen place), and never from
// a control that has it.
TEST_F(CardKeyboardTest, TheHomeCardComingBackTakesTheFocusOnlyWhereItIsOnNothing)
{
    const QByteArray qml = screenQml(R"(
    property bool search: false
    property bool chipsShown: true
    Control { objectName: "chip"; visible: root.chipsShown }
    Control { objectName: "settings"; y: 40 }
    CardSlot {
        keepsTab: false
        shown: !root.search
        card: Component {
            Column {
                y: 500
                Item {
                    readonly property bool besideCard: true
                    width: 60; height: 30
                    Control { objectName: "map-legend" }
                }
                Control { objectName: "nearby-parking" }
            }
        }
    }
    CardSlot {
        shown: root.search
        card: Component {
            Control {
                objectName: "result"
                y: 100
                Keys.onReturnPressed: { root.chipsShown = false; root.search = false }
            }
        }
    }
)");
    struct Case {
        const char* name;
        bool openerHidden;
        const char* focusAfter;
    };
    const Case cases[] = {
        {"the opener hidden by the choice", true, "nearby-parking"},
        {"the opener back in sight", false, "chip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        QCoreApplication::processEvents();
        EXPECT_NE(focused(), "nearby-parking") << "the home card takes nothing at start";
        item("chip")->forceActiveFocus(Qt::TabFocusReason);
        harness.root()->setProperty("search", true);
        QCoreApplication::processEvents();
        ASSERT_EQ(focused(), "result");
        if (c.openerHidden) {
            key(Qt::Key_Return);
        } else {
            harness.root()->setProperty("search", false);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(focused(), c.focusAfter);
    }
    // A control that has the focus keeps it as the card comes back.
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    harness.root()->setProperty("search", true);
    QCoreApplication::processEvents();
    item("settings")->forceActiveFocus(Qt::TabFocusReason);
    harness.root()->setProperty("search", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), "settings");
}

// A card made afresh in its open slot (another stop chosen from the map while one is up) takes the
// focus again when the control that had it goes with the old one: on the control where it stood.
TEST_F(CardKeyboardTest, ACardMadeAfreshInItsSlotTakesTheFocusAgain)
{
    const QByteArray qml = screenQml(R"(
    property string stop: "flinders"
    Control { objectName: "marker" }
    CardSlot {
        shown: true
        card: Component {
            Item {
                Repeater {
                    model: [root.stop]
                    Column {
                        required property string modelData
                        y: 400
                        Control { objectName: modelData + "-close" }
                        Control { objectName: modelData + "-departures" }
                    }
                }
            }
        }
    }
)");
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(), "flinders-close");
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "flinders-departures");
    harness.root()->setProperty("stop", "southern-cross");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), "southern-cross-departures");
}

// A list in a card made afresh under the focus (the options listed again for another way of travel):
// the focus stays on the row of the same name, also one that comes back a frame later, else on the
// control nearest where it stood; never on the card's first control or on nothing.
TEST_F(CardKeyboardTest, AListMadeAfreshUnderTheFocusKeepsItOnTheSameRowOrItsNearestNeighbour)
{
    const QByteArray qml = screenQml(R"(
    property var rides: ["ride-1", "ride-2", "ride-3"]
    CardSlot {
        shown: true
        card: Component {
            Column {
                y: 400
                Control { objectName: "back" }
                Control { objectName: "bike" }
                Repeater {
                    model: root.rides
                    Control { required property string modelData; objectName: modelData }
                }
            }
        }
    }
)");
    struct Case {
        const char* name;
        QStringList between; // listed for a turn first, or nothing
        QStringList after;
        const char* focusAfter;
    };
    const Case cases[] = {
        {"listed again at once", {}, {"ride-1", "ride-2", "ride-3"}, "ride-2"},
        {"emptied, then listed a frame later", {"none"}, {"ride-1", "ride-2"}, "ride-2"},
        {"listed under other names", {}, {"walk-1", "walk-2", "walk-3"}, "walk-2"},
        {"fewer rows under other names", {}, {"walk-1"}, "walk-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        // Where a person sees the rows: laid out.
        ASSERT_TRUE(waitFor([&] { return sceneRect("ride-2").top() > 450; }));
        item("ride-2")->forceActiveFocus(Qt::TabFocusReason);
        if (!c.between.isEmpty()) {
            harness.root()->setProperty("rides", QStringList());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(focused(), "bike") << "the nearest while the rows are away";
        }
        harness.root()->setProperty("rides", c.after);
        EXPECT_TRUE(waitFor([&] { return focused() == QLatin1String(c.focusAfter); }))
            << focused().toStdString();
    }
}

// A control that goes from inside another that takes the focus (a marker from the map, as the map moves
// it off the screen or makes its markers afresh) hands the focus to that one, whose keys then still work.
TEST_F(CardKeyboardTest, AControlGoneFromTheMapHandsTheFocusToTheMap)
{
    const QByteArray qml = screenQml(R"(
    property var markers: ["tram-stop", "bus-stop"]
    property bool offScreen: false
    property int zooms: 0
    Control { objectName: "settings" }
    Rectangle {
        objectName: "map"
        y: 100; width: 390; height: 600
        activeFocusOnTab: true
        Accessible.role: Accessible.Pane
        Accessible.name: "Map"
        Keys.onPressed: event => { if (event.key === Qt.Key_Minus) { root.zooms++; event.accepted = true } }
        Repeater {
            model: root.markers
            Control {
                required property string modelData
                required property int index
                objectName: modelData
                y: 100 + index * 50
                visible: !(root.offScreen && index === 0)
            }
        }
    }
    CardSlot { shown: false; card: null }
)");
    struct Case {
        const char* name;
        std::function<void(QObject&)> go;
    };
    const Case cases[] = {
        {"off the screen", [](QObject& root) { root.setProperty("offScreen", true); }},
        {"made afresh", [](QObject& root) { root.setProperty("markers", QStringList{"cluster"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        QCoreApplication::processEvents();
        // Reached from outside the map (Shift+Tab from the controls after it, a screen reader's move).
        item("settings")->forceActiveFocus(Qt::TabFocusReason);
        item("tram-stop")->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Minus);
        ASSERT_EQ(harness.root()->property("zooms").toInt(), 1);
        c.go(*harness.root());
        EXPECT_TRUE(waitFor([&] { return focused() == QLatin1String("map"); })) << focused().toStdString();
        key(Qt::Key_Minus);
        EXPECT_EQ(harness.root()->property("zooms").toInt(), 2);
    }
}

// A card closed after the row of a list that opened it went for good (the list loaded afresh under
// other names): the focus goes back to that list, on its current row, not to the top of the screen.
TEST_F(CardKeyboardTest, ACardWhoseOpenerRowWentForGoodHandsTheFocusBackToItsList)
{
    const QByteArray qml = screenQml(R"(
    property bool open: false
    property var departures: ["run-1", "run-2", "run-3"]
    Control { objectName: "filter" }
    ListView {
        objectName: "departures"
        y: 100; width: 390; height: 300
        activeFocusOnTab: true
        keyNavigationEnabled: true
        model: root.departures
        delegate: Rectangle {
            required property string modelData
            objectName: modelData
            width: 390; height: 40
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData
            Keys.onReturnPressed: root.open = true
        }
    }
    CardSlot {
        shown: root.open
        card: Component {
            Column {
                y: 500
                CardHeaderView { closeAction: () => { root.open = false } }
                Control { objectName: "timetable" }
            }
        }
    }
)");
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    QCoreApplication::processEvents();
    item("filter")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    ASSERT_EQ(focused(), "run-2");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return focused() == QLatin1String("timetable"); })) << focused().toStdString();
    harness.root()->setProperty("departures", QStringList{"run-4", "run-5"});
    QCoreApplication::processEvents();
    key(Qt::Key_Escape);
    // On a row the list now shows, not on the one it let go.
    EXPECT_TRUE(waitFor([&] {
        return focused() == QLatin1String("run-4") || focused() == QLatin1String("run-5");
    })) << focused().toStdString();
}

TEST_F(CardKeyboardTest, ADockedCardComesUpAtOnceForAControlTabbedToBelowTheScreen)
{
    const QByteArray qml = R"(
import QtQuick
import Lumra.Cards
Rectangle {
    width: 390; height: 844
    ExpandableDockableCardView {
        topPadding: 600
        dockedHeight: 300
        Rectangle {
            color: "white"
            Rectangle { objectName: "shown-row"; y: 60; width: 100; height: 30; activeFocusOnTab: true }
            Rectangle { objectName: "low-row"; y: 400; width: 100; height: 30; activeFocusOnTab: true }
        }
    }
}
)";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    item("shown-row")->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(sceneRect("expandable-dockable-card").top(), 600) << "a control in sight moves nothing";
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "low-row");
    // At once, not after the card's animation: the ring shows where the focus went.
    EXPECT_EQ(sceneRect("expandable-dockable-card").top(), 40);
    EXPECT_LE(sceneRect("low-row").bottom(), 844);
}

// A raised card goes back down for a control it covers that takes the focus (the map's settings
// button); a control drawn over the card moves nothing.
TEST_F(CardKeyboardTest, ARaisedCardGoesDownForAControlItCoversThatTakesTheFocus)
{
    for (const bool drawnOver : {false, true}) {
        SCOPED_TRACE(drawnOver ? "drawn over the card" : "covered by the card");
        const QByteArray button =
            R"(Rectangle { objectName: "top-button"; y: 60; width: 40; height: 40; activeFocusOnTab: true })";
        const QByteArray qml =
            "import QtQuick\nimport Lumra.Cards\nRectangle {\n    width: 390; height: 844\n" +
            (drawnOver ? QByteArray() : button) + R"(
    ExpandableDockableCardView {
        objectName: "card"
        topPadding: 600
        dockedHeight: 300
        Rectangle {
            color: "white"
            Rectangle { objectName: "low-row"; y: 400; width: 100; height: 30; activeFocusOnTab: true }
        }
    }
)" + (drawnOver ? button : QByteArray()) +
            "}";
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        item("low-row")->forceActiveFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(item("card")->property("expanded").toBool()) << "raised for the row below the screen";
        item("top-button")->forceActiveFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(item("card")->property("expanded").toBool(), drawnOver);
    }
}

// The raised card's own expander is no control it covers: it stays up when the expander takes the focus.
// A card not shown covers nothing: it stays as it is, and tells its owner of no move.
TEST_F(CardKeyboardTest, ARaisedCardStaysUpForItsOwnExpanderAndAHiddenOneForAnything)
{
    ASSERT_TRUE(harness.loadData(R"(import QtQuick
import Lumra.Cards
Rectangle {
    width: 390; height: 844
    property int moves: 0
    Rectangle { objectName: "top-button"; y: 60; width: 40; height: 40; activeFocusOnTab: true }
    ExpandableDockableCardView {
        objectName: "card"
        topPadding: 600
        dockedHeight: 300
        cardPositionCallback: mode => parent.moves++
        Rectangle {
            color: "white"
            Rectangle { objectName: "low-row"; y: 400; width: 100; height: 30; activeFocusOnTab: true }
        }
    }
})")) << harness.errors().toStdString();
    item("low-row")->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(item("card")->property("expanded").toBool());

    item("expandable-dockable-card-expander")->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("card")->property("expanded").toBool());
    EXPECT_EQ(harness.errors().toStdString(), "");

    item("card")->setVisible(false);
    const int moves = harness.root()->property("moves").toInt();
    item("top-button")->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("card")->property("expanded").toBool()) << "a hidden card went down";
    EXPECT_EQ(harness.root()->property("moves").toInt(), moves);
}

} // namespace
} // namespace cardstest
