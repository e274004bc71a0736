/*
 * Decodes one instruction of a journey, writes it out as JSON and hashes it. The distance from the
 * previous step is not in the JSON on either side: a decoded step has it at zero with an empty
 * text until setDistanceForward is called.
 */
#include "model/direction.h"

#include "model/number_text.h"
#include "platform/string_table.h"

#include <QJsonArray>

namespace model {

Direction Direction::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Direction d;
    d.instruction = object.required<QString>("instruction");
    // An action text that is not in the table becomes unknown, so a new one does not fail the
    // answer; a missing action still does.
    d.action =
        directionActionFromRawValue(object.required<QString>("action")).value_or(DirectionAction::unknown);
    d.direction = object.lenient<QString>("direction");
    d.lat = object.required<double>("lat");
    d.lon = object.required<double>("long");
    // Built from the same two numbers as lat and lon, and not updated if those are changed later.
    d.location = Coordinate{d.lat, d.lon, -1, -1};
    d.transportType = object.required<QString>("transportType");
    d.remaining = object.required<Remaining>("remaining");
    d.elevation = object.lenient<QList<QList<double>>>("elevation").value_or(QList<QList<double>>());
    // Made once per decoding, so two instructions with equal contents still count as different
    // steps.
    d.stepToken = StepToken::make();
    return d;
}

QJsonObject Direction::toJson() const
{
    QJsonArray points;
    for (const auto& point : elevation) {
        QJsonArray numbers;
        for (double n : point)
            numbers.append(n);
        points.append(numbers);
    }
    QJsonObject object{
        {QStringLiteral("instruction"), instruction},
        {QStringLiteral("lat"), lat},
        {QStringLiteral("action"), rawValue(action)},
        {QStringLiteral("elevation"), points},
        {QStringLiteral("long"), lon},
        {QStringLiteral("transportType"), transportType},
        {QStringLiteral("remaining"), remaining.toJson()},
    };
    // The key is left out when there is no direction, not written as null.
    if (direction)
        object.insert(QStringLiteral("direction"), *direction);
    return object;
}

void Direction::setDistanceForward(double distance)
{
    distanceForward = distance;
    // The unit is chosen on the exact value; the number is written in single precision.
    if (distance >= 1000) {
        // For 1234 m the division gives 1.234, written with two decimals before the unit.
        distanceForwardString = NumberText::fixed(double(float(distance / 1000)), 2) + QLatin1Char(' ') +
                                platform::StringTable::text(QStringLiteral("unit_km"));
    } else {
        distanceForwardString = NumberText::fixed(double(float(distance)), 0) + QLatin1Char(' ') +
                                platform::StringTable::text(QStringLiteral("unit_m"));
    }
}

size_t qHash(const Direction& d, size_t seed)
{
    // Hashes only what equality compares: stepToken is left out, as are the location's speed and
    // accuracy, which Coordinate's equality ignores. Adding either would give equal directions
    // different hashes.
    seed = qHashMulti(seed, d.instruction, d.direction.has_value(), d.direction.value_or(QString()),
                      rawValue(d.action), d.lat, d.lon, d.transportType, d.nextDistance, d.distanceForward,
                      d.distanceForwardString, d.location.latitude, d.location.longitude);
    return qHashMulti(seed, qHash(d.remaining), d.elevation);
}

} // namespace model
