#pragma once

#include "platform/haptic_feedback.h"

#include <QList>

namespace platform {

// For tests: plays nothing and writes down every pattern asked for, in order.
class RecordingHapticFeedback final : public HapticFeedback {
public:
    void notificationOccurred(Notification type) override { m_played.append(type); }

    QList<Notification> played() const { return m_played; }

private:
    QList<Notification> m_played;
};

} // namespace platform
