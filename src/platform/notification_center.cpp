/*
 * Keeps a list of named observers and calls the matching ones when a name is posted. The list sits
 * in a shared state object, which the centre owns and a running post also holds, while the
 * cancellables refer to it weakly. Each entry carries an active flag, so cancelling or destroying
 * the centre takes effect even on a delivery already under way.
 */
#include "platform/notification_center.h"

#include <QHash>

#include <cstdint>
#include <vector>

namespace platform {

struct NotificationCenter::State {
    struct Entry {
        std::uint64_t id;
        QString name;
        Observer observer;
        bool active = true;
    };
    std::uint64_t nextId = 0;
    std::vector<std::shared_ptr<Entry>> entries;
};

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<State>())
{
}

NotificationCenter::~NotificationCenter()
{
    // An observer may destroy the centre during a post; clearing the flags stops that post before
    // its next observer.
    for (auto& entry : m_state->entries)
        entry->active = false;
}

rx::Cancellable NotificationCenter::observe(const QString& name, Observer observer)
{
    auto entry = std::make_shared<State::Entry>(State::Entry{m_state->nextId++, name, std::move(observer)});
    m_state->entries.push_back(entry);
    std::weak_ptr<State> weakState = m_state;
    std::weak_ptr<State::Entry> weakEntry = entry;
    // Weak references let a cancellable outlive the centre harmlessly, and cancelling again does
    // nothing once the entry is gone. The flag is cleared as well as the entry erased, because a
    // post in progress works from its own snapshot.
    return rx::Cancellable([weakState, weakEntry] {
        auto e = weakEntry.lock();
        if (!e)
            return;
        e->active = false;
        if (auto state = weakState.lock())
            std::erase(state->entries, e);
    });
}

void NotificationCenter::post(const QString& name, const QVariant& payload)
{
    // Deliver to a snapshot: observers added meanwhile wait for the next post, and each entry stays
    // alive (with its closure) while it runs even if it cancels itself.
    const auto state = m_state;
    std::vector<std::shared_ptr<State::Entry>> snapshot;
    for (const auto& entry : state->entries) {
        if (entry->name == name)
            snapshot.push_back(entry);
    }
    for (const auto& entry : snapshot) {
        if (entry->active)
            entry->observer(payload);
    }
}

} // namespace platform
