/*
 * Lets QML build a leg's stop rows from plain names, by wrapping each in a step for
 * JourneyDetailsList::stopRows.
 */
#include "journeys/journey_details_stops.h"

#include "journeys/journey_details_list.h"

namespace journeys {

JourneyDetailsStops::JourneyDetailsStops(QObject* parent)
    : QObject(parent)
{
}

QVariantList JourneyDetailsStops::rows(const QStringList& stopNames, bool expanded) const
{
    // Only the name is filled in, as stopRows reads nothing else.
    QList<model::JourneyLegSteps> steps;
    for (const QString& name : stopNames) {
        model::JourneyLegSteps step;
        step.name = name;
        steps.append(step);
    }
    return JourneyDetailsList::stopRows(steps, expanded);
}

} // namespace journeys
