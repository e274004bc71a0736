/*
 * Checks how failures published by the session store become alerts on the app's alert stream. The
 * scripted identity service refuses a token or an email change, the store passes the failure on,
 * SignInAlerts sends an alert and the recorder collects it. Each test then runs the alert's own
 * button handler and looks at the session that is left.
 */
#include "shell/sign_in_alerts.h"
#include "shell_fixture.h"

#include "kit/localized_string.h"
#include "model/localized_text.h"

namespace shelltest {
namespace {

using backend::ScriptedIdentityService;
using kit::LocalizedString;
using kit::LumraAlert;

// The session store's published failures as the app shows them: the store over a scripted identity
// service, and the shell's alerts listening for the whole test.
class SignInAlertsTest : public ShellTest {
protected:
    // The base constructor has built userStore by the time this runs. These members are destroyed
    // before the base destructor resets the store, so the listeners end first.
    shell::SignInAlerts signInAlerts{*userStore, alerts};
    AlertRecorder recorder;
    QList<bool> signInRequests;
    rx::Cancellable requests = userStore->requiresSignInPublisher().publisher().sink(
        [this](bool value) { signInRequests.append(value); });
};

} // namespace

TEST_F(SignInAlertsTest, FailedTokenRefreshShowsTheSignInFailedAlertWhoseButtonOnlyCloses)
{
    // The guest flag starts out set, so the checks at the end show that it is cleared even though
    // the refresh fails.
    defaults.setBoolean(QString::fromLatin1(backend::UserStore::guestUserKey), true);
    identity->token = {std::nullopt, ScriptedIdentityService::authError(17020, u"offline"_qs)};
    identity->setCurrentUserSilently(userRecord(u"uid-1"_qs, u"Ada"_qs, u"ada@example.org"_qs));
    settleSession();

    ASSERT_EQ(recorder.alerts.size(), 1);
    const auto& alert = recorder.alerts.first();
    EXPECT_EQ(alert.id, LumraAlert::LumraAlertId::signIn);
    EXPECT_EQ(alert.title, LocalizedString::SignIn::sign_in_failed_error_title());
    EXPECT_EQ(alert.message, QString());
    EXPECT_FALSE(alert.primaryAction.has_value());
    ASSERT_TRUE(alert.cancelAction.has_value());
    EXPECT_EQ(alert.cancelAction->title, model::LocalizedText::capitalized(LocalizedString::Shared::ok()));
    alert.cancelAction->handler(); // closes only

    EXPECT_TRUE(userStore->hasInitialised());
    EXPECT_FALSE(userStore->isGuestUser());
    EXPECT_TRUE(userStore->isSignedIn());
}

TEST_F(SignInAlertsTest, RecentSignInRequiredShowsAccountVerificationWhoseButtonSignsOut)
{
    identity->setCurrentUserSilently(userRecord(u"uid-1"_qs, u"Ada"_qs, u"ada@example.org"_qs));
    settleSession();
    // Drops what the first check sent, so the list compared below holds just what the button
    // causes.
    signInRequests.clear();

    identity->emailError =
        ScriptedIdentityService::authError(backend::IdentityServiceError::requiresRecentLogin);
    // The name is the one the user already has; the address is what changes, and that is the step
    // scripted to fail.
    userStore->updateUserProfile(u"Ada"_qs, u"new@example.org"_qs);
    settleSession();

    EXPECT_FALSE(userStore->isUpdatingProfile());
    ASSERT_EQ(recorder.alerts.size(), 1);
    // Copied, so the alert stays valid if the recorder's list changes while the handler runs.
    const auto alert = recorder.alerts.first();
    EXPECT_EQ(alert.id, LumraAlert::LumraAlertId::signIn);
    EXPECT_EQ(alert.title, u"Account Verification Required"_qs);
    EXPECT_EQ(alert.message, QString());
    EXPECT_FALSE(alert.cancelAction.has_value());
    ASSERT_TRUE(alert.primaryAction.has_value());
    EXPECT_EQ(alert.primaryAction->title,
              model::LocalizedText::capitalized(LocalizedString::Shared::retry()));

    alert.primaryAction->handler();
    EXPECT_EQ(signInRequests, QList<bool>{true});
    EXPECT_TRUE(userStore->isGuestUser());
    EXPECT_EQ(identity->signOutCount, 1);
    EXPECT_FALSE(userStore->isSignedIn());
}

} // namespace shelltest
