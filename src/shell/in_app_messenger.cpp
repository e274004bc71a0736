#include "shell/in_app_messenger.h"

#include "platform/in_app_messaging.h"

#include <QQmlEngine>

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
}

InAppMessenger& InAppMessenger::sharedInstance()
{
    static InAppMessenger* messenger = [] {
        auto* m = new InAppMessenger(nullptr);
        QQmlEngine::setObjectOwnership(m, QQmlEngine::CppOwnership);
        return m;
    }();
    return *messenger;
}

InAppMessenger* InAppMessenger::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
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
}

void InAppMessenger::presentHelpArticle(const QString& articleId)
{
    service().presentHelpArticle(articleId);
}

} // namespace shell
