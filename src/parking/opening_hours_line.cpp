/*
 * Turns a car park's opening hours and a planned stay into texts ready for display. make() looks
 * up the hours of the start day, takes the status of the whole stay at `now`, and has textFor()
 * and colorFor() word and colour it, while week() formats the hours entry by entry. Nothing is
 * kept between calls.
 */
#include "parking/opening_hours_line.h"

#include "kit/localized_string.h"
#include "parking/timable.h"

namespace parking {

QString OpeningHoursLine::colorFor(model::OpenTimeStatus status)
{
    switch (status) {
    case model::OpenTimeStatus::closes_soon:
        return QStringLiteral("#BA9259");
    case model::OpenTimeStatus::open:
        return QStringLiteral("#157E64");
    case model::OpenTimeStatus::closed:
        break;
    }
    // Reached for closed, and for a value outside the three cases.
    return QStringLiteral("#BF1722");
}

QString OpeningHoursLine::textFor(model::OpenTimeStatus status)
{
    using Texts = kit::LocalizedString::ParkingDetail;
    switch (status) {
    case model::OpenTimeStatus::closes_soon:
        return Texts::closes_soon();
    case model::OpenTimeStatus::open:
        return Texts::open();
    case model::OpenTimeStatus::closed:
        break;
    }
    return Texts::closed();
}

OpeningHoursLine OpeningHoursLine::make(const QDateTime& start, const QDateTime& end,
                                        const QList<model::OpeningHour>& openingHours, const QDateTime& now)
{
    OpeningHoursLine line;
    const auto day = model::startParkingDateWorkingHours(start, openingHours);
    // Without hours for the start day the line returns early, so hasHours stays false and the
    // colour and hours stay empty.
    if (!day) {
        line.statusText = kit::LocalizedString::ParkingDetail::parking_time_not_available();
        return line;
    }
    const model::OpenTimeStatus status = model::openTimeStatus(start, end, openingHours, now);
    line.hasHours = true;
    line.status = model::rawValue(status);
    line.statusText = textFor(status);
    line.statusColor = colorFor(status);
    const QString bullet = QStringLiteral(" \u2022 ");
    const QString dayName = model::displayText(day->openingHourType);
    // With hours from 8:00 to 6:00pm, hoursText ends in "8:00 - " and closeText holds "6:00pm";
    // around the clock closeText stays empty.
    if (timable::isAroundTheClock(day->hour)) {
        line.hoursText = bullet + dayName + bullet + QStringLiteral("24hrs");
    } else {
        line.hoursText =
            bullet + dayName + QLatin1Char(' ') + timable::displayOpenTime(day->hour) + QStringLiteral(" - ");
        line.closeText = timable::displayCloseTime(day->hour);
    }
    return line;
}

QList<OpeningHoursRow> OpeningHoursRow::week(const QList<model::OpeningHour>& openingHours)
{
    // One row per entry, in the order given; an empty list gives no rows.
    QList<OpeningHoursRow> rows;
    rows.reserve(openingHours.size());
    for (const model::OpeningHour& entry : openingHours)
        rows.append({model::displayText(entry.openingHourType), timable::displayTimes(entry.hour)});
    return rows;
}

} // namespace parking
