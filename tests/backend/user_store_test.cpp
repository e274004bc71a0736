/*
 * Checks the user session a store keeps: the first check of the current user, the guest flag,
 * phone verification, sign-in, sign-out and profile updates. A provider sits between the store and
 * a scripted service, so a test sets the service's answers, calls the store, then runs the virtual
 * scheduler to let the results through. The fixture gathers what the store publishes in lists,
 * next to the captured console lines. A stored guest flag or an existing user has to be in place
 * before makeStore, because the store starts from them.
 */
#include "backend/identity_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/network_manager.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "kit/lumra_constants.h"
#include "platform/console_capture.h"
#include "platform/memory_user_defaults.h"
#include "platform/notification_center.h"
#include "rx/virtual_scheduler.h"
#include "scoped_fatal_hook.h"
#include "support/backend_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

using backend::BackendError;
using backend::FirebaseError;
using backend::FirebaseProvider;
using backend::IdentityServiceError;
using backend::ScriptedIdentityService;
using backend::SignInFailure;
using backend::UserStore;
using Record = backend::IdentityService::Record;

namespace {

const QString guestKey = QString::fromLatin1(UserStore::guestUserKey);

Record withDetails()
{
    return Record{u"uid-1"_qs, u"+61400000000"_qs, u"ada@example.org"_qs, u"Ada"_qs};
}

// The same user without a display name, the one gap that makes the store ask for sign-in and keeps
// the first check open.
Record withoutName()
{
    return Record{u"uid-1"_qs, u"+61400000000"_qs, u"ada@example.org"_qs, std::nullopt};
}

// A store over a provider whose service the test scripts, with everything it sends recorded.
struct UserStoreFixture : testsupport::BackendTest {
    // The test keeps its own pointer, so it can go on scripting answers and reading recorded calls
    // after the provider has been given the service.
    std::shared_ptr<ScriptedIdentityService> service = std::make_shared<ScriptedIdentityService>();
    std::shared_ptr<FirebaseProvider> provider = FirebaseProvider::create(
        service, defaults, FirebaseProvider::Options{.appVerificationDisabledForTesting = true});
    // Left empty by the constructor so that a test can first prepare the defaults and the current
    // user.
    std::unique_ptr<UserStore> store;

    QList<bool> signInRequests;
    QList<SignInFailure> failures;
    QList<BackendError> errors;
    platform::NotificationCenter center;
    QStringList notifications;
    rx::CancellableSet subscriptions;

    UserStoreFixture()
    {
        for (const QLatin1String name : {kit::NotificationName::signInSuccessNotification,
                                         kit::NotificationName::signInFailorCancelNotification}) {
            // The name is captured by value, because the loop variable is gone by the time a
            // notification arrives.
            center.observe(name, [this, name](const QVariant&) { notifications.append(name); })
                .storeIn(subscriptions);
        }
    }
    // The store is declared before the notification center whose address it is given, so plain
    // member destruction would take the center away first. Resetting here ends the store while the
    // center and the lists are still alive.
    ~UserStoreFixture() override { store.reset(); }

    // Subscribes before the scheduler can run, so the lists also catch what the first check
    // publishes.
    void makeStore()
    {
        store = std::make_unique<UserStore>(provider, defaults, &center);
        store->requiresSignInPublisher()
            .publisher()
            .sink([this](bool v) { signInRequests.append(v); })
            .storeIn(subscriptions);
        store->presentErrorAlertPublisher()
            .sink([this](const BackendError& e) { errors.append(e); })
            .storeIn(subscriptions);
        store->signInFailurePublisher()
            .sink([this](SignInFailure f) { failures.append(f); })
            .storeIn(subscriptions);
    }

    // Counts by prefix because the rest of such a line can vary, for example with the text of an
    // error.
    qsizetype linesStartingWith(const QString& prefix) const
    {
        qsizetype n = 0;
        for (const QString& line : console.lines())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(UserStoreFixture, FirstLaunchWithNobodySignedInFinishesTheCheckAsNoUser)
{
    makeStore();
    EXPECT_FALSE(store->hasInitialised());
    // The stored guest flag is written straight back at creation.
    ASSERT_TRUE(defaults.contains(guestKey));
    EXPECT_FALSE(defaults.boolean(guestKey));

    // The check stays open until the scheduler runs. With no user there is no token to refresh and
    // no reason to ask for sign-in, so both lists stay empty.
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->hasInitialised());
    EXPECT_FALSE(store->user().has_value());
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_FALSE(store->isGuestUser());
    EXPECT_TRUE(signInRequests.isEmpty());
    EXPECT_TRUE(service->tokenRequests.isEmpty());
}

TEST_F(UserStoreFixture, StoredGuestFlagHoldsUntilAUserWithDetailsFinishesTheCheck)
{
    defaults.setBoolean(guestKey, true);
    service->setCurrentUserSilently(withDetails());
    makeStore();
    EXPECT_TRUE(store->isGuestUser());

    // Until this point the stored flag stands, although the service already has a user. Finishing
    // the check for a complete user clears the flag in the store and in the defaults, and
    // publishes false to say that no sign-in is needed.
    scheduler.runUntilIdle();
    EXPECT_EQ(service->tokenRequests, QList<bool>{true});
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_TRUE(store->hasRequiredUserDetails());
    EXPECT_FALSE(store->isGuestUser());
    EXPECT_FALSE(defaults.boolean(guestKey));
    EXPECT_TRUE(store->hasInitialised());
    EXPECT_EQ(signInRequests, QList<bool>{false});
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(UserStoreFixture, UserWithoutNameAsksForSignInUntilTheProfileIsCompleted)
{
    defaults.setBoolean(guestKey, true);
    service->setCurrentUserSilently(withoutName());
    makeStore();
    scheduler.runUntilIdle();
    // The missing name stops the check half-way: sign-in is asked for, no token is requested, and
    // the guest flag keeps its stored value even though the user counts as signed in.
    EXPECT_EQ(signInRequests, QList<bool>{true});
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_FALSE(store->hasRequiredUserDetails());
    EXPECT_FALSE(store->hasInitialised());
    EXPECT_TRUE(store->isGuestUser());
    EXPECT_TRUE(service->tokenRequests.isEmpty());

    store->updateUserProfile(u"Ada"_qs, u"ada@example.org"_qs);
    EXPECT_TRUE(store->isUpdatingProfile());
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isUpdatingProfile());
    EXPECT_EQ(service->displayNames, QList<QString>{u"Ada"_qs});
    // Completing the profile lets the same check go on to its end: false follows the earlier true,
    // the guest flag is cleared and the store becomes initialised.
    EXPECT_EQ(signInRequests, (QList<bool>{true, false}));
    EXPECT_EQ(store->user()->displayName, u"Ada"_qs);
    EXPECT_TRUE(store->hasRequiredUserDetails());
    EXPECT_TRUE(store->hasInitialised());
    EXPECT_FALSE(store->isGuestUser());
    EXPECT_TRUE(console.lines().contains(u"Updating Profile Was Successful : true"_qs));
}

TEST_F(UserStoreFixture, TheSameUserReportedTwiceRunsTheCheckOnce)
{
    service->setCurrentUserSilently(withDetails());
    makeStore();
    scheduler.runUntilIdle();
    // This report equals the user already known, so it must cause no second token request, sign-in
    // request or log line.
    service->setCurrentUser(withDetails());
    scheduler.runUntilIdle();

    EXPECT_EQ(service->tokenRequests.size(), 1);
    EXPECT_EQ(signInRequests.size(), 1);
    EXPECT_EQ(linesStartingWith(u"UPDATED USER"_qs), 1);
}

TEST_F(UserStoreFixture, TheUpdatedUserLineNamesTheFieldsButMasksPersonalData)
{
    service->setCurrentUserSilently(withDetails());
    makeStore();
    scheduler.runUntilIdle();

    // The text form is laid out in lines of its own, each a console line.
    const QStringList& all = console.lines();
    const qsizetype first = all.indexOf(u"UPDATED USER "_qs);
    ASSERT_GE(first, 0) << all.join('\n').toStdString();
    // The heading and the five lines after it must exist before they are cut out: with the heading
    // at index 0, at least 6 lines are needed.
    ASSERT_GE(all.size(), first + 6);
    // The number has eleven digits after the plus sign; eight are starred and the last three stay
    // readable. The email keeps its first letter and its domain, the name its first letter, and an
    // empty line closes the block.
    EXPECT_EQ(
        all.mid(first + 1, 5),
        (QStringList{u"User Id         : uid-1"_qs, u"Phone Number    : +********000"_qs,
                     u"Email Address   : a***@example.org"_qs, u"Display Name    : A***"_qs, QString()}));
    // The search covers the whole console, so personal data in a line outside the block fails the
    // test too.
    for (const QString& line : all)
        for (const QString& hidden : {u"61400000000"_qs, u"ada@"_qs, u"Ada"_qs})
            EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
}

// A failed refresh raises the sign-in failed alert, except a keyring that has not answered yet: that
// says nothing of the session, which stays. Either way the check ends and the user stays signed in.
struct TokenRefreshFailure {
    // Serves both as the printed form of the case and as the ending of its test name.
    const char* what;
    IdentityServiceError error;
    bool alerts;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TokenRefreshFailure& c, std::ostream* os)
{
    *os << c.what;
}

struct UserStoreTokenRefresh : UserStoreFixture, ::testing::WithParamInterface<TokenRefreshFailure> {};

TEST_P(UserStoreTokenRefresh, AFailureAlertsUnlessTheSecretServiceHasNotAnsweredAndTheCheckEnds)
{
    const TokenRefreshFailure& c = GetParam();
    defaults.setBoolean(guestKey, true);
    // The answer is a value and an error; here there is no value, so the refresh started by the
    // first check fails.
    service->token = {std::nullopt, c.error};
    service->setCurrentUserSilently(withDetails());
    makeStore();
    scheduler.runUntilIdle();

    EXPECT_EQ(failures,
              c.alerts ? QList<SignInFailure>{SignInFailure::tokenRefreshFailed} : QList<SignInFailure>{});
    // This line and the alert exclude each other: a case has either one published failure and no
    // such line, or the line and no failure.
    EXPECT_EQ(linesStartingWith(u"The session is checked once the secret service answers"_qs),
              c.alerts ? 0 : 1);
    EXPECT_TRUE(store->hasInitialised());
    EXPECT_FALSE(store->isGuestUser());
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_TRUE(errors.isEmpty());
}

// The last argument builds each test name from the text of the case, so that text must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, UserStoreTokenRefresh,
    ::testing::Values(
        TokenRefreshFailure{"offline", ScriptedIdentityService::authError(17020, u"offline"_qs), true},
        TokenRefreshFailure{"secretsNotAnswered",
                            IdentityServiceError{QString::fromLatin1(IdentityServiceError::appErrorDomain),
                                                 IdentityServiceError::secretsNotAnswered, u"not yet"_qs},
                            false},
        // The same code in the service's own domain is the service's failure.
        TokenRefreshFailure{"sameCodeOtherDomain",
                            ScriptedIdentityService::authError(IdentityServiceError::secretsNotAnswered),
                            true}),
    [](const ::testing::TestParamInfo<TokenRefreshFailure>& info) { return std::string(info.param.what); });

TEST_F(UserStoreFixture, PhoneVerificationSetsItsFlagsAndAFailureKeepsThePreviousResult)
{
    makeStore();
    scheduler.runUntilIdle();

    store->verifyPhoneNumber(u"+61400000000"_qs);
    EXPECT_TRUE(store->isVerifyingPhoneNumber());
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isVerifyingPhoneNumber());
    EXPECT_TRUE(store->hasVerifiedPhoneNumber());
    EXPECT_TRUE(console.lines().contains(u"Phone Number Was Verified : true"_qs));

    const auto invalid = ScriptedIdentityService::authError(17042, u"bad number"_qs);
    // From here the service answers a verification with an error and no value.
    service->verification = {std::nullopt, invalid};
    store->verifyPhoneNumber(u"0400"_qs);
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isVerifyingPhoneNumber());
    // Still true from the first number: a failed attempt does not take back an earlier success.
    EXPECT_TRUE(store->hasVerifiedPhoneNumber());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), BackendError(invalid));
    EXPECT_EQ(linesStartingWith(u"Error : "_qs), 2); // the provider's line and the store's
}

TEST_F(UserStoreFixture, SignInPostsTheOutcomeNotificationAndPublishesFailures)
{
    makeStore();
    scheduler.runUntilIdle();

    // No verification yet: nothing to sign in with.
    store->signInWithCredentials(u"123456"_qs);
    EXPECT_TRUE(store->isSigningIn());
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->isSigningIn());
    EXPECT_EQ(notifications, QStringList{kit::NotificationName::signInFailorCancelNotification});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), BackendError(FirebaseError::verificationIdUnavailable));

    // The notifications are cleared so that the second attempt is seen alone. The errors are kept,
    // so their count staying at 1 shows that the successful sign-in added none.
    notifications.clear();
    store->verifyPhoneNumber(u"+61400000000"_qs);
    scheduler.runUntilIdle();
    store->signInWithCredentials(u"123456"_qs);
    scheduler.runUntilIdle();
    EXPECT_EQ(notifications, QStringList{kit::NotificationName::signInSuccessNotification});
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(console.lines().contains(u"Sign In Was Successful : true"_qs));
    // The user itself comes through the provider's user state.
    ASSERT_TRUE(store->user().has_value());
    EXPECT_EQ(store->user()->id, u"uid-1"_qs);
    EXPECT_TRUE(store->isSignedIn());
}

TEST_F(UserStoreFixture, SigningOutClearsTheUserAndTheProvidersReportEndsTheCheck)
{
    service->setCurrentUserSilently(withDetails());
    makeStore();
    store->verifyPhoneNumber(u"+61400000000"_qs);
    scheduler.runUntilIdle();
    ASSERT_TRUE(store->isSignedIn());
    ASSERT_TRUE(store->hasVerifiedPhoneNumber());

    // The checks that follow run before the scheduler does, so they show what the store clears by
    // itself at once: the user, the verification result and the guest state, which is also written
    // to the defaults.
    store->signOut();
    EXPECT_TRUE(store->isGuestUser());
    EXPECT_TRUE(defaults.boolean(guestKey));
    EXPECT_EQ(service->signOutCount, 1);
    EXPECT_FALSE(store->user().has_value());
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_FALSE(store->hasVerifiedPhoneNumber());

    // Lines from the earlier sign-in are already on the console, so the provider's report is
    // measured as one more than this count.
    const int updatedBefore = int(linesStartingWith(u"UPDATED USER"_qs));
    scheduler.runUntilIdle();
    EXPECT_EQ(linesStartingWith(u"UPDATED USER"_qs), updatedBefore + 1);
    EXPECT_TRUE(store->hasInitialised());
}

TEST_F(UserStoreFixture, SigningOutBeforeTheProfileIsCompletedEndsTheFirstCheckAsAGuest)
{
    service->setCurrentUserSilently(withoutName());
    makeStore();
    scheduler.runUntilIdle();
    ASSERT_FALSE(store->hasInitialised());

    // The sign-up's cancel: the check ends only with the provider's report of no user.
    store->signOut();
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_FALSE(store->hasInitialised());
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->hasInitialised());
    EXPECT_TRUE(store->isGuestUser());
    EXPECT_FALSE(store->user().has_value());
    // The one request dates from the missing name. Signing out adds no false after it and asks for
    // no token.
    EXPECT_EQ(signInRequests, QList<bool>{true});
    EXPECT_TRUE(service->tokenRequests.isEmpty());
}

TEST_F(UserStoreFixture, RecentSignInRequiredIsPublishedInPlaceOfTheError)
{
    service->setCurrentUserSilently(withDetails());
    makeStore();
    scheduler.runUntilIdle();
    // The first check has already published a value. Dropping it lets the test show that the
    // failed update sends no request of its own.
    signInRequests.clear();

    // The error is scripted for the email step of the update. Its code and domain together mark
    // the recent sign-in case, which goes out as a sign-in failure and stays out of the general
    // errors.
    service->emailError = ScriptedIdentityService::authError(IdentityServiceError::requiresRecentLogin);
    store->updateUserProfile(u"Ada"_qs, u"new@example.org"_qs);
    scheduler.runUntilIdle();

    EXPECT_FALSE(store->isUpdatingProfile());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(failures, QList<SignInFailure>{SignInFailure::recentSignInRequired});
    EXPECT_TRUE(signInRequests.isEmpty()) << "the alert's button asks for sign-in, not the store";
    EXPECT_TRUE(store->isSignedIn());
}

TEST_F(UserStoreFixture, OtherProfileFailuresGoToTheSignInScreen)
{
    service->setCurrentUserSilently(withDetails());
    makeStore();
    scheduler.runUntilIdle();

    // The same code in another domain is not the recent-sign-in case.
    const IdentityServiceError other{u"OtherDomain"_qs, IdentityServiceError::requiresRecentLogin, u"x"_qs};
    service->displayNameError = other;
    store->updateUserProfile(u"Ada"_qs, u"ada@example.org"_qs);
    scheduler.runUntilIdle();
    EXPECT_TRUE(failures.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), BackendError(other));
    EXPECT_FALSE(store->isUpdatingProfile());
}

TEST_F(UserStoreFixture, SessionIdIsALowerCaseUuidMadeOncePerStore)
{
    makeStore();
    const auto first = store->sessionId();
    ASSERT_TRUE(first.has_value());
    // Five groups of 8, 4, 4, 4 and 12 lower-case hex digits. The anchors also rule out the braces
    // that QUuid puts around its default text form.
    static const QRegularExpression uuid(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_qs);
    EXPECT_TRUE(uuid.match(*first).hasMatch()) << first->toStdString();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->sessionId(), first);

    // This store shares the provider and the defaults with the first, so a different id shows that
    // the id belongs to the store itself.
    UserStore other(provider, defaults);
    EXPECT_NE(other.sessionId(), first);
}

TEST_F(UserStoreFixture, SettingTheGuestFlagWritesEvenWhenUnchanged)
{
    makeStore();
    QList<bool> writes;
    auto observation = defaults.observeBoolean(guestKey, [&writes](bool v) { writes.append(v); });
    writes.clear(); // the current value on subscribing
    store->setIsGuestUser(false);
    store->setIsGuestUser(false);
    store->setIsGuestUser(true);
    // The flag is false from creation, yet both calls with false are seen as writes; the setter
    // does not skip an unchanged value.
    EXPECT_EQ(writes, (QList<bool>{false, false, true}));
}

TEST_F(UserStoreFixture, ResultsArrivingAfterTheStoreIsGoneAreDropped)
{
    makeStore();
    store->verifyPhoneNumber(u"+61400000000"_qs);
    store->signInWithCredentials(u"123456"_qs);
    // Both operations are still pending here. Running the scheduler afterwards must not reach the
    // destroyed store, while the verification already under way still gets to the service once.
    store.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(service->verifiedNumbers.size(), 1);
}

TEST_F(UserStoreFixture, TheGuestFlagLivesInTheDefaultsTheStoreIsGiven)
{
    platform::MemoryUserDefaults own;
    own.setBoolean(guestKey, true);
    // The provider was created with the fixture's defaults and the store is given its own. The
    // flag has to be read from and written to the store's, leaving the fixture's without the key.
    UserStore other(provider, own);
    EXPECT_TRUE(other.isGuestUser());
    other.setIsGuestUser(false);
    EXPECT_FALSE(own.boolean(guestKey));
    EXPECT_FALSE(defaults.contains(guestKey)) << "the installed defaults are not the store's";
}

TEST_F(UserStoreFixture, SignInRequestsAreTheSessionsOwnAndNothingIsMadeBehindTheRootsBack)
{
    // While the hook is in place, a fatal stop surfaces as an exception and fails the test.
    ScopedFatalHook fatal;
    makeStore();
    platform::MemoryUserDefaults own;
    UserStore other(provider, own);
    // Each store has its own publisher, so the true sent here must not show up in the list that
    // follows the fixture's store.
    other.requiresSignInPublisher().send(true);
    store->requiresSignInPublisher().send(false);
    EXPECT_EQ(signInRequests, QList<bool>{false});
    // Releases the store while the hook is still active; the fixture would do it only after the
    // hook had been undone.
    store.reset();
}
