/*
 * Names the QML component that the inherited presentLegend shows for cycling.
 */
#include "map/cyling_info_button_action.h"

namespace map {

void CylingInfoButtonAction::presentModal(kit::ModalPresenter& modals)
{
    presentLegend(modals, QStringLiteral("BikingLegendView"));
}

} // namespace map
