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
    auto items = std::exchange(m_items, {});
    for (auto& c : items)
        c.cancel();
}

} // namespace rx
