/*
 * Lets views report analytics by plain text names, which are matched against the raw values of the
 * known events to find the enum value the use case takes. A name that matches none is printed to
 * the console and dropped, while screen names pass through unchecked.
 */
#include "shell/analytics.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "platform/console.h"

#include <optional>

namespace shell {

Analytics::Analytics(backend::AnalyticsUseCase& analytics, QObject* parent)
    : QObject(parent)
    , m_analytics(analytics)
{
}

void Analytics::trackScreen(const QString& stateName)
{
    m_analytics.trackState(stateName, backend::AnalyticsUseCase::StateData());
}

void Analytics::captureEvent(const QString& eventName, const QVariant& buttonLabel)
{
    using backend::AnalyticsConstants;
    // The cast below needs the enum values to run from 0 to firebaseEventCount - 1 without gaps.
    for (int i = 0; i < AnalyticsConstants::firebaseEventCount; ++i) {
        const auto event = static_cast<AnalyticsConstants::FirebaseEvent>(i);
        if (AnalyticsConstants::rawValue(event) != eventName)
            continue;
        std::optional<QString> label;
        // Undefined and null both leave the label unset; a number such as 3 is sent as the text
        // "3".
        if (buttonLabel.isValid() && !buttonLabel.isNull())
            label = buttonLabel.toString();
        m_analytics.captureFirebaseEvent(event, label);
        return;
    }
    platform::Console::print(QStringLiteral("Shell: no analytics event named"), eventName);
}

void Analytics::logSocialEvent(const QString& eventName)
{
    using backend::AnalyticsConstants;
    // The list is written out by hand, so a further social event must be added here before views
    // can report it.
    for (auto event : {AnalyticsConstants::FacebookEvent::route_button_tapped,
                       AnalyticsConstants::FacebookEvent::create_account_tapped,
                       AnalyticsConstants::FacebookEvent::offers_and_discounts_tapped,
                       AnalyticsConstants::FacebookEvent::PT_returned_routes_tapped}) {
        if (AnalyticsConstants::rawValue(event) == eventName) {
            m_analytics.trackEvent(event);
            return;
        }
    }
    platform::Console::print(QStringLiteral("Shell: no social-network event named"), eventName);
}

} // namespace shell
