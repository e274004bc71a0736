/*
 * Mirrors the service's window events into the state QML reads. Closing only asks the service to
 * hide; the state here changes when the service next reports an event.
 */
#include "shell/in_app_messenger.h"

#include "platform/in_app_messaging.h"

#include <QPointer>

namespace shell {

InAppMessenger::InAppMessenger(platform::InAppMessaging& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    const QPointer<InAppMessenger> weak(this);
    m_windowEvents = m_service.observeWindow([weak](platform::MessengerWindowEvent event) {
        if (!weak)
            return;
        const std::optional<QString> article = weak->m_service.windowArticleToDraw();
        // A missing article means not shown, whereas an empty one still counts as shown, for the
        // help centre.
        const bool shown = article && event == platform::MessengerWindowEvent::WillShow;
        weak->m_windowShown = shown;
        weak->m_windowArticle = shown ? *article : QString();
        Q_EMIT weak->windowChanged();
    });
}

void InAppMessenger::closeWindow()
{
    m_service.hideMessenger();
}

void InAppMessenger::presentHelpArticle(const QString& articleId)
{
    m_service.presentHelpArticle(articleId);
}

} // namespace shell
