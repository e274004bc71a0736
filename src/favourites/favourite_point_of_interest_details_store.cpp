/*
 * Loads the details of one favourite stop and sets up its departures. Construction sets the route
 * filter, builds the departures store on that filter's publisher and then requests the details. A
 * successful answer goes through detailsLoaded, which puts the user's chosen routes back with
 * keptRoutes, hands the stop to the callback and then publishes it with a search result built from
 * it. A failure reaches only the error subject, so a stop published earlier stays in place.
 */
#include "favourites/favourite_point_of_interest_details_store.h"

#include "model/destination_result.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <algorithm>

namespace favourites {

FavouritePointOfInterestDetailsStore::FavouritePointOfInterestDetailsStore(
    QString pointOfInterestId, Services services, Routes favouriteRoutes, Routes selectedRoutesFilters,
    std::function<void(const model::PointOfInterest&)> stopLoaded, QObject* parent)
    : QObject(parent)
    , m_pointOfInterestId(std::move(pointOfInterestId))
    , m_services(services)
    , m_favouriteRoutes(std::move(favouriteRoutes))
    , m_stopLoaded(std::move(stopLoaded))
{
    // Set before the departures follow it, so that their first request is for this filter alone.
    setSelectedRoutesFilters(selectedRoutesFilters);
    // Reads the id from the member, because the parameter was moved from in the initialiser list.
    m_scheduledDeparturesStore = std::make_unique<stops::ScheduledDeparturesStore>(
        m_pointOfInterestId, m_services.departures, m_services.configuration,
        selectedRoutesFiltersPublisher(), m_services.clock);
    fetchDetails();
}

FavouritePointOfInterestDetailsStore::~FavouritePointOfInterestDetailsStore()
{
    m_fetchDetailsCancellable.cancel();
    platform::Console::print("deinit FavouritePointOfInterestDetailsStore");
}

void FavouritePointOfInterestDetailsStore::fetchDetails()
{
    // A repeated call drops the request still running, so that two loads do not compete to set the
    // stop.
    m_fetchDetailsCancellable.cancel();
    m_presentErrorAlert.send(std::nullopt);
    // The callbacks are delivered through the main scheduler; the QPointer turns null once the
    // store is destroyed, and they then do nothing.
    const QPointer<FavouritePointOfInterestDetailsStore> weak(this);
    m_fetchDetailsCancellable =
        m_services.details.fetchPointOfInterestDetails(m_pointOfInterestId)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak](const model::GeoJSONFeature<model::PointOfInterest>& feature) {
                    if (weak)
                        weak->detailsLoaded(feature.properties, feature.geometry);
                },
                [weak](const rx::Completion<backend::BackendError>& completion) {
                    // A normal end of the request also arrives here and has no error to read.
                    if (!weak || completion.isFinished())
                        return;
                    platform::Console::print("Error :", completion.error().description());
                    weak->m_presentErrorAlert.send(completion.error());
                });
}

// With chosen ids 1, 2, 3, favourite entries 3, 1, 9 and a stop whose routes include 2, the result
// is 3, 1, 2: the first loop drops 9, the second adds 2.
FavouritePointOfInterestDetailsStore::Routes
FavouritePointOfInterestDetailsStore::keptRoutes(const model::PointOfInterest& loaded, const Routes& chosen)
{
    const auto isChosen = [&chosen](const model::Route& route) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [&](const model::Route& c) { return c.id == route.id; });
    };
    Routes kept;
    for (const model::Route& route : loaded.favouritedRoutes) {
        if (isChosen(route))
            kept.append(route);
    }
    const auto byId = [](const Routes& routes, const QString& id) {
        return std::find_if(routes.begin(), routes.end(),
                            [&id](const model::Route& r) { return r.id == id; });
    };
    for (const model::Route& choice : chosen) {
        // Searches the list as it grows, so an id chosen twice is added here once.
        if (byId(kept, choice.id) != kept.end())
            continue;
        const auto route = byId(loaded.routes, choice.id);
        kept.append(route != loaded.routes.end() ? *route : choice);
    }
    return kept;
}

void FavouritePointOfInterestDetailsStore::detailsLoaded(const model::PointOfInterest& loaded,
                                                         const model::Geometry& geometry)
{
    model::PointOfInterest stop = loaded;
    stop.favouritedRoutes = keptRoutes(loaded, m_favouriteRoutes);
    // Runs before the property is set, so observers of the property find the callback's work
    // already done.
    if (m_stopLoaded)
        m_stopLoaded(stop);
    setPointOfInterest(stop);
    setLocationSearchResult(
        std::make_shared<model::DestinationResult>(stop.id, geometry, stop.name, stop.address, QString()));
}

} // namespace favourites
