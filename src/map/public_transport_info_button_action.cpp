#include "map/public_transport_info_button_action.h"

namespace map {

void PublicTransportInfoButtonAction::presentModal()
{
    presentLegend(QStringLiteral("PublicTransportLegendView"));
}

} // namespace map
