#pragma once

namespace backend {

// The kind of interface the network path goes through.
enum class NetworkType { wifi, cellular, loopBack, wired, other };

} // namespace backend
