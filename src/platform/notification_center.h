#pragma once

#include "rx/cancellable.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {

// In-process named notifications with an optional payload. Posting delivers synchronously, in the
// order the observers subscribed. An observer may cancel itself or others, or add observers, while a
// notification is being delivered: a cancelled observer gets nothing more, an added one only later posts.
class NotificationCenter {
public:
    using Observer = std::function<void(const QVariant& payload)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] rx::Cancellable observe(const QString& name, Observer observer);
    void post(const QString& name, const QVariant& payload = {});

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform
