#pragma once

#include "backend/authentication_provider.h"
#include "backend/current_user_state.h"
#include "backend/identity_service.h"
#include "backend/phone_authentication_provider.h"
#include "backend/user_data_source.h"
#include "platform/http_client.h"
#include "rx/current_value_subject.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace platform {
class SecretStore;
class UserDefaults;
} // namespace platform

namespace backend {

// The app's contact with the identity service: phone verification by SMS code, sign-in, the identity
// token, the profile and sign-out, and the signed-in user as it changes.
class FirebaseProvider final : public UserDataSource,
                               public AuthenticationProvider,
                               public PhoneAuthenticationProvider,
                               public std::enable_shared_from_this<FirebaseProvider> {
public:
    struct Options {
        // The service's switch that turns app verification off. Only tests turn it on.
        bool appVerificationDisabledForTesting = false;
    };

    static constexpr const char* verificationIdKey = "FirebaseAuthVerificationIdKey";

    // Registers with the service at once. The verification id is kept in defaults, which must outlive
    // the provider.
    static std::shared_ptr<FirebaseProvider> create(std::shared_ptr<IdentityService> service,
                                                    platform::UserDefaults& defaults);
    static std::shared_ptr<FirebaseProvider> create(std::shared_ptr<IdentityService> service,
                                                    platform::UserDefaults& defaults, Options options);

    // Where the identity service's configuration comes from at launch.
    struct Configuration {
        // The build's API key of the service.
        QString apiKey;
        // The folder of the app package that holds the options files.
        QString resourceDirectory;
        // The service's address.
        QUrl serviceBase;
        // nullptr: a client of the service's own.
        std::shared_ptr<platform::HttpClient> http;

        // The build's key and address, and the app package's own folder.
        static Configuration build();
    };

    static constexpr const char* optionsFileNameKey = "FIREBASE_PLIST_FILENAME";
    static constexpr const char* optionsResourceDirectory = ":/lumra/identity";

    // Checks the build's key and options file and returns the service configured over the defaults and
    // the secrets (both must outlive it); stops the app when they are unusable.
    static std::shared_ptr<IdentityService> initialise(const Configuration& configuration,
                                                       platform::UserDefaults& defaults,
                                                       platform::SecretStore& secrets);

    rx::Publisher<std::optional<CurrentUserState>> currentUserStatePublisher() const override
    {
        return m_currentUserState.publisher();
    }
    const std::optional<CurrentUserState>& currentUserState() const { return m_currentUserState.value(); }

    rx::Publisher<bool, BackendError> verifyPhoneNumber(const QString& phoneNumber) override;
    rx::Publisher<bool, BackendError> signInWithCredentials(const QString& verificationCode) override;
    rx::Publisher<QString, BackendError> getToken(bool forceRefresh) override;
    rx::Publisher<bool, BackendError> updateUserProfile(const QString& displayName,
                                                        const QString& email) override;
    void logout() override;

    IdentityService& service() const { return *m_service; }

private:
    FirebaseProvider(std::shared_ptr<IdentityService> service, platform::UserDefaults& defaults,
                     Options options);
    void registerListener();

    std::shared_ptr<IdentityService> m_service;
    platform::UserDefaults& m_defaults;
    Options m_options;
    rx::CurrentValueSubject<std::optional<CurrentUserState>> m_currentUserState{std::nullopt};
};

} // namespace backend
