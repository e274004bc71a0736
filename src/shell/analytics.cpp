#include "shell/analytics.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_manager.h"
#include "platform/console.h"

#include <QQmlEngine>

#include <optional>

namespace shell {

Analytics::Analytics(QObject* parent)
    : QObject(parent)
{
}

Analytics& Analytics::sharedInstance()
{
    static Analytics* analytics = [] {
        auto* a = new Analytics(nullptr);
        QQmlEngine::setObjectOwnership(a, QQmlEngine::CppOwnership);
        return a;
    }();
    return *analytics;
}

Analytics* Analytics::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
}

void Analytics::trackScreen(const QString& stateName)
{
    backend::AnalyticsManager::sharedInstance().trackState(stateName, backend::AnalyticsUseCase::StateData());
}

void Analytics::captureEvent(const QString& eventName, const QVariant& buttonLabel)
{
    using backend::AnalyticsConstants;
    for (int i = 0; i < AnalyticsConstants::firebaseEventCount; ++i) {
        const auto event = static_cast<AnalyticsConstants::FirebaseEvent>(i);
        if (AnalyticsConstants::rawValue(event) != eventName)
            continue;
        std::optional<QString> label;
        if (buttonLabel.isValid() && !buttonLabel.isNull())
            label = buttonLabel.toString();
        backend::AnalyticsManager::sharedInstance().captureFirebaseEvent(event, label);
        return;
    }
    platform::Console::print(QStringLiteral("Shell: no analytics event named"), eventName);
}

void Analytics::logSocialEvent(const QString& eventName)
{
    using backend::AnalyticsConstants;
    for (auto event : {AnalyticsConstants::FacebookEvent::route_button_tapped,
                       AnalyticsConstants::FacebookEvent::create_account_tapped,
                       AnalyticsConstants::FacebookEvent::offers_and_discounts_tapped,
                       AnalyticsConstants::FacebookEvent::PT_returned_routes_tapped}) {
        if (AnalyticsConstants::rawValue(event) == eventName) {
            backend::AnalyticsManager::sharedInstance().trackEvent(event);
            return;
        }
    }
    platform::Console::print(QStringLiteral("Shell: no social-network event named"), eventName);
}

} // namespace shell
