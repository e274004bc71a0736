#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "support/qml_singletons.h"

namespace testsupport {

void installStopsSingletons()
{
    if (stops::DisruptionAlerts::installed())
        return;
    installKitUiSingletons();
    // Process-wide, as in the app: never deleted.
    stops::DisruptionAlerts::setSharedInstance(new stops::DisruptionAlerts(appModals()));
    stops::DepartureRowPresenter::setSharedInstance(new stops::DepartureRowPresenter(appModals()));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installStopsSingletons);

} // namespace

} // namespace testsupport
