#pragma once

#include "rx/cancellable.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace platform {
class InAppMessaging;
}

namespace shell {

// The in-app messaging and help-article service as the views reach it (Messenger, handed down by their
// host): for help articles and for the window the app draws for a service that does not draw its own
// (the console stand-in).
class InAppMessenger : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Messenger)
    QML_UNCREATABLE("Made by the composition root")
    Q_PROPERTY(bool windowShown READ windowShown NOTIFY windowChanged)
    // The article the window shows; empty for the help centre.
    Q_PROPERTY(QString windowArticle READ windowArticle NOTIFY windowChanged)

public:
    // The service must outlive the messenger.
    explicit InAppMessenger(platform::InAppMessaging& service, QObject* parent = nullptr);

    Q_INVOKABLE void presentHelpArticle(const QString& articleId);
    // The user closed the window the app draws.
    Q_INVOKABLE void closeWindow();

    bool windowShown() const { return m_windowShown; }
    QString windowArticle() const { return m_windowArticle; }

Q_SIGNALS:
    void windowChanged();

private:
    platform::InAppMessaging& m_service;
    rx::Cancellable m_windowEvents;
    bool m_windowShown = false;
    QString m_windowArticle;
};

} // namespace shell
