#pragma once

#include "backend/authentication_provider.h"
#include "backend/backend_error.h"
#include "backend/phone_authentication_provider.h"
#include "backend/sign_in_failure.h"
#include "backend/user_data_source.h"
#include "model/user.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace platform {
class NotificationCenter;
class UserDefaults;
} // namespace platform

namespace backend {

class FirebaseProvider;

// The user session of the process: who is signed in, the guest choice, the progress of the phone
// sign-in, and the session and route ids sent with every backend request.
class UserStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
public:
    using OptionalUser = std::optional<model::User>;

    static constexpr const char* guestUserKey = "UserStore_GuestUserKey";

    // The guest choice is read from and written to defaults, which must outlive the store; the end of a
    // sign-in is posted to the notification centre, which must outlive it too (null: to none).
    UserStore(std::shared_ptr<UserDataSource> dataSource,
              std::shared_ptr<AuthenticationProvider> authProvider,
              std::shared_ptr<PhoneAuthenticationProvider> phoneProvider, platform::UserDefaults& defaults,
              platform::NotificationCenter* notifications = nullptr, QObject* parent = nullptr);
    UserStore(const std::shared_ptr<FirebaseProvider>& provider, platform::UserDefaults& defaults,
              platform::NotificationCenter* notifications = nullptr, QObject* parent = nullptr);
    ~UserStore() override;

    // true asks the app shell for the sign-in flow, false withdraws the request. The session's own
    // stream: every sender and the shell's one receiver are handed this store.
    rx::PassthroughSubject<bool>& requiresSignInPublisher() { return m_requiresSignIn; }

    RX_PUBLISHED(OptionalUser, user, setUserValue)
    RX_PROPERTY_READONLY(bool, hasInitialised, setHasInitialised, false)
    RX_PROPERTY_READONLY(bool, isGuestUser, setIsGuestUserValue, false)
    RX_PROPERTY_READONLY(bool, isVerifyingPhoneNumber, setIsVerifyingPhoneNumber, false)
    RX_PROPERTY_READONLY(bool, hasVerifiedPhoneNumber, setHasVerifiedPhoneNumber, false)
    RX_PROPERTY_READONLY(bool, isSigningIn, setIsSigningIn, false)
    RX_PROPERTY_READONLY(bool, isSignedIn, setIsSignedIn, false)
    RX_PROPERTY_READONLY(bool, isUpdatingProfile, setIsUpdatingProfile, false)
    RX_PROPERTY_READONLY(bool, hasRequiredUserDetails, setHasRequiredUserDetails, false)

public:
    // Sets the user and keeps isSignedIn and hasVerifiedPhoneNumber in step. Screens set only none.
    void setUser(const OptionalUser& user);
    // Stores the choice and writes it to the user defaults, also when unchanged.
    Q_INVOKABLE void setIsGuestUser(bool value);

    Q_INVOKABLE void verifyPhoneNumber(const QString& phoneNumber);
    Q_INVOKABLE void signInWithCredentials(const QString& verificationCode);
    Q_INVOKABLE void updateUserProfile(const QString& displayName, const QString& email);
    // The sign-out sequence of the callers: guest, provider sign-out, no user.
    Q_INVOKABLE void signOut();

    const rx::Publisher<BackendError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert.publisher();
    }
    // The failures the user must be told of outside the sign-in screens; a send reaches only the
    // subscribers of that moment.
    const rx::Publisher<SignInFailure>& signInFailurePublisher() const { return m_signInFailure.publisher(); }

    const std::optional<QString>& mainRouteId() const { return m_mainRouteId; }
    void setMainRouteId(std::optional<QString> id) { m_mainRouteId = std::move(id); }
    const std::optional<QString>& sessionId() const { return m_sessionId; }

private:
    void setupSubscribers();
    void performCurrentUserSetupChecks();

    std::shared_ptr<UserDataSource> m_dataSource;
    std::shared_ptr<AuthenticationProvider> m_authProvider;
    std::shared_ptr<PhoneAuthenticationProvider> m_phoneProvider;
    platform::UserDefaults& m_defaults;
    platform::NotificationCenter* m_notifications;
    rx::PassthroughSubject<BackendError> m_presentErrorAlert;
    rx::PassthroughSubject<SignInFailure> m_signInFailure;
    rx::PassthroughSubject<bool> m_requiresSignIn;
    rx::CancellableSet m_cancellables;
    std::optional<QString> m_mainRouteId;
    std::optional<QString> m_sessionId;
};

} // namespace backend
