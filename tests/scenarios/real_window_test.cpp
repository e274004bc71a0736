/*
 * Tests the scenario helpers themselves against small QML screens written inline, checking both
 * that good input passes and that bad input is reported. Each test hands its QML text to the
 * fixture's loader, which must finish before the window is asked for, and then drives or inspects
 * that window through Scenario or ScreenReader. Where a step is meant to fail, a fake googletest
 * reporter catches the failure so that its wording can be compared and the test itself stays
 * green. The expected results depend on names, counters and positions inside the QML strings, so a
 * screen and its test have to change together.
 */
#include "scenario.h"
#include "screen_reader.h"

#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scenarios {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What only the real window shows: these run on it alone (tests/scenarios/on-real-window).
class RealWindow : public ::testing::Test {
protected:
    // A skip raised here keeps googletest from running the test body, so no test loads QML away
    // from the real window.
    void SetUp() override
    {
        if (!Scenario::onRealWindow())
            GTEST_SKIP() << "only on the real window, with its OpenGL renderer and accessibility bus";
    }
    // Call once per test, before window(): a second call would leave two root objects and break
    // the count below. It returns void because the ASSERT macros need that.
    void load(const QByteArray& screen)
    {
        // The app's modules sit at qrc:/Lumra/<Name>, their documents with them.
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(screen);
        // A QML error does not throw, it leaves the list of roots empty, so a typo in a screen or
        // a missing module shows up here.
        ASSERT_EQ(engine.rootObjects().size(), 1);
        // Creating the window does not yet put it on the screen; drawing, the bus and X input all
        // need it exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    // Valid only after a successful load, since first() needs a non-empty list. The result is null
    // if the root is not a Window. The engine keeps ownership.
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }

    // Owns the loaded screen, so the window lives until the fixture is destroyed, after the test's
    // own Scenario has gone.
    QQmlApplicationEngine engine;
};

// Two cards over a "map", rounded by a mask: one by a hidden painted item without a layer of its own
// (which OpenGL never draws, so the card is not drawn either), one by the same item as a hidden layer.
const QByteArray cards = R"(
import QtQuick
import QtQuick.Window
import Lumra.Kit
Window {
    width: 390; height: 844; visible: true
    Rectangle { anchors.fill: parent; color: "#8fbc8f" }
    Item {
        y: 100; width: 390; height: 200
        layer.enabled: true
        layer.effect: AlphaMask { maskSource: lostMask }
        RoundedCorner { id: lostMask; anchors.fill: parent; radius: 20; color: "black"; visible: false }
        Rectangle {
            anchors.fill: parent; color: "white"
            Text { objectName: "lost-title"; x: 20; y: 20; text: "Lost card"; font.pixelSize: 30 }
        }
    }
    Item {
        y: 400; width: 390; height: 200
        layer.enabled: true
        layer.effect: AlphaMask { maskSource: mask }
        RoundedCorner {
            id: mask; anchors.fill: parent; radius: 20; color: "black"; visible: false; layer.enabled: true
        }
        Rectangle {
            anchors.fill: parent; color: "white"
            Text { objectName: "drawn-title"; x: 20; y: 20; text: "Drawn card"; font.pixelSize: 30 }
        }
    }
}
)";

// The two cards differ only in whether the hidden mask has a layer of its own. The drawn card is
// checked first, which shows that the step can pass on this screen before the lost one is expected
// to fail.
TEST_F(RealWindow, AStepFailsWhereTheCardHoldingItsControlIsNotDrawn)
{
    load(cards);
    Scenario s(QStringLiteral("real-window-cards"), [this] { return window(); });
    ASSERT_TRUE(s.see("the drawn card", "drawn-title"));

    ::testing::TestPartResultArray failures;
    // Starts true so that the later check proves see() returned false, and not merely that the
    // variable was never set.
    bool seen = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The failure raised here goes into the array instead of failing this test. The inner
        // block ends right after it, so the checks below report normally again.
        seen = s.see("the lost card", "lost-title");
    }
    EXPECT_FALSE(seen);
    // Stops the test on a wrong count, because reading entry 0 of an empty array would abort the
    // program.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(
        failures.GetTestPartResult(0).message(),
        HasSubstr("the control \"lost-title\" drawn on the window, but what holds it is not drawn there"));
}

// One of each fault a person using a screen reader meets, beside the same controls done right.
const QByteArray faults = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
Window {
    width: 390; height: 844; visible: true
    Column {
        y: 10; spacing: 10
        // Right: a named button, a text with its role, a chip with its state, a row read whole.
        Button { text: "Save" }
        Text { text: "Heard words"; Accessible.role: Accessible.StaticText; Accessible.name: text }
        Rectangle {
            property bool selected: true
            width: 100; height: 30
            Accessible.role: Accessible.RadioButton; Accessible.name: "Walk"
            Accessible.checkable: true; Accessible.checked: selected
        }
        Rectangle {
            width: 300; height: 40
            Accessible.role: Accessible.Button; Accessible.name: "Platform 2, to Talley Station, in 5 mins"
            Text { text: "Platform 2, to Talley Station" }
            Text { y: 20; text: "5 mins" }
        }
        // Read in pieces: the times with their words, the two sentences by a box and its link.
        Rectangle {
            width: 300; height: 20
            Accessible.role: Accessible.Button; Accessible.name: "Departs 8:30am, arrives 8:32am"
            Text { text: "8:30am - 8:32am" }
        }
        Text { text: "Send me news. Privacy Policy."; Accessible.ignored: true }
        Text { text: "Send me news."; Accessible.role: Accessible.CheckBox; Accessible.name: text }
        Text { text: "Privacy Policy."; Accessible.role: Accessible.Link; Accessible.name: text }
        // A wheel that reads its value, and a named group of controls.
        Rectangle {
            property int value: 7
            width: 60; height: 30
            Accessible.role: Accessible.SpinBox; Accessible.name: "Hour"
            Accessible.onIncreaseAction: ++value
            Accessible.onDecreaseAction: --value
        }
        Rectangle {
            width: 200; height: 40
            Accessible.role: Accessible.Pane; Accessible.name: "Filters"
            Rectangle {
                width: 60; height: 30
                Accessible.role: Accessible.Button; Accessible.name: "Walk only"
            }
        }
        // Wrong, once each.
        Button { objectName: "unnamed"; width: 40; height: 40 }
        Rectangle {
            width: 40; height: 40
            Accessible.role: Accessible.Button; Accessible.name: "map-settings-button"
        }
        Text { text: "Unheard words" }
        Text { text: "Open \u2022 Unheard hours" }
        Rectangle {
            width: 200; height: 30
            Accessible.role: Accessible.Button; Accessible.name: "Car park (518), 203 spaces free"
        }
        Rectangle {
            width: 60; height: 30
            Accessible.role: Accessible.SpinBox; Accessible.name: "Minute"
            Accessible.onIncreaseAction: {}
            Accessible.onDecreaseAction: {}
        }
        Rectangle {
            width: 200; height: 40
            Accessible.role: Accessible.Pane
            Rectangle {
                width: 60; height: 30
                Accessible.role: Accessible.Button; Accessible.name: "Cycle only"
            }
        }
        Rectangle {
            property bool selected: false
            width: 100; height: 30
            Accessible.role: Accessible.Button; Accessible.name: "Cycling"
        }
    }
    Rectangle {
        y: 780; width: 100; height: 30
        Accessible.role: Accessible.Button; Accessible.name: "Covered"
    }
    // A sheet over the last control.
    Rectangle { y: 760; width: 390; height: 84; color: "white" }
}
)";

// Groups the findings by fault name and compares each group exactly. ElementsAre fixes number and
// order, so a second report of one fault, or a report against one of the correct controls, fails
// the test.
TEST_F(RealWindow, AScreenReaderWalkOfTheBusFindsEachFaultOnce)
{
    load(faults);
    QString error;
    const QList<ScreenReader::Node> nodes = ScreenReader::listen(*window(), &error);
    ASSERT_FALSE(nodes.isEmpty()) << error.toStdString();

    std::map<std::string, std::vector<std::string>> found;
    for (const ScreenReader::Finding& finding : ScreenReader::check(nodes, *window()))
        found[ScreenReader::faultName(finding.fault).toStdString()].push_back(finding.what.toStdString());
    EXPECT_THAT(found["unnamed controls"], ElementsAre(HasSubstr("push button at")));
    // Two controls share this group, in the order they stand in the column: a name in identifier
    // form and one carrying a number in brackets.
    EXPECT_THAT(found["identifiers as names"],
                ElementsAre(HasSubstr("\"map-settings-button\""), HasSubstr("\"Car park (518)")));
    // The second text is matched without its opening quote, so the check holds whether the report
    // quotes the whole "Open • Unheard hours" or only its later part. "8:30am - 8:32am" must not
    // appear, as its row's name speaks both times.
    EXPECT_THAT(found["texts not heard"],
                ElementsAre(HasSubstr("\"Unheard words\""), HasSubstr("Unheard hours")));
    // "Cycling" has a selected property but exposes no checked state; "Walk" has both and must
    // stay out.
    EXPECT_THAT(found["chips without a checked state"], ElementsAre(HasSubstr("\"Cycling\"")));
    // The sheet spans y 760 to 844 and is declared later, so it paints over the button at 780 to
    // 810.
    EXPECT_THAT(found["covered but showing"], ElementsAre(HasSubstr("\"Covered\"")));
    // "Minute" offers both actions but no value property, unlike "Hour", which holds 7.
    EXPECT_THAT(found["wheels without a value"], ElementsAre(HasSubstr("spin button \"Minute\"")));
    EXPECT_THAT(found["nameless groups of controls"], ElementsAre(HasSubstr("panel at")));
    // Each lookup above creates its key even when nothing was found, so seven keys exist by now in
    // any case. A larger size means a fault of some further kind was reported.
    EXPECT_EQ(found.size(), 7u) << ::testing::PrintToString(found);
}

// Two buttons and a wheel, reached through the bus and through the X server's keyboard and pointer.
const QByteArray channels = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 390; height: 844; visible: true
    property int presses: 0
    property int taps: 0
    Column {
        y: 10; spacing: 10
        Rectangle {
            width: 100; height: 40; activeFocusOnTab: true; focus: true
            Accessible.role: Accessible.Button; Accessible.name: "First"
            Accessible.onPressAction: ++presses
            Keys.onReturnPressed: ++presses
        }
        Rectangle {
            objectName: "second"; width: 100; height: 40; activeFocusOnTab: true
            Accessible.role: Accessible.Button; Accessible.name: "Second"
            TapHandler { onTapped: ++taps }
        }
        Rectangle {
            property int value: 3
            width: 60; height: 30
            Accessible.role: Accessible.SpinBox; Accessible.name: "Hour"
            Accessible.onIncreaseAction: ++value
        }
        Text { text: "Pressed " + presses; Accessible.role: Accessible.StaticText; Accessible.name: text }
    }
}
)";

// Each channel leaves its own trace: the bus press and the Return key raise presses, the pointer
// raises taps, and the wheel's value counts the increases. A step that returned true without
// reaching the window would therefore be noticed.
TEST_F(RealWindow, StepsReachTheWindowThroughTheBusAndTheXServerAndFailWhereItTakesNoInput)
{
    load(channels);
    Scenario s(QStringLiteral("real-window-channels"), [this] { return window(); });
    ASSERT_TRUE(s.busPress("press the first",
                           BusNode::named(QStringLiteral("push button"), QStringLiteral("First"))));
    // The label reads "Pressed 1" with a capital, so this also relies on hear() ignoring case.
    ASSERT_TRUE(s.hear("pressed once", QStringLiteral("pressed 1")));
    // The wheel starts at 3, so two increases bring it to the 5 read next.
    ASSERT_TRUE(s.busIncrease("the hour up", BusNode::named({}, QStringLiteral("Hour")), 2));
    ASSERT_TRUE(s.busRead(
        "the hour", BusNode::named({}, QStringLiteral("Hour")), QStringLiteral("at 5"),
        [](const QJsonObject& node) {
            // A missing value or current entry turns into 0 here, so a node without a value fails
            // instead of passing by accident.
            return node.value(QLatin1String("value")).toObject().value(QLatin1String("current")).toDouble() ==
                   5;
        }));
    ASSERT_TRUE(s.keyTo("to the first", QStringLiteral("Tab"), QStringLiteral("First")));
    // Only these two rectangles take focus on Tab, so one Tab leads from First to Second and
    // shift+Tab leads back.
    ASSERT_TRUE(s.key("to the second", QStringLiteral("Tab"), QStringLiteral("Second")));
    ASSERT_TRUE(s.key("back to the first", QStringLiteral("shift+Tab"), QStringLiteral("First")));
    // Only First handles Return, so the focus must be back on it; this takes presses from 1 to 2.
    ASSERT_TRUE(s.key("press it", QStringLiteral("Return")));
    ASSERT_TRUE(s.hear("pressed twice", QStringLiteral("Pressed 2")));
    ASSERT_TRUE(s.xTap("tap the second", QStringLiteral("second")));
    // The click comes round through the X server, so the count may rise only after the tap step
    // has returned.
    ASSERT_TRUE(s.waitUntil("tapped", QStringLiteral("one tap"),
                            [this] { return window()->property("taps").toInt() == 1; }));

    // A window that stops taking input fails the keyboard's step, and a node the bus lacks fails its step.
    window()->contentItem()->setEnabled(false);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        Scenario keys(QStringLiteral("real-window-no-input"), [this] { return window(); });
        // This expectation runs while failures are being captured, so its own failure would land
        // in the array too. If the key step wrongly passed, the count could still be 2, and only
        // the message checks below would tell.
        EXPECT_FALSE(keys.key("to the second", QStringLiteral("Tab"), QStringLiteral("Second"),
                              std::chrono::seconds(2)));
        Scenario bus(QStringLiteral("real-window-no-node"), [this] { return window(); });
        // No control is named "Third", so the step can only run out its two seconds.
        EXPECT_FALSE(bus.busPress("press a missing one", BusNode::named({}, QStringLiteral("Third")),
                                  std::chrono::seconds(2)));
    }
    ASSERT_EQ(failures.size(), 2);
    // Entries keep the order of the steps: the keyboard's failure first, then the bus's.
    EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr("the focus on \"Second\""));
    // The message must also name a node that the bus does have, which helps whoever reads a failed
    // step to spot a wrong name.
    EXPECT_THAT(failures.GetTestPartResult(1).message(),
                ::testing::AllOf(HasSubstr("a node named \"Third\""), HasSubstr("push button \"First\"")));
}

} // namespace
} // namespace scenarios
