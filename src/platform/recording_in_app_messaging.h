#pragma once

#include "platform/in_app_messaging.h"
#include "platform/recorded_call.h"

namespace platform {

// Test double: records every call; the test posts the window events itself.
class RecordingInAppMessaging final : public InAppMessaging {
public:
    void configure(const QString& apiKey, const QString& appId) override
    {
        m_calls.append({QStringLiteral("configure"), {apiKey, appId}});
    }
    // The e-mail is recorded as an invalid value when absent.
    void registerIdentifiedUser(const QString& userId, const std::optional<QString>& email) override
    {
        m_calls.append(
            {QStringLiteral("registerIdentifiedUser"), {userId, email ? QVariant(*email) : QVariant()}});
    }
    void registerUnidentifiedUser() override
    {
        m_calls.append({QStringLiteral("registerUnidentifiedUser"), {}});
    }
    void hideMessenger() override { m_calls.append({QStringLiteral("hideMessenger"), {}}); }
    void presentHelpArticle(const QString& articleId) override
    {
        m_calls.append({QStringLiteral("presentHelpArticle"), {articleId}});
    }
    void presentHelpCenter() override { m_calls.append({QStringLiteral("presentHelpCenter"), {}}); }

    // Delivers a window event to the observers at once.
    void sendWindowEvent(MessengerWindowEvent event) { postWindowEvent(event); }

    const RecordedCalls& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    RecordedCalls m_calls;
};

} // namespace platform
