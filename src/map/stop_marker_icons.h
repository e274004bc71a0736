#pragma once

#include "model/point_of_interest_type.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace map {

// The size of a highlighted stop marker; the selected stop's icon is lifted by half its height.
inline constexpr QSizeF highlightPinSize(43, 51);

// The style image of a stop marker: its kind, "_favourited" for one of the user's favourite stops.
QString stopIconName(model::PointOfInterestType type, bool favourited);
// The selected stop's image: its kind + "_selected", or + "_selected_favourited".
QString selectedStopIconName(model::PointOfInterestType type, bool favourited);
// Where the selected stop's icon is drawn from its point: half the highlight pin's height up.
QPointF selectedStopIconOffset();

} // namespace map
