#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace shell {

// A button of the alert on screen, as the alert layer draws it.
struct HostedAlertButton {
    Q_GADGET
    QML_VALUE_TYPE(hostedAlertButton)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // "default", "cancel" or "destructive".
    Q_PROPERTY(QString style MEMBER style CONSTANT)

public:
    QString title;
    QString style;

    bool operator==(const HostedAlertButton&) const = default;
};

} // namespace shell
