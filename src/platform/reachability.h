#pragma once

#include "platform/network_path.h"
#include "rx/cancellable.h"

#include <functional>

namespace platform {

// The network-path monitor. Each monitor() call is one watch: its handler gets the current path on a
// later turn of the main loop, then every path that differs from the last one reported, until the
// handle is cancelled or destroyed.
class Reachability {
public:
    using PathHandler = std::function<void(const NetworkPath& path)>;

    virtual ~Reachability() = default;

    [[nodiscard]] virtual rx::Cancellable monitor(PathHandler handler) = 0;
};

} // namespace platform
