#pragma once

#include "platform/analytics_services.h"
#include "platform/recorded_call.h"

#include <deque>

namespace platform {

// Test doubles of the three analytics services: every call is recorded in order, with its arguments.
// Parameter maps are recorded as maps (an absent map as an invalid value), extension lists as lists
// of their names.

class RecordingAppMeasurement final : public AppMeasurement {
public:
    struct Event {
        QString name;
        std::optional<QVariantMap> parameters;
        friend bool operator==(const Event&, const Event&) = default;
    };

    void logEvent(const QString& name, const std::optional<QVariantMap>& parameters) override;

    const RecordedCalls& calls() const { return m_calls; }
    const QList<Event>& events() const { return m_events; }
    void clear();

private:
    RecordedCalls m_calls;
    QList<Event> m_events;
};

class RecordingMarketingAnalytics final : public MarketingAnalytics {
public:
    void setLogLevel(int level) override;
    void configure(const QString& appId) override;
    void log(int level, const QString& tag, const QString& message) override;
    void setAdvertisingIdentifier(const QString& identifier) override;
    void registerExtensions(const QList<Extension>& extensions) override;
    // Keeps the completion until the test calls finishStart().
    void start(std::function<void()> completion) override;
    void lifecycleStart(const std::optional<TextMap>& additionalData) override;
    void trackState(const QString& name, const TextMap& data) override;
    // Keeps the completion until the test calls answerVisitorIdentifiers().
    void appendVisitorIdentifiers(const QUrl& url, UrlCompletion completion) override;

    const RecordedCalls& calls() const { return m_calls; }
    // The names of the tracked states, in order.
    QStringList trackedStates() const;
    // Runs the oldest start completion that is still waiting; false when none waits.
    bool finishStart();
    // Answers the oldest waiting address request with the given address; false when none waits.
    bool answerVisitorIdentifiers(const QUrl& url);
    void clear();

private:
    RecordedCalls m_calls;
    std::deque<std::function<void()>> m_startCompletions;
    std::deque<UrlCompletion> m_urlCompletions;
};

class RecordingSocialNetworkAnalytics final : public SocialNetworkAnalytics {
public:
    void setAppId(const QString& appId) override;
    void setDisplayName(const QString& name) override;
    void setUrlSchemeSuffix(const QString& suffix) override;
    void initialise() override;
    void logAppEvent(const QString& name) override;

    const RecordedCalls& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    RecordedCalls m_calls;
};

} // namespace platform
