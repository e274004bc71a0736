#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace shell {

// What the views report: screen states, app-measurement events and social-network events, each by its
// name. QML reaches it as the singleton Analytics.
class Analytics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit Analytics(QObject* parent);

    static Analytics& sharedInstance();
    static Analytics* create(QQmlEngine*, QJSEngine*);

    // The screen state, with empty data.
    Q_INVOKABLE static void trackScreen(const QString& stateName);
    // An app-measurement event by its name, with a button label when one is given (not undefined).
    Q_INVOKABLE static void captureEvent(const QString& eventName, const QVariant& buttonLabel = {});
    // A social-network app event by its name.
    Q_INVOKABLE static void logSocialEvent(const QString& eventName);
};

} // namespace shell
