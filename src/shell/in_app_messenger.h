#pragma once

#include "kit/ui/installed_singleton.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace platform {
class InAppMessaging;
}

namespace shell {

// The process-wide in-app messaging and help-article service: the installed one, else the app's
// console stand-in made on first use. QML reaches it as the singleton Messenger, for help articles and
// for the stand-in's window, which the app draws itself (a real service draws its own). The composition
// root installs the singleton.
class InAppMessenger : public QObject, public kit::InstalledSingleton<InAppMessenger> {
    Q_OBJECT
    QML_NAMED_ELEMENT(Messenger)
    QML_SINGLETON
    Q_PROPERTY(bool windowShown READ windowShown NOTIFY windowChanged)
    // The article the window shows; empty for the help centre.
    Q_PROPERTY(QString windowArticle READ windowArticle NOTIFY windowChanged)

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit InAppMessenger(QObject* parent);

    static platform::InAppMessaging& service();
    // Installs a service (not owned; nullptr goes back to the app's own).
    static void install(platform::InAppMessaging* service);

    Q_INVOKABLE static void presentHelpArticle(const QString& articleId);
    // The user closed the stand-in's window.
    Q_INVOKABLE static void closeWindow();

    bool windowShown() const { return m_windowShown; }
    QString windowArticle() const { return m_windowArticle; }

Q_SIGNALS:
    void windowChanged();

private:
    void followService();

    rx::Cancellable m_windowEvents;
    bool m_windowShown = false;
    QString m_windowArticle;
};

} // namespace shell
