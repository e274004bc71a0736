/*
 * Builds journeys, legs, routes and disruptions from a few arguments, filling the rest with fixed
 * values so that tests can compare exact results. Times are counted from one fixed UTC moment,
 * which makes them independent of the machine's clock and zone. The cycling shortcut goes through
 * the leg builder and then the general journey builder, so a change to either reaches it too.
 */
#include "journeys_fixture.h"

namespace journeys_test {

QDateTime baseTime()
{
    return QDateTime(QDate(2026, 12, 14), QTime(9, 5), QTimeZone::utc());
}

model::JourneyLeg moveLeg(model::JourneyLegType type, qint64 durationSec, const QStringList& stops)
{
    model::JourneyLeg leg;
    leg.type = type;
    leg.durationSec = durationSec;
    // One step per name, in the given order, with the step's second field empty; no names means a
    // leg without steps.
    for (const QString& name : stops)
        leg.steps.append(model::JourneyLegSteps{name, {}});
    return leg;
}

model::JourneyLeg rideLeg(model::JourneyLegType type, const QString& routeId,
                          const QStringList& disruptionIds, const std::optional<QString>& area,
                          const std::optional<QString>& direction, const QString& description)
{
    model::JourneyLeg leg;
    leg.type = type;
    // Fixed at ten minutes whatever the journey's own duration is, so leg and journey durations
    // need not add up.
    leg.durationSec = 600;
    leg.departure = model::JourneyDeparture{routeId, disruptionIds, area, direction, description};
    return leg;
}

model::Journey journey(model::JourneyTransportType type, qint64 durationSec, QList<model::JourneyLeg> legs,
                       int departureMinutes, qint64 orderIndex)
{
    model::Journey j;
    j.orderIndex = orderIndex;
    j.transportType = type;
    j.durationSec = durationSec;
    // With departureMinutes 10 and durationSec 900 the journey leaves at 09:15 and arrives at
    // 09:30. A negative offset gives a departure before baseTime().
    const QDateTime departure = baseTime().addSecs(60LL * departureMinutes);
    j.departingTime = {departure, QTimeZone::utc()};
    j.arrivingTime = {departure.addSecs(durationSec), QTimeZone::utc()};
    j.distanceMeters = 1234.5;
    j.legs = std::move(legs);
    return j;
}

model::Journey cycleJourney(qint64 durationSec, int departureMinutes, qint64 orderIndex)
{
    return journey(model::JourneyTransportType::cycle, durationSec,
                   {moveLeg(model::JourneyLegType::cycle, durationSec)}, departureMinutes, orderIndex);
}

model::Route route(const QString& id, const QString& name)
{
    return model::Route{id, name, QStringLiteral("FF8800"), false};
}

model::Disruption disruption(const QString& id)
{
    model::Disruption d;
    d.id = id;
    return d;
}

} // namespace journeys_test
