#pragma once

#include "backend/analytics_constants.h"

#include <QVariantMap>

#include <optional>

namespace platform {
class AppMeasurement;
}

namespace backend {

// The app-measurement client as the analytics manager holds it.
class FirebaseProviding {
public:
    virtual ~FirebaseProviding() = default;
    virtual void track(AnalyticsConstants::FirebaseEvent event,
                       const std::optional<QVariantMap>& parameters) = 0;
};

// Named events with optional parameters to the app-measurement service. It needs no set-up of its own:
// the identity service's configuration at launch is the service's.
class FirebaseClient final : public FirebaseProviding {
public:
    // The service must outlive the client.
    explicit FirebaseClient(platform::AppMeasurement& measurement)
        : m_measurement(measurement)
    {
    }

    void track(AnalyticsConstants::FirebaseEvent event,
               const std::optional<QVariantMap>& parameters = std::nullopt) override;

private:
    platform::AppMeasurement& m_measurement;
};

} // namespace backend
