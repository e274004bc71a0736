/*
 * Ties one favourite stop to its departures store for a dashboard row. The store's list flows
 * through a subscription into the row's first departure, and a tapped capsule flows back as a
 * route filter and a reload. The filled capsule is kept as a position in routes().
 */
#include "favourites/dashboard_favourite_route_view_state.h"

#include <QVariantMap>

namespace favourites {

DashboardFavouriteRouteViewState::DashboardFavouriteRouteViewState(
    model::PointOfInterest poi, stops::ScheduledDeparturesStore& store,
    std::function<void(const model::PointOfInterest&)> selectFavouritePOIItem, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_selectFavouritePOIItem(std::move(selectFavouritePOIItem))
{
    setPointOfInterest(poi);
    const QPointer<DashboardFavouriteRouteViewState> weak(this);
    m_departuresCancellable =
        store.scheduledDeparturesPublisher().sink([weak](const stops::ScheduledDeparturesStore::Rows& rows) {
            if (!weak)
                return;
            // An empty list gives an empty row, so departure() returns null.
            weak->m_departure = rows.isEmpty() ? stops::ScheduledDeparturesStore::Row() : rows.first();
            Q_EMIT weak->departureChanged();
        });
}

DashboardFavouriteRouteViewState::~DashboardFavouriteRouteViewState()
{
    // Stops the callback before the members it writes to are destroyed.
    m_departuresCancellable.cancel();
}

QList<model::Route> DashboardFavouriteRouteViewState::routes() const
{
    return poi().favouritedRoutes.isEmpty() ? poi().routes : poi().favouritedRoutes;
}

QVariantList DashboardFavouriteRouteViewState::routesValue() const
{
    QVariantList list;
    for (const model::Route& route : routes()) {
        list.append(QVariantMap{{QStringLiteral("name"), route.name},
                                {QStringLiteral("hexColor"), route.hexColor},
                                {QStringLiteral("nightService"), route.nightService}});
    }
    return list;
}

void DashboardFavouriteRouteViewState::focusOnRoute(int index)
{
    const QList<model::Route> list = routes();
    // An index left over from a longer route list is ignored.
    if (index >= 0 && index < list.size())
        doFocusOnRoute(list.at(index));
}

void DashboardFavouriteRouteViewState::doFocusOnRoute(const model::Route& route)
{
    if (m_store) {
        // The filter is set before the reload, so that the request already asks for this route.
        m_store->setFilteredRouteIds({route.id});
        // Also replaces the pending poll, so that later polls ask for this route.
        m_store->reloadScheduledDepartures();
        m_store->setScheduledDepartures({});
    }
    const qsizetype position = routes().indexOf(route);
    // A route not found in the list has position -1, which becomes 0 and fills the first capsule.
    setActiveFilter(position < 0 ? 0 : int(position));
}

void DashboardFavouriteRouteViewState::selectDeparture()
{
    if (m_selectFavouritePOIItem)
        m_selectFavouritePOIItem(poi());
}

} // namespace favourites
