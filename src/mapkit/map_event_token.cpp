/*
 * Holds the callback that cancels a registration and passes it on by move, leaving the source
 * token empty.
 */
#include "mapkit/map_event_token.h"

#include <utility>

namespace mapkit {

MapEventToken::MapEventToken(std::function<void()> onCancel)
    : m_onCancel(std::move(onCancel))
{
}

MapEventToken::MapEventToken(MapEventToken&& other) noexcept
    : m_onCancel(std::exchange(other.m_onCancel, nullptr))
{
}

MapEventToken& MapEventToken::operator=(MapEventToken&& other) noexcept
{
    if (this != &other)
        m_onCancel = std::exchange(other.m_onCancel, nullptr);
    return *this;
}

void MapEventToken::cancel()
{
    // Emptied before the call, so a second or nested cancel() does nothing, and the callback runs
    // from a local that outlives the token.
    if (auto fn = std::exchange(m_onCancel, nullptr))
        fn();
}

MapEventToken::operator rx::Cancellable() &&
{
    return rx::Cancellable(std::exchange(m_onCancel, nullptr));
}

void MapEventToken::storeIn(rx::CancellableSet& set) &&
{
    set.insert(rx::Cancellable(std::exchange(m_onCancel, nullptr)));
}

} // namespace mapkit
