/*
 * Turns keyboard notices from the notification centre into the observable keyboardRect. The
 * constructor registers its observers and keeps their handles in m_cancellables; each notice is
 * reduced to a rectangle, posted to the main scheduler and stored from there with setKeyboardRect.
 */
#include "kit/ui/keyboard_observer.h"

#include "kit/ui/keyboard_notifications.h"
#include "platform/console.h"
#include "platform/notification_center.h"
#include "rx/scheduler.h"

#include <QPointer>
#include <QVariantMap>

namespace kit {

namespace {

QRectF frameEnd(const QVariant& payload)
{
    const QVariant frame = payload.toMap().value(QString::fromLatin1(KeyboardNotifications::frameEndKey));
    if (frame.typeId() == QMetaType::QRectF)
        return frame.toRectF();
    if (frame.typeId() == QMetaType::QRect)
        return QRectF(frame.toRect());
    // A payload that is no map, lacks the key or holds another type ends here, with the same value
    // as a hidden keyboard.
    return QRectF(0, 0, 0, 0);
}

} // namespace

KeyboardObserver::KeyboardObserver(bool onWillShow, platform::NotificationCenter& center, QObject* parent)
    : QObject(parent)
{
    // The posted task can run after the observer is gone, so it tests a guarded pointer instead of
    // capturing this.
    QPointer<KeyboardObserver> self = this;
    // Each notice is taken on a later turn of the main loop.
    auto deliver = [self](QRectF rect) {
        rx::Scheduler::main().post([self, rect] {
            if (self)
                self->setKeyboardRect(rect);
        });
    };
    const char* show = onWillShow ? KeyboardNotifications::willShow : KeyboardNotifications::didShow;
    m_cancellables.insert(center.observe(QString::fromLatin1(show),
                                         [deliver](const QVariant& payload) { deliver(frameEnd(payload)); }));
    // The frame in a hide notice is ignored; zeros stand for hidden.
    m_cancellables.insert(center.observe(QString::fromLatin1(KeyboardNotifications::willHide),
                                         [deliver](const QVariant&) { deliver(QRectF(0, 0, 0, 0)); }));
    m_cancellables.insert(center.observe(QString::fromLatin1(KeyboardNotifications::didHide),
                                         [deliver](const QVariant&) { deliver(QRectF(0, 0, 0, 0)); }));
}

KeyboardObserver::~KeyboardObserver()
{
    platform::Console::print("deinit KeyboardObserver");
}

} // namespace kit
