/*
 * Grants each authorisation request and answers registration with a random device token made at
 * construction. Both answers are posted to the main scheduler rather than given inside the call.
 */
#include "platform/console_push_notifications.h"

#include "platform/console.h"
#include "rx/scheduler.h"

#include <QRandomGenerator>

namespace platform {

namespace {
const QString tag = QStringLiteral("[push-notifications]");
}

ConsolePushNotifications::ConsolePushNotifications()
{
    m_deviceToken.resize(32);
    // Eight 32-bit values fill exactly the 32 bytes sized above, so the two numbers must change
    // together.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(m_deviceToken.data()), 8);
}

ConsolePushNotifications::~ConsolePushNotifications()
{
    *m_alive = false;
}

void ConsolePushNotifications::requestAuthorization(NotificationAuthorizationOptions options,
                                                    AuthorizationCompletion completion)
{
    Console::print(tag, "authorisation requested with options", options.toInt(), "-> granted");
    if (completion)
        rx::Scheduler::main().post([completion = std::move(completion)] { completion(true, std::nullopt); });
}

void ConsolePushNotifications::registerForRemoteNotifications()
{
    Console::print(tag, "registered for remote notifications");
    // The weak pointer expires when this object is destroyed, which drops a queued answer. The
    // delegate is read at delivery, so one set after this call still gets the token.
    rx::Scheduler::main().post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired() || !m_delegate)
            return;
        m_delegate->didRegisterForRemoteNotifications(m_deviceToken);
    });
}

} // namespace platform
