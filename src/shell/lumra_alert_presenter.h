#pragma once

#include "kit/ui/lumra_alert.h"

namespace shell {

// Something that can put an alert value on screen; the window's hosting controller is the one adopter.
class LumraAlertPresenter {
public:
    virtual ~LumraAlertPresenter() = default;
    virtual void presentAlert(const kit::LumraAlert::Alert& alert) = 0;
};

} // namespace shell
