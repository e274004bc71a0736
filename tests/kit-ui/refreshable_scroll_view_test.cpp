/*
 * Puts the pull-to-refresh logic through waiting, primed and loading, first as a bare controller
 * fed with two positions, then through the QML scroll view that feeds it from contentY. The
 * controller posts its decisions to the main scheduler, so a test moves a position, runs a turn
 * and then reads the state. Starting a refresh hands out a completion, which the test keeps and
 * calls later to get back to waiting. One test uses a real event loop in place of the virtual
 * scheduler so that a worker thread can make that call.
 */
#include "kit_view_fixture.h"

#include "kit/ui/device_facilities.h"
#include "kit/ui/refresh_controller.h"
#include "kit/ui/screen_state_reporter.h"
#include "platform/event_loop_scheduler.h"
#include "platform/recording_haptic_feedback.h"
#include "support/qml_singletons.h"

#include <QQuickItem>

#include <thread>

using kit::Position;
using kit::RefreshController;
using kit::RefreshState;

namespace {

// DeviceFacilities is built with a screen state reporter; no test here looks at its reports, so
// this one drops them.
class NoScreenStates final : public kit::ScreenStateReporter {
public:
    void trackState(const QString&, const StateData&) override {}
};

class RefreshControllerTest : public ::testing::Test {
protected:
    RefreshControllerTest()
    {
        controller.setFacilities(&facilities);
        // A completion is stored for each refresh that starts, so the length of the list counts
        // the refreshes, and loading lasts until a test calls the stored entry.
        controller.setOnRefresh(
            [this](std::function<void()> completion) { completions.push_back(completion); });
    }

    // The content pulled down by offset points, handled on the next turn.
    void pull(double offset)
    {
        // The pull is the moving position minus the fixed one: pull(68) passes 168 and 100. With a
        // base of 100, a controller that read the first number alone would never see the content
        // come back above the line.
        controller.positionsChanged(100 + offset, 100);
        scheduler.runOneTurn();
    }

    // The order matters: the scheduler must exist before it is installed as the main one, and the
    // facilities need the haptics and the reporter. Destruction runs backwards, so the controller
    // goes before everything it was given.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    platform::RecordingHapticFeedback haptics;
    NoScreenStates screenStates;
    kit::DeviceFacilities facilities{testsupport::appUrlOpener(), haptics, screenStates};
    RefreshController controller;
    std::vector<std::function<void()>> completions;
};

TEST(RefreshPositionTest, OffsetIsFirstMovingMinusFirstFixed)
{
    using T = Position::PositionType;
    EXPECT_EQ(Position::offset({}), 0);
    // The first moving entry, 90, minus the first fixed one, 20, gives 70; the later 5 and 0 are
    // ignored. A missing kind counts as 0, as the checks around this one show.
    EXPECT_EQ(Position::offset({{T::fixed, 20}, {T::moving, 90}, {T::moving, 5}, {T::fixed, 0}}), 70);
    EXPECT_EQ(Position::offset({{T::moving, 30}}), 30);
    // Joining keeps the earlier list in front, which decides whose entry is the first of its kind.
    EXPECT_EQ(Position::reduce({{T::moving, 1}}, {{T::fixed, 2}}),
              (QList<Position>{{T::moving, 1}, {T::fixed, 2}}));
}

TEST_F(RefreshControllerTest, ArmsPastTheLineAndStartsWhenComingBack)
{
    pull(68); // exactly on the line: nothing
    EXPECT_EQ(controller.state(), RefreshState::waiting);
    controller.positionsChanged(168.5, 100);
    EXPECT_EQ(controller.state(), RefreshState::waiting); // decided on the main loop
    scheduler.runOneTurn();
    EXPECT_EQ(controller.state(), RefreshState::primed);
    // Going further and back to exactly 68 keeps it primed: the refresh starts below the line, not
    // on it. The haptic belongs to the arming, so the list still holds one entry after both pulls.
    pull(120);
    pull(68);
    EXPECT_EQ(controller.state(), RefreshState::primed);
    EXPECT_EQ(haptics.played(),
              QList<platform::HapticFeedback::Notification>{platform::HapticFeedback::Notification::success});

    // Dragging back above the line starts the refresh as a release would.
    pull(67.5);
    EXPECT_EQ(controller.state(), RefreshState::loading);
    ASSERT_EQ(completions.size(), 1u);

    // While loading every pull is ignored, and nothing is even scheduled.
    controller.positionsChanged(300, 100);
    EXPECT_EQ(scheduler.pendingPosts(), 0u);
    EXPECT_EQ(controller.state(), RefreshState::loading);
}

TEST_F(RefreshControllerTest, CompletionReturnsToWaitingOnTheMainLoopOnce)
{
    pull(80);
    pull(0);
    ASSERT_EQ(completions.size(), 1u);
    // The completion posts the change instead of making it, so the state is still loading until
    // the next turn.
    completions[0]();
    EXPECT_EQ(controller.state(), RefreshState::loading);
    scheduler.runOneTurn();
    EXPECT_EQ(controller.state(), RefreshState::waiting);

    // A second call of the same completion does not end a later refresh.
    pull(80);
    pull(0);
    ASSERT_EQ(completions.size(), 2u);
    // This entry belongs to the first refresh and is already spent. The scheduler is run until
    // idle so that a wrongly posted change would show in the check.
    completions[0]();
    scheduler.runUntilIdle();
    EXPECT_EQ(controller.state(), RefreshState::loading);
    completions[1]();
    scheduler.runUntilIdle();
    EXPECT_EQ(controller.state(), RefreshState::waiting);
}

TEST(RefreshCompletionThreadTest, CompletionFromAnotherThreadLandsOnTheMainLoop)
{
    platform::EventLoopScheduler loop;
    rx::ScopedMainScheduler mainScheduler(loop);
    RefreshController controller;
    controller.setFacilities(&testsupport::appFacilities());
    std::function<void()> completion;
    controller.setOnRefresh([&](std::function<void()> c) { completion = std::move(c); });

    controller.positionsChanged(80, 0);
    // Priming is decided in a later pass of the event loop, so the test waits for it before moving
    // back; qWaitFor keeps that loop running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.state() == RefreshState::primed; }, 1000));
    controller.positionsChanged(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.state() == RefreshState::loading; }, 1000));

    std::thread worker([&] { completion(); });
    // After the join the completion has returned, but this thread has not handled events since, so
    // the posted change cannot have landed yet.
    worker.join();
    EXPECT_EQ(controller.state(), RefreshState::loading); // not changed on the worker
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.state() == RefreshState::waiting; }, 1000));
}

class RefreshableScrollViewTest : public KitViewTest {
protected:
    bool load()
    {
        const QByteArray qml = R"(
import QtQuick
import Lumra.Kit
RefreshableScrollView {
    id: view
    objectName: "list"
    width: 390; height: 600
    property var completion: null
    onRefresh: completion => view.completion = completion
    Column {
        width: parent.width
        Repeater {
            model: 12
            Rectangle { required property int index; width: 390; height: 60; color: index % 2 ? "#eef" : "#fff" }
        }
    }
}
)";
        return harness.loadData(qml, facilities());
    }
    void scrollTo(double contentY)
    {
        // A negative contentY is content pulled down: -90 is a pull of 90, past the line at 68,
        // and -20 is a pull of 20, back above it.
        harness.root()->setProperty("contentY", contentY);
        scheduler.runOneTurn();
    }
    static QVariantMap facilities()
    {
        return {{"facilities", QVariant::fromValue<QObject*>(&testsupport::appFacilities())}};
    }
    int state() const { return harness.root()->property("refreshState").toInt(); }
    QQuickItem* spinner() const { return harness.find("refresh-activity-indicator-spinner"); }
};

TEST_F(RefreshableScrollViewTest, PullShowsTheProgressAreaUntilTheCompletion)
{
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    // At rest the area sits exactly its own height above the content. During loading both move
    // down by 68, so the area lies at 0 and the content starts below it.
    EXPECT_EQ(harness.size("list-progress").height(), 68);
    EXPECT_EQ(harness.property("list-progress", "y").toReal(), -68); // above the content, out of sight
    EXPECT_EQ(harness.property("list-content", "y").toReal(), 0);
    ASSERT_TRUE(spinner());
    EXPECT_TRUE(spinner()->isVisible()); // stopped, not hidden
    EXPECT_FALSE(spinner()->property("animating").toBool());

    scrollTo(-90);
    EXPECT_EQ(state(), int(RefreshState::primed));
    scrollTo(-20);
    EXPECT_EQ(state(), int(RefreshState::loading));
    QObject* completion = harness.root()->property("completion").value<QObject*>();
    ASSERT_TRUE(completion);
    EXPECT_EQ(harness.property("list-content", "y").toReal(), 68);
    EXPECT_EQ(harness.property("list-progress", "y").toReal(), 0);
    EXPECT_TRUE(spinner()->property("animating").toBool());
    EXPECT_EQ(colorOf("list-progress-background"), themeColor("listViewBackground"));
    harness.saveScreenshot("refreshable_scroll_view_loading");

    // Pulls while loading change nothing.
    scrollTo(-200);
    scrollTo(0);
    EXPECT_EQ(state(), int(RefreshState::loading));

    // The view gives QML an object with a complete method rather than a C++ function, so it is
    // called by name. Like the bare completion, it takes effect a turn later.
    QMetaObject::invokeMethod(completion, "complete");
    scheduler.runOneTurn();
    EXPECT_EQ(state(), int(RefreshState::waiting));
    // The content slides back up.
    EXPECT_TRUE(waitFor([&] { return harness.property("list-content", "y").toReal() == 0; }));
    EXPECT_EQ(harness.property("list-progress", "y").toReal(), -68);
    EXPECT_FALSE(spinner()->property("animating").toBool());
}

TEST_F(RefreshableScrollViewTest, CustomProgressViewIsToldTheState)
{
    const QByteArray qml = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
RefreshableScrollView {
    objectName: "list"
    width: 390; height: 600
    progress: Component {
        Text { objectName: "custom"; property int refreshState; text: "state " + refreshState }
    }
    Rectangle { width: 390; height: 900; color: "white" }
}
)";
    ASSERT_TRUE(harness.loadData(qml, facilities())) << harness.errors().toStdString();
    // The built-in indicator still exists beside a custom one, but hidden; the custom item gets
    // the state through its own refreshState property.
    EXPECT_FALSE(harness.find("refresh-activity-indicator")->isVisible());
    EXPECT_EQ(harness.property("custom", "refreshState").toInt(), int(RefreshState::waiting));
    scrollTo(-90);
    EXPECT_EQ(harness.property("custom", "refreshState").toInt(), int(RefreshState::primed));
    scrollTo(0);
    EXPECT_EQ(harness.property("custom", "refreshState").toInt(), int(RefreshState::loading));
}

} // namespace
