#pragma once

#include "api_request.h"
#include "backend_clock.h"
#include "http_reply.h"
#include "token_signer.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <functional>
#include <variant>

namespace sample {

// A small identity service in the manner of a development emulator: phone verification with
// an SMS code printed on the console, sign-in, identity tokens with expiry and forced
// refresh, profile changes and sign-out. IDENTITY_PROTOCOL.md describes the wire protocol.
class IdentityService {
public:
    struct Settings {
        QString smsCode = QStringLiteral("123456");
        int tokenLifetimeSeconds = 3600;
        int recentLoginSeconds = 300;
        int verificationLifetimeSeconds = 600;
    };

    IdentityService(const BackendClock& clock, const TokenSigner& signer, QString dataDirectory,
                    Settings settings, std::function<void(const QString&)> log);

    // A request whose path starts with "/identity".
    HttpReply handle(const ApiRequest& request);

    // The user of a valid, unexpired identity token that was not signed out.
    std::optional<QString> uidForIdentityToken(const QByteArray& token) const;

    // Error codes of the protocol.
    enum ErrorCode {
        InvalidEmail = 17008,
        RequiresRecentLogin = 17014,
        InvalidUserToken = 17017,
        NetworkError = 17020,
        UserTokenExpired = 17021,
        InvalidPhoneNumber = 17042,
        InvalidVerificationCode = 17044,
        InvalidVerificationId = 17046,
        SessionExpired = 17051,
        MalformedRequest = 17999,
    };

private:
    struct User {
        QString phoneNumber;
        std::optional<QString> displayName;
        std::optional<QString> email;
        // Sessions signed out, kept with the user so that a restart revives none.
        QStringList signedOutSessions;
    };
    struct Verification {
        QString phoneNumber;
        QDateTime created;
        int era = 0; // of the server's clock
    };
    struct Session {
        QString uid;
        QString sid;
        qint64 authTime = 0;
        int authEra = 0; // of the server's clock at sign-in
    };

    HttpReply verify(const QJsonObject& body);
    HttpReply signIn(const QJsonObject& body);
    HttpReply token(const QJsonObject& body);
    HttpReply profile(const ApiRequest& request, const QJsonObject& body);
    HttpReply currentUser(const ApiRequest& request);
    HttpReply signOut(const QJsonObject& body);

    // The session of a bearer identity token, or the error reply.
    std::variant<Session, HttpReply> sessionOf(const ApiRequest& request) const;
    static Session sessionFrom(const QJsonObject& claims);
    std::optional<Session> sessionOfRefreshToken(const QByteArray& token) const;
    QJsonObject tokenAnswer(const Session& session, bool forceRefresh);
    QJsonObject userJson(const QString& uid) const;
    void loadUsers();
    void saveUsers() const;

    static HttpReply error(int status, ErrorCode code, const QString& message);

    const BackendClock& m_clock;
    const TokenSigner& m_signer;
    QString m_dataDirectory;
    Settings m_settings;
    std::function<void(const QString&)> m_log;
    QHash<QString, User> m_users;
    QHash<QString, Verification> m_verifications;
    QHash<QString, QByteArray> m_lastIdentityToken; // by session id
    QSet<QString> m_signedOutSessions;              // of every user
};

} // namespace sample
