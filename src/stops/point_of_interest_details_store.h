#pragma once

#include "backend/backend_error.h"
#include "backend/departure_timetable_data_source.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "cards/stop_details_store.h"
#include "model/location_search_result.h"
#include "model/point_of_interest.h"
#include "model/route.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/store_property.h"
#include "stops/departure_timetable_store.h"
#include "stops/favourite_stops.h"
#include "stops/scheduled_departures_store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace stops {

// The model of one open stop card: the stop's details, fetched once; the route filter and the
// departures store that polls under it; and the timetable store of the focused departure, one per
// focus: made when a departure is focused and dropped when the focus clears, whatever the card redraws.
class PointOfInterestDetailsStore : public QObject,
                                    public rx::ObservableObject,
                                    public cards::StopDetailsStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Stop stores are made by the card coordinator")
    Q_PROPERTY(
        stops::ScheduledDeparturesStore* scheduledDeparturesStore READ scheduledDeparturesStore CONSTANT)
    Q_PROPERTY(stops::DepartureTimetableStore* departureTimetableStore READ departureTimetableStore NOTIFY
                   departureTimetableStoreChanged)

public:
    // What the store reaches; all must outlive it. The backend client is each of the data sources.
    struct Services {
        backend::PointOfInterestDetailsDataSource& details;
        backend::ScheduledDeparturesDataSource& departures;
        const backend::ScheduledDeparturesConfiguration& configuration;
        backend::DepartureTimetableDataSource& timetable;
        const FavouriteStops& favourites;
        // What the focused departure's timetable reports.
        backend::AnalyticsUseCase& analytics;
        // The device's clock: the departures' countdowns.
        const platform::Clock& clock;
    };
    using OptionalPointOfInterest = std::optional<model::PointOfInterest>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using OptionalError = std::optional<backend::BackendError>;

    // Makes the departures store (its first request comes one turn later) and starts the details fetch.
    PointOfInterestDetailsStore(QString pointOfInterestId, Services services,
                                QList<model::Route> selectedRoutesFilters,
                                QList<model::Route> favouriteRoutes, QObject* parent = nullptr);
    ~PointOfInterestDetailsStore() override;

    const QString& pointOfInterestId() const { return m_pointOfInterestId; }
    // The routes chosen when the stop was saved as a favourite.
    const QList<model::Route>& favouriteRoutes() const { return m_favouriteRoutes; }

    // One details request; a running one is cancelled and the last error cleared first.
    Q_INVOKABLE void fetchDetails();
    // Stops a running details request; the departures go on polling.
    void cancelFetchDetails() override;
    // The route ids the departures store polls, written without telling its observers.
    void setFilteredRouteIds(const QStringList& routeIds) override;
    QString stopId() const override { return m_pointOfInterestId; }
    void showEditedPointOfInterest(const model::PointOfInterest& stop) override { setPointOfInterest(stop); }

    // The last failure of the details fetch, or none; replays it to a new subscriber.
    const rx::Publisher<OptionalError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert.publisher();
    }

    // Present for the whole life of the store.
    ScheduledDeparturesStore* scheduledDeparturesStore() const { return m_scheduledDeparturesStore.get(); }
    // The focused departure's timetable, or none while no departure is focused.
    DepartureTimetableStore* departureTimetableStore() const { return m_departureTimetableStore.value(); }
    const rx::Publisher<DepartureTimetableStore*>& departureTimetableStorePublisher() const
    {
        return m_departureTimetableStore.publisher();
    }

Q_SIGNALS:
    void pointOfInterestChanged();
    void selectedRoutesFiltersChanged();
    void locationSearchResultChanged();
    void departureTimetableStoreChanged();

    // The stop's details once fetched, with this store's favourite mark and favourite routes.
    RX_PUBLISHED_NOTIFY(OptionalPointOfInterest, pointOfInterest, setPointOfInterest, pointOfInterestChanged)
    // The card's route filter; empty means all routes. Each new list refetches the departures.
    RX_PUBLISHED_NOTIFY(QList<model::Route>, selectedRoutesFilters, setSelectedRoutesFilters,
                        selectedRoutesFiltersChanged)
    // The stop as a journey end.
    RX_PUBLISHED_NOTIFY(LocationSearchResultPtr, locationSearchResult, setLocationSearchResult,
                        locationSearchResultChanged)

private:
    void focusChanged(const ScheduledDeparturesStore::Row& focused);

    const QString m_pointOfInterestId;
    backend::PointOfInterestDetailsDataSource& m_dataSource;
    backend::DepartureTimetableDataSource& m_timetableDataSource;
    backend::AnalyticsUseCase& m_analytics;
    const FavouriteStops& m_favourites;
    QList<model::Route> m_favouriteRoutes;
    rx::CurrentValueSubject<OptionalError> m_presentErrorAlert;
    rx::Cancellable m_fetchDetailsCancellable;
    std::unique_ptr<ScheduledDeparturesStore> m_scheduledDeparturesStore;
    rx::Cancellable m_focusCancellable;
    std::unique_ptr<DepartureTimetableStore> m_ownedTimetableStore;
    // Published by hand: only the focus decides it.
    rx::Published<DepartureTimetableStore*> m_departureTimetableStore{
        rx::PublishedHooks{this, [this] { Q_EMIT departureTimetableStoreChanged(); }}, nullptr};
};

} // namespace stops
