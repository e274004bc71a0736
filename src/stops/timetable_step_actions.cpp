/*
 * Reports a tap on a timetable row's expand button to analytics, passing the button's title
 * through unchanged as the event's label.
 */
#include "stops/timetable_step_actions.h"

#include "backend/analytics_use_case.h"

namespace stops {

TimetableStepActions::TimetableStepActions(backend::AnalyticsUseCase& analytics, QObject* parent)
    : QObject(parent)
    , m_analytics(analytics)
{
}

void TimetableStepActions::expandTapped(const QString& title) const
{
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::PT_see_trip_details_tapped,
                                     title);
}

} // namespace stops
