#pragma once

namespace backend {

// The zoom level the map cameras start from.
class ZoomLevelConfiguration {
public:
    virtual ~ZoomLevelConfiguration() = default;
    virtual double defaultZoomLevel() const = 0;
};

} // namespace backend
