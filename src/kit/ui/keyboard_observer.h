#pragma once

#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace platform {
class NotificationCenter;
}

namespace kit {

// No keyboard notice seen yet.
inline constexpr QRectF UNKNOWN_RECT{-1, -1, -1, -1};

// The keyboard's frame, for screens that keep their content clear of it: UNKNOWN_RECT until the first
// keyboard notice, the keyboard's final frame once it shows, the zero rectangle once it hides.
class KeyboardObserver : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Keyboard observers are made by the screen that hands them down")
    RX_PROPERTY_READONLY(QRectF, keyboardRect, setKeyboardRect, UNKNOWN_RECT)

public:
    // onWillShow: take the frame when the keyboard is about to show, else once it has shown.
    KeyboardObserver(bool onWillShow, platform::NotificationCenter& center, QObject* parent = nullptr);
    ~KeyboardObserver() override;

private:
    rx::CancellableSet m_cancellables;
};

} // namespace kit
