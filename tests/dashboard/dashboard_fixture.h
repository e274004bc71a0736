/*
 * Declares what a settings panel test needs: a features configuration whose only switch is
 * favourites, and SettingsPanel, which owns the services, the recorders and the panel made from
 * them. Members are built from top to bottom and destroyed in reverse, so their order here is part
 * of the design.
 */
#pragma once

#include "backend/analytics_manager.h"
#include "backend/features_configuration.h"
#include "backend/identity_provider.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "dashboard/setting_dash_board.h"
#include "kit/ui/lumra_alert.h"
#include "platform/bug_reporting.h"
#include "platform/console_capture.h"
#include "platform/device_info.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_analytics.h"
#include "platform/recording_in_app_messaging.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "shell/settings_view_state.h"
#include "support/outside_analytics.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace dashboardtest {

// Answers from fixed values, apart from favourites, which is read at each call and so can be
// changed while a panel is in use.
class FakeFeatures final : public backend::FeaturesConfiguration {
public:
    bool favourites = false;

    bool isParkingEnabled() const override { return true; }
    bool isTurnByTurnEnabled() const override { return true; }
    bool isFavouritesEnabled() const override { return favourites; }
    bool isOffersAndDiscountsEnabled() const override { return true; }
    // Turn-by-turn is reported as enabled, yet without any settings of its own.
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
};

// The settings panel of one edition ("lumra", "qorin", "vesk") with recording services around it, the
// edition's information list installed, and every alert it asks for kept.
struct SettingsPanel {
    // Favourites are offered unless a test says otherwise, the opposite of what FakeFeatures
    // starts with.
    explicit SettingsPanel(const QString& edition, bool favouritesOffered = true);
    ~SettingsPanel();

    void signIn(const QString& userId = QStringLiteral("user-42"));

    rx::VirtualScheduler scheduler;
    // Has to follow the scheduler it refers to. The two stand first, so they are there before the
    // services are made and outlast them.
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    platform::RecordingAppMeasurement measurement;
    // The app's clients, over the recording service above.
    testsupport::OutsideAnalytics analytics{{&measurement}};
    FakeFeatures features;
    rx::PassthroughSubject<bool> configurationCompleted;
    // The identity service, the defaults and the provider must stay in this order, as each later
    // member is built from earlier ones; the user store needs the last two.
    std::shared_ptr<backend::ScriptedIdentityService> identity =
        std::make_shared<backend::ScriptedIdentityService>();
    platform::MemoryUserDefaults defaults;
    std::shared_ptr<backend::FirebaseProvider> provider =
        backend::FirebaseProvider::create(identity, defaults, backend::FirebaseProvider::Options{true});
    backend::UserStore userStore{provider, defaults};
    shell::SettingsViewState viewState;
    platform::RecordingInAppMessaging messaging;
    platform::RecordingBugReporting bugReporting;
    platform::FixedDeviceInfo device;
    // Asked anew each time the panel wants to know, so a test may turn it off after construction.
    bool canSendMail = true;
    QList<kit::LumraAlert::Alert> alerts;
    QList<bool> signInRequests;
    // Held by pointer because it can only be made once the constructor has installed the list, and
    // has to go before the services do.
    std::unique_ptr<dashboard::SettingDashBoard> panel;

private:
    // The subscriptions behind alerts and signInRequests, which must end before those lists do.
    rx::CancellableSet m_cancellables;
};

} // namespace dashboardtest
