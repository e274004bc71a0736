/*
 * Turns a distance in metres into a short travel text: a duration for walking, metres or
 * kilometres otherwise.
 */
#include "parking/build_eta_text.h"

#include "model/parse_time_interval.h"

#include <cmath>

namespace parking {

namespace {

constexpr double walkingSpeed = 1.1111; // metres per second

} // namespace

QString buildEtaText(double distance, model::JourneyLegType type)
{
    if (type == model::JourneyLegType::walk)
        return model::parseTimeInterval(distance / walkingSpeed);
    // Cut, not rounded: 999.9 gives "999m ", and 1000 already reads "1.0km ".
    if (distance < 1000)
        return QString::number(static_cast<qint64>(std::trunc(distance))) + QStringLiteral("m ");
    return QString::number(distance / 1000, 'f', 1) + QStringLiteral("km ");
}

} // namespace parking
