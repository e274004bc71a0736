#pragma once

#include "backend/analytics_constants.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace backend {

// What screens report: app events, app-measurement events with parameters, and screen states.
class AnalyticsUseCase {
public:
    using Parameters = QVariantMap;
    using StateData = QMap<QString, QString>;

    virtual ~AnalyticsUseCase() = default;

    virtual void trackEvent(AnalyticsConstants::FacebookEvent event) = 0;
    virtual void trackEvent(AnalyticsConstants::FirebaseEvent event,
                            const std::optional<Parameters>& parameters) = 0;
    virtual void trackState(const QString& stateName, const std::optional<StateData>& parameters) = 0;
    virtual void trackScreen(AnalyticsConstants::ScreenName screen) = 0;

    // Sends the event with "button_label" (when a label is given, even an empty one) and
    // "number_of_routes_returned" (when a count is given), or with no parameters at all when neither is.
    void captureFirebaseEvent(AnalyticsConstants::FirebaseEvent event,
                              const std::optional<QString>& buttonLabel = std::nullopt,
                              std::optional<qint64> routesReturnedCount = std::nullopt);
};

} // namespace backend
