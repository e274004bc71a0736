#pragma once

#include <QMetaType>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The modal screen on screen, as the modal layer loads it; a default one while none shows.
struct HostedModal {
    Q_GADGET
    QML_VALUE_TYPE(hostedModal)
    // The screen's QML component and the initial properties it is made with.
    Q_PROPERTY(QUrl view MEMBER view CONSTANT)
    Q_PROPERTY(QVariantMap properties MEMBER properties CONSTANT)
    // kit::Modal's presentation and transition styles, by their values.
    Q_PROPERTY(int presentationStyle MEMBER presentationStyle CONSTANT)
    Q_PROPERTY(int transitionStyle MEMBER transitionStyle CONSTANT)

public:
    QUrl view;
    QVariantMap properties;
    int presentationStyle = 0;
    int transitionStyle = 0;

    bool operator==(const HostedModal&) const = default;
};

} // namespace shell
