#pragma once

#include "backend/backend_error.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "cards/favourite_stop_details_store.h"
#include "model/location_search_result.h"
#include "model/point_of_interest.h"
#include "model/route.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/store_property.h"
#include "stops/scheduled_departures_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace favourites {

// One favourite stop of the signed-in user: its polled departures, filtered by the route filter the
// favourites store sets, and its details, loaded once, which take the place of the bare entry the
// favourites list was read with.
class FavouritePointOfInterestDetailsStore final : public QObject,
                                                   public rx::ObservableObject,
                                                   public cards::FavouriteStopDetailsStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The favourites store makes one per favourite stop")
    Q_PROPERTY(
        stops::ScheduledDeparturesStore* scheduledDeparturesStore READ scheduledDeparturesStore CONSTANT)

public:
    using OptionalPointOfInterest = std::optional<model::PointOfInterest>;
    using Routes = QList<model::Route>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using OptionalError = std::optional<backend::BackendError>;

    // The backend of the details and the departures; all must outlive the store.
    struct Services {
        backend::PointOfInterestDetailsDataSource& details;
        backend::ScheduledDeparturesDataSource& departures;
        const backend::ScheduledDeparturesConfiguration& configuration;
        // The device's clock: the departures' countdowns.
        const platform::Clock& clock;
    };

    // Starts loading the details at once; the departures start on the next turn of the main loop, for
    // the given route filter. The loaded stop goes to `stopLoaded`, which writes it back into the
    // favourites' stops.
    FavouritePointOfInterestDetailsStore(QString pointOfInterestId, Services services, Routes favouriteRoutes,
                                         Routes selectedRoutesFilters,
                                         std::function<void(const model::PointOfInterest&)> stopLoaded,
                                         QObject* parent = nullptr);
    ~FavouritePointOfInterestDetailsStore() override;

    QString pointOfInterestId() const override { return m_pointOfInterestId; }
    QStringList filteredRouteIds() const override { return m_scheduledDeparturesStore->filteredRouteIds(); }
    void cancelFetchDetails() override { m_fetchDetailsCancellable.cancel(); }

    // The routes chosen for the stop as the favourites knew them when the store was made.
    const Routes& favouriteRoutes() const { return m_favouriteRoutes; }
    stops::ScheduledDeparturesStore* scheduledDeparturesStore() const
    {
        return m_scheduledDeparturesStore.get();
    }
    // The last details failure; empty while a load runs or none failed.
    const rx::Publisher<OptionalError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert.publisher();
    }

    void fetchDetails();

    // The chosen routes a loaded stop keeps: the answer's own favourite entries of the chosen ids, in
    // the answer's order, then any chosen id the answer does not list as a favourite, from the stop's
    // routes or else as the bare id, so that the next save never drops the user's choice.
    static Routes keptRoutes(const model::PointOfInterest& loaded, const Routes& chosen);

    RX_PUBLISHED(OptionalPointOfInterest, pointOfInterest, setPointOfInterest)
    // The departures follow it; the favourites store sets it.
    RX_PUBLISHED(Routes, selectedRoutesFilters, setSelectedRoutesFilters)
    RX_PUBLISHED(LocationSearchResultPtr, locationSearchResult, setLocationSearchResult)

private:
    void detailsLoaded(const model::PointOfInterest& loaded, const model::Geometry& geometry);

    const QString m_pointOfInterestId;
    Services m_services;
    const Routes m_favouriteRoutes;
    std::function<void(const model::PointOfInterest&)> m_stopLoaded;
    rx::CurrentValueSubject<OptionalError> m_presentErrorAlert;
    rx::Cancellable m_fetchDetailsCancellable;
    std::unique_ptr<stops::ScheduledDeparturesStore> m_scheduledDeparturesStore;
};

} // namespace favourites
