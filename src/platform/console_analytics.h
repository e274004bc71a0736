#pragma once

#include "platform/analytics_services.h"

#include <QUuid>

namespace platform {

// The app's stand-ins for the three analytics services: each call becomes one console line.

class ConsoleAppMeasurement final : public AppMeasurement {
public:
    void logEvent(const QString& name, const std::optional<QVariantMap>& parameters) override;
};

class ConsoleMarketingAnalytics final : public MarketingAnalytics {
public:
    ConsoleMarketingAnalytics();

    void setLogLevel(int level) override;
    void configure(const QString& appId) override;
    void log(int level, const QString& tag, const QString& message) override;
    void setAdvertisingIdentifier(const QString& identifier) override;
    void registerExtensions(const QList<Extension>& extensions) override;
    void start(std::function<void()> completion) override;
    void lifecycleStart(const std::optional<TextMap>& additionalData) override;
    void trackState(const QString& name, const TextMap& data) override;
    // Adds "visitorId" with this process's visitor id once configured; unconfigured, the address
    // comes back unchanged.
    void appendVisitorIdentifiers(const QUrl& url, UrlCompletion completion) override;

    QString visitorId() const { return m_visitorId; }

private:
    QString m_appId;
    QString m_visitorId;
};

class ConsoleSocialNetworkAnalytics final : public SocialNetworkAnalytics {
public:
    void setAppId(const QString& appId) override;
    void setDisplayName(const QString& name) override;
    void setUrlSchemeSuffix(const QString& suffix) override;
    void initialise() override;
    void logAppEvent(const QString& name) override;
};

} // namespace platform
