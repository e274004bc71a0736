#pragma once

#include "kit/image_asset.h"
#include "map/filter_poi_type.h"

#include <QString>

#include <optional>

namespace map {

// A filter's chip title: empty for none.
QString filterTitle(FilterPOIType type);
// A filter's chip icon: none for none and petrol.
std::optional<kit::ImageAsset> filterIcon(FilterPOIType type);

} // namespace map
