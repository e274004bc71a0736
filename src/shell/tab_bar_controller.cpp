/*
 * Keeps the tab bar below the screen and reports tab selections to analytics. It works out the
 * bar's position and timings and announces them with tabBarFrameChanged, leaving the movement
 * itself to the view. Loading, a return to the foreground, a trait change and a value from the
 * journey planner's full-screen subject all lead to setTabBarHidden. The planner is subscribed to
 * when item 0 becomes selected, not on loading. Callbacks that may outlive the controller hold a
 * weak pointer to it.
 */
#include "shell/tab_bar_controller.h"

#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "platform/notification_center.h"
#include "rx/scheduler.h"
#include "shell/application_notifications.h"
#include "shell/main_screen.h"
#include "shell/settings_view_state.h"

#include <chrono>

namespace shell {

TabBarController::TabBarController(MainScreen& mainScreen, backend::AnalyticsUseCase& analytics,
                                   platform::NotificationCenter& notifications, QObject* parent)
    : QObject(parent)
    , m_mainScreen(mainScreen)
    , m_analytics(analytics)
    , m_notifications(notifications)
{
}

TabBarController::~TabBarController() = default;

SettingsViewState& TabBarController::settingsViewState()
{
    // Made with the controller as parent, which therefore deletes it; callers must not keep the
    // reference beyond the controller's life.
    if (!m_settingsViewState)
        m_settingsViewState = new SettingsViewState(this);
    return *m_settingsViewState;
}

void TabBarController::viewDidLoad()
{
    m_accessibilityIdentifier = QStringLiteral("TabBarController");
    setTabBarHidden(true, false);
    m_willEnterForegroundNotificationCancellable = m_notifications.observe(
        ApplicationNotification::willEnterForeground,
        [weak = QPointer<TabBarController>(this)](const QVariant&) {
            // The move is posted rather than made inside the notification's handler, so the
            // controller is checked when the task runs: it may have gone in between.
            rx::Scheduler::main().post([weak] {
                if (weak)
                    weak->setTabBarHidden(true, false);
            });
        });
}

void TabBarController::traitCollectionDidChange()
{
    // The next task of the main queue; a controller that is gone by then has no bar to move.
    rx::Scheduler::main().post([weak = QPointer<TabBarController>(this)] {
        if (weak)
            weak->setTabBarHidden(true, false);
    });
}

void TabBarController::setTabBarHidden(bool hidden, bool animated)
{
    m_currentlyRequiresFullScreen = hidden;
    // The bar's top is the screen height less this value: with the defaults, 844 - 0 = 844 when
    // hidden and 844 - 49 = 795 when shown.
    const double barHeight = hidden ? 0 : m_tabBarHeight;
    // Hiding starts at once and showing waits 100 ms. An animated hide thus completes after 0 +
    // 300 ms, and one without animation after 0 ms, still as a scheduled task.
    m_animationDelayMs = hidden ? 0 : 100;
    m_animationDurationMs = animated ? 300 : 0;
    m_userInteractionEnabled = false;
    // Starting from the current state: a move under way is taken over and does not complete.
    m_tabBarY = m_screenHeight - barHeight;
    // Sent once position, timings and interaction are all set, because those four properties share
    // this signal and a view may read them together.
    Q_EMIT tabBarFrameChanged();
    // Replacing the held Cancellable drops the previous move's completion, so interaction returns
    // only when the latest move ends. The callback captures a plain this, so the timer must not
    // outlive the member that holds it.
    m_animationCompletion = rx::Scheduler::main().postAfter(
        std::chrono::milliseconds(m_animationDelayMs + m_animationDurationMs), [this] {
            m_userInteractionEnabled = true;
            Q_EMIT tabBarFrameChanged();
        });
}

void TabBarController::tabBarDidSelect(int itemIndex)
{
    // Item 0 is selected from the start, so a first tap on it is a repeat and does nothing; its
    // reaction runs on coming back from another item.
    if (itemIndex < 0 || itemIndex >= m_tabItemCount || itemIndex == m_selectedIndex)
        return;
    m_selectedIndex = itemIndex;
    Q_EMIT selectedIndexChanged();
    reactToSelection();
}

void TabBarController::reactToSelection()
{
    using backend::AnalyticsConstants;
    switch (m_selectedIndex) {
    case 0:
        subscribeToViewStateRequiresFullScreenPublisher(m_mainScreen.journeyPlannerViewState());
        m_analytics.captureFirebaseEvent(AnalyticsConstants::FirebaseEvent::trip_planner_tapped,
                                         kit::LocalizedString::TabBar::journey_planner());
        break;
    case 1:
        m_analytics.captureFirebaseEvent(AnalyticsConstants::FirebaseEvent::settings_tapped,
                                         kit::LocalizedString::TabBar::settings());
        break;
    // Further items, possible with a higher setTabItemCount, change the selection but report
    // nothing.
    default:
        break;
    }
}

void TabBarController::subscribeToViewStateRequiresFullScreenPublisher(ViewStateRequiresFullScreen& viewState)
{
    // One subscription at a time: without this, an earlier visit's subscription could go on moving
    // the bar alongside the new one.
    if (m_requiresFullScreenCancellable)
        m_requiresFullScreenCancellable->cancel();
    m_requiresFullScreenCancellable = viewState.requiresFullScreenSubject()
                                          .publisher()
                                          .receiveOn(rx::Scheduler::main())
                                          .sink([weak = QPointer<TabBarController>(this)](bool) {
                                              // Either value hides the bar.
                                              if (weak)
                                                  weak->setTabBarHidden(true, true);
                                          });
}

} // namespace shell
