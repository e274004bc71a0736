#pragma once

#include "rx/detail/subject_state.h"
#include "rx/observable_object.h"
#include "rx/publisher.h"

#include <functional>
#include <memory>
#include <utility>

namespace rx {

// What a published field tells its owner: will-change before each write (through the owner's
// objectWillChange) and did-change after the value is stored (the store's NOTIFY signal).
struct PublishedHooks {
    ObservableObject* owner = nullptr;
    std::function<void()> didChange;
};

namespace detail {
template <class T>
class PublishedState final : public SubjectState<T, Never> {
public:
    PublishedState(PublishedHooks hooks, T value)
        : m_value(std::move(value))
        , m_owner(hooks.owner)
        , m_didChange(std::move(hooks.didChange))
    {
    }

    // A subscriber that arrives while a write is being delivered gets the value being written.
    Cancellable subscribe(const SubscriberPtr<T>& s)
    {
        return this->attach(s, m_inFlight ? m_inFlight : &m_value);
    }

    void set(T value)
    {
        if (!m_attached)
            return;
        auto keep = this->shared_from_this();
        const auto sequence = this->beginSend();
        if (m_owner)
            m_owner->sendObjectWillChange();
        // A write made during the will-change notice, or the field going away, ends this one.
        if (!m_attached || !this->isCurrent(sequence))
            return;
        m_inFlight = &value;
        this->deliver(value, sequence);
        if (!this->isCurrent(sequence))
            return;
        m_inFlight = nullptr;
        if (!m_attached)
            return;
        m_value = std::move(value);
        if (m_didChange)
            m_didChange();
    }

    void detach()
    {
        m_attached = false;
        m_owner = nullptr;
        m_inFlight = nullptr;
    }

    T m_value;

private:
    const T* m_inFlight = nullptr;
    ObservableObject* m_owner;
    // Kept until the state goes, even after detach: it may be running.
    std::function<void()> m_didChange;
    bool m_attached = true;
};
} // namespace detail

// A field of a store that publishes every write. Each assignment, equal values too:
//   1. the owner's objectWillChange fires;
//   2. the new value goes to the subscribers while value() still reads the old one;
//   3. the value is stored;
//   4. the did-change hook runs (the store's NOTIFY signal).
// A new subscriber first gets the current value. A write made by a subscriber during a delivery wins:
// it reaches everyone at once and the outer write stops, so every subscriber ends on the stored value.
template <class T>
class Published {
public:
    Published()
        : Published(PublishedHooks{}, T())
    {
    }
    explicit Published(T initial)
        : Published(PublishedHooks{}, std::move(initial))
    {
    }
    explicit Published(ObservableObject* owner, T initial = T())
        : Published(PublishedHooks{owner, {}}, std::move(initial))
    {
    }
    explicit Published(PublishedHooks hooks, T initial = T())
        : m_state(std::make_shared<detail::PublishedState<T>>(std::move(hooks), std::move(initial)))
        , m_publisher([weak = std::weak_ptr<detail::PublishedState<T>>(m_state)](SubscriberPtr<T> s) {
            if (auto state = weak.lock())
                return state->subscribe(s);
            return Cancellable();
        })
    {
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;
    ~Published() { m_state->detach(); }

    const T& value() const { return m_state->m_value; }
    void set(T value) { m_state->set(std::move(value)); }
    Published& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    const Publisher<T>& publisher() const { return m_publisher; }
    std::size_t subscriberCount() const { return m_state->subscriberCount(); }
    std::weak_ptr<detail::PublishedState<T>> weakState() const { return m_state; }

private:
    std::shared_ptr<detail::PublishedState<T>> m_state;
    Publisher<T> m_publisher;
};

} // namespace rx
