/*
 * Keeps the time and kind being edited in the picker, limits the time to a window around the
 * clock's now, and works out day positions from it. start() or open() loads the planner's values,
 * the setters change them and signal, and confirmedDate() gives the result. Day positions count
 * calendar days from minimumDate() in the clock's zone, so dayIndex(), todayIndex() and pick()
 * must keep the same starting day.
 */
#include "journeys/journey_time_picker_state.h"

#include "journeys/journey_search_store.h"

#include <algorithm>

namespace journeys {

// The date is initialised through now(), which needs m_clock, so m_clock must stay declared before
// m_pickerDate.
JourneyTimePickerState::JourneyTimePickerState(const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_pickerDate(now())
{
}

void JourneyTimePickerState::start(const std::optional<QDateTime>& selectedDate,
                                   model::DateSelectionType type)
{
    setPickerDate(selectedDate.value_or(now()));
    setDateSelectionType(type);
    // Needed even when neither setter changed anything, since the range moves with the clock
    // between openings.
    refresh();
}

void JourneyTimePickerState::refresh()
{
    Q_EMIT daysChanged();
    Q_EMIT stateChanged();
}

void JourneyTimePickerState::open(const QVariant& selectedDate, int dateSelection)
{
    const QDateTime date = selectedDate.toDateTime();
    start(date.isValid() ? std::optional(date) : std::nullopt,
          dateSelection == int(model::DateSelectionType::arriveBy) ? model::DateSelectionType::arriveBy
                                                                   : model::DateSelectionType::departAt);
}

void JourneyTimePickerState::setDateSelectionType(model::DateSelectionType type)
{
    if (type == m_dateSelectionType)
        return;
    m_dateSelectionType = type;
    Q_EMIT dateSelectionChanged();
    Q_EMIT stateChanged();
}

void JourneyTimePickerState::setDateSelection(int type)
{
    // A number other than that of arriveBy counts as depart at.
    setDateSelectionType(type == int(model::DateSelectionType::arriveBy)
                             ? model::DateSelectionType::arriveBy
                             : model::DateSelectionType::departAt);
}

QStringList JourneyTimePickerState::dateSelectionTitles() const
{
    QStringList titles;
    for (const auto type : model::allDateSelectionTypes())
        titles.append(model::title(type));
    return titles;
}

bool JourneyTimePickerState::nowEnabled() const
{
    return m_dateSelectionType == model::DateSelectionType::departAt &&
           !JourneySearchStore::isSameMinute(m_pickerDate, now(), m_clock.timeZone());
}

QDateTime JourneyTimePickerState::minimumDate() const
{
    return now().addDays(-1);
}

QDateTime JourneyTimePickerState::maximumDate() const
{
    return now().addDays(7);
}

kit::PickerDays JourneyTimePickerState::days() const
{
    const QTimeZone zone = m_clock.timeZone();
    return kit::PickerDays::between(m_clock, minimumDate().toTimeZone(zone).date(),
                                    maximumDate().toTimeZone(zone).date());
}

QStringList JourneyTimePickerState::dayTitles() const
{
    return days().titles;
}

QStringList JourneyTimePickerState::spokenDayTitles() const
{
    return days().spokenTitles;
}

int JourneyTimePickerState::todayIndex() const
{
    const QTimeZone zone = m_clock.timeZone();
    // With now at 14:00 on 10 May the first day is 9 May, so today is at 1 and the last day, 17
    // May, at 8.
    return int(minimumDate().toTimeZone(zone).date().daysTo(now().toTimeZone(zone).date()));
}

int JourneyTimePickerState::dayIndex() const
{
    const QTimeZone zone = m_clock.timeZone();
    return int(minimumDate().toTimeZone(zone).date().daysTo(m_pickerDate.toTimeZone(zone).date()));
}

void JourneyTimePickerState::tapNow()
{
    setPickerDate(now());
}

void JourneyTimePickerState::pick(int dayIndex, int hour, int minute)
{
    const QTimeZone zone = m_clock.timeZone();
    const QDate day = minimumDate().toTimeZone(zone).date().addDays(dayIndex);
    // The result may still be moved: with now at 14:00 on 10 May, day 0 at 9:00 lies before the
    // minimum and becomes 14:00 on 9 May.
    setPickerDate(QDateTime(day, QTime(hour, minute), zone));
}

void JourneyTimePickerState::setPickerDate(const QDateTime& date)
{
    const QTimeZone zone = m_clock.timeZone();
    // std::clamp returns a reference that may point to one of the temporary limits, so the
    // conversion to a new value has to happen in this same statement.
    QDateTime shown = std::clamp(date, minimumDate(), maximumDate()).toTimeZone(zone);
    // Equality of QDateTime compares instants only, so 9:00 UTC equals 10:00 at UTC+1. The zone is
    // compared too, because a new zone changes the hour shown.
    if (shown == m_pickerDate && shown.timeZone() == m_pickerDate.timeZone())
        return;
    m_pickerDate = shown;
    Q_EMIT pickerDateChanged();
    Q_EMIT stateChanged();
}

std::optional<QDateTime> JourneyTimePickerState::confirmedDate() const
{
    // With the clock at 9:05:40, a shown 9:05:00 gives no time, while 9:06:00 is returned as it
    // is.
    if (JourneySearchStore::isSameMinute(m_pickerDate, now(), m_clock.timeZone()))
        return std::nullopt;
    return m_pickerDate;
}

QVariant JourneyTimePickerState::confirmedDateValue() const
{
    const auto date = confirmedDate();
    // A null pointer value reaches QML as null, where an empty QVariant would be undefined.
    return date ? QVariant(*date) : QVariant::fromValue(nullptr);
}

} // namespace journeys
