#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>

class QInputMethod;

namespace platform {
class NotificationCenter;
}

namespace kit {

// The on-screen keyboard's notifications on the app's notification centre. Each payload is a map
// holding the keyboard's final frame (QRectF) under frameEndKey.
class KeyboardNotifications : public QObject {
    Q_OBJECT

public:
    static constexpr const char* willShow = "UIKeyboardWillShowNotification";
    static constexpr const char* didShow = "UIKeyboardDidShowNotification";
    static constexpr const char* willHide = "UIKeyboardWillHideNotification";
    static constexpr const char* didHide = "UIKeyboardDidHideNotification";
    static constexpr const char* frameEndKey = "UIKeyboardFrameEndUserInfoKey";

    static QVariantMap payload(const QRectF& frameEnd);

    // Posts the notifications of the input method's keyboard on the centre: will-show (or will-hide)
    // at once, did-show (or did-hide) on the next turn of the main loop. Desktops without an on-screen
    // keyboard post nothing.
    KeyboardNotifications(QInputMethod* inputMethod, platform::NotificationCenter& center,
                          QObject* parent = nullptr);

    // The keyboard appeared with that frame, or went away.
    void keyboardVisibilityChanged(bool visible, const QRectF& frame);

private:
    platform::NotificationCenter& m_center;
    quint64 m_changes = 0;
    bool m_visible = false;
};

} // namespace kit
