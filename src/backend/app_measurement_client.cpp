#include "backend/app_measurement_client.h"

#include "backend/outside_services.h"
#include "platform/analytics_services.h"
#include "platform/console.h"

namespace backend {

void FirebaseClient::trackEvent(AnalyticsConstants::FirebaseEvent event,
                                const std::optional<QVariantMap>& parameters)
{
    trackEvent(OutsideServices::sharedAppMeasurement(), event, parameters);
}

void FirebaseClient::trackEvent(platform::AppMeasurement& measurement,
                                AnalyticsConstants::FirebaseEvent event,
                                const std::optional<QVariantMap>& parameters)
{
    const QString name = AnalyticsConstants::rawValue(event);
    platform::Console::print(QStringLiteral("AnalyticsManager: captureFirebaseEvent: ") + name);
    measurement.logEvent(name, parameters);
}

} // namespace backend
