/*
 * Turns a loaded car park, the planned stay and the device's clock into the texts and rows of the
 * card. One call to make() fills the whole value: the kind of car park decides between
 * restrictions and rates, and myRateContent(), which can also be called alone, prices the stay at
 * the end. Nothing is kept between calls, but the clock is read on each one, so the same car park
 * and stay can give other texts later.
 */
#include "parking/poi_parking_details_card_content.h"

#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "kit/lumra_string_formatters.h"
#include "kit/phone_number_formatter.h"
#include "map/parking_kind.h"
#include "model/open_time_status.h"
#include "model/parse_time_interval.h"
#include "platform/clock.h"
#include "platform/string_table.h"

namespace parking {

namespace {

template <class T>
QVariantList toVariantList(const QList<T>& list)
{
    QVariantList values;
    values.reserve(list.size());
    for (const T& item : list)
        values.append(QVariant::fromValue(item));
    return values;
}

// "MON" reads "Mon": lower case, then a capital at each word's start.
QString capitalized(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        // Only a space starts a new word, so "MON FRI" gives "Mon Fri" but "MON-FRI" gives
        // "Mon-fri"; daysText therefore capitalises each day before it joins them with a hyphen.
        wordStart = c.isSpace();
    }
    return result;
}

QString text(const char* key)
{
    return platform::StringTable::text(QString::fromLatin1(key));
}

// The time as the your-rate panel shows it: to the minute, in the device's zone.
QDateTime toTheMinute(const QDateTime& date, const QTimeZone& zone)
{
    // Moved into the zone before the cut, since hour() and minute() give wall-clock fields.
    const QDateTime local = date.toTimeZone(zone);
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()), zone);
}

RateOptionRow rateRow(const model::ParkingOption& option)
{
    RateOptionRow row;
    row.name = option.name;
    row.notes = option.notes.value_or(QString());
    // The size test also guards first(), which must not be called on an empty list. With no
    // prices, priceText and prices both stay empty.
    row.singlePrice = option.prices.size() == 1;
    if (row.singlePrice)
        row.priceText = POIParkingDetailsCardContent::priceText(option.prices.first().price);
    // Filled for a single price too, so a reader has to go by singlePrice to avoid showing that
    // price twice.
    for (const model::Price& price : option.prices)
        row.prices.append({price.label, POIParkingDetailsCardContent::priceText(price.price)});
    return row;
}

} // namespace

QVariantList RateOptionRow::pricesList() const
{
    return toVariantList(prices);
}

QVariantList POIParkingDetailsCardContent::weekRowList() const
{
    return toVariantList(weekRows);
}

QVariantList POIParkingDetailsCardContent::rateList() const
{
    return toVariantList(rates);
}

QVariantList POIParkingDetailsCardContent::restrictionList() const
{
    return toVariantList(restrictions);
}

// The first test that holds decides, and a count below 1 is treated as absent: 3 free of 20 gives
// "3 of 20" and the spaces word, 3 free with no total drops the "of 20", and 0 free of 20 in a
// full car park gives the full text followed by "• 20 spaces". A free count wins over parkingType,
// which is then not looked at.
QString POIParkingDetailsCardContent::getTitle(qint64 freeBays, qint64 total,
                                               model::ParkingAvailabilityType parkingType)
{
    using Texts = kit::LocalizedString::TransportType;
    const QString spaces = Texts::title_parking_parking_price_space();
    if (freeBays >= 1 && total >= 1)
        return QString::number(freeBays) + QStringLiteral(" of ") + QString::number(total) +
               QLatin1Char(' ') + spaces;
    if (freeBays >= 1)
        return QString::number(freeBays) + QLatin1Char(' ') + spaces;
    // The switch has no default, so a type added to the enum leaves this text empty until it gets
    // a case.
    QString state;
    switch (parkingType) {
    case model::ParkingAvailabilityType::vacancies:
        state = Texts::title_parking_parking_price();
        break;
    case model::ParkingAvailabilityType::full:
        state = Texts::title_parking_parking_full();
        break;
    case model::ParkingAvailabilityType::not_provided:
        state = Texts::title_parking_not_provided();
        break;
    }
    if (total >= 1)
        return state + QStringLiteral(" \u2022 ") + QString::number(total) + QStringLiteral(" spaces");
    return state;
}

QString POIParkingDetailsCardContent::priceText(float price)
{
    // Both tests come before the formatter, which would otherwise be handed -1 as if it were a
    // sum. They compare floats exactly, so 0.01 is not free and is formatted.
    if (price == 0)
        return kit::LocalizedString::ParkingDetail::title_free();
    if (price == -1)
        return {};
    return kit::LumraStringFormatters::Output::getPriceString(price);
}

QString POIParkingDetailsCardContent::daysText(const QStringList& days)
{
    if (days.isEmpty())
        return {};
    // Only the ends of the list are read, so the days are expected in week order. They are
    // compared after capitalising, which makes "SUN" and "Sun" one day.
    const QString first = capitalized(days.first());
    const QString last = capitalized(days.last());
    return first == last ? first : first + QLatin1Char('-') + last;
}

POIParkingDetailsCardContent POIParkingDetailsCardContent::make(const model::POIParking& parking,
                                                                const QDateTime& start, const QDateTime& end,
                                                                const platform::Clock& device,
                                                                const ParkingETAInfo& etaInfo)
{
    POIParkingDetailsCardContent content;
    content.isOnStreet = map::parkingKind(parking.type).shape == map::ParkingShape::lines;
    content.name = parking.name;
    content.address = parking.address.value_or(QString());
    content.showsAddress = !content.address.isEmpty() && content.address != content.name;
    if (parking.clearance) {
        content.entryHeightText = kit::LocalizedString::ParkingDetail::entry_height() + QLatin1Char(' ') +
                                  QString::number(parking.clearance->height, 'f', 1) + QLatin1Char('m');
    }
    content.hours = OpeningHoursLine::make(start, end, parking.openingHours, device.now());
    content.weekRows = OpeningHoursRow::week(parking.openingHours);

    // -1 stands for an absent count; getTitle tests for at least 1, so it is handled like 0.
    content.availabilityText = getTitle(parking.freeBays.value_or(-1), parking.numOfBays.value_or(-1),
                                        parking.parkingAvailabilityType);
    switch (parking.parkingAvailabilityType) {
    case model::ParkingAvailabilityType::vacancies:
        content.availabilityColor = QStringLiteral("availability_likely");
        content.liveIcon = QStringLiteral("icn_live_green");
        break;
    case model::ParkingAvailabilityType::full:
        content.availabilityColor = QStringLiteral("busy");
        content.liveIcon = QStringLiteral("icn_live_red");
        break;
    case model::ParkingAvailabilityType::not_provided:
        content.availabilityColor = QStringLiteral("not_provided");
        break;
    }
    content.updatedText =
        kit::LocalizedString::ParkingDetail::last_updated_information() + QLatin1Char(' ') +
        kit::LumraDateFormatters::Output::timeOut(device.now(), device.timeZone(), device.locale());

    if (content.isOnStreet) {
        for (const model::ParkingOption& option : parking.parkingOptions) {
            content.restrictions.append({daysText(option.days), option.displayTimes(), option.name,
                                         option.notes.value_or(QString()),
                                         !(option == parking.parkingOptions.last())});
        }
    } else {
        for (const model::ParkingOption& option : parking.parkingOptions)
            content.rates.append(rateRow(option));
    }
    content.goodToKnow = parking.goodToKnow;
    // An empty number counts as none. The flag also keeps the dereference below from running on an
    // absent one.
    content.hasPhone = parking.phoneNumber && !parking.phoneNumber->isEmpty();
    if (content.hasPhone)
        content.phoneText =
            kit::PhoneNumberFormatter::formatDisplayPhoneNumber(*parking.phoneNumber, device.locale());
    content.myRate = myRateContent(parking, start, end, etaInfo, device);
    return content;
}

MyRateContent POIParkingDetailsCardContent::myRateContent(const model::POIParking& parking,
                                                          const QDateTime& start, const QDateTime& end,
                                                          const ParkingETAInfo& etaInfo,
                                                          const platform::Clock& device)
{
    const QTimeZone zone = device.timeZone();
    MyRateContent panel;
    panel.isOnStreet = map::parkingKind(parking.type).shape == map::ParkingShape::lines;
    panel.title = text(panel.isOnStreet ? "on_street_your_rate" : "off_street_your_rate");
    panel.debugInfo = QLatin1Char('(') + parking.id + QLatin1Char(')');
    // Cut to the minute as shown: 10:00:45 to 10:30 is 30 minutes, not 29.
    panel.totalTime =
        model::parseTimeInterval(double(toTheMinute(start, zone).secsTo(toTheMinute(end, zone))));

    const auto hours = model::startParkingDateWorkingHours(start, parking.openingHours);
    const model::OpenTimeStatus status =
        model::openTimeStatus(start, end, parking.openingHours, device.now());
    // A cost of -1 counts as missing, just like an absent one: -1 with an etaInfo.cost of 6.5
    // gives 6.5, while a cost of 0 is a real price and stays 0.
    const float amount = parking.cost && *parking.cost != -1.0f ? *parking.cost : etaInfo.cost;
    const QString noPrice = text("not_any_cost_info_text");
    // A known amount is shown only if working hours were found for the start and the stay counts
    // as open; hours is tested for presence alone.
    const bool priced = amount >= 0 && hours && status == model::OpenTimeStatus::open;
    // Three outcomes: an amount below 0 gives noPrice, 12 with priced set reads "12.0", and 12
    // without it gives the no-information text.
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
        // The on-street panel ends here, so its second amount, dates, note and booking flag keep
        // their defaults.
        return panel;
    }
    panel.firstAmount = panel.totalTime;
    panel.secondAmount = priced ? text("total_txt") + panel.cost : panel.cost;
    panel.startDateStr = kit::LumraDateFormatters::Output::dateTimeParkingOut(start, zone, device.locale());
    panel.endDateStr = kit::LumraDateFormatters::Output::dateTimeParkingOut(end, zone, device.locale());
    // Tested by text, so the two fallback texts in the string table must differ for the note to
    // stay when an amount is known but does not apply.
    panel.showsNote = panel.cost != noPrice;
    panel.hasBookingButton = parking.bookingUrl.has_value();
    return panel;
}

} // namespace parking
