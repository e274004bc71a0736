/*
 * Keeps the session state that screens observe in step with the data source's user stream, and
 * runs phone verification, sign-in, profile and sign-out requests against the providers. A user
 * arriving from the stream goes through setUser and then performCurrentUserSetupChecks, which
 * looks at the user's details, reads a token and marks the store as initialised. The three
 * asynchronous requests share one shape: a busy flag goes up, the provider is called, the result
 * moves to the main scheduler, and the completion reports a failure and lowers the flag. Callbacks
 * reach the store through a QPointer, so one that fires late finds null instead of a destroyed
 * store.
 */
#include "backend/user_store.h"

#include "backend/identity_provider.h"
#include "kit/log_masking.h"
#include "kit/lumra_constants.h"
#include "platform/console.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "rx/scheduler.h"

#include <QPointer>
#include <QUuid>

namespace backend {

UserStore::UserStore(std::shared_ptr<UserDataSource> dataSource,
                     std::shared_ptr<AuthenticationProvider> authProvider,
                     std::shared_ptr<PhoneAuthenticationProvider> phoneProvider,
                     platform::UserDefaults& defaults, platform::NotificationCenter* notifications,
                     QObject* parent)
    : QObject(parent)
    , m_dataSource(std::move(dataSource))
    , m_authProvider(std::move(authProvider))
    , m_phoneProvider(std::move(phoneProvider))
    , m_defaults(defaults)
    , m_notifications(notifications)
{
    // Going through the public setter also writes the value just read back to the defaults.
    setIsGuestUser(m_defaults.boolean(QLatin1String(guestUserKey)));
    // Made once per store, so sign-ins and sign-outs within its lifetime share one session id.
    m_sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    // Subscribing comes last: should the source deliver a user during this call, the guest choice
    // and the session id are already in place.
    setupSubscribers();
}

// One provider fills all three roles, and the three shared pointers own it together.
UserStore::UserStore(const std::shared_ptr<FirebaseProvider>& provider, platform::UserDefaults& defaults,
                     platform::NotificationCenter* notifications, QObject* parent)
    : UserStore(provider, provider, provider, defaults, notifications, parent)
{
}

UserStore::~UserStore() = default;

void UserStore::setUser(const OptionalUser& user)
{
    // The user changes before isSignedIn, so code reacting to the first change at once may still
    // read the old flag.
    setUserValue(user);
    setIsSignedIn(user.has_value());
    // Only the loss of the user clears the verified flag; an update of the signed-in user's
    // details leaves it alone.
    if (!user)
        setHasVerifiedPhoneNumber(false);
}

void UserStore::setIsGuestUser(bool value)
{
    setIsGuestUserValue(value);
    m_defaults.setBoolean(QLatin1String(guestUserKey), value);
}

void UserStore::setupSubscribers()
{
    // An absent state means nothing is known yet and is dropped, while a state without a user
    // passes on as an empty user. Duplicates are removed after the mapping to the user, so a state
    // change that leaves the user equal does not repeat the checks and their token read.
    m_dataSource->currentUserStatePublisher()
        .compactMap([](const std::optional<CurrentUserState>& state) { return state; })
        .map([](const CurrentUserState& state) { return state.user; })
        .removeDuplicates()
        .sink([weak = QPointer<UserStore>(this)](const OptionalUser& user) {
            if (!weak)
                return;
            // Personal data is masked in the console; the text form is in lines, its fields escaped.
            platform::Console::printLines(QStringLiteral("UPDATED USER"),
                                          user ? kit::LogMasking::maskedUser(*user).description()
                                               : QStringLiteral("nil"));
            // The checks read user(), so the new value has to be stored first.
            weak->setUser(user);
            weak->performCurrentUserSetupChecks();
        })
        .storeIn(m_cancellables);
}

void UserStore::performCurrentUserSetupChecks()
{
    // With nobody signed in there is nothing to check, and start-up is complete at once.
    if (!user()) {
        setHasInitialised(true);
        return;
    }
    const bool hasDetails = user()->hasDetails();
    setHasRequiredUserDetails(hasDetails);
    // Complete details send false, which withdraws a request for sign-in made for an earlier,
    // incomplete user.
    m_requiresSignIn.send(!hasDetails);
    // An incomplete user stops here: no token is read and hasInitialised keeps its value. The next
    // different user from the source runs the checks again.
    if (!hasDetails)
        return;
    // The token itself is discarded; only whether the read succeeded matters here.
    m_dataSource->getToken(true)
        .sink([](const QString&) {},
              [weak = QPointer<UserStore>(this)](const rx::Completion<BackendError>& completion) {
                  if (!weak)
                      return;
                  if (completion.isFailure()) {
                      // A keyring that has not answered says nothing of the session: it stays, and the
                      // next token read takes the keyring's answer.
                      const auto* identity = completion.error().identityError();
                      // identity is null when the failure carries no identity error; such a
                      // failure is reported like any other failed token read.
                      if (identity && identity->isSecretsNotAnswered())
                          platform::Console::print(
                              QStringLiteral("The session is checked once the secret service answers"));
                      else
                          weak->m_signInFailure.send(SignInFailure::tokenRefreshFailed);
                  }
                  // Reached after success and failure alike: a user with details is no guest, and
                  // a failed token read does not hold up start-up.
                  weak->setIsGuestUser(false);
                  weak->setHasInitialised(true);
              })
        .storeIn(m_cancellables);
}

void UserStore::verifyPhoneNumber(const QString& phoneNumber)
{
    // Raised before the call, so that even a quick completion lowers it afterwards.
    setIsVerifyingPhoneNumber(true);
    m_phoneProvider->verifyPhoneNumber(phoneNumber)
        .receiveOn(rx::Scheduler::main())
        .sink(
            [weak = QPointer<UserStore>(this)](bool verified) {
                platform::Console::print(QStringLiteral("Phone Number Was Verified :"), verified);
                if (weak)
                    weak->setHasVerifiedPhoneNumber(verified);
            },
            [weak = QPointer<UserStore>(this)](const rx::Completion<BackendError>& completion) {
                if (!weak)
                    return;
                if (completion.isFailure()) {
                    platform::Console::print(QStringLiteral("Error :"), completion.error().description());
                    // Failures go out on a stream instead of being stored, so an alert is not
                    // shown again to a later subscriber.
                    weak->m_presentErrorAlert.send(completion.error());
                }
                weak->setIsVerifyingPhoneNumber(false);
            })
        .storeIn(m_cancellables);
}

void UserStore::signInWithCredentials(const QString& verificationCode)
{
    // Nothing in this method sets the user: the signed-in user arrives through the data source's
    // stream, apart from this request's completion.
    setIsSigningIn(true);
    m_authProvider->signInWithCredentials(verificationCode)
        .receiveOn(rx::Scheduler::main())
        .sink(
            [](bool success) {
                platform::Console::print(QStringLiteral("Sign In Was Successful :"), success);
            },
            [weak = QPointer<UserStore>(this),
             notifications = m_notifications](const rx::Completion<BackendError>& completion) {
                // The notification centre is captured by itself, not through the store, so the
                // outcome is still posted when weak is already null. The completion, not the value
                // printed above, decides which notification goes out.
                if (completion.isFailure()) {
                    platform::Console::print(QStringLiteral("Error :"), completion.error().description());
                    if (notifications)
                        notifications->post(kit::NotificationName::signInFailorCancelNotification);
                    if (weak)
                        weak->m_presentErrorAlert.send(completion.error());
                } else if (notifications) {
                    notifications->post(kit::NotificationName::signInSuccessNotification);
                }
                if (weak)
                    weak->setIsSigningIn(false);
            })
        .storeIn(m_cancellables);
}

void UserStore::updateUserProfile(const QString& displayName, const QString& email)
{
    setIsUpdatingProfile(true);
    m_dataSource->updateUserProfile(displayName, email)
        .receiveOn(rx::Scheduler::main())
        .sink(
            [](bool success) {
                platform::Console::print(QStringLiteral("Updating Profile Was Successful :"), success);
            },
            [weak = QPointer<UserStore>(this)](const rx::Completion<BackendError>& completion) {
                if (!weak)
                    return;
                if (completion.isFailure()) {
                    const BackendError& error = completion.error();
                    platform::Console::print(QStringLiteral("Error :"), error.description());
                    const auto* identity = error.identityError();
                    // A change refused because the login is too old calls for a new sign-in, so it
                    // goes to the sign-in failure stream and raises no alert. Other errors, and
                    // those without an identity error, become an alert.
                    if (identity && identity->isAuthError(IdentityServiceError::requiresRecentLogin))
                        weak->m_signInFailure.send(SignInFailure::recentSignInRequired);
                    else
                        weak->m_presentErrorAlert.send(error);
                }
                weak->setIsUpdatingProfile(false);
            })
        .storeIn(m_cancellables);
}

void UserStore::signOut()
{
    // The guest choice comes first, so whoever reacts to the user's disappearance already finds a
    // guest.
    setIsGuestUser(true);
    m_authProvider->logout();
    // Clears the user at once without waiting for the source to report it; a later report of no
    // user only repeats the same values.
    setUser(std::nullopt);
}

} // namespace backend
