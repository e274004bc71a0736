#pragma once

#include "backend/backend_error.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "kit/query_state.h"
#include "model/route.h"
#include "model/scheduled_departures.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"
#include "rx/store_property.h"
#include "stops/scheduled_departure_list_item.h"
#include "stops/scheduled_departure_list_model.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace stops {

// The live departures of one stop under a route filter. Every filter value (received on the main
// loop) starts a request for at most 20 departures; every answer, and the answer that the stop has no
// departures, arms the next silent poll at least 30 s later. Any other failure keeps the rows, sets
// the error and stops polling until a reload or a new filter.
class ScheduledDeparturesStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Departures stores are made by their stop's store")
    // A request started by a filter change or a reload is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY queryChanged)
    // The row whose timetable the card shows; the list sets it, the card clears it.
    Q_PROPERTY(stops::ScheduledDepartureListItem* focusedDeparture READ focusedDeparture WRITE
                   setFocusedDeparture NOTIFY onFocusScheduledDepartureChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY queryChanged)
    // The code of a transport failure (-1009: no connection), else 0.
    Q_PROPERTY(int errorCode READ errorCode NOTIFY queryChanged)
    Q_PROPERTY(stops::ScheduledDepartureListModel* departures READ departuresModel CONSTANT)

public:
    using Row = std::shared_ptr<ScheduledDepartureListItem>;
    using Rows = QList<Row>;
    using OptionalError = std::optional<backend::BackendError>;
    using Query = kit::QueryState<backend::BackendError>;

    static constexpr qint64 departuresLimit = 20;
    static constexpr std::chrono::seconds shortestPollingInterval{30};

    // Starts no request itself: the first comes from the filter publisher's first value. The data
    // source, the configuration and the device's clock must outlive the store.
    ScheduledDeparturesStore(QString pointOfInterestId, backend::ScheduledDeparturesDataSource& dataSource,
                             const backend::ScheduledDeparturesConfiguration& configuration,
                             rx::Publisher<QList<model::Route>> routesFiltersPublisher,
                             const platform::Clock& clock, QObject* parent = nullptr);
    ~ScheduledDeparturesStore() override;

    const QString& pointOfInterestId() const { return m_pointOfInterestId; }

    // The retry: loading again, with the route ids of the last request.
    Q_INVOKABLE void reloadScheduledDepartures();

    // The route ids of the last request; a caller may set them before a reload.
    const QStringList& filteredRouteIds() const { return m_filteredRouteIds; }
    void setFilteredRouteIds(const QStringList& routeIds) { m_filteredRouteIds = routeIds; }

    ScheduledDepartureListItem* focusedDeparture() const { return onFocusScheduledDeparture().get(); }
    // A row of this store's list (or none); anything else clears the focus.
    void setFocusedDeparture(ScheduledDepartureListItem* row);

    bool isLoading() const { return query().isLoading(); }
    // The failure of the last request, except the answer that the stop has no departures.
    const OptionalError& error() const { return query().error(); }
    bool hasError() const { return error().has_value(); }
    int errorCode() const;

    ScheduledDepartureListModel* departuresModel() const { return m_departuresModel.get(); }

    // The rows of an answer: departures of unknown routes dropped, each with the disruptions it
    // names, all made at one receipt time; with route ids given, only rows of those routes.
    static Rows rows(const model::ScheduledDepartures& answer, const QStringList& routeIds,
                     const QDateTime& requestReceiptDate, const platform::Clock& clock);
    // The configured minimum, never below 30 s.
    static std::chrono::milliseconds pollingInterval(std::optional<qint64> minimumPollingIntervalSec);

Q_SIGNALS:
    void scheduledDeparturesChanged();
    void onFocusScheduledDepartureChanged();
    void queryChanged();

    // The rows of the last answer, in the backend's order.
    RX_PUBLISHED_NOTIFY(Rows, scheduledDepartures, setScheduledDepartures, scheduledDeparturesChanged)
    // The store itself never writes it.
    RX_PUBLISHED_NOTIFY(Row, onFocusScheduledDeparture, setOnFocusScheduledDeparture,
                        onFocusScheduledDepartureChanged)
    // Loading from a filter change or a reload until its request ends; a silent poll ends as loaded
    // again without passing through loading. Every end is written, also one that changes nothing.
    RX_PUBLISHED_NOTIFY(Query, query, setQuery, queryChanged)

private:
    void fetchScheduledDepartures(const QStringList& routeIds);
    void pollScheduledDepartures();
    void fetchScheduledDeparturesForPolling();

    const QString m_pointOfInterestId;
    backend::ScheduledDeparturesDataSource& m_dataSource;
    const backend::ScheduledDeparturesConfiguration& m_configuration;
    const platform::Clock& m_clock;
    QStringList m_filteredRouteIds;
    rx::Cancellable m_routesFiltersPublisherCancellable;
    rx::Cancellable m_fetchScheduledDeparturesCancellable;
    rx::Cancellable m_pollingTimer;
    rx::Cancellable m_rowsToModel;
    // Last, so that it goes first, while the rows it follows are still here.
    std::unique_ptr<ScheduledDepartureListModel> m_departuresModel;
};

} // namespace stops
