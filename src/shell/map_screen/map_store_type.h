#pragma once

namespace shell {

// The map's style: public transport or cycling.
enum class MapStoreType { publicTransport, cycling };

// The mode in which the map screen's journey planner opens.
enum class JourneySearchType { publicTransport, cycle, all };

} // namespace shell
