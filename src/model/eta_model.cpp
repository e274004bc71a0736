/*
 * Builds travel estimates from a parking feature's values or a JSON object, and turns one into the
 * short text shown beside a car park. Both ways leave the distance at -1, so etaText has a
 * distance to show only after one is stored.
 */
#include "model/eta_model.h"

#include "model/number_text.h"
#include "model/parse_time_interval.h"
#include "model/wire_date.h"

#include <cmath>

namespace model {

ETAModel::ETAModel(JourneyLegType transportType, QStringView arrivalTime, double durationSec)
    : transportType(transportType)
    , arrivalTime(WireDate::parse(arrivalTime, WireDate::Pattern::fractionalSeconds))
    , durationSec(durationSec)
{
}

ETAModel ETAModel::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    ETAModel eta;
    eta.transportType =
        journeyLegTypeFromRawValue(object.required<QString>("transportType")).value_or(JourneyLegType::drive);
    const QString arrival = object.required<QString>("arrivalTime");
    eta.durationSec = double(object.required<qint64>("durationSec"));
    eta.arrivalTime = WireDate::parse(arrival);
    eta.distance = -1.0f;
    return eta;
}

QString ETAModel::etaText(JourneyLegType type) const
{
    if (type == JourneyLegType::walk)
        return parseTimeInterval(durationSec);
    // An unset (-1) or unusable distance has no text rather than "-1m ".
    if (!distance || !std::isfinite(*distance) || *distance < 0)
        return {};
    const float d = *distance;
    // The cast cuts the fraction off, so 999.9 gives "999m " and never rounds up to 1000; from
    // 1000 on the value is divided, 2500 giving "2.5km ".
    if (d < 1000)
        return QString::number(qint64(d)) + QStringLiteral("m ");
    return NumberText::fixed(double(d / 1000.0f), 1) + QStringLiteral("km ");
}

} // namespace model
