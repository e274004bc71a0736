#include "rx/cancellable.h"

#include <utility>

namespace rx {

Cancellable::Cancellable(std::function<void()> onCancel)
    : m_onCancel(std::move(onCancel))
{
}

Cancellable::Cancellable(Cancellable&& other) noexcept
    : m_onCancel(std::exchange(other.m_onCancel, nullptr))
{
}

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_onCancel = std::exchange(other.m_onCancel, nullptr);
    }
    return *this;
}

Cancellable::~Cancellable()
{
    cancel();
}

void Cancellable::cancel()
{
    // Clear first: the cancel action may destroy this handle's owner.
    if (auto fn = std::exchange(m_onCancel, nullptr))
        fn();
}

void Cancellable::storeIn(CancellableSet& set) &&
{
    set.insert(std::move(*this));
}

void CancellableSet::insert(Cancellable c)
{
    m_items.push_back(std::move(c));
}

void CancellableSet::cancelAll()
{
    // By index: a cancel action may insert into this set (or clear it) while the loop runs.
    const std::size_t count = m_items.size();
    for (std::size_t i = 0; i < count && i < m_items.size(); ++i)
        m_items[i].cancel();
}

void CancellableSet::clear()
{
    auto items = std::exchange(m_items, {});
    for (auto& c : items)
        c.cancel();
}

} // namespace rx
