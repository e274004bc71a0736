#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace shell {

// Lines for a developer on the app's console. QML reaches it as the singleton DeveloperConsole.
class DeveloperConsole : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit DeveloperConsole(QObject* parent);

    static DeveloperConsole& sharedInstance();
    static DeveloperConsole* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static void print(const QString& line);
};

} // namespace shell
