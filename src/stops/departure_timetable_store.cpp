/*
 * Loads the stops of one run from the constructor on and works out which of them the departure
 * belongs to. The answer and the completion both arrive through the main scheduler and reach the
 * store only through a weak pointer. The query goes from loading to ended or failed, and a failure
 * is also sent to the error subject. The stop index is not stored but derived from the current
 * stops at each read.
 */
#include "stops/departure_timetable_store.h"

#include "platform/console.h"
#include "rx/fail.h"
#include "rx/scheduler.h"
#include "stops/timetable_rows.h"

#include <QPointer>

namespace stops {

// The departure must not be null. The colour is read from the member, since the parameter has
// already been moved from; this relies on the member being declared before the colour.
DepartureTimetableStore::DepartureTimetableStore(Row scheduledDeparture,
                                                 backend::DepartureTimetableDataSource& dataSource,
                                                 backend::AnalyticsUseCase& analytics, QObject* parent)
    : QObject(parent)
    , m_scheduledDeparture(std::move(scheduledDeparture))
    , m_routeHexColor(m_scheduledDeparture->route().hexColor)
    , m_analytics(analytics)
{
    // Set before subscribing, so that the loading state can't overwrite a result.
    setQuery(Query::loading());
    const QString& runUri = m_scheduledDeparture->runUri();
    // Without a run address the request would go to the API base itself.
    auto timetable = runUri.isEmpty() ? rx::Publisher<model::DepartureTimetable, backend::BackendError>(
                                            rx::Fail<model::DepartureTimetable, backend::BackendError>(
                                                backend::APIError::invalidURL(runUri)))
                                      : dataSource.fetchDepartureTimetable(runUri);
    QPointer<DepartureTimetableStore> weak(this);
    timetable.receiveOn(rx::Scheduler::main())
        .sink(
            [weak](const model::DepartureTimetable& answer) {
                if (weak)
                    weak->setStops(answer.stops);
            },
            [weak](const rx::Completion<backend::BackendError>& completion) {
                if (!weak)
                    return;
                if (completion.isFailure()) {
                    platform::Console::print("ERROR :", completion.error().description());
                    // A subscriber may delete the store while it handles the error, which is why
                    // the weak pointer is tested again before the query is set.
                    weak->m_presentErrorAlert.send(completion.error());
                    if (weak)
                        weak->setQuery(Query::failed(completion.error()));
                } else {
                    weak->setQuery(weak->query().ended());
                }
            })
        .storeIn(m_cancellables);
}

DepartureTimetableStore::~DepartureTimetableStore()
{
    reset();
    platform::Console::print("deinit DepartureTimetableStore");
}

int DepartureTimetableStore::currentStopIndex() const
{
    const QList<model::DepartureStop>& all = stops();
    // Index 0 is a real match, so only a negative result falls through to the times.
    if (const int named = TimetableRows::stopNamedBy(all, m_scheduledDeparture->departureId()); named >= 0)
        return named;
    // A late run's times are late too: its stop is found by the time it now leaves.
    return TimetableRows::markedIndex(all, {m_scheduledDeparture->scheduledDepartureDate(),
                                            m_scheduledDeparture->estimatedDepartureDate()});
}

void DepartureTimetableStore::reset()
{
    m_cancellables.cancelAll();
}

} // namespace stops
