/*
 * Turns the app's calls into HTTP requests to the backend and the raw answers into model values. A
 * call builds an address and a header set; perform checks the address, adds the body and hands the
 * request to a sender, which decides how it travels: through the request runner, on a subscription
 * the manager holds itself, or with a bearer token. Bearer calls first exchange the signed-in
 * user's identity token for the backend's own, cached in jwt beside the identity token it came
 * from. When the backend refuses that bearer token, the cache is cleared and the call is tried
 * once more.
 */
#include "backend/network_manager.h"

#include "backend/answer_decoder.h"
#include "backend/user_data_source.h"
#include "backend/user_store.h"
#include "kit/bundle.h"
#include "kit/lumra_date_formatters.h"
#include "kit/lumra_static_content.h"
#include "model/json_reader.h"
#include "model/wire_date.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment_secrets.h"
#include "platform/network_http_client.h"
#include "rx/deferred.h"
#include "rx/fail.h"
#include "rx/future.h"
#include "rx/just.h"
#include "rx/scheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <initializer_list>

namespace backend {

namespace {

// The helpers below compare these names byte for byte, so a header set under another spelling or
// case becomes a second entry instead of replacing the first.
const QByteArray kClientIdHeaderKey = "client_id";
const QByteArray kClientSecretHeaderKey = "client_secret";
const QByteArray kContentTypeHeaderKey = "Content-Type";
const QByteArray kContentTypeHeaderJSONValue = "application/json";
const QByteArray kContentTypeHeaderJSONUTF8Value = "application/json; charset=UTF-8";
const QByteArray kRequestTime = "recordedTimestamp";
const QByteArray kDeviceID = "deviceId";
const QByteArray kAppUserId = "userId";
const QByteArray kAppSessionId = "sessionId";
const QByteArray kRouteId = "mainRouteId";
const QByteArray kJWTHeaderKey = "Authorization";
const QByteArray kBearerJWTPrefix = "Bearer ";
const QByteArray kPlatformHeaderKey = "deviceOS";
const QByteArray kAppVersionHeaderKey = "buildVersion";
const QByteArray kDeviceModelHeaderKey = "deviceModel";
const QByteArray kProduct = "product";

using Raw = rx::Publisher<QByteArray, BackendError>;

// A header map: a later value under the same name replaces the earlier one in its place.
void setHeader(platform::HttpHeaders& headers, const QByteArray& name, const QByteArray& value)
{
    for (auto& [n, v] : headers) {
        if (n == name) {
            v = value;
            return;
        }
    }
    headers.append({name, value});
}

// Leaves the list as it is when no entry has the name, so it can be called on a list that never
// held it.
void removeHeader(platform::HttpHeaders& headers, const QByteArray& name)
{
    headers.removeIf([&name](const auto& header) { return header.first == name; });
}

// Adds to a value already there, as a second value of the field.
void addHeaderValue(platform::HttpHeaders& headers, const QByteArray& name, const QByteArray& value)
{
    for (auto& [n, v] : headers) {
        if (n == name) {
            // With "a" stored, adding "b" leaves one entry holding "a, b"; setHeader would have
            // left just "b".
            v += ", " + value;
            return;
        }
    }
    headers.append({name, value});
}

// Maps the edition to the name the backend is sent. The two differ for some editions, so the
// edition string cannot be sent directly. An edition not listed gives an empty value, and
// headers() still sets the header with it.
QByteArray productHeaderValue()
{
    const QString edition = kit::LumraStaticContent::appFlavourString();
    if (edition == QLatin1String("lumra"))
        return "lumra";
    if (edition == QLatin1String("qorin"))
        return "tosaMeki";
    if (edition == QLatin1String("vesk"))
        return "Veltrix";
    return {};
}

QByteArray prettyJson(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Indented);
}

// The answer of the token exchange; other keys are ignored.
struct UserAuthenticationToken {
    QString jwt;

    static UserAuthenticationToken fromJson(model::json::Element value)
    {
        const auto object = model::json::readValue<model::json::Object>(value);
        // The exchange uses this key in both directions: the request carries the identity token
        // under it, the answer the backend's bearer token.
        return {object.required<QString>("jwtToken")};
    }
};

// Read in the device's zone as it is when the answer comes.
template <class T>
rx::Publisher<T, BackendError> decoded(const Raw& raw, const platform::Clock& clock)
{
    // The clock is captured by reference and read when the body arrives, so it must outlive every
    // answer still on its way.
    return AnswerDecoder::decoded<T>(
        raw, [&clock](QByteArrayView body) { return model::decode<T>(body, clock.timeZone()); });
}

// The parsed address as it is sent: percent-escapes kept, not decoded for display.
QString addressText(const QUrl& url)
{
    return QString::fromUtf8(url.toEncoded());
}

// Lets a call that is refused before sending fail the way a sent one does, through its publisher,
// so callers handle errors in one place.
template <class T>
rx::Publisher<T, BackendError> failure(BackendError error)
{
    return rx::Fail<T, BackendError>(std::move(error));
}

// Ids that cannot stand as one segment of the address ("", ".", "..") are refused before anything is
// sent: they would drop or climb a segment and reach another endpoint.
bool hasUsableIds(std::initializer_list<QString> ids, const QString& address)
{
    // Stops at the first unusable id: for "12" and ".." the first passes, the second is printed
    // with the address, and the result is false. Both texts are escaped before they are printed.
    for (const QString& id : ids) {
        if (!LumraApi::isPathSegmentId(id)) {
            platform::Console::print(QStringLiteral("Request not sent: an id of \"") +
                                     platform::Console::escaped(id) + QStringLiteral("\" in ") +
                                     platform::Console::escaped(address));
            return false;
        }
    }
    return true;
}

QString profile(model::SortType sortType)
{
    switch (sortType) {
    case model::SortType::sortByFastest:
        return QStringLiteral("maas_fastest");
    case model::SortType::sortBySafest:
        return QStringLiteral("maas_quietest");
    case model::SortType::sortByLeastEffort:
        return QStringLiteral("maas_flattest");
    }
    // Reached only by a value outside the enumerators; it is treated as the fastest sort.
    return QStringLiteral("maas_fastest");
}

} // namespace

// A null session is replaced by a network client of the manager's own, with both of its limits at
// 20 seconds. The user store and the clock are taken by reference and used by later calls, so they
// must outlive the manager.
NetworkManager::NetworkManager(std::shared_ptr<platform::HttpClient> session,
                               std::optional<Headers> additionalHeaders, UserStore& userStore,
                               std::shared_ptr<UserDataSource> identity,
                               std::shared_ptr<platform::DeviceInfo> device, const platform::Clock& clock,
                               std::optional<QString> apiBase, QObject* parent)
    : QObject(parent)
    , m_userStore(userStore)
    , m_identity(std::move(identity))
    , m_device(std::move(device))
    , m_clock(clock)
    , m_additionalHeaders(std::move(additionalHeaders))
    , m_apiBase(std::move(apiBase))
    , m_networkRequestManager(
          session ? std::move(session)
                  : std::make_shared<platform::NetworkHttpClient>(platform::NetworkHttpClient::Limits{
                        std::chrono::seconds(20), std::chrono::seconds(20)}))
{
    // Signing out drops the bearer token; the identity token it came from is kept.
    m_userStore.userPublisher()
        .map([](const UserStore::OptionalUser& user) { return user.has_value(); })
        .receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<NetworkManager>(this)](bool hasUser) {
            // Delivery is moved to the main scheduler, so a value may still be queued when the
            // manager is destroyed; the weak pointer turns that late call into nothing.
            if (weak && !hasUser)
                weak->jwt.reset();
        })
        .storeIn(m_cancellables);
}

NetworkManager::~NetworkManager() = default;

QString NetworkManager::apiBase() const
{
    return m_apiBase.value_or(LumraApi::baseUrl());
}

// Moves an address built by LumraApi onto the override base, if there is one. LumraApi always
// builds on its own base, so calls pass their address through here before sending.
QString NetworkManager::rebased(const QString& address) const
{
    if (!m_apiBase)
        return address;
    const QString built = LumraApi::baseUrl();
    // Only the leading base is swapped: base B and override O turn B + "/x?y=1" into O + "/x?y=1".
    // An address that does not start with the base is returned unchanged.
    return address.startsWith(built) ? *m_apiBase + address.mid(built.size()) : address;
}

// Builds the common header set anew for each call, since the time, the session, the user and the
// route can change between calls. Order matters because a later setHeader replaces an earlier
// value: the extra headers override everything set before them, and the product header overrides
// them in turn.
platform::HttpHeaders NetworkManager::headers() const
{
    platform::HttpHeaders h;
    setHeader(h, kClientIdHeaderKey, QByteArray(EnvironmentSecrets::LumraClientId_Mobility.data()));
    setHeader(h, kClientSecretHeaderKey, QByteArray(EnvironmentSecrets::LumraClientSecret_Mobility.data()));
    setHeader(h, kPlatformHeaderKey, "iOS");
    // The build number is joined to the version as a last part: "4.2" with build "317" gives
    // "4.2.317", and without a build number "4.2.0".
    setHeader(h, kAppVersionHeaderKey,
              (kit::Bundle::versionNumberString() + QLatin1Char('.') +
               kit::Bundle::ciBuildNumber().value_or(QStringLiteral("0")))
                  .toUtf8());
    const platform::Clock& clock = m_clock;
    setHeader(h, kRequestTime,
              kit::LumraDateFormatters::API::requestOut(clock.timeZone()).string(clock.now()).toUtf8());
    setDeviceIdHeader(h);
    setHeader(h, kDeviceModelHeaderKey, m_device->modelName().toUtf8());
    setSessionHeaders(h);
    if (m_additionalHeaders) {
        for (auto it = m_additionalHeaders->cbegin(); it != m_additionalHeaders->cend(); ++it)
            setHeader(h, it.key().toUtf8(), it.value().toUtf8());
    }
    // Last, so that no extra header can stand in for the edition.
    setHeader(h, kProduct, productHeaderValue());
    return h;
}

// Sets the id or takes it out. The removal matters when makeHeaderForRouteTracking calls this on a
// finished list: an id left there by an extra header must not stand in for a device that has none.
void NetworkManager::setDeviceIdHeader(platform::HttpHeaders& h) const
{
    if (const auto vendorId = m_device->vendorIdentifier())
        setHeader(h, kDeviceID, vendorId->toUtf8());
    else
        removeHeader(h, kDeviceID);
}

// Each header is set only while the store has its value. A missing value leaves the list alone, so
// an entry already under that name stays, unlike the device id, which is removed.
void NetworkManager::setSessionHeaders(platform::HttpHeaders& h) const
{
    if (const auto& sessionId = m_userStore.sessionId())
        setHeader(h, kAppSessionId, sessionId->toUtf8());
    if (const auto& user = m_userStore.user())
        setHeader(h, kAppUserId, user->id.toUtf8());
    if (const auto& routeId = m_userStore.mainRouteId())
        setHeader(h, kRouteId, routeId->toUtf8());
}

// Starts from the common headers, then writes the time again in the seconds pattern and applies
// the device and session headers a second time. That second pass lets the real ids win over extra
// headers of the same name, which headers() had applied after them.
platform::HttpHeaders NetworkManager::makeHeaderForRouteTracking() const
{
    platform::HttpHeaders h = headers();
    const platform::Clock& clock = m_clock;
    setHeader(
        h, kRequestTime,
        model::WireDate::format(clock.now(), clock.timeZone(), model::WireDate::Pattern::seconds).toUtf8());
    setDeviceIdHeader(h);
    setSessionHeaders(h);
    return h;
}

// The common headers with the client id and secret of the security service in place of the
// mobility ones. They are set after headers() returns, so they also win over extra headers of
// those names. The token exchange and the favourites calls use this set.
platform::HttpHeaders NetworkManager::securityHeaders() const
{
    platform::HttpHeaders h = headers();
    setHeader(h, kClientIdHeaderKey, QByteArray(EnvironmentSecrets::LumraClientId_Security.data()));
    setHeader(h, kClientSecretHeaderKey, QByteArray(EnvironmentSecrets::LumraClientSecret_Security.data()));
    return h;
}

// Builds the request, or returns nothing when the address is malformed, has no scheme or has no
// host. perform turns that into an invalid-address error, so such a request never reaches a
// sender.
std::optional<platform::HttpRequest> NetworkManager::makeRequest(const QString& address,
                                                                 const QByteArray& method,
                                                                 platform::HttpHeaders headers) const
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    // A "." or ".." segment (an id of dots, or a run address that climbs) would leave the endpoint.
    const QStringList segments = url.path().split(QLatin1Char('/'));
    // path() returns the decoded path by default, so an escaped form is caught too: "/a/%2E%2E/b"
    // reads as "/a/../b" and is refused. Only whole segments count; "/a/v1..2" passes.
    if (segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral("..")))
        return std::nullopt;
    platform::HttpRequest request;
    request.url = url;
    request.method = method;
    request.headers = std::move(headers);
    // Set on every request, apart from the 20-second limits given to the default client in the
    // constructor.
    request.timeout = std::chrono::seconds(60);
    return request;
}

// The one way from a Call to the wire, shared by plain, own-subscription and bearer calls. T is
// whatever the sender yields: raw bytes, a whole response or a value already decoded. The sender
// is called before this returns, so work it does at once starts with the call, not with the first
// subscriber.
template <class T>
rx::Publisher<T, BackendError> NetworkManager::perform(Call call, const Sender<T>& send) const
{
    auto request = makeRequest(call.address, call.method, std::move(call.headers));
    if (!request)
        return failure<T>(APIError::invalidURL(call.address));
    if (call.printsAddress)
        platform::Console::print(addressText(request->url));
    // The content type decides whether there is a body: a Call with a body but no content type is
    // sent without it.
    if (!call.contentType.isEmpty()) {
        setHeader(request->headers, kContentTypeHeaderKey, call.contentType);
        request->body = std::move(call.body);
    }
    return send(*request);
}

// The senders capture a plain this. That holds because perform runs them before it returns and
// does not keep them; anything that outlives the call needs a weak pointer, as in sendAuthorised.
NetworkManager::Sender<QByteArray> NetworkManager::viaRunner(int retryCount)
{
    return [this, retryCount](const platform::HttpRequest& request) {
        return m_networkRequestManager.request(request, retryCount);
    };
}

NetworkManager::Sender<QByteArray> NetworkManager::onOwnSubscription()
{
    return [this](const platform::HttpRequest& request) { return sendOnOwnSubscription(request); };
}

NetworkManager::Sender<QByteArray> NetworkManager::withBearer()
{
    return [this](const platform::HttpRequest& request) { return sendWithBearer(request); };
}

// Like withBearer, but yields the whole response instead of just its body, for calls that need a
// response header such as the entity tag.
NetworkManager::Sender<platform::HttpResponse> NetworkManager::withBearerWholeAnswer()
{
    return [this](const platform::HttpRequest& request) {
        return sendAuthorised<platform::HttpResponse>(
            request, [](NetworkRequestManager& runner, const platform::HttpRequest& authorised) {
                return runner.requestResponse(authorised, 1);
            });
    };
}

// Authorises the request, sends it, and repeats both once if the backend refuses the bearer token.
// A stale token runs like this: the first try sends the cached token and is refused, the retry
// check clears jwt and sets refresh, and the second try forces a new identity token, exchanges it
// and sends again. A second refusal goes to the caller, since only one retry is allowed.
template <class T>
rx::Publisher<T, BackendError> NetworkManager::sendAuthorised(
    const platform::HttpRequest& request,
    std::function<rx::Publisher<T, BackendError>(NetworkRequestManager&, const platform::HttpRequest&)> send)
{
    QPointer<NetworkManager> weak(this);
    // Whether the last try got as far as sending the request: a refusal of the exchange itself is
    // passed on as it is.
    auto sent = std::make_shared<bool>(false);
    const auto attempt = [weak, request, send, sent](bool forceRefresh) -> rx::Publisher<T, BackendError> {
        if (!weak)
            return failure<T>(APIError::unauthorized());
        return weak->establishUserAuthentication(request, forceRefresh)
            .flatMap([weak, send,
                      sent](const platform::HttpRequest& authorised) -> rx::Publisher<T, BackendError> {
                // The token exchange takes time, so the manager may have gone since the try began;
                // the runner is its member and cannot be used then.
                if (!weak)
                    return failure<T>(APIError::unauthorized());
                *sent = true;
                return send(weak->m_networkRequestManager, authorised);
            });
    };
    // The first try starts when called, as every call's token exchange does; the second only after the
    // backend refused the bearer token, with a token exchanged afresh from a refreshed identity token.
    auto refresh = std::make_shared<bool>(false);
    const rx::Publisher<T, BackendError> first = attempt(false);
    // Deferred picks the publisher at each subscription, and retry works by subscribing again.
    // Without it the retry would subscribe to the first try again and never ask for a fresh token.
    return rx::Deferred<T, BackendError>(
               [first, attempt, refresh] { return *refresh ? attempt(true) : first; })
        .retry(1, [weak, refresh, sent](const BackendError& error) {
            // A retry needs all of these: the manager still there, the request itself sent, an
            // unauthorized answer and a user still signed in. Other failures, such as an invalid
            // address or a lost connection, go to the caller unchanged.
            const APIError* api = error.apiError();
            if (!weak || !*sent || !api || api->kind() != APIError::Kind::unauthorized ||
                !weak->m_userStore.isSignedIn())
                return false;
            platform::Console::print("The backend refused the bearer token; refreshing it once");
            // The cached token must go before the second try: if the identity source returned the
            // same identity token again, establishUserAuthentication would otherwise hand back the
            // bearer token just refused. The flags are set before returning true because the new
            // subscription reads them.
            weak->jwt.reset();
            *sent = false;
            *refresh = true;
            return true;
        });
}

// The plain path for calls without a body: the method stays at the Call's default and no content
// type is set.
Raw NetworkManager::send(const QString& address, platform::HttpHeaders headers, int retryCount)
{
    return perform(Call{.address = address, .headers = std::move(headers)}, viaRunner(retryCount));
}

Raw NetworkManager::sendOnOwnSubscription(const platform::HttpRequest& request)
{
    // One upload whose outcome every subscriber shares; the subscription is let go once it ends.
    const quint64 key = m_nextOwnRequest++;
    QPointer<NetworkManager> weak(this);
    // The block captures locals by reference, so it relies on the Future running it during
    // construction. The request therefore starts here and does not wait for a subscriber.
    return rx::Future<QByteArray, BackendError>([&](rx::Promise<QByteArray, BackendError> promise) {
        // Tells whether the request ended inside sink(), before there was a subscription to store.
        // The erase has then already run and found nothing, so storing it afterwards would leave
        // an entry that is never removed.
        auto ended = std::make_shared<bool>(false);
        rx::Cancellable subscription =
            m_networkRequestManager.request(request, 1)
                .sink([promise](const QByteArray& body) { promise.resolve(body); },
                      [promise, ended, key, weak](const rx::Completion<BackendError>& completion) {
                          *ended = true;
                          if (completion.isFailure())
                              promise.reject(completion.error());
                          // The manager owns the map, so a completion that arrives after it has
                          // gone settles the promise and leaves the map alone.
                          if (weak)
                              weak->m_ownRequests.erase(key);
                      });
        if (!*ended)
            m_ownRequests.emplace(key, std::move(subscription));
    });
}

// Yields the bearer token, from the cache or from an exchange. It fails at once when nobody is
// signed in. Otherwise it asks for the identity token each time, even with a bearer token cached,
// because the cached one counts only for the identity token it was issued for.
rx::Publisher<QString, BackendError> NetworkManager::establishUserAuthentication(bool forceRefresh)
{
    if (!m_userStore.isSignedIn())
        return failure<QString>(APIError::unauthorized());
    platform::Console::print("Get User Token");
    QPointer<NetworkManager> weak(this);
    return m_identity->getToken(forceRefresh)
        .flatMap([weak](const QString& token) -> rx::Publisher<QString, BackendError> {
            if (!weak)
                return failure<QString>(APIError::unauthorized());
            NetworkManager& self = *weak;
            // Both parts are needed: after a sign-out or a refusal the identity token is still
            // remembered but jwt is empty, and the exchange must run again.
            if (self.firebaseUserToken == token && self.jwt) {
                platform::Console::print("🔑 Authentication Establised");
                return rx::Just<QString, BackendError>(*self.jwt);
            }
            // A bearer token belongs to the identity it was issued for: never reuse it for another one,
            // not even when this exchange fails.
            if (self.firebaseUserToken != token)
                self.jwt.reset();
            // Must be stored before the exchange starts: the answer is cached only if this still
            // equals the token it was asked for.
            self.firebaseUserToken = token;

            Call exchange{.address = self.rebased(LumraApi::authenticateUrl()),
                          .method = "POST",
                          .headers = self.securityHeaders(),
                          .contentType = kContentTypeHeaderJSONValue,
                          .body = prettyJson(QJsonDocument(
                              QJsonObject{{QStringLiteral("method"), QStringLiteral("maas-firebase")},
                                          {QStringLiteral("jwtToken"), token}}))};
            // self is captured by reference and used only while perform runs the sender, inside
            // this call. The answer comes later, so the handler that stores it uses the weak
            // pointer.
            return self.perform<QString>(
                std::move(exchange), [&self, weak, token](const platform::HttpRequest& request) {
                    return decoded<UserAuthenticationToken>(self.m_networkRequestManager.request(request, 1),
                                                            self.m_clock)
                        .receiveOn(rx::Scheduler::main())
                        .map([weak, token](const UserAuthenticationToken& answer) {
                            platform::Console::print("🔑 Are you the gate keeper? 👻");
                            // A late answer for an identity that has since been replaced is not cached for
                            // the new one.
                            if (weak && weak->firebaseUserToken == token)
                                weak->jwt = answer.jwt;
                            // Passed on even when it was not cached: the request that asked for
                            // this exchange still goes out with the token issued for its own
                            // identity.
                            return answer.jwt;
                        });
                });
        });
}

rx::Publisher<platform::HttpRequest, BackendError>
NetworkManager::establishUserAuthentication(const platform::HttpRequest& request, bool forceRefresh)
{
    return establishUserAuthentication(forceRefresh)
        .receiveOn(rx::Scheduler::main())
        .map([request](const QString& token) {
            // Each try works on a fresh copy of the request without a bearer token. Since
            // addHeaderValue appends, reusing an authorised request would send the refused token
            // and the new one together.
            platform::HttpRequest authorised = request;
            addHeaderValue(authorised.headers, kJWTHeaderKey, kBearerJWTPrefix + token.toUtf8());
            return authorised;
        });
}

Raw NetworkManager::sendWithBearer(const platform::HttpRequest& request)
{
    return sendAuthorised<QByteArray>(
        request, [](NetworkRequestManager& runner, const platform::HttpRequest& authorised) {
            return runner.request(authorised, 1);
        });
}

rx::Publisher<model::LaunchConfiguration, BackendError> NetworkManager::fetchLaunchConfiguration()
{
    return decoded<model::LaunchConfiguration>(send(rebased(LumraApi::appConfigUrl()), headers(), 1),
                                               m_clock);
}

rx::Publisher<model::StopsAnswer, BackendError>
NetworkManager::fetchPointsOfInterest(const std::optional<QString>& type, double latitude, double longitude,
                                      qint64 radius, double zoom)
{
    return AnswerDecoder::stops(
        send(rebased(LumraApi::pointsOfInterestUrl(type, latitude, longitude, radius, zoom)), headers(), 1));
}

rx::Publisher<model::ParkingAnswer, BackendError> NetworkManager::fetchPOIParking(
    const std::optional<QString>& startTime, const std::optional<QString>& endTime, double latitude,
    double longitude, qint64 radius, const LumraApi::Bounds& bounds, double zoom, double vehicleHeight)
{
    return AnswerDecoder::parking(
        send(rebased(LumraApi::pOIParkingUrl(startTime, endTime, latitude, longitude, radius, bounds, zoom,
                                             std::nullopt, vehicleHeight)),
             headers(), 1));
}

rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, BackendError>
NetworkManager::fetchPointOfInterestDetails(const QString& id)
{
    // Built before the check so that the console line and the error can both name the address the
    // id would have produced.
    const QString address = rebased(LumraApi::pointOfInterestDetailsUrl(id));
    if (!hasUsableIds({id}, address))
        return failure<model::GeoJSONFeature<model::PointOfInterest>>(APIError::invalidURL(address));
    // The details calls pass a retry count of 0 to the runner, where the list and search calls
    // pass 1.
    return AnswerDecoder::pointOfInterestDetails(send(address, headers(), 0));
}

rx::Publisher<model::POIParking, BackendError> NetworkManager::fetchPOIParkingDetails(
    const QString& parkingId, const QString& type, const std::optional<QString>& startTime,
    const std::optional<QString>& endTime, std::optional<double> latitude, std::optional<double> longitude)
{
    const QString address =
        rebased(LumraApi::pOIParkingDetailsUrl(parkingId, type, startTime, endTime, latitude, longitude));
    platform::Console::print("fetchPOIParkingDetails", platform::Console::escaped(address));
    // The type is checked along with the parking id, because it too is used as a segment of the
    // address.
    if (!hasUsableIds({parkingId, type}, address))
        return failure<model::POIParking>(APIError::invalidURL(address));
    return AnswerDecoder::parkingDetails(send(address, headers(), 0));
}

rx::Publisher<model::ScheduledDepartures, BackendError>
NetworkManager::fetchScheduledDepartures(const QString& pointOfInterestId, const QStringList& routeIds,
                                         qint64 limit)
{
    const QString address =
        rebased(LumraApi::pointOfInterestDeparturesUrl(pointOfInterestId, routeIds, limit));
    // Only the stop's id goes through the segment check; the route ids are handed to LumraApi as
    // they are.
    if (!hasUsableIds({pointOfInterestId}, address))
        return failure<model::ScheduledDepartures>(APIError::invalidURL(address));
    return decoded<model::ScheduledDepartures>(send(address, headers(), 1), m_clock);
}

rx::Publisher<model::DepartureTimetable, BackendError>
NetworkManager::fetchDepartureTimetable(const QString& path)
{
    // Without a run address the request would go to the API base itself.
    if (path.isEmpty())
        return failure<model::DepartureTimetable>(APIError::invalidURL(apiBase()));
    // The run address is a path that is appended to the base as it stands, so it needs no
    // rebasing: apiBase() already gives the override. Base B and "/runs/7" give B + "/runs/7", and
    // makeRequest refuses a path with "." or ".." segments.
    return decoded<model::DepartureTimetable>(send(apiBase() + path, headers(), 1), m_clock);
}

rx::Publisher<QList<model::DestinationResult>, BackendError>
NetworkManager::searchDestinationsData(const QString& searchText,
                                       const std::optional<model::Coordinate>& proximityCoordinate)
{
    return searchPlaces(rebased(LumraApi::locationSearch(searchText, proximityCoordinate)));
}

rx::Publisher<QList<model::DestinationResult>, BackendError>
NetworkManager::searchPlaceData(const model::Coordinate& coordinate)
{
    return searchPlaces(rebased(LumraApi::placeSearch(coordinate)));
}

// Shared by the text search and the search around a coordinate, which differ only in the address;
// both answers are decoded as a list of places, and the address is printed once it has passed the
// check.
rx::Publisher<QList<model::DestinationResult>, BackendError>
NetworkManager::searchPlaces(const QString& address)
{
    return AnswerDecoder::places(
        perform(Call{.address = address, .headers = headers(), .printsAddress = true}, viaRunner(1)));
}

rx::Publisher<model::JourneyRoutes, BackendError>
NetworkManager::searchJourneyPlanner(const model::Coordinate& fromCoordinate,
                                     const model::Coordinate& toCoordinate, const QString& transportTypes,
                                     const std::optional<QDateTime>& departingAt,
                                     const std::optional<QDateTime>& arrivingBy, model::SortType sortType)
{
    const auto formatter = kit::LumraDateFormatters::API::requestOut(m_clock.timeZone());
    // Passes a missing time on as missing rather than as an empty text. Times are written in the
    // device's zone, read once, so departure and arrival use the same one.
    const auto format = [&formatter](const std::optional<QDateTime>& date) -> std::optional<QString> {
        if (!date)
            return std::nullopt;
        return formatter.string(*date);
    };
    const QString address =
        rebased(LumraApi::journeySearch(fromCoordinate, toCoordinate, transportTypes, format(departingAt),
                                        format(arrivingBy), profile(sortType)));
    // Without a time there is no journey to plan.
    if (!departingAt && !arrivingBy)
        return failure<model::JourneyRoutes>(APIError::invalidURL(address));
    // The sender decodes here itself, so perform yields the finished routes; an address refused by
    // makeRequest fails with the same type and needs no decoding.
    return perform<model::JourneyRoutes>(
        Call{.address = address, .headers = headers(), .printsAddress = true},
        [this](const platform::HttpRequest& request) {
            return decoded<model::JourneyRoutes>(m_networkRequestManager.request(request, 1), m_clock);
        });
}

// Uploads one batch of positions. The request runs on the manager's own subscription, so it starts
// with the call and goes on even if the caller drops the returned publisher.
rx::Publisher<QString, BackendError>
NetworkManager::trackUserLocation(const model::LocationBatch& locationBatch)
{
    const QString address = rebased(LumraApi::locationTracking(locationBatch.mainRouteId));
    // Without the journey's id the positions have nowhere to go.
    if (locationBatch.mainRouteId.isEmpty()) {
        // Checked apart from hasUsableIds so that the console names the real cause, a journey
        // without an id, rather than an unusable one.
        platform::Console::print("Position batch not sent: no main route id");
        return failure<QString>(APIError::invalidURL(address));
    }
    if (!hasUsableIds({locationBatch.mainRouteId}, address))
        return failure<QString>(APIError::invalidURL(address));
    QJsonArray breadcrumbs;
    // The positions are sent in the order of the batch. An empty batch is not held back; it goes
    // out with an empty array.
    for (const QJsonObject& location : locationBatch.locations)
        breadcrumbs.append(location);
    // The address carries the main route id, while the body carries the batch's own route id and
    // reroute index.
    return AnswerDecoder::text(perform(Call{.address = address,
                                            .method = "POST",
                                            .headers = makeHeaderForRouteTracking(),
                                            .contentType = kContentTypeHeaderJSONValue,
                                            .body = prettyJson(QJsonDocument(QJsonObject{
                                                {QStringLiteral("routeId"), locationBatch.routeId},
                                                {QStringLiteral("rerouteIndex"), locationBatch.reRouteIndex},
                                                {QStringLiteral("breadcrumbs"), breadcrumbs}})),
                                            .printsAddress = true},
                                       onOwnSubscription()));
}

rx::Publisher<rx::Unit, BackendError> NetworkManager::feedback(qint64 score, const QString& code,
                                                               const QString& comment)
{
    // The journey comes from the user store at the time of the call, not from the caller, so the
    // rating has to be sent while the store still holds the id of the trip it is about.
    const QString routeId = m_userStore.mainRouteId().value_or(QString());
    const QString address = rebased(LumraApi::feedback(routeId));
    // Without the journey's id the rating has nowhere to go.
    if (routeId.isEmpty()) {
        platform::Console::print("Trip feedback not sent: no main route id");
        return failure<rx::Unit>(APIError::invalidURL(address));
    }
    if (!hasUsableIds({routeId}, address))
        return failure<rx::Unit>(APIError::invalidURL(address));
    // Sent like a position batch, with the tracking headers and on the manager's own subscription,
    // so the screen that asked for the rating may close without stopping it.
    return AnswerDecoder::acknowledgement(
        perform(Call{.address = address,
                     .method = "POST",
                     .headers = makeHeaderForRouteTracking(),
                     .contentType = kContentTypeHeaderJSONValue,
                     .body = prettyJson(QJsonDocument(QJsonObject{{QStringLiteral("score"), score},
                                                                  {QStringLiteral("code"), code},
                                                                  {QStringLiteral("comments"), comment}})),
                     .printsAddress = true},
                onOwnSubscription()));
}

// Needs a signed-in user: without one the bearer step fails as unauthorized and the request is not
// sent. The list comes without its entity tag; fetchTaggedFavourites gives both.
rx::Publisher<QList<model::Favouritable>, BackendError> NetworkManager::fetchFavourites()
{
    return AnswerDecoder::favourites(perform(
        Call{.address = rebased(LumraApi::favouritesUrl()), .headers = securityHeaders()}, withBearer()));
}

// Replaces the stored list with this one and sets no condition, so it does not notice a change
// made elsewhere since the last fetch. The two conditional saves below exist for that case.
rx::Publisher<rx::Unit, BackendError>
NetworkManager::saveFavourites(const QList<model::Favouritable>& favourites)
{
    return AnswerDecoder::acknowledgement(
        perform(Call{.address = rebased(LumraApi::favouritesUrl()),
                     .method = "PUT",
                     .headers = securityHeaders(),
                     .contentType = kContentTypeHeaderJSONUTF8Value,
                     .body = prettyJson(QJsonDocument(model::toJsonArray(favourites)))},
                withBearer()));
}

rx::Publisher<TaggedFavourites, BackendError> NetworkManager::fetchTaggedFavourites()
{
    return perform(Call{.address = rebased(LumraApi::favouritesUrl()), .headers = securityHeaders()},
                   withBearerWholeAnswer())
        .flatMap([](const platform::HttpResponse& response) {
            // The tag is taken out here because the decoder sees only the body. Wrapping the body
            // in a Just lets the same decoder serve this call and fetchFavourites.
            const QByteArray tag = response.header("ETag");
            return AnswerDecoder::favourites(rx::Just<QByteArray, BackendError>(response.body))
                .map([tag](const QList<model::Favouritable>& list) {
                    return TaggedFavourites{list, tag};
                });
        });
}

// Saves only if the stored list still has the given tag, as from fetchTaggedFavourites or an
// earlier save. If-Match makes the server refuse the write when the list has changed since.
rx::Publisher<QByteArray, BackendError>
NetworkManager::saveFavouritesIfMatch(const QList<model::Favouritable>& favourites,
                                      const QByteArray& entityTag)
{
    platform::HttpHeaders headers = securityHeaders();
    // With an empty tag the header is left out, and the PUT goes without a condition, as in
    // saveFavourites.
    if (!entityTag.isEmpty())
        setHeader(headers, "If-Match", entityTag);
    return saveFavouritesWith(favourites, std::move(headers));
}

rx::Publisher<QByteArray, BackendError>
NetworkManager::saveFavouritesIfNoneExists(const QList<model::Favouritable>& favourites)
{
    platform::HttpHeaders headers = securityHeaders();
    // In HTTP "*" matches any existing version, so the server accepts the write only when no list
    // is stored yet. This suits a first save, where there is no tag to compare.
    setHeader(headers, "If-None-Match", "*");
    return saveFavouritesWith(favourites, std::move(headers));
}

// The shared end of both conditional saves; they differ only in the condition header set
// beforehand. It yields the entity tag of the answer, which can serve as the tag of the next
// saveFavouritesIfMatch without fetching the list again.
rx::Publisher<QByteArray, BackendError>
NetworkManager::saveFavouritesWith(const QList<model::Favouritable>& favourites,
                                   platform::HttpHeaders headers)
{
    return perform(Call{.address = rebased(LumraApi::favouritesUrl()),
                        .method = "PUT",
                        .headers = std::move(headers),
                        .contentType = kContentTypeHeaderJSONUTF8Value,
                        .body = prettyJson(QJsonDocument(model::toJsonArray(favourites)))},
                   withBearerWholeAnswer())
        .map([](const platform::HttpResponse& response) { return response.header("ETag"); });
}

} // namespace backend
