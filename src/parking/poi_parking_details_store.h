#pragma once

#include "backend/backend_error.h"
#include "backend/poi_parking_details_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/parking_details_store.h"
#include "kit/query_state.h"
#include "model/location_search_result.h"
#include "model/parking_kinds.h"
#include "model/poi_parking.h"
#include "model/route.h"
#include "parking/parking_time_store.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace platform {
class UrlOpener;
}

namespace parking {

// The model of one open car-park card: the car park's details for the planned stay, loaded once at
// creation (and again on retry), the car park as a place a journey can lead to, and the error of a
// failed load. A late answer is never applied: a new load or the store's end cancels the one running.
class POIParkingDetailsStore : public QObject,
                               public rx::ObservableObject,
                               public cards::ParkingDetailsStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Car-park stores are made by the card coordinator")
    Q_PROPERTY(parking::ParkingTimeStore* parkingTimeStore READ parkingTimeStore CONSTANT)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY pOIParkingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY queryChanged)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY queryChanged)
    // Whether the device's position is known: the your-rate panel's travel line shows then.
    Q_PROPERTY(bool isUserLocationVisible READ isUserLocationVisible NOTIFY isUserLocationVisibleChanged)

public:
    using OptionalPOIParking = std::optional<model::POIParking>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using OptionalError = std::optional<backend::BackendError>;
    using Query = kit::QueryState<backend::BackendError>;

    // The id is the marker's: the kind, "_" and the facility id. The stay store, the data source and
    // the location source must outlive the store; without a stay store the request carries no stay.
    // Starts the load.
    POIParkingDetailsStore(QString pointOfInterestId, model::POIParkingType parkingType, QString detailUrl,
                           parking::ParkingTimeStore* parkingTimeStore,
                           backend::POIParkingDetailsDataSource& dataSource,
                           const backend::UserLocationDataSource& usersLocationDataSource,
                           platform::UrlOpener& urlOpener, LocationSearchResultPtr selectedSearchResult,
                           QObject* parent = nullptr);
    ~POIParkingDetailsStore() override;

    const QString& pointOfInterestId() const { return m_pointOfInterestId; }
    model::POIParkingType parkingType() const { return m_parkingType; }
    const QString& detailUrl() const { return m_detailUrl; }
    parking::ParkingTimeStore* parkingTimeStore() const { return m_parkingTimeStore; }
    const LocationSearchResultPtr& selectedSearchResult() const { return m_selectedSearchResult; }
    // Takes the card's booking link; the views the store is handed to open it there.
    platform::UrlOpener& urlOpener() const { return m_urlOpener; }
    const backend::UserLocationDataSource& usersLocationDataSource() const
    {
        return m_usersLocationDataSource;
    }

    // The details of the last answer, kept while a retry runs.
    bool isLoaded() const { return pOIParking().has_value(); }
    // The failure of the last load; none while a load runs or after a success.
    const OptionalError& error() const { return query().error(); }
    bool hasError() const { return error().has_value(); }
    bool isUserLocationVisible() const { return m_isUserLocationVisible; }
    QString errorDescription() const { return error() ? error()->localizedDescription() : QString(); }

    // The error for the card's alert or banner; none while a load runs or after a success.
    const rx::CurrentValueSubject<OptionalError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert;
    }

    // Starts a new load, replacing the one running; the card's retry actions call it.
    Q_INVOKABLE void fetchDetails();
    // Whole metres (cut) from the chosen place, else the user's position, to the loaded car park; none
    // before it has loaded or without either point.
    std::optional<qint64> getDistance() const;

    // Back to idle when a load was running; a failure stays.
    void cancelFetchDetails() override;
    // An off-street car park's price and bays follow the fresh marker of a new area query (for a
    // changed stay); the rest stays as first loaded.
    void updateParking(const map::POIParkingAnnotationPtr& searchPoi) override;

    RX_PUBLISHED_NOTIFY(OptionalPOIParking, pOIParking, setPOIParking, pOIParkingChanged)
    RX_PUBLISHED(QList<model::Route>, selectedRoutesFilters, setSelectedRoutesFilters)
    RX_PUBLISHED_NOTIFY(LocationSearchResultPtr, locationSearchResult, setLocationSearchResult,
                        locationSearchResultChanged)
    // Loading from the making of the store or a retry until the load ends.
    RX_PUBLISHED_NOTIFY(Query, query, setQuery, queryChanged)

Q_SIGNALS:
    void pOIParkingChanged();
    void locationSearchResultChanged();
    void queryChanged();
    void isUserLocationVisibleChanged();

private:
    // The point the request and the distance measure from: the chosen place, else the user.
    std::optional<std::pair<double, double>> referencePoint() const;

    QString m_pointOfInterestId;
    model::POIParkingType m_parkingType;
    QString m_detailUrl;
    QPointer<parking::ParkingTimeStore> m_parkingTimeStore;
    backend::POIParkingDetailsDataSource& m_dataSource;
    const backend::UserLocationDataSource& m_usersLocationDataSource;
    platform::UrlOpener& m_urlOpener;
    LocationSearchResultPtr m_selectedSearchResult;
    rx::Cancellable m_fetchDetailsCancellable;
    rx::CurrentValueSubject<OptionalError> m_presentErrorAlert{std::nullopt};
    bool m_isUserLocationVisible = false;
    rx::Cancellable m_locationSubscription;
};

} // namespace parking
