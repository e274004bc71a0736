#include "model/open_time_status.h"

#include "model/number_text.h"
#include "model/raw_value_table.h"

#include <QTimeZone>

#include <algorithm>
#include <array>

namespace model {

namespace {

constexpr std::array<const char16_t*, 3> raws{u"closes_soon", u"open", u"closed"};
constexpr double minutesPerDay = 1440;
constexpr double lastMinuteOfDay = 1439;
constexpr double closesSoonMinutes = 30;
constexpr double noonMinutes = 720;

// The zone in which the car parks publish their hours. Weekdays, days and times of day are all read
// in it, so a device set to another zone sees the same status as one in the city.
const QTimeZone& carParkZone()
{
    static const QTimeZone zone("Australia/Melbourne");
    return zone;
}

// One evaluation: a single reading of the clock and the car park's hours.
struct Evaluation {
    QDateTime now;
    const QList<OpeningHour>& hours;

    static QDate dayOf(const QDateTime& date) { return date.toTimeZone(carParkZone()).date(); }
    bool isToday(const QDateTime& date) const { return dayOf(date) == dayOf(now); }
    static QDateTime nextDay(const QDateTime& date) { return date.toTimeZone(carParkZone()).addDays(1); }

    std::optional<OpeningHour> hoursOn(const QDateTime& date) const
    {
        return startParkingDateWorkingHours(date, hours);
    }

    OpenTimeStatus inRange(const QDateTime& date, double open, double close) const
    {
        const double t = toDoubleHHmm(date.toTimeZone(carParkZone()).toString(QStringLiteral("HH:mm")));
        if (open == close)
            return OpenTimeStatus::open; // around the clock
        if (t < open || t >= close)
            return OpenTimeStatus::closed;
        if (!isToday(date))
            return OpenTimeStatus::open;
        return close - t < closesSoonMinutes ? OpenTimeStatus::closes_soon : OpenTimeStatus::open;
    }

    static bool isMidnight(const QString& t)
    {
        return t == QLatin1String("24:00") || t == QLatin1String("00:00");
    }
    // Round-the-clock hours are often published as 00:00 to 23:59; such a day ends at midnight too.
    static bool endsAtMidnight(const QString& closeTime)
    {
        return isMidnight(closeTime) || toDoubleHHmm(closeTime) == lastMinuteOfDay;
    }

    bool runsIntoNextDay(const QDateTime& date) const
    {
        const auto day = hoursOn(date);
        const auto next = hoursOn(nextDay(date));
        if (!day || !next)
            return false;
        if (endsAtMidnight(day->hour.closeTime) && isMidnight(next->hour.openTime))
            return true;
        return toDoubleHHmm(day->hour.openTime) == toDoubleHHmm(day->hour.closeTime);
    }

    // A day strictly inside a stay: open all of it, around the clock or from midnight to a midnight that
    // runs on into the next day.
    bool isOpenAllDay(const QDateTime& date) const
    {
        const auto hours = hoursOn(date);
        if (!hours)
            return false;
        if (hours->hour.openTime == hours->hour.closeTime)
            return true;
        return toDoubleHHmm(hours->hour.openTime) == 0 && endsAtMidnight(hours->hour.closeTime) &&
               runsIntoNextDay(date);
    }

    OpenTimeStatus atMoment(const QDateTime& date, const OpeningHour& workHours) const
    {
        QString closeTime = workHours.hour.closeTime;
        if (closeTime == QLatin1String("00:00") && closeTime != workHours.hour.openTime)
            closeTime = QStringLiteral("24:00");
        const double open = toDoubleHHmm(workHours.hour.openTime);
        double close = toDoubleHHmm(closeTime);
        // Hours to 23:59 that run on into the next day are open in that last minute too.
        if (close == lastMinuteOfDay && open < close && runsIntoNextDay(date))
            close = minutesPerDay;
        if (open <= close) {
            const OpenTimeStatus s = inRange(date, open, close);
            if (s == OpenTimeStatus::closes_soon && runsIntoNextDay(date))
                return OpenTimeStatus::open;
            return s;
        }
        // Overnight hours: an evening part to midnight and a morning part from midnight. The evening
        // part runs on past midnight, so its last half hour is still open; the morning part closes.
        const OpenTimeStatus evening = inRange(date, open, minutesPerDay);
        const OpenTimeStatus morning = inRange(date, 0, close);
        if (evening != OpenTimeStatus::closed || morning == OpenTimeStatus::open)
            return OpenTimeStatus::open;
        return morning;
    }
};

} // namespace

QString rawValue(OpenTimeStatus status)
{
    return QString::fromUtf16(raws[size_t(status)]);
}

std::optional<OpenTimeStatus> openTimeStatusFromRawValue(QStringView text)
{
    return RawValueTable<OpenTimeStatus>::find(raws, text);
}

std::optional<OpeningHour> startParkingDateWorkingHours(const QDateTime& date,
                                                        const QList<OpeningHour>& openingHours)
{
    if (openingHours.isEmpty())
        return std::nullopt;
    // By the weekday's number (the same as its fixed English name) rather than its name in the device's
    // language, so that a device set to another language still finds the day; in the car parks' zone.
    const int dayOfWeek = date.toTimeZone(carParkZone()).date().dayOfWeek();
    const auto weekday = OpeningHourType(dayOfWeek - 1); // mon ... sun
    for (const OpeningHour& entry : openingHours) {
        if (entry.openingHourType == weekday)
            return entry;
    }
    return openingHours.first();
}

OpenTimeStatus openTimeStatus(const QDateTime& startDate, const QDateTime& endDate,
                              const QList<OpeningHour>& openingHours, const QDateTime& now)
{
    const Evaluation e{now, openingHours};

    const auto startHours = e.hoursOn(startDate);
    const auto endHours = e.hoursOn(endDate);
    const bool sameDay = e.dayOf(startDate) == e.dayOf(endDate);
    if (!startHours || !endHours)
        return OpenTimeStatus::closed;

    if (sameDay) {
        const auto startWeekday = OpeningHourType(e.dayOf(startDate).dayOfWeek() - 1);
        if (startHours->openingHourType != startWeekday)
            return OpenTimeStatus::closed; // the lookup fell back to another day's entry
        if (e.isToday(startDate) && startDate <= e.now)
            return e.atMoment(e.now, *startHours);
        // A stay later on must fit in the hours: one from 19:00 is closed at a car park closing at 18:00,
        // whatever the time now. Leaving as it closes still fits.
        const OpenTimeStatus atStart = e.atMoment(startDate, *startHours);
        const QDateTime lastMinute = std::max(startDate, endDate.addSecs(-60));
        if (atStart == OpenTimeStatus::closed ||
            e.atMoment(lastMinute, *startHours) == OpenTimeStatus::closed)
            return OpenTimeStatus::closed;
        return atStart;
    }

    // Every day strictly between must be open all day. The end never comes before the start;
    // the comparison only keeps a reversed stay from walking on for ever.
    const QDate endDay = e.dayOf(endDate);
    for (QDateTime day = e.nextDay(startDate); e.dayOf(day) < endDay; day = e.nextDay(day)) {
        if (!e.isOpenAllDay(day))
            return OpenTimeStatus::closed;
    }
    if (e.atMoment(startDate, *startHours) == OpenTimeStatus::closed ||
        e.atMoment(endDate, *endHours) == OpenTimeStatus::closed)
        return OpenTimeStatus::closed;
    return e.runsIntoNextDay(startDate) ? OpenTimeStatus::open : OpenTimeStatus::closed;
}

double toDoubleHHmm(QStringView text)
{
    QString cleaned = text.toString();
    cleaned.remove(QLatin1Char(' '));
    const QStringList parts = cleaned.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2)
        return 0;
    const double hours = NumberText::parseDouble(parts[0]).value_or(0);
    const double minutes = NumberText::parseDouble(parts[1]).value_or(0);
    return hours * 60 + minutes;
}

QString tohhmma(QStringView text)
{
    QString cleaned = text.toString();
    cleaned.remove(QLatin1Char(' '));
    cleaned = cleaned.trimmed();
    const QStringList parts = cleaned.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return cleaned;
    const double t = toDoubleHHmm(cleaned);
    const int h = parts[0].toInt();
    QString hour;
    QString suffix;
    if (t >= minutesPerDay) {
        // The end of the day reads as midnight, like "00:00".
        hour = QString::number(h - 24 == 0 ? 12 : h - 24);
        suffix = QStringLiteral("am");
    } else if (t < noonMinutes) {
        hour = h == 0 ? QStringLiteral("12") : QString::number(h);
        suffix = QStringLiteral("am");
    } else {
        hour = h == 12 ? QStringLiteral("12") : QString::number(h - 12);
        suffix = QStringLiteral("pm");
    }
    return hour + QLatin1Char(':') + parts[1] + suffix;
}

} // namespace model
