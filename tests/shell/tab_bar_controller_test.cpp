/*
 * Drives a tab bar controller through a fake main screen, a notification center of its own and the
 * fixture's recorded analytics, and checks where the bar stands, how its move is animated and
 * which taps are reported. Full-screen values and notifications take effect on the main run loop,
 * so a test sends, runs the loop and only then looks. Time is moved by hand with advance(), which
 * ends an animation and gives the bar its touches back.
 */
#include "backend/analytics_manager.h"
#include "fake_main_screen.h"
#include "shell/application_notifications.h"
#include "shell/tab_bar_controller.h"
#include "shell_fixture.h"

#include "platform/notification_center.h"

#include <QSignalSpy>

namespace shelltest {
namespace {

using shell::TabBarController;

class TabBarControllerTest : public ShellTest {
protected:
    TabBarControllerTest()
    {
        controller.setScreenHeight(800);
        controller.setTabBarHeight(50);
    }

    // A top edge at 800 equals the screen height set in the constructor, so none of the bar's 50
    // points show. Change the two 800s together.
    bool barOutOfSight() const { return controller.tabBarY() == 800; }
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& event : events())
            names.append(event.name);
        return names;
    }
    void sendFullScreen(bool value) { mainScreen.requiresFullScreen.send(value); }

    FakeMainScreen mainScreen;
    // The app's clients, over the fixture's recording services.
    backend::AnalyticsUseCase& analytics = outsideAnalytics;
    platform::NotificationCenter notifications;
    // Built from the members above, so it stays last: members are constructed in order of
    // declaration and destroyed in reverse.
    TabBarController controller{mainScreen, analytics, notifications};
};

TEST_F(TabBarControllerTest, LoadingHidesTheBarAtOnceAndNamesTheView)
{
    controller.viewDidLoad();
    EXPECT_EQ(controller.accessibilityIdentifier(), "TabBarController");
    EXPECT_TRUE(barOutOfSight());
    EXPECT_TRUE(controller.currentlyRequiresFullScreen());
    EXPECT_EQ(controller.animationDurationMs(), 0);
    EXPECT_EQ(controller.animationDelayMs(), 0);
    EXPECT_FALSE(controller.tabBarUserInteractionEnabled()) << "off while the bar moves";
    // Even a move of 0 ms ends through the scheduler, not inside viewDidLoad, so touches come back
    // only after this call.
    advance(0);
    EXPECT_TRUE(controller.tabBarUserInteractionEnabled());
    EXPECT_FALSE(controller.userStore());
}

TEST_F(TabBarControllerTest, SelectionsReportTheirTabOnlyWhenTheTabChanges)
{
    controller.tabBarDidSelect(0);
    EXPECT_TRUE(events().isEmpty()) << "tab 0 is already selected";
    EXPECT_FALSE(controller.hasFullScreenSubscription());

    // Of these four calls only the first changes the tab: the second repeats 1, and 2 and -1 are
    // out of range and leave the index at 1.
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(2);
    controller.tabBarDidSelect(-1);
    EXPECT_EQ(controller.selectedIndex(), 1);
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "settings_tapped");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "Settings"}}));
    EXPECT_FALSE(controller.hasFullScreenSubscription()) << "settings subscribes to nothing";
    EXPECT_EQ(mainScreen.viewStateRequests, 0) << "the journey planner's state is not asked for";

    controller.tabBarDidSelect(0);
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(0);
    // The list is cumulative: the first entry comes from the block above, the other three from the
    // three selections just made.
    EXPECT_EQ(eventNames(), (QStringList{"settings_tapped", "trip_planner_tapped", "settings_tapped",
                                         "trip_planner_tapped"}));
    EXPECT_EQ(events()[1].parameters, (QVariantMap{{"button_label", "Journey planner"}}));
    EXPECT_EQ(mainScreen.viewStateRequests, 2) << "each selection of the journey planner asks again";
}

TEST_F(TabBarControllerTest, EachSelectionOfTheJourneyPlannerReplacesItsFullScreenSubscription)
{
    controller.viewDidLoad();
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(0);
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(0);
    // Two selections of tab 0 came before this spy. A first subscription still alive would bring
    // the replayed value a second time.
    QSignalSpy replayed(&controller, &TabBarController::tabBarFrameChanged);
    runUntilIdle();
    EXPECT_EQ(replayed.count(), 1) << "the current value reaches the one live subscription";

    QSignalSpy spy(&controller, &TabBarController::tabBarFrameChanged);
    sendFullScreen(true);
    EXPECT_EQ(spy.count(), 0) << "delivered on the main run loop";
    runUntilIdle();
    EXPECT_EQ(spy.count(), 1);
}

// Either full-screen value hides the bar, with a 0.3 s animation and no delay.
TEST_F(TabBarControllerTest, EveryFullScreenValueHidesTheBarWithAnAnimation)
{
    controller.viewDidLoad();
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(0);
    advance(0);
    for (const bool value : {false, true}) {
        sendFullScreen(value);
        runUntilIdle();
        EXPECT_TRUE(barOutOfSight()) << value;
        EXPECT_EQ(controller.animationDurationMs(), 300) << value;
        EXPECT_EQ(controller.animationDelayMs(), 0) << value;
        EXPECT_FALSE(controller.tabBarUserInteractionEnabled()) << value;
        // 299 ms is one short of the 300 ms animation, so touches are still off; the next 1 ms
        // completes it.
        advance(299);
        EXPECT_FALSE(controller.tabBarUserInteractionEnabled()) << value;
        advance(1);
        EXPECT_TRUE(controller.tabBarUserInteractionEnabled()) << value;
    }
}

TEST_F(TabBarControllerTest, ForegroundAndTraitChangesHideTheBarAtOnceOnTheMainLoop)
{
    controller.viewDidLoad();
    controller.tabBarDidSelect(1);
    controller.tabBarDidSelect(0);
    // Starts a 300 ms animation first, so that the 0 read later can only come from the
    // notification.
    sendFullScreen(true);
    runUntilIdle();
    ASSERT_EQ(controller.animationDurationMs(), 300);

    notifications.post(shell::ApplicationNotification::willEnterForeground);
    runUntilIdle();
    EXPECT_TRUE(barOutOfSight());
    EXPECT_EQ(controller.animationDurationMs(), 0);
    // No time passes here, so the 300 ms animation cannot have run out by itself; touches return
    // because the immediate move ended.
    advance(0);
    EXPECT_TRUE(controller.tabBarUserInteractionEnabled()) << "the interrupted animation is taken over";

    sendFullScreen(false);
    runUntilIdle();
    ASSERT_EQ(controller.animationDurationMs(), 300);
    controller.traitCollectionDidChange();
    EXPECT_EQ(controller.animationDurationMs(), 300) << "the next task of the main queue";
    // The trait change only queues its work: the duration is still 300 right after the call, and
    // one turn of the loop brings it to 0.
    scheduler.runOneTurn();
    EXPECT_TRUE(barOutOfSight());
    EXPECT_EQ(controller.animationDurationMs(), 0);
}

} // namespace
} // namespace shelltest
