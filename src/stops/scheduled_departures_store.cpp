/*
 * Keeps one stop's departure rows current by turning route filters, reloads and timer ticks into
 * the same backend request. Each filter list is reduced to ids and passed to
 * fetchScheduledDepartures, which joins the answer into rows, publishes them and arms the next
 * poll. The published rows flow on to the list model through a sink set up in the constructor.
 * Filter changes and reloads set the loading state before fetching, while a poll refreshes the
 * list without it. The last route ids are shared state that reloads and polls read back.
 */
#include "stops/scheduled_departures_store.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace stops {

namespace {

// ["a", "b"]
QString bracketedList(const QStringList& ids)
{
    QStringList quoted;
    quoted.reserve(ids.size());
    for (const QString& id : ids)
        quoted.append(QLatin1Char('"') + platform::Console::escaped(id) + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

ScheduledDeparturesStore::ScheduledDeparturesStore(
    QString pointOfInterestId, backend::ScheduledDeparturesDataSource& dataSource,
    const backend::ScheduledDeparturesConfiguration& configuration,
    rx::Publisher<QList<model::Route>> routesFiltersPublisher, const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_pointOfInterestId(std::move(pointOfInterestId))
    , m_dataSource(dataSource)
    , m_configuration(configuration)
    , m_clock(clock)
    , m_departuresModel(std::make_unique<ScheduledDepartureListModel>())
{
    // The sink holds a raw model pointer, which stays valid because the destructor cancels this
    // subscription before the model is destroyed.
    m_rowsToModel = scheduledDeparturesPublisher().sink(
        [model = m_departuresModel.get()](const Rows& rows) { model->setRows(rows); });

    // Callbacks hold a guarded pointer instead of this, so a value delivered after the store is
    // gone is dropped.
    QPointer<ScheduledDeparturesStore> weak(this);
    m_routesFiltersPublisherCancellable =
        routesFiltersPublisher.receiveOn(rx::Scheduler::main())
            .map([](const QList<model::Route>& routes) {
                QStringList ids;
                ids.reserve(routes.size());
                for (const model::Route& route : routes)
                    ids.append(route.id);
                return ids;
            })
            .sink([weak](const QStringList& routeIds) {
                if (!weak)
                    return;
                platform::Console::print("Sink Route Filters :", bracketedList(routeIds));
                // Loading is set here rather than in the fetch, because polls share that fetch and
                // must leave the state alone.
                weak->setQuery(Query::loading());
                weak->fetchScheduledDepartures(routeIds);
            });
}

ScheduledDeparturesStore::~ScheduledDeparturesStore()
{
    m_pollingTimer.cancel();
    m_routesFiltersPublisherCancellable.cancel();
    m_fetchScheduledDeparturesCancellable.cancel();
    m_rowsToModel.cancel();
}

void ScheduledDeparturesStore::reloadScheduledDepartures()
{
    setQuery(Query::loading());
    fetchScheduledDepartures(m_filteredRouteIds);
}

void ScheduledDeparturesStore::setFocusedDeparture(ScheduledDepartureListItem* row)
{
    const Rows& rows = scheduledDepartures();
    // The property hands over a bare pointer, so the list is searched for the shared pointer that
    // owns it. Holding that one keeps the focused row alive even after a later answer replaces the
    // list.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [row](const Row& candidate) { return candidate.get() == row; });
    setOnFocusScheduledDeparture(row && found != rows.end() ? *found : Row());
}

int ScheduledDeparturesStore::errorCode() const
{
    if (const auto& e = error()) {
        if (const auto* url = e->urlError())
            return url->code;
    }
    // Zero also stands for failures that are not transport failures, so hasError is what tells
    // whether there is one.
    return 0;
}

ScheduledDeparturesStore::Rows ScheduledDeparturesStore::rows(const model::ScheduledDepartures& answer,
                                                              const QStringList& routeIds,
                                                              const QDateTime& requestReceiptDate,
                                                              const platform::Clock& clock)
{
    Rows rows;
    rows.reserve(answer.departures.size());
    for (const model::ScheduledDeparture& departure : answer.departures) {
        const auto route = std::find_if(answer.routes.begin(), answer.routes.end(),
                                        [&](const model::Route& r) { return r.id == departure.routeId; });
        if (route == answer.routes.end())
            continue;
        // No ids means no filter. With ids, the answer is filtered again here even though the same
        // ids went out with the request.
        if (!routeIds.isEmpty() && !routeIds.contains(route->id))
            continue;
        QList<model::Disruption> disruptions;
        if (!departure.disruptionIds.isEmpty()) {
            for (const model::Disruption& disruption : answer.disruptions) {
                if (departure.disruptionIds.contains(disruption.id))
                    disruptions.append(disruption);
            }
        }
        rows.append(ScheduledDepartureListItem::make(departure, *route, std::move(disruptions),
                                                     requestReceiptDate, clock));
    }
    return rows;
}

std::chrono::milliseconds
ScheduledDeparturesStore::pollingInterval(std::optional<qint64> minimumPollingIntervalSec)
{
    const std::chrono::milliseconds shortest = shortestPollingInterval;
    if (!minimumPollingIntervalSec)
        return shortest;
    // A configured value beyond any timer's reach waits as long as a timer can; a negative one, however
    // far below zero, counts as none before it is turned into milliseconds.
    constexpr qint64 longestSec = std::numeric_limits<int>::max() / 1000;
    // The upper bound is 2147483 s, so the value in milliseconds still fits an int. A setting of
    // -5 becomes 0 and then 30 s, 20 also gives 30 s, and 45 gives 45000 ms.
    const qint64 seconds = std::clamp(*minimumPollingIntervalSec, qint64{0}, longestSec);
    return std::max(shortest, std::chrono::milliseconds(std::chrono::seconds(seconds)));
}

void ScheduledDeparturesStore::fetchScheduledDepartures(const QStringList& routeIds)
{
    // On a reload or a poll the argument is this member itself, so the assignment changes nothing;
    // on a filter change it records what later polls will repeat.
    m_filteredRouteIds = routeIds;
    // A request always replaces the pending poll.
    m_pollingTimer.cancel();

    QPointer<ScheduledDeparturesStore> weak(this);
    auto request = m_dataSource.fetchScheduledDepartures(m_pointOfInterestId, routeIds, departuresLimit)
                       .receiveOn(rx::Scheduler::main())
                       .map([routeIds, &clock = m_clock](const model::ScheduledDepartures& answer) {
                           // The ids are captured by value, since a new filter may change the
                           // member while the request runs. The clock is captured directly, so
                           // this step does not need the store.
                           return rows(answer, routeIds, clock.now(), clock);
                       })
                       .sink(
                           [weak](const Rows& kept) {
                               if (!weak)
                                   return;
                               platform::Console::print("Sink Scheduled Departures :", kept.size());
                               // Rows go out before the query is marked as ended, so whoever waits
                               // for the end of loading already finds the new list.
                               weak->setScheduledDepartures(kept);
                               weak->pollScheduledDepartures();
                           },
                           [weak](const rx::Completion<backend::BackendError>& completion) {
                               if (!weak)
                                   return;
                               if (completion.isFinished()) {
                                   weak->setQuery(weak->query().ended());
                               } else if (completion.error().statusCode() == 404) {
                                   // The stop has no departures: an empty list, and polling goes on.
                                   weak->setScheduledDepartures({});
                                   weak->pollScheduledDepartures();
                                   weak->setQuery(weak->query().ended());
                               } else {
                                   // The pending poll was cancelled when this request began and
                                   // none is armed here, which is what stops the polling.
                                   weak->setQuery(Query::failed(completion.error()));
                               }
                           });
    // Replacing the older request cancels it.
    m_fetchScheduledDeparturesCancellable = std::move(request);
}

void ScheduledDeparturesStore::pollScheduledDepartures()
{
    m_pollingTimer.cancel();
    QPointer<ScheduledDeparturesStore> weak(this);
    // The interval is read anew for each poll, so a changed configuration applies from the next
    // one.
    m_pollingTimer =
        rx::Scheduler::main().postAfter(pollingInterval(m_configuration.minimumPollingIntervalSec()), [weak] {
            if (weak)
                weak->fetchScheduledDeparturesForPolling();
        });
}

void ScheduledDeparturesStore::fetchScheduledDeparturesForPolling()
{
    platform::Console::print("POLLING DEPARTURES");
    fetchScheduledDepartures(m_filteredRouteIds);
}

} // namespace stops
