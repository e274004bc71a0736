/*
 * Keeps one user signed in with an identity service reached over HTTP. The user's record lives in
 * the user defaults and the refresh token in the secret store, while m_session holds both in
 * memory. Requests go through post(), which reduces a result to a JSON object or an error.
 * Sign-in, sign-out and profile changes go through setSession(), which saves the session and
 * raises a generation number, so that a callback still waiting can tell that its session was
 * replaced. An empty refresh token in a session means that it has not been read yet; getIDToken()
 * then fetches it before it asks the service.
 */
#include "backend/http_identity_service.h"

#include "platform/console.h"
#include "platform/secret_store.h"
#include "platform/user_defaults.h"
#include "rx/scheduler.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <utility>

namespace backend {

namespace {

constexpr std::chrono::milliseconds requestTimeout{20000};

// How long the start's session check waits for the keyring: a working one answers well within it, and
// a locked or silent one must not hold the splash (later reads wait the store's full time).
constexpr std::chrono::milliseconds firstReadPatience{500};

IdentityServiceError authError(int code, const QString& message)
{
    return IdentityServiceError{QString::fromLatin1(IdentityServiceError::authErrorDomain), code, message};
}

// toString() alone would turn a missing field or a null into an empty string, which could not be
// told from an empty text sent by the service.
std::optional<QString> optionalText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The identity or refresh token was refused: the session is over.
constexpr int invalidUserToken = 17017;

} // namespace

HttpIdentityService::HttpIdentityService(QUrl base, std::shared_ptr<platform::HttpClient> http,
                                         IdentityServiceOptions options, platform::UserDefaults& defaults,
                                         platform::SecretStore& secrets)
    : m_base(std::move(base))
    , m_http(std::move(http))
    , m_options(std::move(options))
    , m_defaults(defaults)
    , m_secrets(secrets)
{
    // Runs in the constructor, so currentUser() already knows the stored user when the service is
    // first used.
    loadSession();
}

// The flag is lowered before the members go: a callback that runs during the teardown can still
// lock its weak pointer, and only the false value stops it.
HttpIdentityService::~HttpIdentityService()
{
    *m_alive = false;
    // Requests still running are dropped with their completions.
    m_requests.clear();
}

// Runs the work on a later turn of the main scheduler, so that the caller finishes first. The weak
// pointer does not keep the service alive; work that comes due after its end is skipped.
void HttpIdentityService::later(std::function<void()> work)
{
    rx::Scheduler::main().post([alive = std::weak_ptr<bool>(m_alive), work = std::move(work)] {
        if (auto a = alive.lock(); a && *a)
            work();
    });
}

// Picks the most telling error there is. A transport failure keeps its description, an error
// object with a text domain and a numeric code is passed on as the service sent it, and the rest
// becomes a network error that names the status. A 200 answer whose body is a JSON array ends
// there too, as "answered with status 200".
IdentityServiceError HttpIdentityService::errorOf(const platform::HttpResult& result)
{
    if (const auto* failure = std::get_if<platform::UrlError>(&result))
        return authError(IdentityServiceError::networkError, failure->description);
    const auto& response = std::get<platform::HttpResponse>(result);
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // A body that is not JSON gives an empty object, so the test below fails and the status text
    // is used.
    const QJsonValue error = document.object().value(u"error");
    if (error.isObject()) {
        const QJsonObject e = error.toObject();
        if (e.value(u"domain").isString() && e.value(u"code").isDouble())
            return IdentityServiceError{e.value(u"domain").toString(), e.value(u"code").toInt(),
                                        e.value(u"message").toString()};
    }
    return authError(IdentityServiceError::networkError,
                     QStringLiteral("The identity service answered with status ") +
                         QString::number(response.status));
}

void HttpIdentityService::post(const QString& path, const QJsonObject& body, const QString& bearer,
                               std::function<void(const Answer&)> done)
{
    platform::HttpRequest request;
    request.method = "POST";
    // Joined as text, so a base ending in "/v1" and the path "/token" give "/v1/token";
    // QUrl::resolved() would drop the base's own path.
    request.url = QUrl(m_base.toString() + path);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    if (!bearer.isEmpty())
        request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + bearer.toUtf8()});
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.timeout = requestTimeout;
    // The completion finds its entry in m_requests by this id, as the handle does not exist yet
    // when the lambda is made. The completion has to come after send() has returned: an earlier
    // erase would find nothing, and the entry would stay.
    const quint64 id = m_nextRequest++;
    m_requests.emplace(id,
                       m_http->send(request, [this, id, done = std::move(done)](platform::HttpResult result) {
                           // Delivered only while this service lives: destroying it cancels the request.
                           m_requests.erase(id);
                           const auto* response = std::get_if<platform::HttpResponse>(&result);
                           // Success takes both a 2xx status and a JSON object as the body. A 204
                           // without a body therefore reaches done() as an error.
                           if (response && response->status >= 200 && response->status < 300) {
                               const QJsonDocument document = QJsonDocument::fromJson(response->body);
                               if (document.isObject()) {
                                   done(document.object());
                                   return;
                               }
                           }
                           done(errorOf(result));
                       }));
}

// A missing uid becomes an empty string here, which is why signIn() checks the field before it
// calls this.
HttpIdentityService::Record HttpIdentityService::recordOf(const QJsonObject& user)
{
    return Record{user.value(u"uid").toString(), optionalText(user.value(u"phoneNumber")),
                  optionalText(user.value(u"email")), optionalText(user.value(u"displayName"))};
}

void HttpIdentityService::addStateDidChangeListener(StateListener listener)
{
    m_listeners.append(listener);
    // The user is looked up when the work runs and not now, so the first report is up to date even
    // if a sign-in came in between.
    later([this, listener] { listener(currentUser()); });
}

void HttpIdentityService::notifyListeners()
{
    const auto user = currentUser();
    // The loop runs over a copy, because a listener may add another one while it is being called.
    // All of them are given the same user, even if one of them changes the session.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners)
        listener(user);
}

std::optional<IdentityService::Record> HttpIdentityService::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

// The generation rises even when the same user's profile is saved. Without a session the
// plain-text mark is cleared as well, since saveSession() then removes the whole record and the
// plain token in it.
void HttpIdentityService::setSession(std::optional<Session> session)
{
    if (!session)
        m_plainTokenLeft = false;
    m_firstRead = false;
    ++m_generation;
    m_session = std::move(session);
    saveSession();
}

void HttpIdentityService::verifyPhoneNumber(const QString& phoneNumber, VerificationCompletion completion)
{
    post(QStringLiteral("/verifications"), QJsonObject{{QStringLiteral("phoneNumber"), phoneNumber}}, {},
         [completion](const Answer& answer) {
             if (const auto* error = std::get_if<IdentityServiceError>(&answer)) {
                 completion(std::nullopt, *error);
                 return;
             }
             // An answer without a text verificationId arrives as neither an id nor an error, so
             // the completion has to expect both to be empty.
             completion(optionalText(std::get<QJsonObject>(answer).value(u"verificationId")), std::nullopt);
         });
}

void HttpIdentityService::signIn(const QString& verificationId, const QString& verificationCode,
                                 ErrorCompletion completion)
{
    const QJsonObject body{{QStringLiteral("verificationId"), verificationId},
                           {QStringLiteral("code"), verificationCode}};
    post(QStringLiteral("/sign-in"), body, {}, [this, completion](const Answer& answer) {
        if (const auto* error = std::get_if<IdentityServiceError>(&answer)) {
            completion(*error);
            return;
        }
        const QJsonObject& object = std::get<QJsonObject>(answer);
        const QString refreshToken = object.value(u"refreshToken").toString();
        const QJsonValue user = object.value(u"user");
        // An empty token must not get into a session: there it means "still in the secret store",
        // and getIDToken() would go looking for one that was not saved.
        if (refreshToken.isEmpty() || !user.isObject() || !user.toObject().value(u"uid").isString()) {
            completion(authError(IdentityServiceError::networkError,
                                 QStringLiteral("The identity service's sign-in answer is incomplete.")));
            return;
        }
        // The session is set before the completion runs, so the completion already finds the new
        // user in currentUser(); the listeners hear of it last.
        setSession(Session{refreshToken, recordOf(user.toObject())});
        completion(std::nullopt);
        notifyListeners();
    });
}

// Goes one of three ways. Without a session it fails; with a token not read yet it reads the token
// and calls itself again; otherwise it sends the refresh token to the service for an identity
// token. The repeated call starts from the top because the session may have ended or changed
// during the wait.
void HttpIdentityService::getIDToken(bool forceRefresh, TokenCompletion completion)
{
    if (!m_session) {
        later([completion] {
            completion(std::nullopt, authError(invalidUserToken, QStringLiteral("No user is signed in.")));
        });
        return;
    }
    if (m_session->refreshToken.isEmpty()) {
        // On a later turn, as every completion comes, whether or not the store has read it already.
        later([this, forceRefresh, completion] {
            readRefreshToken(
                [this, forceRefresh, completion](const std::optional<IdentityServiceError>& error) {
                    if (error)
                        completion(std::nullopt, *error);
                    else
                        getIDToken(forceRefresh, completion);
                });
        });
        return;
    }
    const QString refreshToken = m_session->refreshToken;
    const QJsonObject body{{QStringLiteral("refreshToken"), refreshToken},
                           {QStringLiteral("forceRefresh"), forceRefresh}};
    post(QStringLiteral("/token"), body, {}, [this, refreshToken, completion](const Answer& answer) {
        if (const auto* error = std::get_if<IdentityServiceError>(&answer)) {
            // Only the session that asked ends; a newer sign-in stays.
            if (error->isAuthError(invalidUserToken) && m_session &&
                m_session->refreshToken == refreshToken) {
                setSession(std::nullopt);
                completion(std::nullopt, *error);
                notifyListeners();
                return;
            }
            // A lost connection, or the refusal of a token that is no longer the session's, fails
            // this call and leaves the session alone.
            completion(std::nullopt, *error);
            return;
        }
        // A token-less answer is passed on as such; the provider reports it.
        completion(optionalText(std::get<QJsonObject>(answer).value(u"idToken")), std::nullopt);
    });
}

// Has four outcomes. If the session was replaced or already has its token, or if the store has the
// token, done gets no error and the caller goes on. If the store has not read everything, done
// gets an error and the user stays signed in. Only when the store has read everything and holds no
// token does the session end.
void HttpIdentityService::readRefreshToken(ErrorCompletion done)
{
    const quint64 generation = m_generation;
    auto read = [this, alive = std::weak_ptr<bool>(m_alive), generation, done] {
        if (auto a = alive.lock(); !a || !*a)
            return;
        // Signed out or in again meanwhile: the caller starts over with that session.
        if (!m_session || m_generation != generation || !m_session->refreshToken.isEmpty()) {
            done(std::nullopt);
            return;
        }
        if (const auto token = m_secrets.secret(QLatin1String(refreshTokenKey)); token && !token->isEmpty()) {
            // Set directly and not through setSession(): the value comes from the store, so there
            // is nothing to save, and the session is still the same one.
            m_session->refreshToken = *token;
            done(std::nullopt);
            return;
        }
        if (!m_secrets.hasReadAll()) {
            // The keyring may still hold it: the user stays signed in, and a later call asks again.
            done(IdentityServiceError{QString::fromLatin1(IdentityServiceError::appErrorDomain),
                                      IdentityServiceError::secretsNotAnswered,
                                      QStringLiteral("The secret service has not answered yet.")});
            return;
        }
        platform::Console::print(QStringLiteral("Identity: no refresh token is kept for the signed-in user, "
                                                "who is signed out"));
        // This also removes the stored record, so the next start does not bring back a user
        // without a token.
        setSession(std::nullopt);
        done(authError(invalidUserToken, QStringLiteral("No refresh token is kept for the signed-in user.")));
        notifyListeners();
    };
    // The exchange gives true once and clears the mark in the same step, so of two early calls
    // only the first has the short wait of 500 ms.
    if (std::exchange(m_firstRead, false))
        m_secrets.whenRead(std::move(read), firstReadPatience);
    else
        m_secrets.whenRead(std::move(read));
}

// Takes two steps: getIDToken() for an identity token, then a post to /profile with that token as
// the bearer. The change serves twice, as the body of the request and afterwards to tell which
// field of the answer to take over.
void HttpIdentityService::updateProfile(const QJsonObject& change, ErrorCompletion completion)
{
    getIDToken(false, [this, change, completion](const std::optional<QString>& token,
                                                 const std::optional<IdentityServiceError>& error) {
        // The token can be missing without an error, because getIDToken() passes on an answer that
        // has none.
        if (error || !token) {
            completion(error ? *error
                             : authError(IdentityServiceError::networkError,
                                         QStringLiteral("The identity service gave no identity token.")));
            return;
        }
        // Taken only now, since getIDToken() may just have filled it in. The comparison below
        // keeps a late answer from writing one user's name into the session of another who signed
        // in meanwhile.
        const QString refreshToken = m_session ? m_session->refreshToken : QString();
        post(QStringLiteral("/profile"), change, *token,
             [this, change, refreshToken, completion](const Answer& answer) {
                 if (const auto* failure = std::get_if<IdentityServiceError>(&answer)) {
                     completion(*failure);
                     return;
                 }
                 // Only the field this call changed is taken: another change may be on its way at once.
                 const QJsonObject user = std::get<QJsonObject>(answer).value(u"user").toObject();
                 if (m_session && m_session->refreshToken == refreshToken) {
                     Session session = *m_session;
                     // The value comes from the answer and not from the request, so an answer that
                     // lacks the changed field clears it in the session.
                     const Record changed = recordOf(user);
                     if (change.contains(u"displayName"))
                         session.user.displayName = changed.displayName;
                     if (change.contains(u"email"))
                         session.user.email = changed.email;
                     // Saves the record but does not call the listeners; a profile change is
                     // reported through the completion alone.
                     setSession(session);
                 }
                 completion(std::nullopt);
             });
    });
}

void HttpIdentityService::updateDisplayName(const QString& displayName, ErrorCompletion completion)
{
    updateProfile(QJsonObject{{QStringLiteral("displayName"), displayName}}, std::move(completion));
}

void HttpIdentityService::updateEmail(const QString& email, ErrorCompletion completion)
{
    updateProfile(QJsonObject{{QStringLiteral("email"), email}}, std::move(completion));
}

// Ends the session on this device first and tells the service afterwards, without waiting for its
// answer. The result is empty on both ways out.
std::optional<IdentityServiceError> HttpIdentityService::signOut()
{
    if (!m_session)
        return std::nullopt;
    // Must be read before setSession(), which removes the stored copy; the sign-out request is
    // sent with this token.
    QString refreshToken = m_session->refreshToken;
    if (refreshToken.isEmpty())
        refreshToken = m_secrets.secret(QLatin1String(refreshTokenKey)).value_or(QString());
    setSession(std::nullopt);
    if (!refreshToken.isEmpty()) {
        tellSignedOut(refreshToken);
    } else if (!m_secrets.hasReadAll()) {
        // The keyring has not answered: the token goes, and the service hears of it, once it does,
        // unless a new sign-in came first (its token replaces this one).
        m_secrets.whenRead([this, alive = std::weak_ptr<bool>(m_alive), generation = m_generation] {
            // The generation was captured after setSession() above had raised it, so a difference
            // means that another session has been set since.
            if (auto a = alive.lock(); !a || !*a || m_generation != generation)
                return;
            const auto kept = m_secrets.secret(QLatin1String(refreshTokenKey));
            m_secrets.removeSecret(QLatin1String(refreshTokenKey));
            if (kept && !kept->isEmpty())
                tellSignedOut(*kept);
        });
    }
    // Posted, so that the caller has its result before the listeners run.
    later([this] { notifyListeners(); });
    return std::nullopt;
}

void HttpIdentityService::tellSignedOut(const QString& refreshToken)
{
    // The service's answer changes nothing here: the session is already gone on this device.
    post(QStringLiteral("/sign-out"), QJsonObject{{QStringLiteral("refreshToken"), refreshToken}}, {},
         [](const Answer&) {});
}

// Builds the session from the stored record alone. A record with just the uid "u1" gives a
// signed-in user with an empty refresh token, which the first getIDToken() fills in.
void HttpIdentityService::loadSession()
{
    QVariantMap stored = m_defaults.value(QLatin1String(sessionKey)).toMap();
    const QString tokenField = QStringLiteral("refreshToken");
    // Earlier versions kept the refresh token in plain text beside the record it belongs to. It stays
    // there until the secret store has kept it: a store that cannot keep it must not sign the user out.
    if (stored.contains(tokenField)) {
        const QString plain = stored.value(tokenField).toString();
        // There is nothing to move into the secret store, so only the field goes and the rest of
        // the record stays.
        if (plain.isEmpty()) {
            stored.remove(tokenField);
            m_defaults.setValue(QLatin1String(sessionKey), stored);
        } else {
            // The mark has to be set before setSecret(): if the store reported back at once,
            // dropPlainToken() would clear it, and setting it afterwards would undo that.
            m_plainTokenLeft = true;
            m_secrets.setSecret(QLatin1String(refreshTokenKey), plain,
                                [this, alive = std::weak_ptr<bool>(m_alive), plain](bool kept) {
                                    if (auto a = alive.lock(); kept && a && *a)
                                        dropPlainToken(plain);
                                });
        }
    }
    // The token itself is read from the secret store when it is first needed: the desktop's keyring
    // may take its time, and nothing at start waits for it.
    const QString refreshToken = m_plainTokenLeft ? stored.value(tokenField).toString() : QString();
    const QString uid = stored.value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        return;
    // The counterpart of put in saveSession(), which leaves out fields that have no value: a
    // missing key becomes an empty optional again.
    const auto text = [&stored](const char* key) -> std::optional<QString> {
        const QVariant value = stored.value(QLatin1String(key));
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toString();
    };
    m_session = Session{refreshToken, Record{uid, text("phoneNumber"), text("email"), text("displayName")}};
    m_firstRead = refreshToken.isEmpty();
}

void HttpIdentityService::saveSession() const
{
    if (!m_session) {
        m_secrets.removeSecret(QLatin1String(refreshTokenKey));
        m_defaults.remove(QLatin1String(sessionKey));
        return;
    }
    // An empty token only means that it has not been read, so it must not overwrite the one in the
    // store.
    if (!m_session->refreshToken.isEmpty())
        m_secrets.setSecret(QLatin1String(refreshTokenKey), m_session->refreshToken);
    QVariantMap stored;
    stored.insert(QStringLiteral("uid"), m_session->user.uid);
    const auto put = [&stored](const char* key, const std::optional<QString>& value) {
        if (value)
            stored.insert(QLatin1String(key), *value);
    };
    put("phoneNumber", m_session->user.phoneNumber);
    put("email", m_session->user.email);
    put("displayName", m_session->user.displayName);
    // The map replaces the stored one as a whole, so a profile change saved before the secret
    // store has kept the token must carry the plain copy along, or it would be lost.
    if (m_plainTokenLeft)
        stored.insert(QStringLiteral("refreshToken"), m_session->refreshToken);
    m_defaults.setValue(QLatin1String(sessionKey), stored);
}

void HttpIdentityService::dropPlainToken(const QString& kept)
{
    // Read afresh, because the record may have been saved again since loadSession(). If the store
    // kept "A" and the record now holds "B", the record is left as it is.
    QVariantMap stored = m_defaults.value(QLatin1String(sessionKey)).toMap();
    const QString tokenField = QStringLiteral("refreshToken");
    // A newer session written meanwhile keeps its own until the store has kept that one.
    if (!stored.contains(tokenField) || stored.value(tokenField).toString() != kept)
        return;
    // With the mark down, later saves leave the token out of the record.
    m_plainTokenLeft = false;
    stored.remove(tokenField);
    m_defaults.setValue(QLatin1String(sessionKey), stored);
}

} // namespace backend
