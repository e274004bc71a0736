#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "stops/timetable_step_actions.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

namespace testsupport {

void installStopsSingletons()
{
    if (stops::DepartureRowPresenter::installed())
        return;
    installKitUiSingletons();
    // Process-wide, as in the app: never deleted.
    auto* analytics = new OutsideAnalytics;
    stops::DepartureRowPresenter::setSharedInstance(
        new stops::DepartureRowPresenter(*analytics, appModals(), appUrlOpener()));
    stops::TimetableStepActions::setSharedInstance(new stops::TimetableStepActions(*analytics));
    stops::DisruptionAlerts::setSharedInstance(
        new stops::DisruptionAlerts(*analytics, appModals(), appUrlOpener()));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installStopsSingletons);

} // namespace

} // namespace testsupport
