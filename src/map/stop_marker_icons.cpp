/*
 * Composes stop image names by adding suffixes to the kind's raw value, and computes the selected
 * icon's lift.
 */
#include "map/stop_marker_icons.h"

namespace map {

QString stopIconName(model::PointOfInterestType type, bool favourited)
{
    return model::rawValue(type) + (favourited ? QStringLiteral("_favourited") : QString());
}

QString selectedStopIconName(model::PointOfInterestType type, bool favourited)
{
    return model::rawValue(type) +
           (favourited ? QStringLiteral("_selected_favourited") : QStringLiteral("_selected"));
}

QPointF selectedStopIconOffset()
{
    // Negative y points up: a pin height of 51 gives -25.5.
    return QPointF(0, -highlightPinSize.height() / 2);
}

} // namespace map
