/*
 * Builds the texts of the your-rate panel for one car park and stay, and opens its booking link.
 * contentFor and bookParkingNow take the stores, check that they and their car park are there, and
 * hand plain values to the static content and handleBookParkingNow. content settles the length of
 * the stay first, then the price or the reason for its absence, and last the layout, which differs
 * between on-street and off-street.
 */
#include "parking/my_rate_presenter.h"

#include "kit/lumra_date_formatters.h"
#include "model/open_time_status.h"
#include "model/parse_time_interval.h"
#include "parking/parking_time_store.h"
#include "parking/poi_parking_details_store.h"
#include "platform/clock.h"
#include "platform/string_table.h"
#include "platform/url_opener.h"

#include <QUrl>

namespace parking {

namespace {

QString text(const char* key)
{
    return platform::StringTable::text(QString::fromLatin1(key));
}

// The time as the panel shows it: to the minute, in the device's zone.
QDateTime toTheMinute(const QDateTime& date, const QTimeZone& zone)
{
    // The zone comes first, because the hour and minute kept below are the local ones; seconds and
    // milliseconds fall away.
    const QDateTime local = date.toTimeZone(zone);
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()), zone);
}

} // namespace

MyRatePresenter::MyRatePresenter(QObject* parent)
    : QObject(parent)
{
}

MyRateContent MyRatePresenter::content(const model::POIParking& parking, const QDateTime& start,
                                       const QDateTime& end, const ParkingETAInfo& etaInfo,
                                       const platform::Clock& device)
{
    const QTimeZone zone = device.timeZone();
    MyRateContent panel;
    panel.isOnStreet = parking.type == model::POIParkingType::on_street;
    panel.title = text(panel.isOnStreet ? "on_street_your_rate" : "off_street_your_rate");
    panel.debugInfo = QLatin1Char('(') + parking.id + QLatin1Char(')');
    // Cut to the minute as shown: 10:00:45 to 10:30 is 30 minutes, not 29.
    panel.totalTime =
        model::parseTimeInterval(double(toTheMinute(start, zone).secsTo(toTheMinute(end, zone))));

    // Without working hours for the start date no price is shown, even when an amount is known.
    const auto hours = model::startParkingDateWorkingHours(start, parking.openingHours);
    const model::OpenTimeStatus status =
        model::openTimeStatus(start, end, parking.openingHours, device.now());
    // The car park's own cost wins unless it is absent or exactly -1; then the estimate's cost
    // stands in. A cost of -1 with an estimate of 4.5 gives 4.5; if both are -1 the amount stays
    // negative and counts as no price.
    const float amount = parking.cost && *parking.cost != -1.0f ? *parking.cost : etaInfo.cost;
    const QString noPrice = text("not_any_cost_info_text");
    const bool priced = amount >= 0 && hours && status == model::OpenTimeStatus::open;
    // Tested before the opening state, so a car park without a price says so even when it is
    // closed for the stay.
    if (amount < 0)
        panel.cost = noPrice;
    else if (priced)
        panel.cost = QString::number(double(amount), 'f', 1);
    else
        panel.cost = text("not_any_info_text");

    // Only a price takes the currency sign ("total_txt" ends in it): "$No price information" and
    // "Total $No information available" read as nonsense.
    if (panel.isOnStreet) {
        panel.firstAmount = (priced ? QStringLiteral("$") : QString()) + panel.cost +
                            QStringLiteral(" per ") + panel.totalTime;
        // On-street leaves here, so the second amount, the dates, the note and the booking button
        // keep their empty defaults.
        return panel;
    }
    panel.firstAmount = panel.totalTime;
    panel.secondAmount = priced ? text("total_txt") + panel.cost : panel.cost;
    panel.startDateStr = kit::LumraDateFormatters::Output::dateTimeParkingOut(start, zone, device.locale());
    panel.endDateStr = kit::LumraDateFormatters::Output::dateTimeParkingOut(end, zone, device.locale());
    // Compares the text itself: the note goes only with the no-price text and stays with the
    // no-information one.
    panel.showsNote = panel.cost != noPrice;
    panel.hasBookingButton = parking.bookingUrl.has_value();
    return panel;
}

void MyRatePresenter::handleBookParkingNow(const model::POIParking& parking, platform::UrlOpener& opener)
{
    // A missing address becomes an empty one, which the next check drops; strict mode rejects
    // malformed text instead of repairing it.
    const QUrl url(parking.bookingUrl.value_or(QString()), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return;
    if (opener.canOpenUrl(url))
        opener.openUrl(url);
}

MyRateContent MyRatePresenter::contentFor(POIParkingDetailsStore* store, map::ParkingTimeStore* parkingStore,
                                          const ParkingETAInfo& etaInfo) const
{
    // Without a store, a car park or the stay's dates the panel gets a default content, with empty
    // texts and every flag false.
    if (!store || !store->pOIParking() || !parkingStore)
        return {};
    return content(*store->pOIParking(), parkingStore->tmpStartDate(), parkingStore->tmpEndDate(), etaInfo,
                   parkingStore->clock());
}

void MyRatePresenter::bookParkingNow(POIParkingDetailsStore* store) const
{
    if (store && store->pOIParking())
        handleBookParkingNow(*store->pOIParking(), store->urlOpener());
}

} // namespace parking
