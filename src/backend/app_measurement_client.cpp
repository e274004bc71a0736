/*
 * Writes the event's name to the console, without its parameters, and then passes the same name
 * and the parameters on to the measurement service.
 */
#include "backend/app_measurement_client.h"

#include "platform/analytics_services.h"
#include "platform/console.h"

namespace backend {

void FirebaseClient::track(AnalyticsConstants::FirebaseEvent event,
                           const std::optional<QVariantMap>& parameters)
{
    const QString name = AnalyticsConstants::rawValue(event);
    platform::Console::print(QStringLiteral("AnalyticsManager: captureFirebaseEvent: ") + name);
    m_measurement.logEvent(name, parameters);
}

} // namespace backend
