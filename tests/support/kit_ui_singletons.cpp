#include "kit/ui/kit_theme.h"
#include "kit/ui/list_appearance.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "support/qml_singletons.h"

namespace testsupport {

kit::LumraAlert& appAlerts()
{
    // Process-wide, as in the app: never deleted.
    static auto* alerts = new kit::LumraAlert;
    return *alerts;
}

kit::ModalPresenter& appModals()
{
    static auto* modals = new kit::ModalPresenter;
    return *modals;
}

void installKitUiSingletons()
{
    if (kit::KitTheme::installed())
        return;
    // Process-wide, as in the app: never deleted.
    kit::KitTheme::setSharedInstance(new kit::KitTheme(nullptr));
    kit::ListAppearance::setSharedInstance(new kit::ListAppearance(nullptr));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installKitUiSingletons);

} // namespace

} // namespace testsupport
