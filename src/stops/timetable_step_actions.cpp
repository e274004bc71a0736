#include "stops/timetable_step_actions.h"

#include "backend/analytics_manager.h"

namespace stops {

TimetableStepActions::TimetableStepActions(QObject* parent)
    : QObject(parent)
{
}

void TimetableStepActions::expandTapped(const QString& title) const
{
    backend::AnalyticsManager::sharedInstance().captureFirebaseEvent(
        backend::AnalyticsConstants::FirebaseEvent::PT_see_trip_details_tapped, title);
}

} // namespace stops
