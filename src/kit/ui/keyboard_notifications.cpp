/*
 * Turns the input method's signals into pairs of notices: the will-notice goes out at once, the
 * did-notice through the main scheduler. A change counter ties each queued notice to the change
 * that caused it.
 */
#include "kit/ui/keyboard_notifications.h"

#include "platform/notification_center.h"
#include "rx/scheduler.h"

#include <QInputMethod>
#include <QPointer>

namespace kit {

QVariantMap KeyboardNotifications::payload(const QRectF& frameEnd)
{
    return {{QString::fromLatin1(frameEndKey), frameEnd}};
}

KeyboardNotifications::KeyboardNotifications(QInputMethod* inputMethod, platform::NotificationCenter& center,
                                             QObject* parent)
    : QObject(parent)
    , m_center(center)
{
    // Without an input method nothing is connected, so no signal starts a notice.
    if (!inputMethod)
        return;
    QPointer<QInputMethod> method = inputMethod;
    connect(inputMethod, &QInputMethod::visibleChanged, this,
            [this, method] { keyboardVisibilityChanged(method->isVisible(), method->keyboardRectangle()); });
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, [this, method] {
        // A keyboard that changes size while up shows again with its new frame.
        if (method->isVisible() && m_visible)
            keyboardVisibilityChanged(true, method->keyboardRectangle());
    });
}

void KeyboardNotifications::keyboardVisibilityChanged(bool visible, const QRectF& frame)
{
    m_visible = visible;
    // Hiding sends an empty rectangle, whatever frame was passed in.
    const QVariantMap info = payload(visible ? frame : QRectF());
    m_center.post(QString::fromLatin1(visible ? willShow : willHide), info);
    QPointer<KeyboardNotifications> self = this;
    const QString after = QString::fromLatin1(visible ? didShow : didHide);
    // A show numbered 1 and a hide numbered 2 before the queue runs leave the counter at 2: the
    // queued didShow finds 1 and is dropped, while didHide is posted.
    const quint64 change = ++m_changes;
    rx::Scheduler::main().post([self, after, info, change] {
        // The did-notice of a keyboard that has turned around since is not posted.
        if (self && self->m_changes == change)
            self->m_center.post(after, info);
    });
}

} // namespace kit
