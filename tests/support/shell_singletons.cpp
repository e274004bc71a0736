#include "kit/ui/kit_theme.h"
#include "platform/bug_reporting.h"
#include "platform/in_app_messaging.h"
#include "platform/notification_center.h"
#include "shell/analytics.h"
#include "shell/bug_reporter.h"
#include "shell/in_app_messenger.h"
#include "shell/shell_theme.h"
#include "shell/sign_in_actions.h"
#include "shell/timers.h"
#include "shell/web_pages.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

namespace testsupport {

void installShellSingletons()
{
    if (shell::ShellTheme::installed())
        return;
    installKitUiSingletons();
    // Process-wide, as in the app: never deleted.
    shell::ShellTheme::setSharedInstance(new shell::ShellTheme(kit::KitTheme::sharedInstance()));
    shell::Analytics::setSharedInstance(new shell::Analytics(*new OutsideAnalytics));
    shell::InAppMessenger::setSharedInstance(new shell::InAppMessenger(*new platform::ConsoleInAppMessaging));
    shell::Timers::setSharedInstance(new shell::Timers(nullptr));
    // No web engine was set up in a test process.
    shell::WebPages::setSharedInstance(new shell::WebPages(false, appFacilities()));
    // The bug-reporting service the tests see unless they install one: the app's console stand-in.
    shell::BugReporter::setSharedInstance(new shell::BugReporter(*new platform::ConsoleBugReporting));
    shell::SignInActions::setSharedInstance(
        new shell::SignInActions(appAlerts(), *new platform::NotificationCenter));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installShellSingletons);

} // namespace

} // namespace testsupport
