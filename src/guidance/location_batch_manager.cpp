/*
 * Moves position batches from a waiting queue to the backend and back again when a failure is
 * worth retrying. A notification or a timer tick takes one batch off the front of the queue into
 * the in-flight map, and finished() either drops it or puts it at the back. Queue and in-flight
 * map are stored together after these moves, so the defaults hold every batch not yet settled.
 */
#include "guidance/location_batch_manager.h"

#include "guidance/location_batch_record.h"
#include "platform/console.h"

namespace guidance {

LocationBatchManager::LocationBatchManager(backend::LocationTrackingDataSource& dataSource,
                                           platform::UserDefaults& defaults,
                                           platform::NotificationCenter& center,
                                           rx::Scheduler::Duration retryInterval)
    : m_dataSource(dataSource)
    , m_defaults(defaults)
{
    // Loaded before the timer and the observer start, since sending a batch rewrites the stored
    // list and would otherwise wipe what the last run left.
    loadUncompletedLocationsTracking();
    m_locationBatchTrackingTimer.start(retryInterval, [this] { batchUserLocation(); });
    m_notification = center.observe(notificationName, [this](const QVariant& payload) {
        if (payload.metaType() != QMetaType::fromType<model::LocationBatch>())
            return;
        // Put at the front so that the call below sends this batch and not an older one. With A
        // and B waiting, C makes the queue C, A, B and C goes out.
        m_locationBatches.prepend(payload.value<model::LocationBatch>());
        batchUserLocation();
    });
}

// The flag is cleared first so that an outcome already on its way to the main loop finds it
// expired or cancelled, and the list is stored before the uploads are cancelled.
LocationBatchManager::~LocationBatchManager()
{
    *m_alive = false;
    m_notification.cancel();
    m_locationBatchTrackingTimer.stop();
    // Uploads still running stay stored with the queue and go again next time.
    storeUncompletedLocationsTracking();
    for (auto& [id, upload] : m_inFlight)
        upload.subscription.cancel();
}

void LocationBatchManager::batchUserLocation()
{
    if (m_locationBatches.isEmpty())
        return;
    const quint64 id = m_nextId++;
    auto& upload = m_inFlight[id];
    upload.batch = m_locationBatches.takeFirst();
    // The batch has already left the queue but sits in m_inFlight, so the stored list still
    // contains it.
    storeUncompletedLocationsTracking();
    // The outcome is handled on the main loop, where the queue and the defaults are changed.
    upload.subscription =
        m_dataSource.trackUserLocation(upload.batch)
            .receiveOn(rx::Scheduler::main())
            .sink(
                [this, id, alive = std::weak_ptr<bool>(m_alive)](const QString& answer) {
                    if (alive.expired())
                        return;
                    platform::Console::print("trackUserLocation " + platform::Console::escaped(answer));
                    finished(id, nullptr);
                },
                [this, id, alive = std::weak_ptr<bool>(m_alive)](
                    const rx::Completion<backend::BackendError>& completion) {
                    // A successful completion is ignored here because the answer handler has
                    // already settled the upload.
                    if (alive.expired() || !completion.isFailure())
                        return;
                    finished(id, &completion.error());
                });
}

// An API error is judged by its kind, then its status; a URL error counts only when there is no
// connection. A 503, for example, is not retried unless its kind is unauthorized.
bool LocationBatchManager::shouldRetry(const backend::BackendError& error)
{
    if (const auto* api = error.apiError()) {
        if (api->kind() == backend::APIError::Kind::unauthorized)
            return true;
        const auto status = api->status();
        return status && (*status == 500 || *status == 502 || *status == 504);
    }
    if (const auto* url = error.urlError())
        return url->code == platform::UrlError::NotConnectedToInternet;
    return false;
}

void LocationBatchManager::finished(quint64 id, const backend::BackendError* error)
{
    // An id that is already settled is ignored, so an upload cannot be queued twice.
    const auto it = m_inFlight.find(id);
    if (it == m_inFlight.end())
        return;
    model::LocationBatch batch = std::move(it->second.batch);
    // The subscription is this very call's; it is let go after the handler returns.
    rx::Scheduler::main().post(
        [sub = std::make_shared<rx::Cancellable>(std::move(it->second.subscription))] {});
    m_inFlight.erase(it);
    if (error) {
        if (const auto* api = error->apiError(); api && api->statusCodeError())
            platform::Console::print(api->debugDescription());
        else if (const auto* url = error->urlError())
            platform::Console::print(QString::number(url->code));
        // A retried batch goes behind those already waiting, so one that keeps failing does not
        // hold up the rest. Any other failure drops the batch for good.
        if (shouldRetry(*error))
            m_locationBatches.append(std::move(batch));
        platform::Console::print("trackUserLocation " + error->description());
    }
    // Runs after the erase, so a delivered or dropped batch disappears from the defaults as well.
    storeUncompletedLocationsTracking();
}

void LocationBatchManager::loadUncompletedLocationsTracking()
{
    for (const QVariant& stored : m_defaults.value(storageKey).toList()) {
        // An unreadable entry is skipped, and the next store removes it.
        if (auto batch = LocationBatchRecord::fromStored(stored))
            m_locationBatches.append(std::move(*batch));
    }
}

void LocationBatchManager::storeUncompletedLocationsTracking()
{
    QVariantList stored;
    // In-flight batches come first, in the order they were started, so after a restart they are
    // sent before the waiting ones.
    for (const auto& [id, upload] : m_inFlight)
        stored.append(LocationBatchRecord::toStored(upload.batch));
    for (const auto& batch : m_locationBatches)
        stored.append(LocationBatchRecord::toStored(batch));
    m_defaults.setRecords(storageKey, stored);
    // A batch is on disk before its upload starts: a kill in the same turn must not lose it.
    m_defaults.synchronize();
}

} // namespace guidance
