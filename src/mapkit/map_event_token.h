#pragma once

#include "rx/cancellable.h"

#include <functional>

namespace mapkit {

// What registering a map handler answers. The handler does not hang on it: a dropped token leaves the
// handler in place for as long as the map lives (or the owner it was registered with). cancel() removes
// it early; a token turned into an rx::Cancellable (or stored in a set) ties the handler to that handle,
// which cancels it when it goes, as every subscription does.
class MapEventToken {
public:
    MapEventToken() = default;
    explicit MapEventToken(std::function<void()> onCancel);
    MapEventToken(const MapEventToken&) = delete;
    MapEventToken& operator=(const MapEventToken&) = delete;
    MapEventToken(MapEventToken&& other) noexcept;
    // Takes the other's handler; the one held before stays registered.
    MapEventToken& operator=(MapEventToken&& other) noexcept;
    ~MapEventToken() = default;

    void cancel();

    operator rx::Cancellable() &&;
    void storeIn(rx::CancellableSet& set) &&;

private:
    std::function<void()> m_onCancel;
};

} // namespace mapkit
