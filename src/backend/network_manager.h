#pragma once

#include "backend/departure_timetable_data_source.h"
#include "backend/favourites_data_source.h"
#include "backend/journey_search_data_source.h"
#include "backend/launch_configuration_data_source.h"
#include "backend/location_tracking_data_source.h"
#include "backend/map_data_source.h"
#include "backend/network_request_manager.h"
#include "backend/poi_parking_details_data_source.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_data_source.h"
#include "backend/search_destination_data_source.h"
#include "backend/search_place_data_source.h"
#include "backend/tbt_feedback_data_source.h"
#include "model/location_batch.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/http_client.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace backend {

class UserDataSource;
class UserStore;

// The app's one client of the backend API: every endpoint, the common headers, and the exchange of the
// signed-in user's identity token for the backend's bearer token.
class NetworkManager final : public QObject,
                             public LaunchConfigurationDataSource,
                             public MapDataSource,
                             public PointOfInterestDetailsDataSource,
                             public ScheduledDeparturesDataSource,
                             public DepartureTimetableDataSource,
                             public POIParkingDetailsDataSource,
                             public SearchDestinationDataSource,
                             public SearchPlaceDataSource,
                             public JourneySearchDataSource,
                             public TBTFeedbackDataSource,
                             public LocationTrackingDataSource,
                             public FavouritesDataSource {
    Q_OBJECT
public:
    using Headers = QMap<QString, QString>;

    // session nullptr: a client of its own with 20 s limits for waiting and for the whole transfer.
    // identity: where the identity token comes from; device: the device the headers describe; both
    // required. userStore and clock (the request times, the zone answers are read in) must outlive the
    // client. apiBase: the whole base address in place of the
    // build's (a loopback backend).
    NetworkManager(std::shared_ptr<platform::HttpClient> session, std::optional<Headers> additionalHeaders,
                   UserStore& userStore, std::shared_ptr<UserDataSource> identity,
                   std::shared_ptr<platform::DeviceInfo> device, const platform::Clock& clock,
                   std::optional<QString> apiBase = std::nullopt, QObject* parent = nullptr);
    ~NetworkManager() override;

    // The bearer token, and the identity token it was (or is being) exchanged for.
    std::optional<QString> jwt;
    std::optional<QString> firebaseUserToken;

    // The headers of every call, built afresh on each call.
    platform::HttpHeaders headers() const;
    // The common headers with the position-batch and feedback calls' own timestamp (with seconds) and
    // session fields, which extra headers cannot replace.
    platform::HttpHeaders makeHeaderForRouteTracking() const;
    // The request with "Authorization: Bearer <token>" added, once the token exchange is done;
    // forceRefresh: from a refreshed identity token, exchanged afresh.
    rx::Publisher<platform::HttpRequest, BackendError>
    establishUserAuthentication(const platform::HttpRequest& request, bool forceRefresh = false);

    rx::Publisher<model::LaunchConfiguration, BackendError> fetchLaunchConfiguration() override;
    rx::Publisher<model::StopsAnswer, BackendError> fetchPointsOfInterest(const std::optional<QString>& type,
                                                                          double latitude, double longitude,
                                                                          qint64 radius,
                                                                          double zoom) override;
    rx::Publisher<model::ParkingAnswer, BackendError>
    fetchPOIParking(const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                    double latitude, double longitude, qint64 radius, const LumraApi::Bounds& bounds,
                    double zoom, double vehicleHeight) override;
    rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, BackendError>
    fetchPointOfInterestDetails(const QString& id) override;
    rx::Publisher<model::POIParking, BackendError>
    fetchPOIParkingDetails(const QString& parkingId, const QString& type,
                           const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                           std::optional<double> latitude, std::optional<double> longitude) override;
    rx::Publisher<model::ScheduledDepartures, BackendError>
    fetchScheduledDepartures(const QString& pointOfInterestId, const QStringList& routeIds,
                             qint64 limit) override;
    rx::Publisher<model::DepartureTimetable, BackendError>
    fetchDepartureTimetable(const QString& path) override;
    rx::Publisher<QList<model::DestinationResult>, BackendError>
    searchDestinationsData(const QString& searchText,
                           const std::optional<model::Coordinate>& proximityCoordinate) override;
    rx::Publisher<QList<model::DestinationResult>, BackendError>
    searchPlaceData(const model::Coordinate& coordinate) override;
    rx::Publisher<model::JourneyRoutes, BackendError>
    searchJourneyPlanner(const model::Coordinate& fromCoordinate, const model::Coordinate& toCoordinate,
                         const QString& transportTypes, const std::optional<QDateTime>& departingAt,
                         const std::optional<QDateTime>& arrivingBy, model::SortType sortType) override;
    // Sends the batch at once, once; the publisher gives that one upload's outcome to every subscriber.
    rx::Publisher<QString, BackendError>
    trackUserLocation(const model::LocationBatch& locationBatch) override;
    // Sends at once, even when the publisher is dropped; nothing without a main route id.
    rx::Publisher<rx::Unit, BackendError> feedback(qint64 score, const QString& code,
                                                   const QString& comment) override;
    rx::Publisher<QList<model::Favouritable>, BackendError> fetchFavourites() override;
    rx::Publisher<rx::Unit, BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override;
    rx::Publisher<TaggedFavourites, BackendError> fetchTaggedFavourites() override;
    // Sends "If-Match" with the tag, when there is one.
    rx::Publisher<QByteArray, BackendError>
    saveFavouritesIfMatch(const QList<model::Favouritable>& favourites, const QByteArray& entityTag) override;
    // Sends "If-None-Match: *".
    rx::Publisher<QByteArray, BackendError>
    saveFavouritesIfNoneExists(const QList<model::Favouritable>& favourites) override;

    // The base address every endpoint starts with.
    QString apiBase() const;
    // Requests started by the client itself that have not finished yet.
    std::size_t ownRequestsInFlight() const { return m_ownRequests.size(); }

private:
    // One request to the backend as an endpoint describes it.
    struct Call {
        QString address{};
        QByteArray method = "GET";
        platform::HttpHeaders headers{};
        // A body goes with the value of its Content-Type header.
        QByteArray contentType{};
        QByteArray body{};
        // Writes the address, as sent, to the console.
        bool printsAddress = false;
    };
    template <class T>
    using Sender = std::function<rx::Publisher<T, BackendError>(const platform::HttpRequest&)>;

    // Builds the call's request and hands it to send. An address that does not parse fails at once with
    // invalidURL, and nothing is sent.
    template <class T>
    rx::Publisher<T, BackendError> perform(Call call, const Sender<T>& send) const;
    // Through the runner, with that many retries.
    Sender<QByteArray> viaRunner(int retryCount);
    // Once, on the client's own subscription (sendOnOwnSubscription).
    Sender<QByteArray> onOwnSubscription();
    // With the bearer token (sendWithBearer).
    Sender<QByteArray> withBearer();
    // The same, giving the whole answer.
    Sender<platform::HttpResponse> withBearerWholeAnswer();
    // Sends the request with the bearer token; a token the backend refuses (401) is refreshed once and
    // the request sent once more.
    template <class T>
    rx::Publisher<T, BackendError> sendAuthorised(
        const platform::HttpRequest& request,
        std::function<rx::Publisher<T, BackendError>(NetworkRequestManager&, const platform::HttpRequest&)>
            send);

    rx::Publisher<QString, BackendError> establishUserAuthentication(bool forceRefresh = false);
    platform::HttpHeaders securityHeaders() const;
    // A favourites PUT with these headers; gives the saved list's tag.
    rx::Publisher<QByteArray, BackendError> saveFavouritesWith(const QList<model::Favouritable>& favourites,
                                                               platform::HttpHeaders headers);
    void setDeviceIdHeader(platform::HttpHeaders& h) const;
    void setSessionHeaders(platform::HttpHeaders& h) const;
    // The builder's address on this client's base.
    QString rebased(const QString& address) const;
    std::optional<platform::HttpRequest> makeRequest(const QString& address, const QByteArray& method,
                                                     platform::HttpHeaders headers) const;
    // A GET through the runner.
    rx::Publisher<QByteArray, BackendError> send(const QString& address, platform::HttpHeaders headers,
                                                 int retryCount);
    rx::Publisher<QByteArray, BackendError> sendOnOwnSubscription(const platform::HttpRequest& request);
    rx::Publisher<QByteArray, BackendError> sendWithBearer(const platform::HttpRequest& request);
    // The place search's and the reverse lookup's common GET, its address on the console.
    rx::Publisher<QList<model::DestinationResult>, BackendError> searchPlaces(const QString& address);

    UserStore& m_userStore;
    std::shared_ptr<UserDataSource> m_identity;
    std::shared_ptr<platform::DeviceInfo> m_device;
    const platform::Clock& m_clock;
    std::optional<Headers> m_additionalHeaders;
    std::optional<QString> m_apiBase;
    NetworkRequestManager m_networkRequestManager;
    rx::CancellableSet m_cancellables;
    std::map<quint64, rx::Cancellable> m_ownRequests;
    quint64 m_nextOwnRequest = 0;
};

} // namespace backend
