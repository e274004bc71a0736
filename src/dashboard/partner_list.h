#pragma once

#include "favourites/dashboard_favourite_route_view_state.h"
#include "map/filter_poi_type.h"
#include "parking/off_street_parking_list.h"
#include "rx/cancellable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace stops {
class ScheduledDeparturesStore;
}

namespace dashboard {

class HomeCardSlot;

// The list under the home card's search bar: the favourite places as pills with an add pill, the
// favourite stops with their next departures and the partner offers, each where its feature is
// offered; or, while the map shows parking, the off-street car parks alone. It keeps nothing of its
// own: it follows the favourites, the map's filter and the launch configuration.
class PartnerList final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home card makes its list")
    Q_PROPERTY(bool isParkingMode READ isParkingMode NOTIFY changed)
    Q_PROPERTY(bool favouritesOffered READ favouritesOffered NOTIFY changed)
    Q_PROPERTY(bool offersOffered READ offersOffered NOTIFY changed)
    // The places row: shown only where favourites are offered and the map does not show parking.
    Q_PROPERTY(bool showsFavouritePlaces READ showsFavouritePlaces NOTIFY changed)
    // Each place as {uniqueId, name, icon}, in the favourites' order.
    Q_PROPERTY(QVariantList favouritePlaces READ favouritePlaces NOTIFY changed)
    Q_PROPERTY(bool showsFavouriteStops READ showsFavouriteStops NOTIFY changed)
    // One row per favourite stop that has departures, in the favourites' order.
    Q_PROPERTY(QList<QObject*> favouriteStopRows READ favouriteStopRows NOTIFY changed)
    // Each offer as OfferDiscountStore gives it, with isLast; empty where offers are not offered.
    Q_PROPERTY(QVariantList offers READ offers NOTIFY changed)
    Q_PROPERTY(parking::OffStreetParkingList* offStreetList READ offStreetList CONSTANT)

public:
    // The host must outlive the list.
    explicit PartnerList(HomeCardSlot& host, QObject* parent = nullptr);
    ~PartnerList() override;

    bool isParkingMode() const { return m_filter == map::FilterPOIType::parking; }
    // Never in the main edition; elsewhere while the launch configuration carries favourites.
    bool favouritesOffered() const;
    bool offersOffered() const;
    bool showsFavouritePlaces() const { return favouritesOffered() && !isParkingMode(); }
    QVariantList favouritePlaces() const;
    bool showsFavouriteStops() const;
    QList<QObject*> favouriteStopRows() const;
    QVariantList offers() const;
    parking::OffStreetParkingList* offStreetList() const { return m_offStreetList.get(); }

    // The pill of the place at this position.
    Q_INVOKABLE void selectFavouritePlace(int index);
    Q_INVOKABLE void addNewFavourite();
    // An offer's link: opened outside the app and reported; a text that is no address does nothing.
    Q_INVOKABLE void openOfferDiscountLink(const QString& link);

    // The image of a favourite place's kind.
    static QString favouriteIcon(int favouriteType);

Q_SIGNALS:
    void changed();

private:
    void rebuildStopRows();

    HomeCardSlot& m_host;
    map::FilterPOIType m_filter = map::FilterPOIType::public_transport;
    std::unique_ptr<parking::OffStreetParkingList> m_offStreetList;
    struct StopRow {
        QString stopId;
        QPointer<stops::ScheduledDeparturesStore> departures;
        std::unique_ptr<favourites::DashboardFavouriteRouteViewState> row;
    };
    std::vector<StopRow> m_stopRows;
    rx::CancellableSet m_cancellables;
};

} // namespace dashboard
