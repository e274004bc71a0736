#pragma once

#include "kit/dynamic_color.h"
#include "kit/image_asset.h"
#include "model/route_condition.h"

#include <QString>

namespace journeys {

// How a route condition's badge looks: its tint, its icon and its text.
class RouteConditionStyle {
public:
    // The condition's colour set, or the label colour when the set is missing.
    static kit::DynamicColor tintColor(model::RouteCondition condition);
    // A system symbol for possible delays, a drawing for the cycling profiles.
    static kit::ImageAsset icon(model::RouteCondition condition);
    static QString text(model::RouteCondition condition);
};

} // namespace journeys
