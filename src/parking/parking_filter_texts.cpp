/*
 * Turns the filter's vehicle height into the words shown for it, with 1.0 itself already counted
 * as a real height.
 */
#include "parking/parking_filter_texts.h"

#include "kit/distance_formatter.h"
#include "kit/localized_string.h"

namespace parking {

ParkingFilterTexts::ParkingFilterTexts(QObject* parent)
    : QObject(parent)
{
}

QString ParkingFilterTexts::heightText(double heightValue)
{
    if (heightValue < 1.0)
        return kit::LocalizedString::Map::ParkingFilter::parking_any();
    return kit::DistanceFormatter::toDistanceString(heightValue, 1);
}

} // namespace parking
