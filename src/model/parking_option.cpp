/*
 * Reads a rate option from JSON, formats its hours and hashes it. displayTimes settles the missing
 * and equal cases first, then leaves the end time to displayCloseTime: "18:00" to "00:00" shows as
 * "18:00 - 24:00".
 */
#include "model/parking_option.h"

namespace model {

ParkingOption ParkingOption::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    ParkingOption o;
    o.name = object.required<QString>("name");
    o.notes = object.nullable<QString>("notes");
    o.startTime = object.nullable<QString>("startTime");
    o.endTime = object.nullable<QString>("endTime");
    o.days = object.required<QList<QString>>("days");
    o.prices = object.failableArray<Price>("prices").value_or(QList<Price>());
    return o;
}

QString ParkingOption::displayTimes() const
{
    if (!startTime || !endTime)
        return {};
    if (*startTime == *endTime)
        return QStringLiteral("24hrs");
    return *startTime + QStringLiteral(" - ") + displayCloseTime();
}

QString ParkingOption::displayCloseTime() const
{
    if (!endTime)
        return {};
    // Equal times come before the midnight case, so "00:00" to "00:00" keeps "00:00" here.
    if (startTime && *startTime == *endTime)
        return *endTime;
    if (*endTime == QLatin1String("00:00"))
        return QStringLiteral("24:00");
    return *endTime;
}

size_t qHash(const ParkingOption& o, size_t seed)
{
    // Presence is hashed beside each text because a missing text and an empty one compare unequal.
    seed = qHashMulti(seed, o.name, o.days, o.notes.value_or(QString()), o.notes.has_value(),
                      o.startTime.value_or(QString()), o.startTime.has_value(), o.endTime.value_or(QString()),
                      o.endTime.has_value());
    // Each price's hash seeds the next, so order counts, as it does in list equality.
    for (const Price& p : o.prices)
        seed = qHash(p, seed);
    return seed;
}

} // namespace model
