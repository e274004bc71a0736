#pragma once

#include "backend/location_tracking_data_source.h"
#include "guidance/repeating_timer.h"
#include "model/location_batch.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

namespace guidance {

// Sends the position batches of guidance to the backend for the life of the app. A batch arrives on
// the "batchLocationTrackingNotification" and is sent at once; a failed one that may succeed later
// waits in the user defaults under "LOCATION_BATCHES" and is retried one per timer tick. A batch stays
// stored while its upload runs, so a quit in between sends it again after the restart.
class LocationBatchManager {
public:
    static inline const QString notificationName = QStringLiteral("batchLocationTrackingNotification");
    static inline const QString storageKey = QStringLiteral("LOCATION_BATCHES");
    static constexpr rx::Scheduler::Duration defaultRetryInterval{60'000};

    // All three must outlive the manager.
    LocationBatchManager(backend::LocationTrackingDataSource& dataSource, platform::UserDefaults& defaults,
                         platform::NotificationCenter& center,
                         rx::Scheduler::Duration retryInterval = defaultRetryInterval);
    ~LocationBatchManager();
    LocationBatchManager(const LocationBatchManager&) = delete;
    LocationBatchManager& operator=(const LocationBatchManager&) = delete;

    // The batches waiting for the retry timer, in order.
    const QList<model::LocationBatch>& locationBatches() const { return m_locationBatches; }
    std::size_t inFlight() const { return m_inFlight.size(); }

    // Sends the first waiting batch, if any.
    void batchUserLocation();

    // Whether a failed upload is worth another try: 401, 500, 502, 504 and no connection.
    static bool shouldRetry(const backend::BackendError& error);

private:
    void loadUncompletedLocationsTracking();
    void storeUncompletedLocationsTracking();
    void finished(quint64 id, const backend::BackendError* error);

    backend::LocationTrackingDataSource& m_dataSource;
    platform::UserDefaults& m_defaults;
    QList<model::LocationBatch> m_locationBatches;
    struct Upload {
        model::LocationBatch batch;
        rx::Cancellable subscription;
    };
    std::map<quint64, Upload> m_inFlight;
    quint64 m_nextId = 0;
    rx::Cancellable m_notification;
    RepeatingTimer m_locationBatchTrackingTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace guidance
