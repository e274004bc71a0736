#pragma once

#include <functional>
#include <vector>

namespace rx {

class CancellableSet;

// Handle to a subscription or a piece of scheduled work. Move-only; destroying it cancels.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> onCancel);
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    Cancellable(Cancellable&& other) noexcept;
    // Cancels what this handle held before taking the other's.
    Cancellable& operator=(Cancellable&& other) noexcept;
    ~Cancellable();

    void cancel();
    bool isActive() const { return static_cast<bool>(m_onCancel); }

    void storeIn(CancellableSet& set) &&;

private:
    std::function<void()> m_onCancel;
};

// The set a store keeps its subscriptions in; cancels them all when it goes.
class CancellableSet {
public:
    CancellableSet() = default;
    CancellableSet(const CancellableSet&) = delete;
    CancellableSet& operator=(const CancellableSet&) = delete;
    ~CancellableSet() { clear(); }

    void insert(Cancellable c);
    // Cancels every handle and keeps it: size() still counts it, so a store can tell later that it
    // once kept a subscription here. Handles inserted while this runs are left active.
    void cancelAll();
    // Cancels every handle and empties the set.
    void clear();
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Cancellable> m_items;
};

} // namespace rx
