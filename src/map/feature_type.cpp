/*
 * Gives a feature kind its property text; anything but poi becomes "parking".
 */
#include "map/feature_type.h"

namespace map {

QString rawValue(FeatureType type)
{
    return type == FeatureType::poi ? QStringLiteral("poi") : QStringLiteral("parking");
}

} // namespace map
