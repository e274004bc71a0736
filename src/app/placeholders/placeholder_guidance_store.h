#pragma once

#include "cards/guidance_store.h"
#include "map/map_store.h"

#include <memory>

namespace app {

// A guidance's store until the guidance subsystem's is plugged in: it keeps its map store and the
// journey's end, and guides nowhere.
class PlaceholderGuidanceStore final : public cards::GuidanceStore {
public:
    PlaceholderGuidanceStore(std::unique_ptr<map::MapStore> mapStore,
                             std::optional<model::Coordinate> destination)
        : m_mapStore(std::move(mapStore))
        , m_destination(destination)
    {
    }

    void reset() override {}
    std::optional<model::Coordinate> journeyDestination() const override { return m_destination; }

private:
    std::unique_ptr<map::MapStore> m_mapStore;
    std::optional<model::Coordinate> m_destination;
};

} // namespace app
