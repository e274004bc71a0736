/*
 * Tests the audit on a QML screen built from a string, then the rules that tell an identifier from
 * a spoken name. The fixture loads the screen into a real window, and one test compares the
 * audit's findings with the exact controls expected. Another runs a Scenario step on the same
 * window and captures the failure it reports. The last two tests feed tables of names to
 * ScreenReader: one asks whether a name as a whole is an identifier, the other whether it holds
 * one anywhere.
 */
#include "accessibility_audit.h"
#include "scenario.h"
#include "screen_reader.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenarios {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Controls labelled each way a screen labels them, six without a label (an identifier is none),
// unlabelled ones that no finger can reach, and tap areas that are declared no control.
const QByteArray screen = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
Window {
    width: 390; height: 844; visible: true
    Column {
        // Labelled: by its own Accessible.name, a handler by the Flickable it is declared in, a
        // MouseArea by the item it lies in, a button by its text, a field by its holder.
        Rectangle { width: 100; height: 30; MouseArea { Accessible.name: "Open"; anchors.fill: parent } }
        Rectangle { width: 100; height: 30; Accessible.name: "Close"; TapHandler {} }
        Flickable { Accessible.name: "Form"; width: 100; height: 30; TapHandler {} }
        Rectangle { objectName: "named-row"; Accessible.name: "Stop"; width: 100; height: 30; MouseArea { anchors.fill: parent } }
        Button { width: 100; height: 30; text: "Save" }
        Rectangle { Accessible.name: "Your name"; width: 100; height: 30; TextInput { anchors.fill: parent } }

        // Unlabelled: an identifier only, a name that is one, and no name at all.
        Rectangle { objectName: "map-settings-button"; width: 100; height: 30; TapHandler {} }
        Rectangle { Accessible.name: "dashboardParkingFilter"; width: 100; height: 30; TapHandler {} }
        Rectangle {
            width: 100; height: 30
            Text { text: "Retry" }
            MouseArea { anchors.fill: parent }
        }
        Rectangle { width: 100; height: 30; TapHandler {} }
        Button { width: 100; height: 30 }
        TextInput { width: 100; height: 30 }

        // Out of reach: hidden, disabled, transparent, a cursor-only area, a read-only text, a
        // disabled handler.
        Rectangle { visible: false; width: 100; height: 30; TapHandler {} }
        Rectangle { enabled: false; width: 100; height: 30; TapHandler {} }
        Rectangle { opacity: 0; width: 100; height: 30; TapHandler {} }
        MouseArea { width: 100; height: 30; acceptedButtons: Qt.NoButton }
        TextEdit { width: 100; height: 30; readOnly: true; text: "read me" }
        Rectangle { width: 100; height: 30; TapHandler { enabled: false } }
        // No control: a backdrop that only keeps taps off what lies under it.
        Rectangle { width: 100; height: 30; MouseArea { anchors.fill: parent; Accessible.ignored: true } }
        Rectangle { width: 100; height: 30; Accessible.ignored: true; TapHandler {} }
        // No control: a pager a finger swipes, its keys and page dots elsewhere.
        Item { width: 100; height: 30; Accessible.ignored: true; MouseArea { anchors.fill: parent } }
        // Scrolled out of its clipping list, and below the window.
        Flickable {
            width: 100; height: 30; clip: true; contentHeight: 100
            Rectangle { y: 60; width: 100; height: 30; TapHandler {} }
        }
    }
    Rectangle { y: 900; width: 100; height: 30; TapHandler {} }
}
)";

// Loads the screen anew for each test. The engine owns the window, so what window() returns is
// valid only while the fixture lives.
class AccessibilityAuditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.loadData(screen);
        // window() takes the first root object without a check, so a screen that fails to load has
        // to stop the test here.
        ASSERT_EQ(engine.rootObjects().size(), 1);
    }
    QQuickWindow& window() const { return *qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }

    QQmlApplicationEngine engine;
};

TEST_F(AccessibilityAuditTest, FindsTheReachableControlsWithoutANameAPersonWouldSay)
{
    std::vector<std::string> found;
    for (const AccessibilityAudit::Control& control : AccessibilityAudit::unlabelled(window()))
        found.push_back(control.describe().toStdString());
    // The rows are 30 high without spacing, and the six labelled ones fill 0 to 180, so the
    // unlabelled ones start at 180, 210 and so on to 330. The matcher allows no extra element,
    // which is what proves that the hidden, disabled, ignored and clipped items are left out. Of
    // the Button only the type and position are compared, leaving its size and whatever describe()
    // adds open.
    EXPECT_THAT(found, UnorderedElementsAre("Rectangle with a TapHandler at (0, 180) 100x30",
                                            "Rectangle with a TapHandler at (0, 210) 100x30",
                                            "MouseArea in Rectangle \"Retry\" at (0, 240) 100x30",
                                            "Rectangle with a TapHandler at (0, 270) 100x30",
                                            HasSubstr("Button at (0, 300)"), "TextInput at (0, 330) 100x30"))
        << ::testing::PrintToString(found);
}

TEST_F(AccessibilityAuditTest, AStepOnAScreenWithAnUnlabelledControlFailsNamingIt)
{
    Scenario s(QStringLiteral("audit-failing"), [this] { return &window(); });
    ::testing::TestPartResultArray failures;
    // Starts as true so that only the result of see() can make the check below pass.
    bool seen = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The named row is on the screen and has a spoken label, so what fails the step is the
        // audit of the other controls, not a missing item. The reporter's scope ends right after
        // this call; otherwise failures of the checks below would be captured too and never reach
        // the test's own result.
        seen = s.see("the screen", "named-row");
    }
    EXPECT_FALSE(seen);
    EXPECT_FALSE(s.passed());
    // One failure for the whole step, however many controls it lists. It must stop the test when
    // the count is wrong, as the next check reads element 0.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(
        failures.GetTestPartResult(0).message(),
        ::testing::AllOf(HasSubstr("step 1 \"the screen\" failed"), HasSubstr("no name a person would say"),
                         HasSubstr("MouseArea in Rectangle \"Retry\" at (0, 240) 100x30"),
                         HasSubstr("Rectangle with a TapHandler at (0, 270)"),
                         HasSubstr("screenshot: " + s.folder().toStdString() + "/01-the-screen.png")));
}

TEST(ScreenReaderNames, AnIdentifierIsNoNameAPersonWouldSay)
{
    struct Case {
        const char* name;
        bool identifier;
    };
    // The whole name is judged here. A sentence that merely contains 7f|1260|3 is no identifier,
    // and neither is "Car park (518)", yet both count in the table of the next test. A hyphen
    // alone proves nothing: "e-mail" and "Wi-Fi" are words, while "map-settings-button" is not.
    const Case cases[] = {
        {"map-settings-button", true},
        {"dashboard-parking-filter-button", true},
        {"filter-chip-public_transport", true},
        {"departure-run12-stop4", true},
        {"mapSettingsButton", true},
        {"search_result_row", true},
        {"7f|1260|3", true},
        {"Depart at 8:30am, arrive by 8:32am, 7f|1260|3, 2 mins", false},
        {"Car park (518)", false},
        {"[LOC_ERR] shared_close", true},
        {"Settings", false},
        {"Close", false},
        {"Where to?", false},
        {"Departing in 5 mins", false},
        {"Route 96 to St Kilda Beach, platform 2", false},
        {"e-mail", false},
        {"Wi-Fi", false},
        {"T-shirt shop", false},
        {"Public transport", false},
        {"12:05 - 12:40", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenReader::looksLikeIdentifier(QString::fromUtf8(c.name)), c.identifier) << c.name;
}

// Identifiers inside a longer name, beside the words, numbers, times and prices names are made of.
TEST(ScreenReaderNames, AnIdentifierAnywhereInANameIsFound)
{
    struct Case {
        const char* name;
        bool holds;
    };
    // Many rows come in near pairs that mark where the line runs. "(518)" is found but the count
    // "(3)" and the distance "(250 m)" are not. "9c81ab07e2" mixes letters and digits and is
    // found, while the ten digits of a phone number are not. "departure-run12-stop4" is found
    // inside a name, but "up-to-date", with as many hyphens, has to pass as a word, and so does a
    // date written with hyphens. Loosening a pattern for one row is likely to break its partner.
    const Case cases[] = {
        // Whole identifiers still count.
        {"map-settings-button", true},
        {"7f|1260|3", true},
        // Inside a name.
        {"Route 77|144|1 to Central", true},
        {"Depart at 8:30am, arrive by 8:32am, 7f|1260|3, 2 mins", true},
        {"Car park (518)", true},
        {"Car park [2044], 203 of 254 spaces free", true},
        {"Open departure-run12-stop4", true},
        {"Stop stop_4411 Central", true},
        {"Save mapSettingsButton", true},
        {"Booking 3f2a9c1e-77b0-4c1a-9d2e-1b2c3d4e5f60", true},
        {"Ticket 9c81ab07e2", true},
        {"[LOC_ERR] shared_close in a sentence", true},
        // Words, numbers, times, prices, counts, dates and phone numbers.
        {"Route 96 to St Kilda Beach, platform 2", false},
        {"Departing in 5 mins", false},
        {"12:05 - 12:40", false},
        {"Depart at 8:30am, arrive by 8:32am, 2 mins", false},
        {"$4.50 for 2 hours", false},
        {"\u20AC12.00, open 24/7", false},
        {"203 of 254 spaces free", false},
        {"Favourites (3)", false},
        {"Stops within (250 m)", false},
        {"Call 0412345678", false},
        {"Monday 2026-12-14", false},
        {"Wi-Fi and e-mail at the T-shirt shop", false},
        {"An up-to-date timetable", false},
        {"Tram 109 to Box Hill, 3 mins late", false},
        {"Café façade", false},
        {"Last updated 6:22 pm", false},
        {"", false},
    };
    // The names are decoded as UTF-8 because some hold letters or signs outside ASCII, such as
    // "Café façade" and the euro price; read as Latin-1 they would turn into other characters.
    for (const Case& c : cases)
        EXPECT_EQ(ScreenReader::holdsIdentifier(QString::fromUtf8(c.name)), c.holds) << c.name;
}

} // namespace
} // namespace scenarios
