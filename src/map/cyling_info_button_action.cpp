#include "map/cyling_info_button_action.h"

namespace map {

void CylingInfoButtonAction::presentModal()
{
    presentLegend(QStringLiteral("BikingLegendView"));
}

} // namespace map
