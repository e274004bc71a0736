#include "backend/outside_services.h"
#include "kit/ui/kit_theme.h"
#include "shell/analytics.h"
#include "shell/bug_reporter.h"
#include "shell/in_app_messenger.h"
#include "shell/shell_theme.h"
#include "shell/sign_in_actions.h"
#include "shell/timers.h"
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
    shell::InAppMessenger::setSharedInstance(new shell::InAppMessenger(nullptr));
    shell::Timers::setSharedInstance(new shell::Timers(nullptr));
    // The bug-reporting service the tests see unless they install one: the app's console stand-in.
    shell::BugReporter::setSharedInstance(
        new shell::BugReporter(backend::OutsideServices::sharedBugReporting()));
    shell::SignInActions::setSharedInstance(new shell::SignInActions(appAlerts()));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installShellSingletons);

} // namespace

} // namespace testsupport
