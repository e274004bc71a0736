#pragma once

#include "model/point_of_interest.h"
#include "model/route.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"
#include "stops/scheduled_departure_list_item.h"
#include "stops/scheduled_departures_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace favourites {

// The dashboard's row of one favourite stop: its routes as capsules, of which one is drawn filled,
// and the next departure of the stop's departures store. A capsule narrows the departures to its
// route; the departure opens the stop's card.
class DashboardFavouriteRouteViewState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard makes one per favourite stop")

    Q_PROPERTY(QString stopName READ stopName NOTIFY pointOfInterestChanged)
    // The capsules, each {"name", "hexColor", "nightService"}; routes without a name are in the list
    // (their positions count) but draw no capsule.
    Q_PROPERTY(QVariantList routes READ routesValue NOTIFY pointOfInterestChanged)
    Q_PROPERTY(bool hasRouteStrip READ hasRouteStrip NOTIFY pointOfInterestChanged)
    // The stop as the favourites hold it now (its details loaded, say); the filled capsule stays.
    RX_PUBLISHED_NOTIFY(model::PointOfInterest, poi, setPointOfInterest, pointOfInterestChanged)
    // The position of the filled capsule.
    RX_PROPERTY_READONLY(int, activeFilter, setActiveFilter, 0)
    // The first departure of the store's list; null while the list is empty.
    Q_PROPERTY(stops::ScheduledDepartureListItem* departure READ departure NOTIFY departureChanged)

public:
    // The store must outlive the row.
    DashboardFavouriteRouteViewState(
        model::PointOfInterest poi, stops::ScheduledDeparturesStore& store,
        std::function<void(const model::PointOfInterest&)> selectFavouritePOIItem, QObject* parent = nullptr);
    ~DashboardFavouriteRouteViewState() override;

    QString stopName() const { return poi().name; }
    // The stop's chosen routes, or all its routes when none was chosen.
    QList<model::Route> routes() const;
    QVariantList routesValue() const;
    bool hasRouteStrip() const { return !routes().isEmpty(); }
    stops::ScheduledDepartureListItem* departure() const { return m_departure.get(); }

    // The capsule at this position of the route list.
    Q_INVOKABLE void focusOnRoute(int index);
    // Narrows the departures to the route at once: the list empties until the new answer.
    void doFocusOnRoute(const model::Route& route);
    // The departure was tapped.
    Q_INVOKABLE void selectDeparture();

Q_SIGNALS:
    void pointOfInterestChanged();
    void departureChanged();

private:
    QPointer<stops::ScheduledDeparturesStore> m_store;
    std::function<void(const model::PointOfInterest&)> m_selectFavouritePOIItem;
    stops::ScheduledDeparturesStore::Row m_departure;
    rx::Cancellable m_departuresCancellable;
};

} // namespace favourites
