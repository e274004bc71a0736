/*
 * Builds the disruption alerts, the departure-row presenter and the timetable-step actions that
 * the tests share, and hands them to the QML harness by name. Each accessor makes its object on
 * the first call and returns the same one afterwards, so a test and the views it loads act on one
 * instance. The three report to one analytics object, and the presenter is built on the shared
 * alerts. Installation is registered to run before the first test.
 */
#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "stops/timetable_step_actions.h"
#include "support/outside_analytics.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"
#include "support/stops_view_services.h"

namespace testsupport {

namespace {

// Process-wide, as in the app: never deleted.
backend::AnalyticsUseCase& stopsAnalytics()
{
    static auto* analytics = new OutsideAnalytics;
    return *analytics;
}

} // namespace

stops::DisruptionAlerts& appDisruptionAlerts()
{
    static auto* disruptions = new stops::DisruptionAlerts(stopsAnalytics(), appModals(), appUrlOpener());
    return *disruptions;
}

stops::DepartureRowPresenter& appDepartureRows()
{
    static auto* rows = new stops::DepartureRowPresenter(stopsAnalytics(), appDisruptionAlerts());
    return *rows;
}

stops::TimetableStepActions& appTimetableSteps()
{
    static auto* steps = new stops::TimetableStepActions(stopsAnalytics());
    return *steps;
}

void installStopsSingletons()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The flag is set before any work, so a second call returns at once and nothing is handed over
    // twice.
    installKitUiSingletons();
    QmlHarness::handOver(QStringLiteral("actions"), &appDisruptionAlerts());
    QmlHarness::handOver(QStringLiteral("departureRows"), &appDepartureRows());
    QmlHarness::handOver(QStringLiteral("timetableSteps"), &appTimetableSteps());
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installStopsSingletons);

} // namespace

} // namespace testsupport
