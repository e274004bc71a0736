#include "scenario.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

using namespace std::chrono_literals;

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

} // namespace
} // namespace scenarios
