#pragma once

#include <QString>

namespace map {

// What a marker feature of a map source stands for; its "feature_type" property.
enum class FeatureType { poi, parking };

// "poi" or "parking"
QString rawValue(FeatureType type);

} // namespace map
