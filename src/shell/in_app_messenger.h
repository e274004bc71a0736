#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace platform {
class InAppMessaging;
}

namespace shell {

// The process-wide in-app messaging and help-article service: the installed one, else the app's
// console stand-in made on first use. QML reaches it as the singleton Messenger, for help articles.
class InAppMessenger : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Messenger)
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit InAppMessenger(QObject* parent);

    static InAppMessenger& sharedInstance();
    static InAppMessenger* create(QQmlEngine*, QJSEngine*);

    static platform::InAppMessaging& service();
    // Installs a service (not owned; nullptr goes back to the app's own).
    static void install(platform::InAppMessaging* service);

    Q_INVOKABLE static void presentHelpArticle(const QString& articleId);
};

} // namespace shell
