#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// The app-measurement service: named events with optional parameters.
class AppMeasurement {
public:
    virtual ~AppMeasurement() = default;

    // No parameters and an empty parameter map are different events to the service.
    virtual void logEvent(const QString& name, const std::optional<QVariantMap>& parameters) = 0;
};

// The marketing-analytics service: configured once with an app id, then screen states by name.
class MarketingAnalytics {
public:
    using TextMap = QMap<QString, QString>;
    using UrlCompletion = std::function<void(const QUrl& url)>;

    // The service's optional modules, registered before it starts.
    enum class Extension {
        Personalisation,
        Assurance,
        Analytics,
        VisitorIdentity,
        Lifecycle,
        Signals,
        UserProfile
    };

    virtual ~MarketingAnalytics() = default;

    // Levels are the service's own numbers; the app passes them through unchanged.
    virtual void setLogLevel(int level) = 0;
    virtual void configure(const QString& appId) = 0;
    // Writes a line through the service's own logger.
    virtual void log(int level, const QString& tag, const QString& message) = 0;
    virtual void setAdvertisingIdentifier(const QString& identifier) = 0;
    virtual void registerExtensions(const QList<Extension>& extensions) = 0;
    // The completion runs once the service has started, on a later turn of the main loop.
    virtual void start(std::function<void()> completion) = 0;
    virtual void lifecycleStart(const std::optional<TextMap>& additionalData) = 0;
    virtual void trackState(const QString& name, const TextMap& data) = 0;
    // Hands back the address with the visitor identifiers added, on a later turn of the main loop.
    virtual void appendVisitorIdentifiers(const QUrl& url, UrlCompletion completion) = 0;

    static QString extensionName(Extension extension);
};

// The social-network service: configured with three texts, then a few app events.
class SocialNetworkAnalytics {
public:
    virtual ~SocialNetworkAnalytics() = default;

    virtual void setAppId(const QString& appId) = 0;
    virtual void setDisplayName(const QString& name) = 0;
    virtual void setUrlSchemeSuffix(const QString& suffix) = 0;
    virtual void initialise() = 0;
    virtual void logAppEvent(const QString& name) = 0;
};

} // namespace platform
