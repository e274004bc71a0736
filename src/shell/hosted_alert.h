#pragma once

#include "shell/hosted_alert_button.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The alert on screen, as the alert layer draws it; a default one while none shows.
struct HostedAlert {
    Q_GADGET
    QML_VALUE_TYPE(hostedAlert)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(bool hasMessage MEMBER hasMessage CONSTANT)
    Q_PROPERTY(bool actionSheet MEMBER actionSheet CONSTANT)
    // Passed back with a tap, so a tap meant for an alert that has gone does nothing.
    Q_PROPERTY(int token MEMBER token CONSTANT)
    Q_PROPERTY(QList<shell::HostedAlertButton> buttons MEMBER buttons CONSTANT)

public:
    QString title;
    QString message;
    bool hasMessage = false;
    bool actionSheet = false;
    int token = 0;
    QList<HostedAlertButton> buttons;

    bool operator==(const HostedAlert&) const = default;
};

} // namespace shell
