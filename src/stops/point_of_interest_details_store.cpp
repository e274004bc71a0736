/*
 * Runs one stop card's data: it fetches the stop's details, owns the departures store and swaps
 * the timetable store as the focus moves. A details answer is completed with the local favourite
 * data and published as the stop, then as a journey end. The departures store watches the route
 * filter published here and reports its focus back, which decides whether a timetable store
 * exists. Details and focus run independently, so a failed details fetch leaves the departures
 * alone.
 */
#include "stops/point_of_interest_details_store.h"

#include "model/destination_result.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace stops {

PointOfInterestDetailsStore::PointOfInterestDetailsStore(QString pointOfInterestId, Services services,
                                                         QList<model::Route> selectedRoutesFilters,
                                                         QList<model::Route> favouriteRoutes, QObject* parent)
    : QObject(parent)
    , m_pointOfInterestId(std::move(pointOfInterestId))
    , m_dataSource(services.details)
    , m_timetableDataSource(services.timetable)
    , m_analytics(services.analytics)
    , m_favourites(services.favourites)
    , m_presentErrorAlert(std::nullopt)
{
    // The filter is filled before the departures store is given its publisher, so that store
    // starts from the chosen routes and not from an empty filter, which would mean all routes.
    setSelectedRoutesFilters(selectedRoutesFilters);
    m_favouriteRoutes = std::move(favouriteRoutes);
    m_scheduledDeparturesStore = std::make_unique<ScheduledDeparturesStore>(
        m_pointOfInterestId, services.departures, services.configuration, selectedRoutesFiltersPublisher(),
        services.clock);
    m_focusCancellable = m_scheduledDeparturesStore->onFocusScheduledDeparturePublisher().sink(
        [this](const ScheduledDeparturesStore::Row& focused) { focusChanged(focused); });
    fetchDetails();
}

PointOfInterestDetailsStore::~PointOfInterestDetailsStore()
{
    m_fetchDetailsCancellable.cancel();
    platform::Console::print("deinit PointOfInterestDetailsStore");
    // The focus subscription ends before the stores are destroyed, so tearing them down can't call
    // back into this object and make a new timetable.
    m_focusCancellable.cancel();
    m_ownedTimetableStore.reset();
    m_scheduledDeparturesStore.reset();
}

void PointOfInterestDetailsStore::cancelFetchDetails()
{
    m_fetchDetailsCancellable.cancel();
}

void PointOfInterestDetailsStore::setFilteredRouteIds(const QStringList& routeIds)
{
    // Goes straight to the departures store; the published route filter here stays unchanged.
    m_scheduledDeparturesStore->setFilteredRouteIds(routeIds);
}

void PointOfInterestDetailsStore::fetchDetails()
{
    // Without this, an older request could still answer after the newer one and overwrite its
    // result.
    m_fetchDetailsCancellable.cancel();
    m_presentErrorAlert.send(std::nullopt);

    QPointer<PointOfInterestDetailsStore> weak(this);
    m_fetchDetailsCancellable =
        m_dataSource.fetchPointOfInterestDetails(m_pointOfInterestId)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak](const model::GeoJSONFeature<model::PointOfInterest>& feature) {
                    if (!weak)
                        return;
                    model::PointOfInterest stop = feature.properties;
                    // The favourite mark is looked up when the answer arrives, not when the
                    // request starts, and replaces whatever mark the answer carried.
                    stop.isFavourite = weak->m_favourites.isPOIFavourited(weak->m_pointOfInterestId);
                    stop.favouritedRoutes = weak->m_favouriteRoutes;
                    weak->setPointOfInterest(stop);
                    // The feature's own point, not the properties' one.
                    weak->setLocationSearchResult(std::make_shared<model::DestinationResult>(
                        stop.id, feature.geometry, stop.name, stop.address, QString()));
                },
                [weak](const rx::Completion<backend::BackendError>& completion) {
                    // Success needs no work here, as the value handler has already published the
                    // stop. After a failure the previously shown stop stays in place.
                    if (!weak || completion.isFinished())
                        return;
                    platform::Console::print("Error :", completion.error().description());
                    weak->m_presentErrorAlert.send(completion.error());
                });
}

void PointOfInterestDetailsStore::focusChanged(const ScheduledDeparturesStore::Row& focused)
{
    // Focusing the same departure again keeps the loaded timetable: a redraw never reloads the run.
    if (focused && m_ownedTimetableStore && *m_ownedTimetableStore->scheduledDeparture() == *focused)
        return;
    // With no focus before or after, publishing null again would only disturb the observers.
    if (!focused && !m_ownedTimetableStore)
        return;
    // The old store is kept alive until the new pointer is published. Going from departure A to B,
    // the store for B is made and announced while A's still exists, so observers can let go of A
    // first. When the focus clears, null is announced in the same way.
    std::unique_ptr<DepartureTimetableStore> previous = std::move(m_ownedTimetableStore);
    if (focused)
        m_ownedTimetableStore =
            std::make_unique<DepartureTimetableStore>(focused, m_timetableDataSource, m_analytics);
    m_departureTimetableStore.set(m_ownedTimetableStore.get());
    // Its watchers have moved on; its request goes with it.
    previous.reset();
}

} // namespace stops
