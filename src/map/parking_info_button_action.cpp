#include "map/parking_info_button_action.h"

namespace map {

void ParkingInfoButtonAction::presentModal()
{
    presentLegend(QStringLiteral("ParkingLegendView"));
}

} // namespace map
