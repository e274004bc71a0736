#include "kit/ui/keyboard_observer.h"
#include "kit/ui/kit_theme.h"
#include "platform/bug_reporting.h"
#include "platform/in_app_messaging.h"
#include "platform/notification_center.h"
#include "shell/analytics.h"
#include "shell/bug_reporter.h"
#include "shell/in_app_messenger.h"
#include "shell/root_view_services.h"
#include "shell/shell_theme.h"
#include "shell/sign_in_actions.h"
#include "shell/timers.h"
#include "shell/web_pages.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>

namespace testsupport {

const shell::RootViewServices& appRootViews()
{
    installKitUiSingletons();
    // Process-wide, as in the app: never deleted. One notification centre, as the app has.
    static auto* notices = new platform::NotificationCenter;
    static const auto* views = new shell::RootViewServices{
        *new shell::Analytics(*new OutsideAnalytics),
        *new shell::SignInActions(appAlerts(), *notices),
        *new shell::InAppMessenger(*new platform::ConsoleInAppMessaging),
        // The bug-reporting service the tests see unless they hand over one: the app's console stand-in.
        *new shell::BugReporter(*new platform::ConsoleBugReporting),
        // No web engine was set up in a test process.
        *new shell::WebPages(false, appFacilities()),
        *new shell::Timers(nullptr),
        *new kit::KeyboardObserver(true, *notices),
    };
    return *views;
}

shell::ShellTheme& appShellTheme()
{
    // One for the test process, as the app has one: never deleted.
    static auto* theme = new shell::ShellTheme(appTheme());
    return *theme;
}

void installShellSingletons()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installKitUiSingletons();
    QmlHarness::addEngineSetup(
        [](QQmlEngine& engine) { shell::ShellTheme::installIn(engine, appShellTheme()); });
    const shell::RootViewServices& views = appRootViews();
    QmlHarness::handOver(QStringLiteral("analytics"), &views.analytics);
    QmlHarness::handOver(QStringLiteral("signInActions"), &views.signInActions);
    QmlHarness::handOver(QStringLiteral("messenger"), &views.messenger);
    QmlHarness::handOver(QStringLiteral("bugReporter"), &views.bugReporter);
    QmlHarness::handOver(QStringLiteral("webPages"), &views.webPages);
    QmlHarness::handOver(QStringLiteral("timers"), &views.timers);
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installShellSingletons);

} // namespace

} // namespace testsupport
