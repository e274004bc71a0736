#pragma once

#include "platform/notification_center.h"
#include "platform/recorded_call.h"
#include "rx/cancellable.h"

#include <QColor>
#include <QStringList>

namespace platform {

// The bug-reporting service: started once with a token; levels and invocation events are the
// service's own numbers, passed through unchanged.
class BugReporting {
public:
    virtual ~BugReporting() = default;

    virtual void setLogLevel(int level) = 0;
    virtual void start(const QString& token, int invocationEvents) = 0;
    virtual void appendTags(const QStringList& tags) = 0;
    virtual void setTintColor(const QColor& color) = 0;
    // Shows the service's report screen; nothing happens before start().
    virtual void showReportScreen() = 0;
};

// The app's stand-in: logs each call to the console. Once started, its report screen counts as shown
// until the app hides it again; the app draws that screen and hears of each change at once.
class ConsoleBugReporting final : public BugReporting {
public:
    using ReportScreenObserver = std::function<void(bool shown)>;

    void setLogLevel(int level) override;
    void start(const QString& token, int invocationEvents) override;
    void appendTags(const QStringList& tags) override;
    void setTintColor(const QColor& color) override;
    void showReportScreen() override;

    bool isStarted() const { return m_started; }
    bool isReportScreenShown() const { return m_reportScreenShown; }
    // The user closed the report screen.
    void hideReportScreen();
    [[nodiscard]] rx::Cancellable observeReportScreen(ReportScreenObserver observer);

private:
    void setReportScreenShown(bool shown);

    bool m_started = false;
    bool m_reportScreenShown = false;
    NotificationCenter m_reportScreenEvents;
};

// Test double: records every call in order.
class RecordingBugReporting final : public BugReporting {
public:
    void setLogLevel(int level) override { m_calls.append({QStringLiteral("setLogLevel"), {level}}); }
    void start(const QString& token, int invocationEvents) override
    {
        m_calls.append({QStringLiteral("start"), {token, invocationEvents}});
    }
    void appendTags(const QStringList& tags) override
    {
        m_calls.append({QStringLiteral("appendTags"), {tags}});
    }
    void setTintColor(const QColor& color) override
    {
        m_calls.append({QStringLiteral("setTintColor"), {color}});
    }
    void showReportScreen() override { m_calls.append({QStringLiteral("showReportScreen"), {}}); }

    const RecordedCalls& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    RecordedCalls m_calls;
};

} // namespace platform
