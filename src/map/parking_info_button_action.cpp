/*
 * Opens the parking legend as a modal by passing its view name to presentLegend.
 */
#include "map/parking_info_button_action.h"

namespace map {

void ParkingInfoButtonAction::presentModal(kit::ModalPresenter& modals)
{
    presentLegend(modals, QStringLiteral("ParkingLegendView"));
}

} // namespace map
