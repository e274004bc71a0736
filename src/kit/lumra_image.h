#pragma once

#include "kit/generated/lumra_image.h"
#include "kit/image_asset.h"
#include "model/direction_action.h"
#include "model/journey_leg_type.h"
#include "model/point_of_interest_type.h"

#include <optional>

namespace kit {

// The images of the declarative views, by screen. The members listed in lumra_image.toml each name a
// drawing of the bundle, or the "vesk" edition's variant there; one the bundle lacks fails the build.
struct LumraImage : generated::LumraImage {
    struct Transport : generated::LumraImage::Transport {
        // The list icon of a leg kind or stop kind.
        static ImageAsset icon(model::JourneyLegType type);
        static ImageAsset icon(model::PointOfInterestType type);
    };
    struct TbTNavigation : generated::LumraImage::TbTNavigation {
        // The manoeuvre icon; a mode switch is "icnSwitch-" followed by the transport type.
        static ImageAsset icon(model::DirectionAction action, const std::optional<QString>& transportType);
    };
};

} // namespace kit
