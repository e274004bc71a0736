/*
 * Holds the times being picked apart from the real stay, which done() writes. Wheel moves through
 * pick(), segment changes and tapNow() all end in setPickerDate(), which copies the wheel's time
 * to the end being edited, enforces the rules and announces a changed range. The edited end
 * therefore has to be set before the wheel's time. Times are compared as instants and turned into
 * the device's zone for days, hours and minutes.
 */
#include "parking/parking_search_time_picker_state.h"

#include "kit/localized_string.h"
#include "parking/parking_time_store.h"
#include "platform/clock.h"

#include <algorithm>

namespace parking {

namespace {

using Kind = parking::ParkingDateTimeSelectionType;

} // namespace

ParkingSearchTimePickerState::ParkingSearchTimePickerState(
    parking::ParkingTimeStore& stay, const QDateTime& pickerDate, const QDateTime& tmpArrivingDate,
    const QDateTime& tmpLeavingDate, parking::ParkingDateTimeSelectionType tmpDateSelectionType,
    const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_stay(&stay)
    , m_clock(clock)
{
    storePickerDate(pickerDate);
    storeTmpDateSelectionType(tmpDateSelectionType);
    setTmpArrivingDate(tmpArrivingDate);
    setTmpLeavingDate(tmpLeavingDate);
}

ParkingSearchTimePickerState::~ParkingSearchTimePickerState() = default;

void ParkingSearchTimePickerState::setPickerDate(const QDateTime& date)
{
    storePickerDate(date);
    if (tmpDateSelectionType() == Kind::arriving)
        setTmpArrivingDate(date);
    else
        setTmpLeavingDate(date);
    adjustPickedTimesIfNeeded();
    // m_announcedRange starts with invalid dates, so the first call announces the range.
    if (const auto range = dateRange(); range != m_announcedRange) {
        m_announcedRange = range;
        Q_EMIT rangeChanged();
    }
}

void ParkingSearchTimePickerState::setTmpDateSelectionType(parking::ParkingDateTimeSelectionType type)
{
    // Stored before setPickerDate(), which reads it to choose the end to write; the other way
    // round, the leaving time could land in arriving.
    storeTmpDateSelectionType(type);
    Q_EMIT selectionChanged();
    setPickerDate(type == Kind::arriving ? tmpArrivingDate() : tmpLeavingDate());
}

void ParkingSearchTimePickerState::setSelection(int selection)
{
    if (selection != 0 && selection != 1)
        return;
    setTmpDateSelectionType(static_cast<Kind>(selection));
}

void ParkingSearchTimePickerState::adjustPickedTimesIfNeeded()
{
    // Arriving is settled first because leaving is measured from it. With now at 10:00, arriving
    // 09:50 and leaving 10:15, arriving moves to 10:00, the gap is then 900 s and leaving moves to
    // 10:30.
    if (const QDateTime current = now(); tmpArrivingDate() < current)
        setTmpArrivingDate(current);
    // Whole seconds, cut toward zero: 1799.9 s is 1799 and widened; a negative gap is too.
    const qint64 gap = tmpArrivingDate().msecsTo(tmpLeavingDate()) / 1000;
    if (gap <= minimumStaySeconds - 1)
        setTmpLeavingDate(tmpArrivingDate().addSecs(minimumStaySeconds));
}

std::pair<QDateTime, QDateTime> ParkingSearchTimePickerState::dateRange() const
{
    const QDateTime earliest =
        tmpDateSelectionType() == Kind::arriving ? now() : tmpArrivingDate().addSecs(minimumStaySeconds);
    // Calendar days keep the clock time across a change of daylight-saving time.
    return {earliest, onDevice(earliest).addDays(rangeDays)};
}

QStringList ParkingSearchTimePickerState::selectionTitles() const
{
    return {kit::LocalizedString::NewParking::time_picker_arriving(),
            kit::LocalizedString::NewParking::time_picker_leaving()};
}

kit::PickerDays ParkingSearchTimePickerState::days() const
{
    const auto [first, last] = dateRange();
    return kit::PickerDays::between(m_clock, onDevice(first).date(), onDevice(last).date());
}

QStringList ParkingSearchTimePickerState::dayTitles() const
{
    return days().titles;
}

QStringList ParkingSearchTimePickerState::spokenDayTitles() const
{
    return days().spokenTitles;
}

int ParkingSearchTimePickerState::dayIndex() const
{
    const QDate first = onDevice(dateRange().first).date();
    // The wheel may stand before the range: with arriving at 23:50 the earliest leaving is 00:20
    // the next day, so a wheel left at 23:55 would give -1 and is shown as day 0.
    return int(std::max<qint64>(0, first.daysTo(onDevice(pickerDate()).date())));
}

int ParkingSearchTimePickerState::hour() const
{
    return onDevice(pickerDate()).time().hour();
}

int ParkingSearchTimePickerState::minute() const
{
    return onDevice(pickerDate()).time().minute();
}

void ParkingSearchTimePickerState::tapNow()
{
    const QDateTime current = now();
    setTmpArrivingDate(current);
    setTmpLeavingDate(current);
    setTmpDateSelectionType(Kind::arriving);
}

void ParkingSearchTimePickerState::pick(int dayIndex, int hour, int minute)
{
    const auto [first, last] = dateRange();
    // At 14:20 on the arriving segment, day 0 with 09:00 lies before the range and ends up as
    // 14:20; a day index of 9 becomes 7.
    const QDate day = onDevice(first).date().addDays(std::clamp(dayIndex, 0, rangeDays));
    QDateTime picked(day, QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)), m_clock.timeZone());
    setPickerDate(std::clamp(picked, first, last));
}

void ParkingSearchTimePickerState::done()
{
    adjustPickedTimesIfNeeded();
    if (!m_stay)
        return;
    m_stay->setStartDate(tmpArrivingDate());
    m_stay->setEndDate(tmpLeavingDate());
}

} // namespace parking
