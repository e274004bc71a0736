/*
 * Works out what one off-street row shows: address, opening hours, price and travel estimate. QML
 * calls the presenter's content with loosely typed values; it unpacks and checks them, takes the
 * current time from the list's clock and passes plain values to make, which decides on texts and
 * visibility.
 */
#include "parking/offstreet_parking_cell_content.h"

#include "kit/localized_string.h"
#include "parking/off_street_parking_list.h"

namespace parking {

OffstreetParkingCellContent OffstreetParkingCellContent::make(const QString& name, const QString& address,
                                                              float cost,
                                                              const QList<model::OpeningHour>& openingHours,
                                                              const ParkingETAInfo& etaInfo,
                                                              const QDateTime& start, const QDateTime& end,
                                                              bool hasUserLocation, const QDateTime& now)
{
    OffstreetParkingCellContent content;
    content.name = name;
    content.address = address;
    content.showsAddress = !address.isEmpty() && address != name;
    // Must come before the price, which reads the status found here.
    content.hours = OpeningHoursLine::make(start, end, openingHours, now);
    // A negative cost is checked first, so the no-price text appears whatever the opening hours
    // say.
    if (cost < 0)
        content.priceText = kit::LocalizedString::NewParking::not_any_cost_info_text();
    else if (content.hours.status == model::rawValue(model::OpenTimeStatus::open))
        content.priceText = QLatin1Char('$') + QString::number(double(cost), 'f', 1);
    else
        content.priceText = kit::LocalizedString::NewParking::not_any_info_text();
    content.nearbyDestination = etaInfo.nearbyDestination;
    content.walks = etaInfo.transportType == model::JourneyLegType::walk;
    content.estimateText = etaInfo.text;
    // An estimate from the chosen place needs no device position; one from the user does. An empty
    // text hides both.
    content.showsEstimate = !etaInfo.text.isEmpty() && (etaInfo.nearbyDestination || hasUserLocation);
    return content;
}

OffstreetParkingCellPresenter::OffstreetParkingCellPresenter(QObject* parent)
    : QObject(parent)
{
}

OffstreetParkingCellContent OffstreetParkingCellPresenter::content(const QVariant& poi,
                                                                   const QVariant& etaInfo,
                                                                   const QVariant& start, const QVariant& end,
                                                                   bool hasUserLocation, QObject* list) const
{
    // A value of another type gives a null pointer here, and so does the cast below for any other
    // object.
    const auto parking = poi.value<map::POIParkingAnnotationPtr>();
    const auto* rows = qobject_cast<const OffStreetParkingList*>(list);
    // Dates not yet bound in QML arrive undefined and do not convert, so the row stays blank until
    // they are set.
    if (!parking || !rows || !start.canConvert<QDateTime>() || !end.canConvert<QDateTime>())
        return {};
    return OffstreetParkingCellContent::make(parking->name, parking->address, parking->cost,
                                             parking->openingHours, etaInfo.value<ParkingETAInfo>(),
                                             start.toDateTime(), end.toDateTime(), hasUserLocation,
                                             rows->clock().now());
}

} // namespace parking
