#pragma once

#include "api_request.h"
#include "backend_clock.h"
#include "favourites_store.h"
#include "http_reply.h"
#include "identity_service.h"
#include "journey_planner.h"
#include "parking_service.h"
#include "token_signer.h"

#include <functional>

namespace sample {

// The REST API below "/api": checks the client credentials and answers every endpoint from
// the sample city.
class BackendApi {
public:
    struct Settings {
        QString clientId;
        QString clientSecret;
        QString securityClientId;
        QString securityClientSecret;
        QString configFile;      // served for every edition when set
        QString configDirectory; // "<edition>.json" files; the built-in copies when missing
        QString dataDirectory;
        int tokenLifetimeSeconds = 3600;
        qint64 logLimitBytes = 8 * 1024 * 1024; // per log file, one older file kept
    };

    BackendApi(const SampleCity& city, const BackendClock& clock, IdentityService& identity,
               const TokenSigner& signer, Settings settings);

    // A request whose path starts with "/api".
    HttpReply handle(const ApiRequest& request);
    // What a request whose body has not come yet is refused with (unknown endpoint, wrong method,
    // wrong credentials), so that no body is read for it; nothing when it may go on.
    std::optional<HttpReply> refusalBeforeBody(const ApiRequest& head);

private:
    enum class Pair { Mobility, Security };

    // The answer to the request, or only its refusal when `answer` is false.
    std::optional<HttpReply> route(const ApiRequest& request, bool answer);
    std::optional<HttpReply> checkCredentials(const ApiRequest& request, Pair pair) const;
    HttpReply appConfig(const ApiRequest& request) const;
    HttpReply stops(const ApiRequest& request) const;
    HttpReply stopDetails(const QString& id) const;
    HttpReply departures(const QString& id, const ApiRequest& request) const;
    HttpReply run(const QString& runId) const;
    HttpReply placeSearch(const ApiRequest& request) const;
    HttpReply placeAt(const ApiRequest& request) const;
    HttpReply journeys(const ApiRequest& request) const;
    HttpReply parkingArea(const ApiRequest& request) const;
    HttpReply parkingDetails(const QString& kind, const QString& id, const ApiRequest& request) const;
    HttpReply recordLocations(const QString& routeId, const ApiRequest& request) const;
    HttpReply recordFeedback(const QString& routeId, const ApiRequest& request) const;
    HttpReply authenticate(const ApiRequest& request) const;
    HttpReply favourites(const ApiRequest& request);
    // The user of a valid, unexpired bearer token in the request.
    std::optional<QString> bearerUid(const ApiRequest& request) const;

    // The answer to a favourites call around the stored list.
    static QByteArray favouritesAnswer(const QByteArray& list);
    std::optional<ParkingStay> stayOf(const ApiRequest& request, QString* error) const;
    void appendLog(const QString& file, const QJsonObject& entry) const;

    const SampleCity& m_city;
    const BackendClock& m_clock;
    IdentityService& m_identity;
    const TokenSigner& m_signer;
    Settings m_settings;
    TransitSchedule m_schedule;
    JourneyPlanner m_planner;
    ParkingService m_parking;
    FavouritesStore m_favourites;
};

} // namespace sample
