#pragma once

#include "rx/cancellable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {
class BugReporting;
class ConsoleBugReporting;
} // namespace platform

namespace shell {

// The bug-reporting service's report screen as the app's stand-in shows it: the app draws that screen
// itself (a real service draws its own). Views get it from their host.
class BugReporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_PROPERTY(bool reportScreenShown READ reportScreenShown NOTIFY reportScreenChanged)

public:
    // service must outlive it.
    explicit BugReporter(platform::BugReporting& service, QObject* parent = nullptr);

    bool reportScreenShown() const;
    // The user closed the report screen.
    Q_INVOKABLE void closeReportScreen();

Q_SIGNALS:
    void reportScreenChanged();

private:
    // The app's stand-in, else null: a real service draws its own screen.
    platform::ConsoleBugReporting* m_standIn;
    rx::Cancellable m_reportScreenEvents;
};

} // namespace shell
