#pragma once

#include "kit/image_asset.h"
#include "model/journey_transport_type.h"

#include <QString>

#include <optional>

namespace journeys {

// How a transport mode is shown on its filter chip.
class JourneyTransportTypeDisplay {
public:
    // The mode's drawing; none for all and unknown.
    static std::optional<kit::ImageAsset> image(model::JourneyTransportType type);
    // The chip's text; empty for unknown.
    static QString filterTitle(model::JourneyTransportType type);
};

} // namespace journeys
