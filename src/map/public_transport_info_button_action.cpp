/*
 * Opens the public transport legend by passing its view name to presentLegend.
 */
#include "map/public_transport_info_button_action.h"

namespace map {

void PublicTransportInfoButtonAction::presentModal(kit::ModalPresenter& modals)
{
    presentLegend(modals, QStringLiteral("PublicTransportLegendView"));
}

} // namespace map
