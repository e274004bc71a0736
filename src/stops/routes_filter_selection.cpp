/*
 * Translates between the store's route filter and the capsules a view draws. Reading goes through
 * capsules(), which builds the whole list afresh from the store's stop and filter; tapping goes
 * through RouteFilterRules and back into the store. No selection is kept here, so the store stays
 * the one source of it, and its two change signals are forwarded as capsulesChanged to make views
 * read again.
 */
#include "stops/routes_filter_selection.h"

#include "kit/localized_string.h"
#include "stops/route_filter_rules.h"

#include <QVariantMap>

namespace stops {

RoutesFilterSelection::RoutesFilterSelection(QObject* parent)
    : QObject(parent)
{
}

void RoutesFilterSelection::setStore(PointOfInterestDetailsStore* store)
{
    if (m_store == store)
        return;
    // Without this the previous store would go on triggering capsulesChanged. On the first call
    // both connections are still empty, and disconnecting them does nothing.
    disconnect(m_stopConnection);
    disconnect(m_filterConnection);
    m_store = store;
    if (store) {
        m_stopConnection = connect(store, &PointOfInterestDetailsStore::pointOfInterestChanged, this,
                                   &RoutesFilterSelection::capsulesChanged);
        m_filterConnection = connect(store, &PointOfInterestDetailsStore::selectedRoutesFiltersChanged, this,
                                     &RoutesFilterSelection::capsulesChanged);
    }
    Q_EMIT storeChanged();
    Q_EMIT capsulesChanged();
}

QVariantList RoutesFilterSelection::capsules() const
{
    // The pointer clears itself when the store is destroyed, so this covers a lost store as well
    // as one that was not set or has no stop yet.
    if (!m_store || !m_store->pointOfInterest())
        return {};
    const model::PointOfInterest& stop = *m_store->pointOfInterest();
    const QList<model::Route>& selected = m_store->selectedRoutesFilters();
    QVariantList list;
    list.append(QVariantMap{
        {u"key"_qs, QString()},
        {u"name"_qs, kit::LocalizedString::Routes::show_all() + u' ' + model::titlePlural(stop.type)},
        {u"type"_qs, model::rawValue(stop.type)},
        {u"hexColor"_qs, QString()},
        {u"nightService"_qs, false},
        {u"selected"_qs, RouteFilterRules::isSelected(std::nullopt, selected)},
        {u"showFavIndicator"_qs, false},
    });
    for (const model::Route& route : stop.routes) {
        list.append(QVariantMap{
            {u"key"_qs, route.id},
            {u"name"_qs, route.name},
            {u"type"_qs, model::rawValue(stop.type)},
            {u"hexColor"_qs, route.hexColor},
            {u"nightService"_qs, route.nightService},
            {u"selected"_qs, RouteFilterRules::isSelected(route, selected)},
            {u"showFavIndicator"_qs,
             RouteFilterRules::showsFavouriteIndicator(route, stop.isFavourite, stop.favouritedRoutes)},
        });
    }
    return list;
}

void RoutesFilterSelection::tap(int index, bool wasSelected)
{
    // There is one capsule more than there are routes, so an index equal to the route count is
    // still valid. With three routes, 0 to 3 pass, and 3 means routes.at(2).
    if (!m_store || !m_store->pointOfInterest() || index < 0 ||
        index > m_store->pointOfInterest()->routes.size())
        return;
    RouteFilterRules::Tap tap;
    // Index 0 leaves the route empty, which tapped answers with an empty selection.
    if (index > 0)
        tap.route = m_store->pointOfInterest()->routes.at(index - 1);
    m_store->setSelectedRoutesFilters(
        RouteFilterRules::tapped(tap, wasSelected, m_store->selectedRoutesFilters()));
}

} // namespace stops
