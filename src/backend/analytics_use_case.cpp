/*
 * Builds the optional parameters of an app-measurement event and passes them to the virtual
 * trackEvent, so each implementation gets the same keys.
 */
#include "backend/analytics_use_case.h"

namespace backend {

void AnalyticsUseCase::captureFirebaseEvent(AnalyticsConstants::FirebaseEvent event,
                                            const std::optional<QString>& buttonLabel,
                                            std::optional<qint64> routesReturnedCount)
{
    Parameters parameters;
    if (buttonLabel)
        parameters.insert(QStringLiteral("button_label"), *buttonLabel);
    // Tests whether a count was given, not its value: a count of 0 is sent as 0.
    if (routesReturnedCount)
        parameters.insert(QStringLiteral("number_of_routes_returned"), *routesReturnedCount);
    trackEvent(event, parameters.isEmpty() ? std::nullopt : std::optional<Parameters>(parameters));
}

} // namespace backend
