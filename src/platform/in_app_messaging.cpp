/*
 * Relays messenger window events to observers, and simulates the service with console lines and a
 * record of whether a window is shown and for which article. That record changes at once while the
 * events go through the main scheduler, so an observer may find state newer than the event it
 * receives. Presenting has no effect until configure has been given both values.
 */
#include "platform/in_app_messaging.h"

#include "platform/console.h"
#include "rx/scheduler.h"

namespace platform {

namespace {

const QString windowEventName = QStringLiteral("window");
const QString tag = QStringLiteral("[in-app-messaging]");

} // namespace

rx::Cancellable InAppMessaging::observeWindow(WindowObserver observer)
{
    return m_windowEvents.observe(windowEventName, [observer = std::move(observer)](const QVariant& payload) {
        // Reverses the cast to int in postWindowEvent; the two must change together.
        observer(static_cast<MessengerWindowEvent>(payload.toInt()));
    });
}

void InAppMessaging::postWindowEvent(MessengerWindowEvent event)
{
    m_windowEvents.post(windowEventName, static_cast<int>(event));
}

ConsoleInAppMessaging::ConsoleInAppMessaging() = default;

ConsoleInAppMessaging::~ConsoleInAppMessaging()
{
    *m_alive = false;
}

void ConsoleInAppMessaging::configure(const QString& apiKey, const QString& appId)
{
    // Evaluated afresh on each call, so configuring again with an empty value turns presenting
    // off.
    m_configured = !apiKey.isEmpty() && !appId.isEmpty();
    if (m_configured)
        Console::print(tag, "configured with app id", appId);
    else
        Console::print(tag, "not configured: empty API key or app id");
}

void ConsoleInAppMessaging::registerIdentifiedUser(const QString& userId, const std::optional<QString>& email)
{
    // Only the presence of an e-mail address is logged, not the address.
    Console::print(tag, "identified user", Console::escaped(userId),
                   email ? "with an e-mail address" : "without an e-mail address");
}

void ConsoleInAppMessaging::registerUnidentifiedUser()
{
    Console::print(tag, "unidentified user");
}

void ConsoleInAppMessaging::hideMessenger()
{
    // Hiding twice therefore posts one will-hide and did-hide pair, not two.
    if (!m_windowShown)
        return;
    m_windowShown = false;
    m_shownArticle.clear();
    Console::print(tag, "window hidden");
    postLater(MessengerWindowEvent::WillHide);
    postLater(MessengerWindowEvent::DidHide);
}

void ConsoleInAppMessaging::presentHelpArticle(const QString& articleId)
{
    if (!m_configured) {
        Console::print(tag, "help article", articleId, "not shown: not configured");
        return;
    }
    Console::print(tag, "help article", articleId);
    // Set before show(), which returns early when a window is up: presenting article B over
    // article A swaps the article and posts no second will-show.
    m_shownArticle = articleId;
    show();
}

void ConsoleInAppMessaging::presentHelpCenter()
{
    if (!m_configured) {
        Console::print(tag, "help centre not shown: not configured");
        return;
    }
    Console::print(tag, "help centre");
    m_shownArticle.clear();
    show();
}

void ConsoleInAppMessaging::show()
{
    if (m_windowShown)
        return;
    m_windowShown = true;
    postLater(MessengerWindowEvent::WillShow);
}

void ConsoleInAppMessaging::postLater(MessengerWindowEvent event)
{
    // The weak pointer expires with this object, so events still queued at its destruction are
    // dropped instead of reaching freed memory.
    rx::Scheduler::main().post([this, event, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            postWindowEvent(event);
    });
}

} // namespace platform
