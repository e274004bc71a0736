/*
 * Hands each screen state on unchanged to the analytics held by reference.
 */
#include "app/analytics_screen_states.h"

#include "backend/analytics_use_case.h"

namespace app {

void AnalyticsScreenStates::trackState(const QString& stateName, const StateData& data)
{
    m_analytics.trackState(stateName, data);
}

} // namespace app
