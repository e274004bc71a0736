#pragma once

#include "backend/backend_error.h"
#include "backend/identity_provider.h"
#include "backend/launch_configuration_data_source.h"
#include "backend/launch_configuration_store.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "kit/ui/keyboard_observer.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "kit/ui/network_availability.h"
#include "platform/console_capture.h"
#include "platform/memory_user_defaults.h"
#include "platform/notification_center.h"
#include "platform/recording_analytics.h"
#include "platform/recording_in_app_messaging.h"
#include "platform/recording_url_opener.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "shell/analytics.h"
#include "shell/in_app_messenger.h"
#include "shell/root_view_services.h"
#include "shell/sign_in_actions.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace shelltest {

// Answers each launch-configuration fetch when the test says so.
class ScriptedLaunchConfigurationSource final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override;

    int fetchCount() const { return m_fetches; }
    // Answers the oldest waiting fetch; false when none waits.
    bool succeed(const model::LaunchConfiguration& configuration = {});
    bool fail(const backend::BackendError& error);

private:
    int m_fetches = 0;
    std::deque<std::shared_ptr<rx::PassthroughSubject<model::LaunchConfiguration, backend::BackendError>>>
        m_waiting;
};

// Collects what is sent on the app's alert stream while it lives.
class AlertRecorder {
public:
    AlertRecorder();
    QList<kit::LumraAlert::Alert> alerts;

private:
    rx::Cancellable m_subscription;
};

// A signed-in user as the identity service keeps it.
backend::IdentityService::Record userRecord(const QString& uid,
                                            std::optional<QString> displayName = std::nullopt,
                                            std::optional<QString> email = std::nullopt);
// A configuration that lets this build run.
model::LaunchConfiguration allowingConfiguration();

// The shell's test bed: the main scheduler on virtual time, user defaults in memory, the edition's
// information list, a session store over a scripted identity service, a launch-configuration store
// over a scripted source, recording analytics, in-app messaging, URL opener and a network that is up.
class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(const QString& edition = QStringLiteral("lumra"));
    ~ShellTest() override;

    // Installs the information list of another edition and forgets what the kit read of the old one.
    void setEdition(const QString& edition);
    // Lets the identity service report its first state and the session finish its first check.
    void settleSession();
    // Turns the main loop until nothing is left to do (timers do not fire).
    void runUntilIdle() { scheduler.runUntilIdle(); }
    void advance(int ms) { scheduler.advance(ms); }

    QStringList trackedStates() const { return marketing.trackedStates(); }
    QList<platform::RecordingAppMeasurement::Event> events() const { return measurement.events(); }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScope{scheduler};
    platform::MemoryUserDefaults defaults;
    platform::ConsoleCapture console;

    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;
    // The app's analytics over the recorders above, as the shell's views reach it.
    testsupport::OutsideAnalytics outsideAnalytics{{&measurement, &marketing, &social}};
    shell::Analytics qmlAnalytics{outsideAnalytics};
    testsupport::ScopedHandOver handAnalytics{QStringLiteral("analytics"), qmlAnalytics};
    // The app's notices, as the session and the sign-in flow's views post them.
    platform::NotificationCenter notifications;
    platform::RecordingInAppMessaging messaging;
    shell::InAppMessenger messenger{messaging};
    testsupport::ScopedHandOver handMessenger{QStringLiteral("messenger"), messenger};
    platform::RecordingUrlOpener urlOpener;
    testsupport::RouteUrlOpener routeUrls{urlOpener};
    kit::NetworkAvailabilitySubject network;
    // The app's alert and modal requests, which the shell's singletons send on too.
    kit::LumraAlert& alerts = testsupport::appAlerts();
    shell::SignInActions signInActions{alerts, notifications};
    testsupport::ScopedHandOver handSignInActions{QStringLiteral("signInActions"), signInActions};
    // The sign-in flow's keyboard frame, from the fixture's notices.
    kit::KeyboardObserver signInKeyboard{true, notifications};
    // What the root view hands down: the fixture's own, and the test process's for the rest.
    shell::RootViewServices rootViews{qmlAnalytics,
                                      signInActions,
                                      messenger,
                                      testsupport::appRootViews().bugReporter,
                                      testsupport::appRootViews().webPages,
                                      testsupport::appRootViews().timers,
                                      signInKeyboard};
    kit::ModalPresenter& modals = testsupport::appModals();

    std::shared_ptr<backend::ScriptedIdentityService> identity;
    std::shared_ptr<backend::FirebaseProvider> provider;
    std::unique_ptr<backend::UserStore> userStore;
    ScriptedLaunchConfigurationSource launchSource;
    std::unique_ptr<backend::LaunchConfigurationStore> launchStore;
};

// A node a screen reader reaches.
struct ReadNode {
    QAccessible::Role role;
    QString name;
    QObject* object;
    bool holdsControls;
};
// What a screen reader reaches in the window, in reading order: the nodes that show, and whether each
// holds a control a person can use below it.
QList<ReadNode> readOut(QQuickWindow* window);
// Whether the node's object lies in item (or is it).
bool liesIn(const ReadNode& node, const QQuickItem* item);

// A view test: the shell's test bed with a QML harness whose engine finds Lumra.Shell and Lumra.Kit.
class ShellViewTest : public ShellTest {
protected:
    explicit ShellViewTest(const QString& edition = QStringLiteral("lumra"));

    static QUrl component(const QString& name)
    {
        return QUrl(QStringLiteral("qrc:/Lumra/Shell/%1.qml").arg(name));
    }
    bool load(const QString& name, const QVariantMap& properties = {});
    // Destroys the loaded component, before the stores it shows go.
    void unload();
    // Processes Qt's posted events (deferred deletes, queued signals) and the main loop's work; what an
    // animation moves stays where the test's animation clock has it.
    void turn();
    // Turns them, and lets what that started move to its end.
    void settle();

    testsupport::QmlHarness harness;
};

} // namespace shelltest
