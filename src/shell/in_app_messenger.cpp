#include "shell/in_app_messenger.h"

#include "platform/in_app_messaging.h"

#include <QPointer>

namespace shell {

namespace {

platform::InAppMessaging*& installedService()
{
    static platform::InAppMessaging* service = nullptr;
    return service;
}

} // namespace

InAppMessenger::InAppMessenger(QObject* parent)
    : QObject(parent)
{
    followService();
}

void InAppMessenger::followService()
{
    const QPointer<InAppMessenger> weak(this);
    m_windowEvents = service().observeWindow([weak](platform::MessengerWindowEvent event) {
        if (!weak)
            return;
        auto* standIn = dynamic_cast<platform::ConsoleInAppMessaging*>(&service());
        const bool shown = standIn && event == platform::MessengerWindowEvent::WillShow;
        weak->m_windowShown = shown;
        weak->m_windowArticle = shown ? standIn->shownArticle() : QString();
        Q_EMIT weak->windowChanged();
    });
    if (m_windowShown) {
        m_windowShown = false;
        m_windowArticle.clear();
        Q_EMIT windowChanged();
    }
}

platform::InAppMessaging& InAppMessenger::service()
{
    if (auto* installed = installedService())
        return *installed;
    static platform::ConsoleInAppMessaging console;
    return console;
}

void InAppMessenger::install(platform::InAppMessaging* service)
{
    installedService() = service;
    if (auto* messenger = installed())
        messenger->followService();
}

void InAppMessenger::closeWindow()
{
    service().hideMessenger();
}

void InAppMessenger::presentHelpArticle(const QString& articleId)
{
    service().presentHelpArticle(articleId);
}

} // namespace shell
