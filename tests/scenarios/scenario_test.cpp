#include "scenario.h"
#include "accessibility_audit.h"
#include "bus_driver.h"
#include "focus_rest.h"

#include "kit/ui/kit_theme.h"
#include "support/drawn_scene.h"

#include <QFile>
#include <QJsonArray>
#include <QQmlApplicationEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <vector>

namespace scenarios {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A window with a button that slides a panel in, a text field and a strip that counts drags.
const QByteArray steps = R"(
import QtQuick
import QtQuick.Window
Window {
    id: root
    property int panelTaps: 0
    property real dragged: 0
    width: 390; height: 844; visible: true
    Rectangle {
        objectName: "open"; x: 20; y: 20; width: 100; height: 40; color: "gray"
        Accessible.name: "Open the panel"
        TapHandler { onTapped: panel.x = 20 }
    }
    Rectangle {
        id: panel
        objectName: "panel"; x: 400; y: 100; width: 200; height: 100; color: "teal"
        Accessible.name: "Panel"
        Behavior on x { NumberAnimation { duration: 300 } }
        TapHandler { onTapped: root.panelTaps += 1 }
    }
    Rectangle {
        x: 20; y: 300; width: 300; height: 40; border.width: 1
        Accessible.name: "Your name"
        TextInput { objectName: "field"; anchors.fill: parent }
    }
    Rectangle {
        objectName: "strip"; x: 0; y: 400; width: 390; height: 100; color: "gold"
        Accessible.name: "Strip"
        DragHandler { target: null; onTranslationChanged: root.dragged = Math.min(root.dragged, translation.x) }
    }
}
)";

// Runs a step expected to fail; the message it gave.
template <typename Step>
std::string failureOf(Step step)
{
    ::testing::TestPartResultArray failures;
    bool ok = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ok = step();
    }
    EXPECT_FALSE(ok);
    return failures.size() == 1 ? failures.GetTestPartResult(0).message() : std::string();
}

class ScenarioSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.loadData(steps);
        ASSERT_EQ(engine.rootObjects().size(), 1);
    }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }

    QQmlApplicationEngine engine;
};

TEST_F(ScenarioSteps, TapTypeAndSwipeReachTheControlsAsAPersonWould)
{
    Scenario s(QStringLiteral("steps"), [this] { return window(); });
    ASSERT_TRUE(s.tap("open the panel", "open"));
    // The panel slides in; the tap waits until it stands still, so it lands on it.
    ASSERT_TRUE(s.tap("tap the panel", "panel"));
    EXPECT_EQ(window()->property("panelTaps").toInt(), 1);

    ASSERT_TRUE(s.type("type a place", "field", "Town Hall 2"));
    EXPECT_EQ(s.property("field", "text").toString(), "Town Hall 2");

    ASSERT_TRUE(s.swipe("swipe the strip", "strip", -150));
    EXPECT_LT(window()->property("dragged").toReal(), -100);
    EXPECT_TRUE(s.passed());
    EXPECT_TRUE(QFile::exists(s.folder() + "/04-swipe-the-strip.png"));
}

TEST_F(ScenarioSteps, AFailedStepNamesItselfWhatItLookedForAndItsScreenshotAndEndsTheScenario)
{
    Scenario s(QStringLiteral("steps-failing"), [this] { return window(); });
    ASSERT_TRUE(s.see("the button", "open"));

    ::testing::TestPartResultArray failures;
    bool missingSeen = true;
    bool laterTapped = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        missingSeen = s.see("the missing sheet", "sheet", 100ms);
        laterTapped = s.tap("open after it", "open");
    }
    EXPECT_FALSE(missingSeen);
    EXPECT_FALSE(laterTapped) << "a step after a failed one does nothing";
    EXPECT_EQ(window()->property("panelTaps").toInt(), 0);
    EXPECT_FALSE(s.passed());

    ASSERT_EQ(failures.size(), 1) << "one report, for the step that failed";
    const std::string path = (s.folder() + "/02-the-missing-sheet.png").toStdString();
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                ::testing::AllOf(::testing::HasSubstr("step 2 \"the missing sheet\""),
                                 ::testing::HasSubstr("a visible control \"sheet\" within 0.1 s"),
                                 ::testing::HasSubstr("screenshot: " + path)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(QFile::exists(s.folder() + "/03-open-after-it.png"));
}

// What a person meets on a screen that is not yet what a step looked for: a card still sliding in beside
// a spinner that never stops, chips under a banner, a clipped list with a departed row, a row that
// takes a long press, and a surface that reports where two fingers come down.
const QByteArray screen = R"(
import QtQuick
import QtQuick.Window
Window {
    id: root
    property int chipTaps: 0
    property int rowTaps: 0
    property int longPresses: 0
    property point pinchedAbout
    width: 390; height: 844; visible: true
    Rectangle {
        objectName: "open"; x: 20; y: 20; width: 100; height: 40; color: "gray"
        Accessible.name: "Open the card"
        TapHandler { onTapped: card.shown = true }
    }
    Rectangle {
        objectName: "spinner"; x: 200; y: 20; width: 20; height: 20; color: "navy"
        RotationAnimation on rotation { from: 0; to: 360; duration: 500; loops: Animation.Infinite }
    }
    Rectangle {
        id: card
        property bool shown: false
        property int slideMs: 600
        objectName: "card"; x: 0; width: 390; height: 200; color: "teal"
        visible: shown
        y: shown ? 100 : 844
        Behavior on y { NumberAnimation { duration: card.slideMs } }
    }
    Row {
        y: 320; spacing: 10
        Repeater {
            model: 2
            Rectangle {
                required property int index
                objectName: "chip-" + index; width: 100; height: 40; color: "silver"
                Accessible.name: "Chip " + index
                // Under the banner it is off the accessibility bus, as the app's covered controls are.
                Accessible.ignored: index === 0 && banner.visible
                TapHandler { onTapped: root.chipTaps += 1 }
            }
        }
    }
    Rectangle {
        id: banner
        objectName: "banner"; x: 0; y: 300; width: 105; height: 80; color: "crimson"
        visible: false
    }
    ListView {
        objectName: "rows"; x: 0; y: 400; width: 390; height: 150; clip: true
        model: 6
        delegate: Rectangle {
            required property int index
            readonly property bool inert: index === 0
            objectName: "row-" + index; width: 390; height: 60; color: "white"; border.width: 1
            Accessible.name: "Row " + index
            TapHandler { onTapped: root.rowTaps += 1 }
        }
    }
    Rectangle {
        objectName: "holdable"; x: 20; y: 570; width: 150; height: 50; color: "khaki"
        Accessible.name: "Hold me"
        MouseArea { anchors.fill: parent; onPressAndHold: root.longPresses += 1 }
    }
    MultiPointTouchArea {
        objectName: "surface"; x: 0; y: 640; width: 390; height: 200
        Accessible.name: "Surface"
        minimumTouchPoints: 2; maximumTouchPoints: 2
        onPressed: (points) => {
            if (points.length === 2)
                root.pinchedAbout = Qt.point(x + (points[0].x + points[1].x) / 2,
                                             y + (points[0].y + points[1].y) / 2)
        }
    }
}
)";

class ScenarioScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.loadData(screen);
        ASSERT_EQ(engine.rootObjects().size(), 1);
    }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }
    QQuickItem* find(const char* name) const
    {
        return testsupport::findItem(window()->contentItem(), QString::fromLatin1(name), false);
    }

    QQmlApplicationEngine engine;
};

TEST_F(ScenarioScreen, AScreenIsJudgedOnceItHasSettledThoughASpinnerTurnsOn)
{
    Scenario s(QStringLiteral("screen-settled"), [this] { return window(); });
    ASSERT_TRUE(s.tap("open the card", "open"));
    Scenario patient(QStringLiteral("screen-settled-in-time"), [this] { return window(); });
    ASSERT_TRUE(patient.waitUntil("the card", "the card shown", [&] { return find("card")->isVisible(); }));
    // The step came back once nothing but the spinner moved: the card's slide has ended, and it rests.
    EXPECT_EQ(testsupport::stillMoving(*window()), QString()) << "judged while the card was still sliding in";
    EXPECT_EQ(find("card")->y(), 100);
}

TEST_F(ScenarioScreen, AScreenStillMovingIsNotSettledWithinATimeoutShorterThanTheMove)
{
    // A minute's slide: however slow the machine, the card still slides when the short wait ends.
    find("card")->setProperty("slideMs", 60000);
    Scenario s(QStringLiteral("screen-settled-slow"), [this] { return window(); });
    ASSERT_TRUE(s.tap("open the card", "open"));
    Scenario quick(QStringLiteral("screen-settled-too-soon"), [this] { return window(); });
    EXPECT_THAT(
        failureOf([&] {
            return quick.waitUntil(
                "too soon", "the card shown", [&] { return true; }, 200ms);
        }),
        HasSubstr("the card shown, within 0.2 s (it held, but an animation in \"card\" never stopped)"));
}

TEST_F(ScenarioScreen, ACoveredControlIsNeitherSeenNorTappedUntilUncovered)
{
    Scenario s(QStringLiteral("screen-covered"), [this] { return window(); });
    find("banner")->setVisible(true);
    ASSERT_TRUE(s.see("the chip beside the banner", "chip-1"));
    EXPECT_THAT(failureOf([&] { return s.tap("the chip under the banner", "chip-0", 200ms); }),
                HasSubstr("a visible control \"chip-0\" to tap within 0.2 s (it is covered by \"banner\")"));
    EXPECT_EQ(window()->property("chipTaps").toInt(), 0);

    Scenario again(QStringLiteral("screen-uncovered"), [this] { return window(); });
    EXPECT_THAT(failureOf([&] { return again.see("the chip under the banner", "chip-0", 200ms); }),
                HasSubstr("(it is covered by \"banner\")"));
    find("banner")->setVisible(false);
    Scenario uncovered(QStringLiteral("screen-uncovered-tap"), [this] { return window(); });
    ASSERT_TRUE(uncovered.tap("the chip, uncovered", "chip-0"));
    EXPECT_EQ(window()->property("chipTaps").toInt(), 1);
}

TEST_F(ScenarioScreen, OnlyRowsAFingerCanTakeAreTappable)
{
    Scenario s(QStringLiteral("screen-rows"), [this] { return window(); });
    ASSERT_TRUE(s.see("the rows", "row-1"));
    // Row 0 is inert; rows 3 on lie below the list's visible part (row 2's middle shows).
    QStringList names;
    for (const QQuickItem* row : s.tappable(QRegularExpression(QStringLiteral("row-\\d+"))))
        names.append(row->objectName());
    EXPECT_EQ(names, (QStringList{"row-1", "row-2"}));
    EXPECT_THAT(failureOf([&] { return s.tap("an inert row", "row-0", 200ms); }),
                HasSubstr("(it is disabled or inert)"));
    Scenario hidden(QStringLiteral("screen-rows-hidden"), [this] { return window(); });
    EXPECT_THAT(
        failureOf([&] { return hidden.tap("a row out of sight", "row-4", 200ms); }),
        HasSubstr("(it is not drawn inside the window or the part of its list that shows; it is at "));
    EXPECT_EQ(window()->property("rowTaps").toInt(), 0);
}

TEST_F(ScenarioScreen, ALongPressIsHeldWhereATapIsNot)
{
    Scenario s(QStringLiteral("screen-long-press"), [this] { return window(); });
    ASSERT_TRUE(s.tap("a tap", "holdable"));
    EXPECT_EQ(window()->property("longPresses").toInt(), 0);
    ASSERT_TRUE(s.longPress("a long press", "holdable"));
    EXPECT_EQ(window()->property("longPresses").toInt(), 1);
}

TEST_F(ScenarioScreen, APinchCentresOnWhatItZoomsIn)
{
    Scenario s(QStringLiteral("screen-pinch"), [this] { return window(); });
    ASSERT_TRUE(s.pinchAt("about a point", "surface", QPointF(100, 700), 1.5));
    const QPointF about = window()->property("pinchedAbout").toPointF();
    EXPECT_NEAR(about.x(), 100, 2);
    EXPECT_NEAR(about.y(), 700, 2);
    ASSERT_TRUE(s.pinch("about its centre", "surface", 1.5));
    EXPECT_NEAR(window()->property("pinchedAbout").toPointF().x(), 195, 2);
    EXPECT_THAT(failureOf([&] { return s.pinchAt("off its edge", "surface", QPointF(10, 700), 1.5, 200ms); }),
                HasSubstr("lies too near its edge"));
}

// Makes what the engine makes between frames only once let go: until then a row begun is left half made.
class HeldMaking : public QQmlIncubationController {
public:
    HeldMaking()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            if (incubatingObjectCount() > 0)
                incubateFor(5);
        });
    }
    void letGo() { m_tick.start(); }

private:
    QTimer m_tick;
};

// The rows below the list's edge are made between frames; one is begun and held there, half made: it
// lies at the list's start, a control to tap with no name yet.
class ScenarioRowHalfMade : public ScenarioScreen {
protected:
    void SetUp() override
    {
        engine.setIncubationController(&making);
        ScenarioScreen::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return making.incubatingObjectCount() > 0; }, 5000));
        // A step of no time at all makes one object at most, and stops before its bindings.
        for (int i = 0; i < 20 && AccessibilityAudit::unlabelled(*window()).isEmpty(); ++i) {
            making.incubateFor(0);
        }
        ASSERT_FALSE(AccessibilityAudit::unlabelled(*window()).isEmpty()) << "no row was left half made";
    }

    HeldMaking making;
};

TEST_F(ScenarioRowHalfMade, NoStepJudgesTheScreenUntilTheRowIsWhole)
{
    const std::pair<const char*, std::function<bool(Scenario&)>> steps[] = {
        {"see", [](Scenario& s) { return s.see("the rows", "row-1", 200ms); }},
        {"tap", [](Scenario& s) { return s.tap("a row", "row-1", 200ms); }},
        {"tap-at",
         [](Scenario& s) {
             return s.tapAt(
                 "a row's middle", "the second row's middle",
                 [] { return std::optional<QPointF>(QPointF(195, 490)); }, 200ms);
         }},
        {"long-press", [](Scenario& s) { return s.longPress("a row held", "row-1", 200ms); }},
        {"type", [](Scenario& s) { return s.type("a row typed into", "row-1", "x", 200ms); }},
        {"swipe", [](Scenario& s) { return s.swipe("a row swiped", "row-1", -100, 200ms); }},
        {"drag", [](Scenario& s) { return s.drag("a row dragged", "row-1", QPointF(0, -30), 200ms); }},
        {"pinch", [](Scenario& s) { return s.pinch("a row pinched", "row-1", 1.5, 200ms); }},
        {"wait", [](Scenario& s) { return s.waitUntil("the rows", "the rows", [] { return true; }, 200ms); }},
    };
    for (const auto& [kind, takeStep] : steps) {
        const auto& take = takeStep;
        Scenario s(QStringLiteral("screen-row-half-made-") + QLatin1String(kind), [this] { return window(); });
        EXPECT_THAT(failureOf([&] { return take(s); }),
                    HasSubstr("the making of an object between frames never stopped"))
            << kind;
    }
    EXPECT_EQ(window()->property("rowTaps").toInt(), 0);

    making.letGo();
    Scenario whole(QStringLiteral("screen-row-whole"), [this] { return window(); });
    ASSERT_TRUE(whole.tap("a row", "row-1"));
    EXPECT_EQ(window()->property("rowTaps").toInt(), 1);
    EXPECT_TRUE(testsupport::stillBeingMade(*window()).isEmpty());
    EXPECT_TRUE(AccessibilityAudit::unlabelled(*window()).isEmpty());
}

// Controls the keyboard reaches, one without a name, and a sheet that can come over the last.
const QByteArray focusable = R"(
import QtQuick
import QtQuick.Window
import Lumra.Kit
Window {
    width: 390; height: 844; visible: true
    Column {
        y: 20; spacing: 10
        Rectangle {
            objectName: "first"; width: 100; height: 40; activeFocusOnTab: true; focus: true
            Accessible.role: Accessible.Button; Accessible.name: "First"
        }
        Rectangle { objectName: "nameless"; width: 100; height: 40; activeFocusOnTab: true }
        Rectangle {
            objectName: "last"; width: 100; height: 40; activeFocusOnTab: true
            Accessible.role: Accessible.Button; Accessible.name: "Last"
        }
    }
    Rectangle { objectName: "sheet"; y: 100; width: 390; height: 744; color: "white"; visible: false }
    Rectangle {
        objectName: "beyond"; y: -60; width: 100; height: 40; activeFocusOnTab: true; visible: false
        Accessible.role: Accessible.Button; Accessible.name: "Beyond"
    }
    // A card a loaded machine makes late: it takes the focus at once but starts to slide in only 4.5 s
    // later, and is still out of sight 5 s after the step.
    Rectangle {
        id: late
        objectName: "late"; y: 5000; width: 390; height: 200; color: "teal"; visible: false
        function come() { visible = true; lateStart.start() }
        Rectangle {
            objectName: "late-control"; width: 100; height: 40; activeFocusOnTab: true
            Accessible.role: Accessible.Button; Accessible.name: "Late"
        }
        Timer { id: lateStart; interval: 4500; onTriggered: slideIn.start() }
        NumberAnimation { id: slideIn; target: late; property: "y"; to: 600; duration: 1000 }
    }
    // What a test moves the focus through, a lid that can come over the last control, and what the
    // steps of every kind take.
    Rectangle {
        objectName: "hopper"; x: 200; y: 20; width: 100; height: 40; activeFocusOnTab: true
        property int hops: 0
        Accessible.role: Accessible.Button; Accessible.name: "Hop " + hops
    }
    Rectangle { objectName: "lid"; x: 0; y: 115; width: 110; height: 50; color: "black"; visible: false }
    Rectangle {
        x: 110; y: 20; width: 80; height: 40; border.width: 1
        Accessible.role: Accessible.EditableText; Accessible.name: "Entry"
        TextInput { objectName: "entry"; anchors.fill: parent }
    }
    Rectangle {
        objectName: "pad"; x: 200; y: 64; width: 180; height: 32; color: "gold"
        Accessible.role: Accessible.Button; Accessible.name: "Pad"
        TapHandler {}
    }
    // A control with the focus ring, and an icon beside it that the ring can cross.
    Rectangle {
        objectName: "ringed"; x: 230; y: 120; width: 100; height: 30; activeFocusOnTab: true
        Accessible.role: Accessible.Button; Accessible.name: "Ringed"
        FocusRing {}
    }
    Image {
        objectName: "beside"; x: 214; y: 128; width: 14; height: 14; visible: false
        source: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAX+XDSwAAAABJRU5ErkJggg=="
    }
}
)";

class ScenarioFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ring's colours come from the app's theme.
        kit::KitTheme::installIn(engine, theme);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(focusable);
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }
    QQuickItem* find(const char* name) const { return window()->findChild<QQuickItem*>(name); }

    kit::KitTheme theme{nullptr};
    QQmlApplicationEngine engine;
};

// Whatever a step did, it fails where it leaves the keyboard's focus where a person cannot follow it, or
// leaves a control a screen reader or Tab reaches where a person cannot see it.
TEST_F(ScenarioFocus, AStepFailsWhereItLeavesTheFocusOnNothingHiddenCoveredOrNamelessOrAUsableNodeHidden)
{
    Scenario fine(QStringLiteral("focus-on-a-control"), [this] { return window(); });
    ASSERT_TRUE(fine.see("the first control", "first"));

    const struct {
        const char* what;
        std::function<void()> leave;
        const char* fault;
    } cases[] = {
        {"on nothing", [this] { find("first")->setFocus(false); },
         "the focus is on nothing, though \"First\""},
        {"on a hidden control", [this] { find("first")->setVisible(false); },
         "\"First\" [\"first\"], which does not show"},
        {"under a sheet",
         [this] {
             find("last")->forceActiveFocus();
             find("sheet")->setVisible(true);
         },
         "\"Last\" [\"last\"], under \"sheet\""},
        {"on a control with no name", [this] { find("nameless")->forceActiveFocus(); }, "which has no name"},
        // The focus is fine; what a screen reader or Tab still reaches is not.
        {"a usable control under a sheet", [this] { find("sheet")->setVisible(true); },
         "\"Last\" at (0, 120) [\"last\"] under \"sheet\""},
        {"a Tab stop outside the window", [this] { find("beyond")->setVisible(true); },
         "\"Beyond\" at (0, -60) [\"beyond\"], which Tab reaches, outside the window"},
        {"a focus ring through an icon",
         [this] {
             find("beside")->setVisible(true);
             find("ringed")->forceActiveFocus();
         },
         "the focus ring goes through an icon: \"beside\" at (214, 128), which the ring of [\"ringed\"] crosses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        find("first")->setVisible(true);
        find("sheet")->setVisible(false);
        find("beyond")->setVisible(false);
        find("beside")->setVisible(false);
        find("first")->forceActiveFocus();
        c.leave();
        ::testing::TestPartResultArray failures;
        bool ok = true;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            Scenario s(QStringLiteral("focus-left-") + QString::fromLatin1(c.what).replace(' ', '-'),
                       [this] { return window(); });
            ok = s.waitUntil("a step", "nothing", [] { return true; });
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr(c.fault));
    }
}

// The focus goes into a card that a busy machine made late and that only now slides in: the step is
// judged once the card has come, not while it moves.
TEST_F(ScenarioFocus, AStepIsNotJudgedWhileTheCardTheFocusWentToStillComesIn)
{
    QMetaObject::invokeMethod(find("late"), "come");
    find("late-control")->forceActiveFocus();
    Scenario s(QStringLiteral("focus-in-a-late-card"), [this] { return window(); });
    EXPECT_TRUE(s.waitUntil("a step", "nothing", [] { return true; }));
    // Once the card has come to rest, the focus is still where the step left it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::stillMoving(*window()).isEmpty(); }, 10000));
    EXPECT_EQ(find("late")->y(), 600);
    EXPECT_EQ(window()->activeFocusItem(), find("late-control"));
}

// Rests counted as a person's eye would: only turns in which the focus stays put, none longer than a
// tenth of a second, whatever a stalled machine spent in one; quiet only while the screen stands still.
TEST(FocusRest, CountsOnlyTurnsTheFocusStaysPutForAtMostATenthOfASecondEach)
{
    struct Look {
        qint64 atMs;
        const char* focus;
        bool screenStill = true;
    };
    const struct {
        const char* what;
        std::vector<Look> looks;
        qint64 stillMs;
        qint64 quietMs;
        int turns;
        const char* way;
    } cases[] = {
        {"still over short turns", {{0, "A"}, {20, "A"}, {40, "A"}, {70, "A"}}, 70, 70, 3, "A"},
        {"one long turn of a stalled machine", {{0, "A"}, {6000, "A"}}, 100, 100, 1, "A"},
        {"stalled turn after turn", {{0, "A"}, {3000, "A"}, {6000, "A"}, {9000, "A"}}, 300, 300, 3, "A"},
        {"a move starts it again", {{0, "A"}, {80, "A"}, {160, "B"}, {180, "B"}}, 20, 20, 1, "A > B"},
        {"back where it was is a move too", {{0, "A"}, {50, "B"}, {100, "A"}}, 0, 0, 0, "A > B > A"},
        {"a moving screen is no quiet, but starts nothing again",
         {{0, "A"}, {50, "A"}, {100, "A", false}, {150, "A"}},
         150,
         100,
         3,
         "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FocusRest rest;
        for (const Look& look : c.looks)
            rest.look(look.atMs, QString::fromLatin1(look.focus), QString::fromLatin1(look.focus),
                      look.screenStill);
        EXPECT_EQ(rest.stillMs(), c.stillMs);
        EXPECT_EQ(rest.quietMs(), c.quietMs);
        EXPECT_EQ(rest.stillTurns(), c.turns);
        EXPECT_EQ(rest.way(), QString::fromLatin1(c.way));
    }
    FocusRest stalled;
    stalled.look(0, "A", "A", true);
    stalled.look(60000, "A", "A", true);
    EXPECT_FALSE(stalled.restedFor(5000, 1)) << "a minute's stall in one turn is not five seconds' rest";
}

// The clock a step's focus check is timed by: each turn of the loop moves it on by `turnMs` (or by what
// `turn` gives for that turn), and lets the test act as that turn ends.
class TurnClock {
public:
    explicit TurnClock(qint64 turnMs = 100)
        : m_turnMs(turnMs)
    {
    }
    std::function<qint64()> clock()
    {
        return [this] {
            ++m_turns;
            if (onTurn)
                onTurn(m_turns);
            const std::optional<qint64> stalled = stall ? stall(m_turns) : std::nullopt;
            m_now += stalled.value_or(m_turnMs);
            return m_now;
        };
    }
    std::function<void(int turn)> onTurn;
    std::function<std::optional<qint64>(int turn)> stall;
    int turns() const { return m_turns; }

private:
    qint64 m_turnMs;
    qint64 m_now = 0;
    int m_turns = 0;
};

// The accessibility bus as a test scripts it: what it answers to each question, and what changes in
// the app while it is asked.
class StandInBus : public BusDriver {
public:
    Answer ask(const QJsonObject& request, std::chrono::milliseconds) override
    {
        questions.append(request);
        if (whileAsked)
            whileAsked(questions.size());
        return answer ? answer(request, questions.size()) : Answer{true, {}, showing(QStringLiteral("Node"))};
    }
    static QJsonObject showing(const QString& name, bool focused = true)
    {
        QJsonArray states{QStringLiteral("showing")};
        if (focused)
            states.append(QStringLiteral("focused"));
        return {{QStringLiteral("role"), QStringLiteral("push button")},
                {QStringLiteral("name"), name},
                {QStringLiteral("states"), states}};
    }
    int asked(const QString& op) const
    {
        return int(std::count_if(questions.begin(), questions.end(), [&](const QJsonObject& q) {
            return q.value(QLatin1String("op")).toString() == op;
        }));
    }

    std::function<void(int question)> whileAsked;
    std::function<Answer(const QJsonObject& request, int question)> answer;
    QList<QJsonObject> questions;
};

class ScenarioFocusRest : public ScenarioFocus {};

// An app whose focus moves on at every turn of the loop for a while (through a control whose name
// changes as it goes), then stays: the step is judged where the focus comes to rest, passing where that
// place holds and failing, with the way the focus went, where it does not.
TEST_F(ScenarioFocusRest, AFocusThatMovesForAWhileIsJudgedWhereItComesToRest)
{
    constexpr int hops = 40;
    const struct {
        const char* restsOn;
        const char* fault;
    } cases[] = {{"last", nullptr}, {"nameless", "which has no name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restsOn);
        find("hopper")->setProperty("hops", 0);
        find("first")->forceActiveFocus();
        TurnClock turns;
        turns.onTurn = [&](int turn) {
            if (turn <= hops) {
                find("hopper")->setProperty("hops", turn);
                find("hopper")->forceActiveFocus();
            } else if (turn == hops + 1) {
                find(c.restsOn)->forceActiveFocus();
            }
        };
        Scenario s(QStringLiteral("focus-rests-on-") + QLatin1String(c.restsOn), [this] { return window(); });
        s.timeTheFocusBy(turns.clock());
        if (!c.fault) {
            EXPECT_TRUE(s.waitUntil("a step", "nothing", [] { return true; }));
            EXPECT_GT(turns.turns(), hops) << "judged while the focus still moved";
        } else {
            EXPECT_THAT(failureOf([&] { return s.waitUntil("a step", "nothing", [] { return true; }); }),
                        ::testing::AllOf(HasSubstr("after waiting for nothing breaks"), HasSubstr(c.fault),
                                         HasSubstr("(the focus went: Hop "), HasSubstr(" more) > "),
                                         HasSubstr("Hop 40 > (nothing named); at rest 5.")));
        }
        EXPECT_EQ(find("hopper")->property("hops").toInt(), hops);
        EXPECT_EQ(window()->activeFocusItem(), find(c.restsOn));
    }
}

// The focus stays under the lid while the machine stalls in one turn for six seconds, and the lid goes a
// little later: the stall was not five seconds of the focus at rest, so no fault was called.
TEST_F(ScenarioFocusRest, OneLongTurnOfAStalledMachineIsNotARest)
{
    find("last")->forceActiveFocus();
    find("lid")->setVisible(true);
    TurnClock turns(20);
    turns.stall = [](int turn) { return turn == 5 ? std::optional<qint64>(6000) : std::nullopt; };
    turns.onTurn = [&](int turn) {
        if (turn == 20)
            find("lid")->setVisible(false);
    };
    Scenario s(QStringLiteral("focus-through-a-stall"), [this] { return window(); });
    s.timeTheFocusBy(turns.clock());
    EXPECT_TRUE(s.waitUntil("a step", "nothing", [] { return true; }));
    EXPECT_GE(turns.turns(), 20) << "passed before the lid went";
}

// Every kind of step ends with the same check of the focus, and its fault says how the step reached the
// app and where the focus went.
TEST_F(ScenarioFocusRest, EveryKindOfStepEndsWithTheFocusCheckAndItsFaultNamesTheStepsWay)
{
    const struct {
        const char* kind;
        std::function<bool(Scenario&)> take;
        const char* way;
    } steps[] = {
        {"see", [](Scenario& s) { return s.see("the pad", "pad"); }, "after looking for \"pad\""},
        {"tap", [](Scenario& s) { return s.tap("the pad", "pad"); }, "after a tap on \"pad\""},
        {"tap-at",
         [](Scenario& s) {
             return s.tapAt("the pad", "the pad's middle",
                            [] { return std::optional<QPointF>(QPointF(290, 80)); });
         },
         "after a tap on the pad's middle"},
        {"long-press", [](Scenario& s) { return s.longPress("the pad", "pad"); },
         "after a long press on \"pad\""},
        {"type", [](Scenario& s) { return s.type("the entry", "entry", "x"); },
         "after typing \"x\" into \"entry\""},
        {"swipe", [](Scenario& s) { return s.swipe("the pad", "pad", -30); }, "after a swipe across \"pad\""},
        {"drag", [](Scenario& s) { return s.drag("the pad", "pad", QPointF(20, 0)); },
         "after a drag of \"pad\""},
        {"pinch", [](Scenario& s) { return s.pinch("the pad", "pad", 1.2); }, "after a pinch of \"pad\""},
        {"wait", [](Scenario& s) { return s.waitUntil("a step", "nothing", [] { return true; }); },
         "after waiting for nothing"},
        {"bus",
         [](Scenario& s) {
             s.askTheBusThrough(std::make_unique<StandInBus>());
             return s.busPress("the pad",
                               BusNode::named(QStringLiteral("push button"), QStringLiteral("Pad")));
         },
         "after asking the bus for a push button named \"Pad\" to take its action \"Press\""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.kind);
        find("first")->forceActiveFocus();
        find("lid")->setVisible(true);
        TurnClock turns;
        Scenario s(QStringLiteral("focus-after-") + QLatin1String(step.kind), [this] { return window(); });
        s.timeTheFocusBy(turns.clock());
        EXPECT_THAT(failureOf([&] { return step.take(s); }),
                    ::testing::AllOf(HasSubstr(step.way),
                                     HasSubstr("\"Last\" at (0, 120) [\"last\"] under \"lid\""),
                                     HasSubstr("(the focus went: ")));
    }
}

// A loaded machine takes the processor from the app for seconds at a turn, and the bus's first answer
// about the focused node, which stays put, is wrong: its call timed out ("no node at") or it read the tree
// half made. Those turns are not seconds of the focus at rest: the bus is asked again, and only a fault it
// still finds once the focus has rested is called.
TEST_F(ScenarioFocusRest, ABusAnswerGivenWhileTheMachineStalledIsNoVerdict)
{
    using Answer = BusDriver::Answer;
    const Answer fine{true, {}, StandInBus::showing(QStringLiteral("First"))};
    const Answer timedOut{false, QStringLiteral("no node at [0, 1]"), {}};
    const Answer halfMade{true, {}, StandInBus::showing(QStringLiteral("No availability info"), false)};
    const struct {
        const char* what;
        Answer stalled;
        // Whether the bus keeps giving it once the machine has gone on.
        bool stays;
        const char* fault;
    } cases[] = {
        {"its call timed out", timedOut, false, nullptr},
        {"it read another node", halfMade, false, nullptr},
        {"no node, still once the machine has gone on", timedOut, true,
         "the focused node on the bus: no node at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        find("first")->forceActiveFocus();
        auto owned = std::make_unique<StandInBus>();
        StandInBus* bus = owned.get();
        bus->answer = [&](const QJsonObject&, int question) {
            return question == 1 || c.stays ? c.stalled : fine;
        };
        TurnClock turns;
        // Each turn lasts six seconds until the bus is first asked.
        turns.stall = [bus](int) {
            return bus->questions.isEmpty() ? std::optional<qint64>(6000) : std::nullopt;
        };
        Scenario s(QStringLiteral("focus-asked-in-a-stall"), [this] { return window(); });
        s.askTheBusThrough(std::move(owned));
        s.timeTheFocusBy(turns.clock());
        if (!c.fault) {
            EXPECT_TRUE(s.waitUntil("a step", "nothing", [] { return true; }));
            EXPECT_GE(bus->asked(QStringLiteral("at")), 2) << "asked again once the machine went on";
        } else {
            EXPECT_THAT(failureOf([&] { return s.waitUntil("a step", "nothing", [] { return true; }); }),
                        ::testing::AllOf(HasSubstr(c.fault), HasSubstr("at rest 5.")));
        }
    }
}

// The bus reads the focused node while the app's loop turns: an answer about a node that changed while
// it was asked is not taken, and the bus is asked again about the node focused now.
TEST_F(ScenarioFocusRest, AnAnswerAboutANodeThatChangedWhileTheBusWasAskedIsNotTaken)
{
    using Answer = BusDriver::Answer;
    const auto movesOnWhileFirstAsked = [this](int question) {
        if (question == 1)
            find("last")->forceActiveFocus();
    };
    {
        SCOPED_TRACE("the first answer, about the node left, reads well; the node now focused does not");
        find("first")->forceActiveFocus();
        auto bus = std::make_unique<StandInBus>();
        bus->whileAsked = movesOnWhileFirstAsked;
        bus->answer = [](const QJsonObject&, int question) {
            return question == 1 ? Answer{true, {}, StandInBus::showing(QStringLiteral("First"))}
                                 : Answer{true, {}, StandInBus::showing(QStringLiteral("Last"), false)};
        };
        Scenario s(QStringLiteral("focus-changed-while-asked-fault"), [this] { return window(); });
        s.askTheBusThrough(std::move(bus));
        TurnClock turns;
        s.timeTheFocusBy(turns.clock());
        EXPECT_THAT(failureOf([&] { return s.waitUntil("a step", "nothing", [] { return true; }); }),
                    ::testing::AllOf(HasSubstr("the node of the focused item is not focused on the bus: "
                                               "push button \"Last\" (showing)"),
                                     HasSubstr("(the focus went: First > Last;")));
    }
    {
        SCOPED_TRACE("the first answer, about the node left, finds no node; the node now focused is fine");
        find("first")->forceActiveFocus();
        auto owned = std::make_unique<StandInBus>();
        StandInBus* bus = owned.get();
        bus->whileAsked = movesOnWhileFirstAsked;
        bus->answer = [](const QJsonObject&, int question) {
            return question == 1 ? Answer{false, QStringLiteral("no node at [0, 1]"), {}}
                                 : Answer{true, {}, StandInBus::showing(QStringLiteral("Last"))};
        };
        Scenario s(QStringLiteral("focus-changed-while-asked-fine"), [this] { return window(); });
        s.askTheBusThrough(std::move(owned));
        TurnClock turns;
        s.timeTheFocusBy(turns.clock());
        EXPECT_TRUE(s.waitUntil("a step", "nothing", [] { return true; }));
        ASSERT_GE(bus->asked(QStringLiteral("at")), 2);
        EXPECT_NE(bus->questions.first().value(QLatin1String("indices")).toArray(),
                  bus->questions.last().value(QLatin1String("indices")).toArray())
            << "asked again about the node focused now";
    }
    {
        SCOPED_TRACE("a step that asks the bus which node has the focus");
        find("first")->forceActiveFocus();
        auto bus = std::make_unique<StandInBus>();
        bus->whileAsked = movesOnWhileFirstAsked;
        bus->answer = [](const QJsonObject&, int question) {
            return Answer{
                true,
                {},
                StandInBus::showing(question == 1 ? QStringLiteral("First") : QStringLiteral("Last"))};
        };
        Scenario s(QStringLiteral("focus-changed-while-asked-step"), [this] { return window(); });
        s.askTheBusThrough(std::move(bus));
        EXPECT_THAT(
            failureOf([&] {
                return s.busFocus(
                    "the focus on the first", "on \"First\"",
                    [](const QJsonObject& node) { return node.value(QLatin1String("name")) == "First"; }, 1s);
            }),
            HasSubstr("(it is: push button \"Last\" (showing, focused))"));
    }
}

} // namespace
} // namespace scenarios
