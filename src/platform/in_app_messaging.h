#pragma once

#include "platform/notification_center.h"
#include "rx/cancellable.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class MessengerWindowEvent { WillShow, WillHide, DidHide };

// The in-app messaging and help-article service. Its window events reach observers on the thread
// that posts them, in the order they subscribed.
class InAppMessaging {
public:
    using WindowObserver = std::function<void(MessengerWindowEvent event)>;

    virtual ~InAppMessaging() = default;

    virtual void configure(const QString& apiKey, const QString& appId) = 0;
    virtual void registerIdentifiedUser(const QString& userId, const std::optional<QString>& email) = 0;
    virtual void registerUnidentifiedUser() = 0;
    // Harmless when nothing is shown or the service was never configured.
    virtual void hideMessenger() = 0;
    virtual void presentHelpArticle(const QString& articleId) = 0;
    virtual void presentHelpCenter() = 0;
    // The article that the app's own window for the service shows (empty: the help centre, or nothing
    // shown); nothing at all when the service draws its own window.
    virtual std::optional<QString> windowArticleToDraw() const { return std::nullopt; }

    [[nodiscard]] rx::Cancellable observeWindow(WindowObserver observer);

protected:
    void postWindowEvent(MessengerWindowEvent event);

private:
    NotificationCenter m_windowEvents;
};

// The app's stand-in: logs each call; presenting an article or the help centre counts as showing the
// messenger's window (will-show), and hiding a shown window posts will-hide then did-hide. The events
// come on a later turn of the main loop, as a window would. The app draws the window from what it says
// is shown.
class ConsoleInAppMessaging final : public InAppMessaging {
public:
    ConsoleInAppMessaging();
    ~ConsoleInAppMessaging() override;

    void configure(const QString& apiKey, const QString& appId) override;
    void registerIdentifiedUser(const QString& userId, const std::optional<QString>& email) override;
    void registerUnidentifiedUser() override;
    void hideMessenger() override;
    void presentHelpArticle(const QString& articleId) override;
    void presentHelpCenter() override;

    bool isConfigured() const { return m_configured; }
    bool isWindowShown() const { return m_windowShown; }
    // The article the window shows; empty for the help centre or when nothing is shown.
    QString shownArticle() const { return m_shownArticle; }
    // The app draws the stand-in's window.
    std::optional<QString> windowArticleToDraw() const override { return m_shownArticle; }

private:
    void show();
    void postLater(MessengerWindowEvent event);

    bool m_configured = false;
    bool m_windowShown = false;
    QString m_shownArticle;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
