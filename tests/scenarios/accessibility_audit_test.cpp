#include "accessibility_audit.h"
#include "scenario.h"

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

// Controls labelled each way a screen labels them, four without a label, and unlabelled ones that no
// finger can reach.
const QByteArray screen = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
Window {
    width: 390; height: 844; visible: true
    Column {
        // Labelled: by objectName, by Accessible.name, a handler by the Flickable it is declared in, a
        // MouseArea by the item it lies in, a button by its text, a field by its holder.
        Rectangle { width: 100; height: 30; MouseArea { objectName: "named-area"; anchors.fill: parent } }
        Rectangle { width: 100; height: 30; Accessible.name: "Close"; TapHandler {} }
        Flickable { objectName: "form"; width: 100; height: 30; TapHandler {} }
        Rectangle { objectName: "named-row"; width: 100; height: 30; MouseArea { anchors.fill: parent } }
        Button { width: 100; height: 30; text: "Save" }
        Rectangle { objectName: "field"; width: 100; height: 30; TextInput { anchors.fill: parent } }

        // Unlabelled.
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
        // Scrolled out of its clipping list, and below the window.
        Flickable {
            width: 100; height: 30; clip: true; contentHeight: 100
            Rectangle { y: 60; width: 100; height: 30; TapHandler {} }
        }
    }
    Rectangle { y: 900; width: 100; height: 30; TapHandler {} }
}
)";

class AccessibilityAuditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.loadData(screen);
        ASSERT_EQ(engine.rootObjects().size(), 1);
    }
    QQuickWindow& window() const { return *qobject_cast<QQuickWindow*>(engine.rootObjects().first()); }

    QQmlApplicationEngine engine;
};

TEST_F(AccessibilityAuditTest, FindsTheReachableControlsWithNeitherALabelNorAnIdentifier)
{
    std::vector<std::string> found;
    for (const AccessibilityAudit::Control& control : AccessibilityAudit::unlabelled(window()))
        found.push_back(control.describe().toStdString());
    EXPECT_THAT(found, UnorderedElementsAre("MouseArea in Rectangle \"Retry\" at (0, 180) 100x30",
                                            "Rectangle with a TapHandler at (0, 210) 100x30",
                                            HasSubstr("Button at (0, 240)"), "TextInput at (0, 270) 100x30"))
        << ::testing::PrintToString(found);
}

TEST_F(AccessibilityAuditTest, AStepOnAScreenWithAnUnlabelledControlFailsNamingIt)
{
    Scenario s(QStringLiteral("audit-failing"), [this] { return &window(); });
    ::testing::TestPartResultArray failures;
    bool seen = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        seen = s.see("the screen", "named-row");
    }
    EXPECT_FALSE(seen);
    EXPECT_FALSE(s.passed());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(
        failures.GetTestPartResult(0).message(),
        ::testing::AllOf(HasSubstr("step 1 \"the screen\" failed"),
                         HasSubstr("neither an Accessible.name nor an objectName"),
                         HasSubstr("MouseArea in Rectangle \"Retry\" at (0, 180) 100x30"),
                         HasSubstr("Rectangle with a TapHandler at (0, 210)"),
                         HasSubstr("screenshot: " + s.folder().toStdString() + "/01-the-screen.png")));
}

} // namespace
} // namespace scenarios
