#pragma once

#include "backend/backend_error.h"
#include "backend/departure_timetable_data_source.h"
#include "kit/query_state.h"
#include "model/departure_stop.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"
#include "stops/scheduled_departure_list_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class AnalyticsUseCase;
}

namespace stops {

// The stops of one departure's run, loaded once when the store is made, and the stop to scroll to.
// A departure without a run address fails on the next turn with APIError.invalidURL and sends nothing.
class DepartureTimetableStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Timetable stores are made by their stop's store")
    Q_PROPERTY(stops::ScheduledDepartureListItem* scheduledDeparture READ scheduledDepartureItem CONSTANT)
    Q_PROPERTY(QString routeHexColor READ routeHexColor CONSTANT)
    Q_PROPERTY(int currentStopIndex READ currentStopIndex NOTIFY stopsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY queryChanged)

public:
    using Row = std::shared_ptr<ScheduledDepartureListItem>;
    using Query = kit::QueryState<backend::BackendError>;

    // Starts the request. The data source and the analytics must outlive the store.
    DepartureTimetableStore(Row scheduledDeparture, backend::DepartureTimetableDataSource& dataSource,
                            backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);
    ~DepartureTimetableStore() override;

    const Row& scheduledDeparture() const { return m_scheduledDeparture; }
    ScheduledDepartureListItem* scheduledDepartureItem() const { return m_scheduledDeparture.get(); }
    const QString& routeHexColor() const { return m_routeHexColor; }
    // What the timetable's view reports.
    backend::AnalyticsUseCase& analytics() const { return m_analytics; }

    // The first stop named by a "-"-piece of the departure id, else the first stop not earlier than
    // the scheduled time, else 0. Worked out on every read.
    int currentStopIndex() const;

    bool isLoading() const { return query().isLoading(); }

    // One event per failed request; no replay.
    const rx::Publisher<backend::BackendError>& presentErrorAlertPublisher() const
    {
        return m_presentErrorAlert.publisher();
    }

    // Cancels the request; the store keeps its cancelled subscriptions.
    void reset();

Q_SIGNALS:
    void stopsChanged();
    void queryChanged();

    // The run's stops in travel order.
    RX_PUBLISHED_NOTIFY(QList<model::DepartureStop>, stops, setStops, stopsChanged)
    // The one request: loading from the store's making until it ends.
    RX_PUBLISHED_NOTIFY(Query, query, setQuery, queryChanged)

private:
    const Row m_scheduledDeparture;
    const QString m_routeHexColor;
    backend::AnalyticsUseCase& m_analytics;
    rx::PassthroughSubject<backend::BackendError> m_presentErrorAlert;
    rx::CancellableSet m_cancellables;
};

} // namespace stops
