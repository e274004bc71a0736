#pragma once

#include "map/info_button_protocol.h"

namespace map {

// The legend button's action under the cycling filter: presents BikingLegendView.
class CylingInfoButtonAction final : public InfoButtonProtocol {
public:
    void presentModal(kit::ModalPresenter& modals) override;
};

} // namespace map
