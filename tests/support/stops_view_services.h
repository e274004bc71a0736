#pragma once

namespace stops {
class DepartureRowPresenter;
class DisruptionAlerts;
class TimetableStepActions;
} // namespace stops

namespace testsupport {

// What the app's screens hand down to the departure and timetable rows and the disruptions list, made
// once as the app's root makes them; the stops defaults hand each over to the views a test loads.
stops::DisruptionAlerts& appDisruptionAlerts();
stops::DepartureRowPresenter& appDepartureRows();
stops::TimetableStepActions& appTimetableSteps();

} // namespace testsupport
