#pragma once

namespace backend {

// How far around the visible region the map queries stops, and how far it may move before it asks again.
class POIQueryToleranceConfiguration {
public:
    virtual ~POIQueryToleranceConfiguration() = default;
    virtual double searchPaddingPercent() const = 0;
    virtual double requeryPaddingTolerancePercent() const = 0;
};

} // namespace backend
