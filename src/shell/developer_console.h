#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace shell {

// Lines for a developer on the app's console. QML reaches it as the singleton DeveloperConsole.
class DeveloperConsole : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Holds nothing: each engine makes its own.
    explicit DeveloperConsole(QObject* parent = nullptr);

    Q_INVOKABLE static void print(const QString& line);
};

} // namespace shell
