#pragma once

#include <QMap>
#include <QString>

namespace platform {
class DeviceInfo;
class MarketingAnalytics;
} // namespace platform

namespace backend {

// The marketing-analytics client as the analytics manager holds it.
class AdobeProviding {
public:
    virtual ~AdobeProviding() = default;
    virtual void trackState(const QString& stateName, const QMap<QString, QString>& data) = 0;
};

// Sets up the marketing-analytics service when made. Without an app id the service is never configured
// or started, though screen states are still handed to it.
class AdobeClient final : public AdobeProviding {
public:
    static constexpr const char* missingAppIdMessage =
        "No Adobe Analytics Environment ID Found In Environment Variables";
    static constexpr const char* trackingDisabledMessage =
        "Advertising Tracking is disabled by the user, cannot process the advertising identifier";

    // The service must outlive the client: it keeps a completion that reaches it.
    AdobeClient(platform::MarketingAnalytics& sdk, const platform::DeviceInfo& device, const QString& appId);

    void trackState(const QString& stateName, const QMap<QString, QString>& data) override;

private:
    platform::MarketingAnalytics& m_sdk;
};

} // namespace backend
