/*
 * Loads one car park's details and holds them, with the load state, the last error and the car
 * park as a place, for a card to observe. The constructor starts the first load, and a later
 * fetchDetails replaces one still running. Answers arrive on the main scheduler and go out through
 * the published properties. The request and the distance both measure from referencePoint, and
 * updateParking overlays newer price and bay figures on the details already loaded.
 */
#include "parking/poi_parking_details_store.h"

#include "map/parking_kind.h"
#include "model/destination_result.h"
#include "parking/parking_time_store.h"
#include "platform/console.h"
#include "platform/geodesic.h"
#include "rx/scheduler.h"

#include <cmath>

namespace parking {

POIParkingDetailsStore::POIParkingDetailsStore(QString pointOfInterestId, model::POIParkingType parkingType,
                                               QString detailUrl, parking::ParkingTimeStore* parkingTimeStore,
                                               backend::POIParkingDetailsDataSource& dataSource,
                                               const backend::UserLocationDataSource& usersLocationDataSource,
                                               platform::UrlOpener& urlOpener,
                                               LocationSearchResultPtr selectedSearchResult, QObject* parent)
    : QObject(parent)
    , m_pointOfInterestId(std::move(pointOfInterestId))
    , m_parkingType(parkingType)
    , m_detailUrl(std::move(detailUrl))
    , m_parkingTimeStore(parkingTimeStore)
    , m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_urlOpener(urlOpener)
    , m_selectedSearchResult(std::move(selectedSearchResult))
{
    // The sink holds a plain this, so the subscription must not outlive the store; the destructor
    // cancels it.
    m_locationSubscription = m_usersLocationDataSource.usersLocation().publisher().sink(
        [this](const backend::UserLocationDataSource::OptionalCoordinate& position) {
            // A move from one known position to another stops here, so the signal marks only
            // gaining or losing a position.
            if (m_isUserLocationVisible == position.has_value())
                return;
            m_isUserLocationVisible = position.has_value();
            Q_EMIT isUserLocationVisibleChanged();
        });
    // Runs inside the constructor, so a listener connected afterwards has missed these first
    // changes and must read the current state.
    fetchDetails();
}

POIParkingDetailsStore::~POIParkingDetailsStore()
{
    m_fetchDetailsCancellable.cancel();
    m_locationSubscription.cancel();
    platform::Console::print("deinit POIParkingDetailsStore");
}

void POIParkingDetailsStore::cancelFetchDetails()
{
    m_fetchDetailsCancellable.cancel();
    // Only the query is reset: a cancelled retry ends idle with the earlier details still held,
    // its old failure already cleared when the retry began.
    if (query().isLoading())
        setQuery(Query::idle());
}

std::optional<std::pair<double, double>> POIParkingDetailsStore::referencePoint() const
{
    if (m_selectedSearchResult) {
        const model::Geometry geometry = m_selectedSearchResult->geometry();
        return std::pair{geometry.latitude, geometry.longitude};
    }
    if (const auto& position = m_usersLocationDataSource.usersLocation().value())
        return std::pair{position->latitude, position->longitude};
    return std::nullopt;
}

void POIParkingDetailsStore::fetchDetails()
{
    setQuery(Query::loading());
    m_fetchDetailsCancellable.cancel();
    // Clears the earlier failure, which the subject would otherwise keep as its current value
    // during the new load.
    m_presentErrorAlert.send(std::nullopt);

    std::optional<QString> startTime;
    std::optional<QString> endTime;
    // The stay store is held by a weak pointer, so this is also false once it has been destroyed;
    // the request then carries no times.
    if (m_parkingTimeStore) {
        const auto stay = m_parkingTimeStore->currentStayToPrice();
        const QTimeZone deviceZone = m_parkingTimeStore->clock().timeZone();
        startTime = parking::ParkingTimeStore::requestTimeText(stay.start, deviceZone);
        endTime = parking::ParkingTimeStore::requestTimeText(stay.end, deviceZone);
    }
    std::optional<double> latitude;
    std::optional<double> longitude;
    if (const auto point = referencePoint()) {
        latitude = point->first;
        longitude = point->second;
    }
    const QString kind = model::rawValue(m_parkingType);
    QString facilityId = m_pointOfInterestId;
    // With a kind text of K, the id K_12 becomes 12; an id without that text passes unchanged.
    facilityId.remove(kind + QLatin1Char('_'));

    // The callbacks run later, so each checks that the store still lives before touching it.
    QPointer<POIParkingDetailsStore> weak(this);
    m_fetchDetailsCancellable =
        m_dataSource.fetchPOIParkingDetails(facilityId, kind, startTime, endTime, latitude, longitude)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak](const model::POIParking& facility) {
                    if (!weak)
                        return;
                    weak->setPOIParking(facility);
                    weak->setLocationSearchResult(std::make_shared<model::DestinationResult>(
                        facility.id, model::Geometry::point(facility.lat, facility.lng), facility.name,
                        facility.address, QString()));
                },
                [weak](const rx::Completion<backend::BackendError>& completion) {
                    if (!weak)
                        return;
                    if (completion.isFinished()) {
                        weak->setQuery(weak->query().ended());
                        return;
                    }
                    platform::Console::print("Error :", completion.error().description());
                    // The query takes the failure before the alert is sent, so an alert listener
                    // already finds hasError true.
                    weak->setQuery(Query::failed(completion.error()));
                    weak->m_presentErrorAlert.send(completion.error());
                });
}

std::optional<qint64> POIParkingDetailsStore::getDistance() const
{
    const LocationSearchResultPtr& place = locationSearchResult();
    if (!place)
        return std::nullopt;
    const auto from = referencePoint();
    if (!from)
        return std::nullopt;
    const model::Geometry to = place->geometry();
    // Cut, not rounded: 149.9 metres gives 149.
    const double metres = platform::geodesicDistance(from->first, from->second, to.latitude, to.longitude);
    return static_cast<qint64>(std::trunc(metres));
}

void POIParkingDetailsStore::updateParking(const map::POIParkingAnnotationPtr& searchPoi)
{
    // A missing marker, or one whose kind has a shape other than pins, leaves the details as they
    // were.
    if (!searchPoi || map::parkingKind(searchPoi->type()).shape != map::ParkingShape::pins)
        return;
    if (!pOIParking())
        return;
    // Each figure is its own change, as the card redraws on each.
    model::POIParking facility = *pOIParking();
    facility.cost = searchPoi->cost;
    // Listeners pass through two mixed states: the new cost with both old bay figures, then the
    // new numOfBays with the old freeBays.
    setPOIParking(facility);
    facility.numOfBays = searchPoi->numOfBays;
    setPOIParking(facility);
    facility.freeBays = searchPoi->freeBays;
    setPOIParking(facility);
}

} // namespace parking
