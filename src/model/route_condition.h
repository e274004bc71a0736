#pragma once

#include <QList>
#include <QString>

namespace model {

// A label a planned journey can carry: delays on one of its lines, or the best cycling route of one
// profile.
enum class RouteCondition { possibleDelays, leastEffort, leastCongested, fastest };

QList<RouteCondition> allRouteConditions();
// The case name ("possibleDelays"), for console lines and views.
QString caseName(RouteCondition condition);
// The badge text ("disruption_possible_delays", "driving_condition_least_effort", ...).
QString title(RouteCondition condition);

} // namespace model
