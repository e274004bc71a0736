#pragma once

namespace map {

// The style type of a map.
enum class MapStoreType { publicTransport, cycling };

} // namespace map
