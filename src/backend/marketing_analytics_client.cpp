/*
 * Brings the marketing-analytics service up in the constructor and later forwards screen states to
 * it. The steps run in a fixed order: log level, app id, advertising identifier, extensions, then
 * start, whose completion begins the lifecycle tracking. An empty app id ends the constructor
 * before the first of these.
 */
#include "backend/marketing_analytics_client.h"

#include "platform/analytics_services.h"
#include "platform/console.h"
#include "platform/device_info.h"

namespace backend {

namespace {
// The service's own log levels.
constexpr int sdkLogLevel = 0;
constexpr int sdkWarningLevel = 2;
} // namespace

AdobeClient::AdobeClient(platform::MarketingAnalytics& sdk, const platform::DeviceInfo& device,
                         const QString& appId)
    : m_sdk(sdk)
{
    if (appId.isEmpty()) {
        platform::Console::print(missingAppIdMessage);
        return;
    }
    platform::MarketingAnalytics& service = m_sdk;
    service.setLogLevel(sdkLogLevel);
    service.configure(appId);
    QString advertisingIdentifier;
    if (device.isAdvertisingTrackingEnabled())
        advertisingIdentifier = device.advertisingIdentifier();
    else
        service.log(sdkWarningLevel, QStringLiteral("AnalyticsManager"),
                    QString::fromLatin1(trackingDisabledMessage));
    // Called on both paths: the device's identifier is read only while tracking is enabled,
    // otherwise the service is given the empty string and a warning is logged.
    service.setAdvertisingIdentifier(advertisingIdentifier);
    using Extension = platform::MarketingAnalytics::Extension;
    service.registerExtensions({Extension::Personalisation, Extension::Assurance, Extension::Analytics,
                                Extension::VisitorIdentity, Extension::Lifecycle, Extension::Signals,
                                Extension::UserProfile});
    // The service keeps the completion; the client may be gone by the time it runs.
    service.start([sdk = &m_sdk] { sdk->lifecycleStart(std::nullopt); });
}

void AdobeClient::trackState(const QString& stateName, const QMap<QString, QString>& data)
{
    m_sdk.trackState(stateName, data);
}

} // namespace backend
