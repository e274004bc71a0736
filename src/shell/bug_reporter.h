#pragma once

#include "kit/ui/installed_singleton.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {
class BugReporting;
class ConsoleBugReporting;
} // namespace platform

namespace shell {

// The bug-reporting service's report screen as the app's stand-in shows it: the app draws that screen
// itself (a real service draws its own). QML reaches it as the singleton BugReporter, which the
// composition root installs.
class BugReporter : public QObject, public kit::InstalledSingleton<BugReporter> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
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
