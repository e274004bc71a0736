#pragma once

#include "cards/guidance_view_state.h"

namespace app {

// A guidance screen's state until the guidance subsystem's is plugged in.
class PlaceholderGuidanceViewState final : public cards::GuidanceViewState {};

} // namespace app
