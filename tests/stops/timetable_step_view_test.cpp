/*
 * Loads TimetableStepView rows from QML text and checks what a user would see and do: the circle's
 * fill and place, the faded line halves, the texts and the expand button. A shared base document
 * is completed with the properties of a case, loaded in a harness, and the result is read back
 * from the root and from named items. The button test also follows each press out to the recorded
 * analytics, through actions handed over before the row is loaded.
 */
#include "platform/recording_analytics.h"
#include "stops/timetable_step_actions.h"
#include "stops_fixture.h"
#include "support/keyboard_walk.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace stops_test;

namespace {

// One row setup: properties is QML source pasted into the row, the rest is what the loaded row
// must show.
struct StepCase {
    const char* name;
    const char* properties;
    bool filled;
    const char* circlePosition;
    bool upperFaded;
    bool lowerFaded;
    double textOpacity;
};

// The caller's text lands just before the closing brace, after the shared properties. It must not
// set one of those again, since QML refuses a property assigned twice in one object.
QByteArray step(const char* properties)
{
    return QByteArray(R"(
import QtQuick
import Lumra.Kit
import Lumra.Stops
TimetableStepView {
    width: 390
    title: "Parliament"
    lineColor: "#FFB531"
    rowHeight: 34
    font: Theme.font(14, "regular")
    isListItem: true
    )") + properties +
           "\n}";
}

// Compares with a tolerance because QColor keeps alpha as a 16-bit integer, so 0.3 does not come
// back exactly.
bool faded(const QColor& color)
{
    return qAbs(color.alphaF() - 0.3) < 0.01;
}

} // namespace

TEST(TimetableStepView, CircleFillAndFadingByRow)
{
    Device device;
    // The upper half of the line fades with isPreviousInPast, the lower half and the texts with
    // isInPast. An unset fillCircle fills the first row, and a row that is both first and last
    // takes the top position.
    const StepCase cases[] = {
        {"first, fill unset", "isFirst: true; isLast: false; isInPast: false; isPreviousInPast: false", true,
         "top", false, false, 1},
        {"middle, fill unset", "isFirst: false; isLast: false; isInPast: false; isPreviousInPast: false",
         false, "center", false, false, 1},
        {"first and last", "isFirst: true; isLast: true; isInPast: false; isPreviousInPast: false", true,
         "top", false, false, 1},
        {"last, told not to fill",
         "isFirst: false; isLast: true; fillCircle: false; isInPast: false; "
         "isPreviousInPast: true",
         false, "bottom", true, false, 1},
        {"previous passed only", "isFirst: false; isLast: false; isInPast: false; isPreviousInPast: true",
         false, "center", true, false, 1},
        {"passed", "isFirst: false; isLast: false; fillCircle: false; isInPast: true; isPreviousInPast: true",
         false, "center", true, true, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QmlHarness harness;
        ASSERT_TRUE(harness.loadData(step(c.properties))) << harness.errors().toStdString();
        QObject* row = harness.root();
        EXPECT_EQ(row->property("fill").toBool(), c.filled);
        EXPECT_EQ(row->property("circlePosition").toString(), QString::fromLatin1(c.circlePosition));
        EXPECT_EQ(faded(harness.property(u"timetable-line"_qs, "upperColor").value<QColor>()), c.upperFaded);
        EXPECT_EQ(faded(harness.property(u"timetable-line"_qs, "lowerColor").value<QColor>()), c.lowerFaded);
        EXPECT_DOUBLE_EQ(harness.property(u"timetable-texts"_qs, "opacity").toDouble(), c.textOpacity);
        EXPECT_FALSE(harness.find(u"timetable-stop-time"_qs)->isVisible()) << "no time given";
    }
}

TEST(TimetableStepView, ExpandButtonTogglesThroughItsOwnerAndReportsEveryTap)
{
    Device device;
    platform::RecordingAppMeasurement measurement;
    testsupport::OutsideAnalytics analytics({&measurement});
    stops::TimetableStepActions actions(analytics);
    // Handed over before the harness is made; being declared later, the harness is also destroyed
    // first, while the actions still exist.
    testsupport::ScopedHandOver handed(QStringLiteral("timetableSteps"), actions);
    testsupport::QmlHarness harness;
    // The handler plays the owner: it writes the value the signal carries back into isExpanded,
    // which the checks below read.
    ASSERT_TRUE(
        harness.loadData(step("isFirst: false; isLast: false; isInPast: false; isPreviousInPast: false; "
                              "isExpandButton: true; isExpandable: true; time: \"3 stops\"; "
                              "onExpandToggled: expanded => isExpanded = expanded")))
        << harness.errors().toStdString();
    EXPECT_FALSE(harness.root()->property("showCircle").toBool());
    EXPECT_FALSE(harness.find(u"timetable-texts"_qs)->isVisible());
    ASSERT_TRUE(harness.click(u"timetable-expand-button"_qs));
    EXPECT_TRUE(harness.root()->property("isExpanded").toBool());
    ASSERT_TRUE(harness.click(u"timetable-expand-button"_qs));
    EXPECT_FALSE(harness.root()->property("isExpanded").toBool());
    // An ASSERT, since the next lines index event 1. That event belongs to the second tap, so
    // collapsing is reported as well as expanding.
    ASSERT_EQ(measurement.events().size(), 2);
    EXPECT_EQ(measurement.events()[1].name, u"PT_see_trip_details_tapped"_qs);
    EXPECT_EQ(measurement.events()[1].parameters->value(u"button_label"_qs), u"Parliament"_qs);

    // The keyboard: Tab reaches it, Return and Space toggle it as a tap does; a screen reader is offered
    // one press.
    QQuickWindow* window = harness.window();
    ASSERT_TRUE(testsupport::tabTo(window, u"timetable-expand-button"_qs, [] {}));
    EXPECT_EQ(testsupport::accessibleActions(window->activeFocusItem()), testsupport::buttonActions());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(harness.root()->property("isExpanded").toBool());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(harness.root()->property("isExpanded").toBool());
    // Two taps plus two key presses.
    EXPECT_EQ(measurement.events().size(), 4);

    // Without an expanded state to toggle: the texts, still without a circle.
    testsupport::QmlHarness plain;
    ASSERT_TRUE(
        plain.loadData(step("isFirst: false; isLast: false; isInPast: false; isPreviousInPast: false; "
                            "isExpandButton: true; time: \"5:33pm\"")))
        << plain.errors().toStdString();
    EXPECT_TRUE(plain.find(u"timetable-texts"_qs)->isVisible());
    EXPECT_TRUE(plain.find(u"timetable-stop-time"_qs)->isVisible());
    EXPECT_FALSE(plain.find(u"timetable-expand-button"_qs)->isVisible());
}
