#pragma once

#include "rx/cancellable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace shell {

// The bug-reporting service's report screen as the app's stand-in shows it: the app draws that screen
// itself (a real service draws its own). QML reaches it as the singleton BugReporter.
class BugReporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reportScreenShown READ reportScreenShown NOTIFY reportScreenChanged)

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit BugReporter(QObject* parent);

    static BugReporter& sharedInstance();
    static BugReporter* create(QQmlEngine*, QJSEngine*);

    bool reportScreenShown() const;
    // The user closed the report screen.
    Q_INVOKABLE void closeReportScreen();

Q_SIGNALS:
    void reportScreenChanged();

private:
    rx::Cancellable m_reportScreenEvents;
};

} // namespace shell
