#pragma once

#include "rx/cancellable.h"
#include "rx/subscriber.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rx::detail {

// The subscriber list behind every subject. Safe against re-entrancy: subscribers may send, subscribe and
// cancel while a value is being delivered. Removal is deferred until no delivery is running, so a
// subscriber is never destroyed while it runs; subscribers added during a delivery do not get it.
template <class T, class E>
class SubjectState : public std::enable_shared_from_this<SubjectState<T, E>> {
public:
    SubjectState() = default;
    SubjectState(const SubjectState&) = delete;
    SubjectState& operator=(const SubjectState&) = delete;
    virtual ~SubjectState() = default;

    bool isCompleted() const { return m_completion.has_value(); }

    // Adds a subscriber, replaying a copy of `replay` to it first when given. A completed subject only
    // replays its completion.
    Cancellable attach(const SubscriberPtr<T, E>& subscriber, const T* replay = nullptr)
    {
        if (m_completion) {
            subscriber->onCompletion(*m_completion);
            return {};
        }
        const std::uint64_t id = ++m_lastId;
        m_nodes.push_back(Node{id, subscriber, true});
        if (replay) {
            auto keep = this->shared_from_this();
            Delivery delivery(*this);
            const T value = *replay;
            subscriber->onValue(value);
        }
        return Cancellable([weak = this->weak_from_this(), id] {
            if (auto self = weak.lock())
                self->detach(id);
        });
    }

    // Starts a new send; a delivery given the returned sequence stops once a later send starts.
    std::uint64_t beginSend() { return ++m_sequence; }
    bool isCurrent(std::uint64_t sequence) const { return sequence == m_sequence; }

    // Delivers to the subscribers present now, stopping at once on completion or, when `sequence` is
    // non-zero, when a newer send has started (its value has then already reached everyone).
    void deliver(const T& value, std::uint64_t sequence = 0)
    {
        if (m_completion)
            return;
        auto keep = this->shared_from_this();
        Delivery delivery(*this);
        const std::size_t count = m_nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_completion || (sequence != 0 && sequence != m_sequence))
                break;
            if (m_nodes[i].active) {
                Subscriber<T, E>* subscriber = m_nodes[i].subscriber.get();
                subscriber->onValue(value);
            }
        }
    }

    void complete(const Completion<E>& completion)
    {
        if (m_completion)
            return;
        m_completion = completion;
        auto keep = this->shared_from_this();
        Delivery delivery(*this);
        m_dirty = true;
        const std::size_t count = m_nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_nodes[i].active)
                continue;
            m_nodes[i].active = false;
            Subscriber<T, E>* subscriber = m_nodes[i].subscriber.get();
            subscriber->onCompletion(*m_completion);
        }
    }

    std::size_t subscriberCount() const
    {
        std::size_t n = 0;
        for (const auto& node : m_nodes)
            n += node.active ? 1 : 0;
        return n;
    }

private:
    struct Node {
        std::uint64_t id;
        SubscriberPtr<T, E> subscriber;
        bool active;
    };

    class Delivery {
    public:
        explicit Delivery(SubjectState& state)
            : m_state(state)
        {
            ++m_state.m_depth;
        }
        ~Delivery()
        {
            if (--m_state.m_depth == 0 && m_state.m_dirty)
                m_state.compact();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        SubjectState& m_state;
    };

    void detach(std::uint64_t id)
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (m_nodes[i].id != id)
                continue;
            if (!m_nodes[i].active)
                return;
            m_nodes[i].active = false;
            if (m_depth > 0) {
                m_dirty = true;
                return;
            }
            // Take the subscriber out before it goes: its destructor may call back into this list.
            SubscriberPtr<T, E> dropped = std::move(m_nodes[i].subscriber);
            m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    void compact()
    {
        m_dirty = false;
        std::vector<SubscriberPtr<T, E>> dropped;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (m_nodes[i].active) {
                if (kept != i)
                    m_nodes[kept] = std::move(m_nodes[i]);
                ++kept;
            } else {
                dropped.push_back(std::move(m_nodes[i].subscriber));
            }
        }
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(kept), m_nodes.end());
    }

    std::vector<Node> m_nodes;
    std::optional<Completion<E>> m_completion;
    std::uint64_t m_lastId = 0;
    std::uint64_t m_sequence = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

} // namespace rx::detail
