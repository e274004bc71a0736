/*
 * Signs users in by phone number and code, issues signed tokens and keeps the user records in a
 * JSON file. A verification id is traded for a session, whose refresh token then fetches identity
 * tokens; profile and user requests show the identity token, while renewing and signing out show
 * the refresh token. Sessions themselves are not stored: their data travels in the signed claims,
 * and only the ids of signed-out ones are remembered. Those ids are saved with the users, but
 * pending verifications and the last identity tokens are not.
 */
#include "identity_service.h"

#include "private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

namespace sample {

namespace {

// A token must be verified with the kind it was signed with: this one for the Authorization
// header, the next for refresh tokens.
const QByteArray kIdentityKind = "lid1";
const QByteArray kRefreshKind = "lrt1";

// The text is twice as long as the number of bytes, so randomHex(12) gives 24 characters. The
// system generator is used because these values serve as ids that must not be guessable.
QString randomHex(int bytes)
{
    QByteArray data(bytes, '\0');
    for (char& c : data)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(data.toHex());
}

// An unset text is written as null; loadUsers accepts only texts, so null reads back as unset.
QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

IdentityService::IdentityService(const BackendClock& clock, const TokenSigner& signer, QString dataDirectory,
                                 Settings settings, std::function<void(const QString&)> log)
    : m_clock(clock)
    , m_signer(signer)
    , m_dataDirectory(std::move(dataDirectory))
    , m_settings(std::move(settings))
    , m_log(std::move(log))
{
    // Needed before the first request, since sessions of users not in m_users are refused and
    // earlier sign-outs must be known again.
    loadUsers();
}

HttpReply IdentityService::error(int status, ErrorCode code, const QString& message)
{
    const QJsonObject error{{QStringLiteral("domain"), QStringLiteral("AuthErrorDomain")},
                            {QStringLiteral("code"), int(code)},
                            {QStringLiteral("message"), message}};
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}), status);
}

HttpReply IdentityService::handle(const ApiRequest& request)
{
    static const QString prefix = QStringLiteral("/identity/v1");
    // "/identity/v1/token" becomes "/token"; a path without the prefix becomes empty and ends in
    // the 404 below.
    const QString path = request.path.startsWith(prefix) ? request.path.mid(prefix.size()) : QString();
    static const QStringList posts = {QStringLiteral("/verifications"), QStringLiteral("/sign-in"),
                                      QStringLiteral("/token"), QStringLiteral("/profile"),
                                      QStringLiteral("/sign-out")};
    if (path == u"/user") {
        if (request.method != "GET")
            return error(405, MalformedRequest, QStringLiteral("Use GET for /user."));
        return currentUser(request);
    }
    if (!posts.contains(path))
        return error(404, MalformedRequest, QStringLiteral("No such identity endpoint: ") + request.path);
    if (request.method != "POST")
        return error(405, MalformedRequest, QStringLiteral("Use POST for ") + path + u'.');
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    // A body that fails to parse gives a null document, which is no object either, so this one
    // test covers both. An empty body is refused too.
    if (!document.isObject())
        return error(400, MalformedRequest, QStringLiteral("The body must be a JSON object."));
    const QJsonObject body = document.object();
    if (path == u"/verifications")
        return verify(body);
    if (path == u"/sign-in")
        return signIn(body);
    if (path == u"/token")
        return token(body);
    if (path == u"/profile")
        return profile(request, body);
    // Reached only for "/sign-out", because posts holds no other path without a branch above. A
    // path added to posts without its own branch would sign the user out.
    return signOut(body);
}

HttpReply IdentityService::verify(const QJsonObject& body)
{
    // Anchored at the very end: "$" would also match before a final line break.
    static const QRegularExpression phonePattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\+[1-9][0-9]{6,14})")));
    // A missing number or one that is not a text becomes empty and fails the pattern, which wants
    // "+" and 7 to 15 digits, the first not 0.
    const QString phone = body.value(u"phoneNumber").toString();
    if (!phonePattern.match(phone).hasMatch())
        return error(400, InvalidPhoneNumber,
                     QStringLiteral("The phone number must be in international form, such as +61400000000."));
    const QString id = randomHex(12);
    // The era is kept beside the time because signIn needs both to ask the clock whether that time
    // still holds.
    m_verifications.insert(id, {phone, m_clock.now(), m_clock.era()});
    m_log(QStringLiteral("[identity] code for ") + phone + QStringLiteral(": ") + m_settings.smsCode);
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("verificationId"), id},
                                  {QStringLiteral("expiresIn"), m_settings.verificationLifetimeSeconds}}));
}

HttpReply IdentityService::signIn(const QJsonObject& body)
{
    const QString id = body.value(u"verificationId").toString();
    const QString code = body.value(u"code").toString();
    if (!body.value(u"verificationId").isString() || !body.value(u"code").isString())
        return error(400, MalformedRequest, QStringLiteral("Give \"verificationId\" and \"code\" as texts."));
    const auto found = m_verifications.constFind(id);
    if (found == m_verifications.constEnd())
        return error(400, InvalidVerificationId, QStringLiteral("The verification id is not known."));
    // Age alone does not decide: a time the clock no longer holds counts as expired too. With a
    // lifetime of 300, an age of 300 whole seconds still passes and 301 does not.
    if (!m_clock.holds(found->created.toSecsSinceEpoch(), found->era) ||
        found->created.secsTo(m_clock.now()) > m_settings.verificationLifetimeSeconds) {
        // A second try with this id is therefore answered as unknown, not as expired.
        m_verifications.remove(id);
        return error(400, SessionExpired, QStringLiteral("The SMS code has expired; request a new one."));
    }
    // A wrong code leaves the verification in place, so the right one can still be given until it
    // expires.
    if (code != m_settings.smsCode)
        return error(400, InvalidVerificationCode, QStringLiteral("The SMS code is not valid."));
    // Copied before the removal, after which found must not be used. Removing the entry makes the
    // id good for one sign-in.
    const QString phone = found->phoneNumber;
    m_verifications.remove(id);

    // The uid depends on the phone number alone, so signing in again finds the same record, with
    // its name and address, even after a restart.
    const QString uid =
        QStringLiteral("u") +
        QString::fromLatin1(
            QCryptographicHash::hash(phone.toUtf8(), QCryptographicHash::Sha256).toHex().left(20));
    if (!m_users.contains(uid)) {
        m_users.insert(uid, User{phone, std::nullopt, std::nullopt, {}});
        saveUsers();
    }
    // Each sign-in gets a session id of its own, so signing out one session leaves the user's
    // others working.
    const Session session{uid, randomHex(8), m_clock.now().toSecsSinceEpoch(), m_clock.era()};
    QJsonObject answer = tokenAnswer(session, true);
    // This token carries no expiry: it serves until its session is signed out. It keeps the time
    // of the sign-in, so identity tokens fetched with it later still show when the user really
    // signed in.
    answer.insert(
        QStringLiteral("refreshToken"),
        QString::fromLatin1(m_signer.sign(kRefreshKind, {{QStringLiteral("uid"), uid},
                                                         {QStringLiteral("sid"), session.sid},
                                                         {QStringLiteral("auth"), session.authTime},
                                                         {QStringLiteral("authEra"), session.authEra}})));
    answer.insert(QStringLiteral("user"), userJson(uid));
    m_log(QStringLiteral("[identity] signed in ") + phone + QStringLiteral(" as ") + uid);
    return HttpReply::json(QJsonDocument(answer));
}

// Gives the session's last identity token again while it has at least 300 seconds left, and signs
// a new one otherwise. With a lifetime of 3600, a token made at 1000 expires at 4600: at 4300 it
// is given again with expiresIn 300, at 4301 it is replaced.
QJsonObject IdentityService::tokenAnswer(const Session& session, bool forceRefresh)
{
    const qint64 now = m_clock.now().toSecsSinceEpoch();
    QByteArray token = m_lastIdentityToken.value(session.sid);
    // Stays 0 when the kept token fails verification or its time no longer holds, which makes the
    // time left negative and forces a new token.
    qint64 expiry = 0;
    if (!token.isEmpty()) {
        const auto claims = m_signer.verify(kIdentityKind, token);
        if (claims && m_clock.holds(qint64(claims->value(u"iat").toDouble()), claims->value(u"era").toInt()))
            expiry = qint64(claims->value(u"exp").toDouble());
    }
    // A token with less than five minutes left is renewed even without a forced refresh.
    if (forceRefresh || token.isEmpty() || expiry - now < 300) {
        expiry = now + m_settings.tokenLifetimeSeconds;
        // The nonce makes tokens differ even when two are signed for one session within the same
        // second.
        token = m_signer.sign(kIdentityKind, {{QStringLiteral("uid"), session.uid},
                                              {QStringLiteral("sid"), session.sid},
                                              {QStringLiteral("auth"), session.authTime},
                                              {QStringLiteral("authEra"), session.authEra},
                                              {QStringLiteral("iat"), now},
                                              {QStringLiteral("era"), m_clock.era()},
                                              {QStringLiteral("exp"), expiry},
                                              {QStringLiteral("nonce"), randomHex(4)}});
        // This only replaces the token given out next. Earlier ones are still accepted until they
        // expire, as sessionOf looks at the claims and not at this map.
        m_lastIdentityToken.insert(session.sid, token);
    }
    return QJsonObject{
        {QStringLiteral("uid"), session.uid},
        {QStringLiteral("idToken"), QString::fromLatin1(token)},
        {QStringLiteral("expiresIn"), expiry - now},
        {QStringLiteral("expiresAt"),
         wire::dateText(QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC), QTimeZone::utc())},
    };
}

// Call this only with claims that passed verify: it checks nothing, and a missing claim becomes an
// empty text or 0. Numbers pass through double because JSON has no integer type; seconds fit it
// exactly.
IdentityService::Session IdentityService::sessionFrom(const QJsonObject& claims)
{
    return {claims.value(u"uid").toString(), claims.value(u"sid").toString(),
            qint64(claims.value(u"auth").toDouble()), claims.value(u"authEra").toInt()};
}

std::optional<IdentityService::Session> IdentityService::sessionOfRefreshToken(const QByteArray& token) const
{
    const auto claims = m_signer.verify(kRefreshKind, token);
    if (!claims)
        return std::nullopt;
    const Session session = sessionFrom(*claims);
    // The user must still exist as well, for signOut reaches the record with operator[], which
    // would otherwise create an empty one.
    if (m_signedOutSessions.contains(session.sid) || !m_users.contains(session.uid))
        return std::nullopt;
    return session;
}

// Yields either the session or the finished error reply, which callers return as it is.
std::variant<IdentityService::Session, HttpReply> IdentityService::sessionOf(const ApiRequest& request) const
{
    const QByteArray header = request.header("Authorization").value_or(QByteArray());
    if (!header.startsWith("Bearer "))
        return error(401, InvalidUserToken,
                     QStringLiteral("Send the identity token as \"Authorization: Bearer <idToken>\"."));
    // 7 is the length of "Bearer " with its space.
    const auto claims = m_signer.verify(kIdentityKind, header.mid(7).trimmed());
    if (!claims)
        return error(401, InvalidUserToken, QStringLiteral("The identity token is not valid."));
    const Session session = sessionFrom(*claims);
    // Tested before the expiry, so an old token of a signed-out session is reported as invalid and
    // the client is not told to fetch a new one.
    if (m_signedOutSessions.contains(session.sid) || !m_users.contains(session.uid))
        return error(401, InvalidUserToken, QStringLiteral("The session has been signed out."));
    // A token from before the clock was moved back, or from its future, counts as expired.
    if (!m_clock.holds(qint64(claims->value(u"iat").toDouble()), claims->value(u"era").toInt()) ||
        qint64(claims->value(u"exp").toDouble()) <= m_clock.now().toSecsSinceEpoch())
        return error(401, UserTokenExpired,
                     QStringLiteral("The identity token has expired; fetch a new one."));
    return session;
}

std::optional<QString> IdentityService::uidForIdentityToken(const QByteArray& token) const
{
    // Wrapped in a request so that a bare token goes through the same checks as one sent in a
    // header.
    ApiRequest request;
    request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token});
    const auto session = sessionOf(request);
    if (const auto* valid = std::get_if<Session>(&session))
        return valid->uid;
    return std::nullopt;
}

HttpReply IdentityService::token(const QJsonObject& body)
{
    if (!body.value(u"refreshToken").isString() ||
        (body.contains(u"forceRefresh") && !body.value(u"forceRefresh").isBool()))
        return error(
            400, MalformedRequest,
            QStringLiteral("Give \"refreshToken\" as a text and \"forceRefresh\" as true or false."));
    const auto session = sessionOfRefreshToken(body.value(u"refreshToken").toString().toLatin1());
    if (!session)
        return error(401, InvalidUserToken,
                     QStringLiteral("The refresh token is not valid or was signed out."));
    // An absent "forceRefresh" reads as false, so the last token may be given again.
    return HttpReply::json(QJsonDocument(tokenAnswer(*session, body.value(u"forceRefresh").toBool())));
}

HttpReply IdentityService::profile(const ApiRequest& request, const QJsonObject& body)
{
    const auto found = sessionOf(request);
    if (const auto* reply = std::get_if<HttpReply>(&found))
        return *reply;
    const Session session = std::get<Session>(found);
    // Both types are checked before the record is touched, so a bad "email" cannot leave a new
    // display name behind.
    for (const char* key : {"displayName", "email"})
        if (body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isString())
            return error(400, MalformedRequest,
                         QStringLiteral("\"%1\" must be a text.").arg(QLatin1String(key)));
    // A reference, so the assignments below change the stored record. sessionOf has made sure that
    // it exists.
    User& user = m_users[session.uid];
    if (body.contains(u"email")) {
        // No control, format or separator character anywhere (ESC, NEL, U+2028 among them): they
        // would break the lines the address is written into.
        static const QRegularExpression emailPattern(QRegularExpression::anchoredPattern(
            QStringLiteral(R"([^@\s\p{C}\p{Z}]+@[^@\s\p{C}\p{Z}]+\.[^@\s\p{C}\p{Z}]+)")));
        const QString email = body.value(u"email").toString();
        if (!emailPattern.match(email).hasMatch())
            return error(400, InvalidEmail, QStringLiteral("The e-mail address is badly formed."));
        // Changing the e-mail address asks for a recent sign-in, as real services do.
        if (email != user.email &&
            (!m_clock.holds(session.authTime, session.authEra) ||
             m_clock.now().toSecsSinceEpoch() - session.authTime > m_settings.recentLoginSeconds))
            return error(
                403, RequiresRecentLogin,
                QStringLiteral("Changing the e-mail address needs a recent sign-in; sign in again."));
        // Sending the present address again needs no recent sign-in. For a new one, fetching
        // another token does not help, since the sign-in time is carried over unchanged; only
        // signIn sets a new one.
        user.email = email;
    }
    if (body.contains(u"displayName"))
        user.displayName = body.value(u"displayName").toString();
    saveUsers();
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("user"), userJson(session.uid)}}));
}

HttpReply IdentityService::currentUser(const ApiRequest& request)
{
    const auto found = sessionOf(request);
    if (const auto* reply = std::get_if<HttpReply>(&found))
        return *reply;
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("user"), userJson(std::get<Session>(found).uid)}}));
}

HttpReply IdentityService::signOut(const QJsonObject& body)
{
    // Signing out twice with the same token gives 401 the second time, because a signed-out
    // session is no longer found.
    const auto session = sessionOfRefreshToken(body.value(u"refreshToken").toString().toLatin1());
    if (!session)
        return error(401, InvalidUserToken,
                     QStringLiteral("The refresh token is not valid or was signed out."));
    // Recorded twice on purpose: the set answers the checks on each request, while the user's list
    // is what saveUsers writes. Leaving out the list would bring the session back after a restart.
    m_signedOutSessions.insert(session->sid);
    m_users[session->uid].signedOutSessions.append(session->sid);
    saveUsers();
    m_lastIdentityToken.remove(session->sid);
    m_log(QStringLiteral("[identity] signed out ") + session->uid);
    return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("signedOut"), true}}));
}

QJsonObject IdentityService::userJson(const QString& uid) const
{
    // value gives an empty user for an unknown uid and, unlike operator[], adds nothing to the
    // map.
    const User user = m_users.value(uid);
    return QJsonObject{{QStringLiteral("uid"), uid},
                       {QStringLiteral("phoneNumber"), user.phoneNumber},
                       {QStringLiteral("displayName"), optionalText(user.displayName)},
                       {QStringLiteral("email"), optionalText(user.email)}};
}

void IdentityService::loadUsers()
{
    QFile file(QDir(m_dataDirectory).filePath(QStringLiteral("identity-users.json")));
    // Without a file, as on a first start, the service begins with no users.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject users = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = users.begin(); it != users.end(); ++it) {
        const QJsonObject record = it.value().toObject();
        User user;
        user.phoneNumber = record.value(u"phoneNumber").toString();
        if (record.value(u"displayName").isString())
            user.displayName = record.value(u"displayName").toString();
        if (record.value(u"email").isString())
            user.email = record.value(u"email").toString();
        for (const QJsonValue& sid : record.value(u"signedOutSessions").toArray())
            if (sid.isString())
                user.signedOutSessions.append(sid.toString());
        // The ids of all users go into one set, so a session can be checked by its id alone.
        m_signedOutSessions.unite(
            QSet<QString>(user.signedOutSessions.begin(), user.signedOutSessions.end()));
        m_users.insert(it.key(), user);
    }
}

void IdentityService::saveUsers() const
{
    QJsonObject users;
    for (auto it = m_users.begin(); it != m_users.end(); ++it) {
        QJsonObject record{{QStringLiteral("phoneNumber"), it->phoneNumber},
                           {QStringLiteral("displayName"), optionalText(it->displayName)},
                           {QStringLiteral("email"), optionalText(it->email)}};
        // Left out when empty; loadUsers reads a missing list as no sign-outs.
        if (!it->signedOutSessions.isEmpty())
            record.insert(QStringLiteral("signedOutSessions"),
                          QJsonArray::fromStringList(it->signedOutSessions));
        users.insert(it.key(), record);
    }
    PrivateFiles::makeFolder(m_dataDirectory);
    QSaveFile file(QDir(m_dataDirectory).filePath(QStringLiteral("identity-users.json")));
    // The whole file is written anew each time and takes the old one's place only on commit, so a
    // failure before that leaves the earlier records on disk.
    if (file.open(QIODevice::WriteOnly) && PrivateFiles::restrict(file)) {
        file.write(QJsonDocument(users).toJson(QJsonDocument::Indented));
        file.commit();
    }
}

} // namespace sample
