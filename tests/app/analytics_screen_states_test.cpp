/*
 * Checks that a screen state reported without data reaches the recorded analytics exactly once,
 * under the name the web view coordinator declares.
 */
#include "app/analytics_screen_states.h"
#include "kit/ui/web_view_coordinator.h"
#include "support/recorded_analytics.h"

#include <gtest/gtest.h>

TEST(ScreenStateReporterTest, TheAppsHandsEachStateToMarketingAnalytics)
{
    testsupport::RecordedAnalytics analytics;
    app::AnalyticsScreenStates reporter(analytics.manager());
    reporter.trackState(kit::WebViewCoordinator::screenStateName, {});
    EXPECT_EQ(analytics.states(), QStringList{"lumra:webview:home"});
}
