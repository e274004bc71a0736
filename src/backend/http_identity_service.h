#pragma once

#include "backend/identity_service.h"
#include "backend/identity_service_options.h"
#include "platform/http_client.h"

#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace platform {
class SecretStore;
class UserDefaults;
} // namespace platform

namespace backend {

// The identity service over its HTTP+JSON protocol (tools/sample-backend/IDENTITY_PROTOCOL.md). The
// signed-in session is kept across launches: its refresh token in the secret store, the user record in
// the user defaults. The record tells at once who is signed in; the token is read when first needed.
// Completions and listener calls come on later turns of the main loop.
class HttpIdentityService final : public IdentityService {
public:
    // Where the signed-in session's user record is kept (and, before, its refresh token too).
    static constexpr const char* sessionKey = "IdentityService_Session";
    // Where the session's refresh token is kept in the secret store.
    static constexpr const char* refreshTokenKey = "IdentityService_RefreshToken";

    // base: the protocol's base address, such as "http://127.0.0.1:8471/identity/v1".
    // A refresh token still found in the user defaults moves to the secret store.
    HttpIdentityService(QUrl base, std::shared_ptr<platform::HttpClient> http, IdentityServiceOptions options,
                        platform::UserDefaults& defaults, platform::SecretStore& secrets);
    ~HttpIdentityService() override;

    void addStateDidChangeListener(StateListener listener) override;
    // There is no app verification in this protocol; the switch is only kept.
    void setAppVerificationDisabledForTesting(bool disabled) override
    {
        m_appVerificationDisabled = disabled;
    }
    bool isAppVerificationDisabledForTesting() const { return m_appVerificationDisabled; }
    void verifyPhoneNumber(const QString& phoneNumber, VerificationCompletion completion) override;
    void signIn(const QString& verificationId, const QString& verificationCode,
                ErrorCompletion completion) override;
    std::optional<Record> currentUser() const override;
    // A refresh token that the service no longer accepts signs the user out.
    void getIDToken(bool forceRefresh, TokenCompletion completion) override;
    void updateDisplayName(const QString& displayName, ErrorCompletion completion) override;
    void updateEmail(const QString& email, ErrorCompletion completion) override;
    // Forgets the session at once and tells the service in the background.
    std::optional<IdentityServiceError> signOut() override;

    const QUrl& base() const { return m_base; }
    const IdentityServiceOptions& options() const { return m_options; }

    // The protocol's error of an answer or transport failure.
    static IdentityServiceError errorOf(const platform::HttpResult& result);

private:
    struct Session {
        // Empty until read from the secret store, when first needed.
        QString refreshToken;
        Record user;
    };
    using Answer = std::variant<QJsonObject, IdentityServiceError>;

    void post(const QString& path, const QJsonObject& body, const QString& bearer,
              std::function<void(const Answer&)> done);
    void updateProfile(const QJsonObject& change, ErrorCompletion completion);
    void setSession(std::optional<Session> session);
    void notifyListeners();
    void later(std::function<void()> work);
    // Reads the session's token from the secret store once it has read what it keeps; a store that
    // holds none for the session ends it.
    void readRefreshToken(ErrorCompletion done);
    void tellSignedOut(const QString& refreshToken);
    void loadSession();
    void saveSession() const;
    // Drops an earlier version's plain-text token from the defaults once the secret store kept it.
    void dropPlainToken(const QString& kept);
    static Record recordOf(const QJsonObject& user);

    QUrl m_base;
    std::shared_ptr<platform::HttpClient> m_http;
    IdentityServiceOptions m_options;
    platform::UserDefaults& m_defaults;
    platform::SecretStore& m_secrets;
    std::optional<Session> m_session;
    // Counts the sessions set, so that an answer for an earlier one is known.
    quint64 m_generation = 0;
    // The session was restored from storage and its token not yet asked for: the first read is the
    // start's session check, which waits on the keyring only briefly.
    bool m_firstRead = false;
    // An earlier version's plain-text token is still in the defaults: the secret store has not kept it.
    bool m_plainTokenLeft = false;
    QList<StateListener> m_listeners;
    bool m_appVerificationDisabled = false;
    std::map<quint64, rx::Cancellable> m_requests;
    quint64 m_nextRequest = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace backend
