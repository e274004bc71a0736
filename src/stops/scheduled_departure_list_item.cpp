/*
 * Turns one departure into display texts and a countdown that renews itself. The constructor
 * formats the clock texts, sets the early or late mark once and runs updateDepartingInSec. That
 * method works out the seconds left, lets countdown choose texts, flags and the next delay, writes
 * them to the observable properties and posts itself again. The chain goes on after departure, to
 * keep the minutes since then current, and stops when the row is destroyed.
 */
#include "stops/scheduled_departure_list_item.h"

#include "kit/duration_formatter.h"
#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "model/localized_text.h"
#include "platform/clock.h"
#include "rx/scheduler.h"

#include <QPointer>
#include <QQmlEngine>

#include <chrono>
#include <cstdlib>

namespace stops {

namespace {

QString unitText(qint64 minutes)
{
    return kit::LocalizedString::countFormat(QStringLiteral("shared_mins"), minutes);
}

// A clock text costs a date formatter: a departure on time shows the scheduled one again.
QString clockText(const model::DateTimeZone& time, const model::DateTimeZone& formatted, const QString& text,
                  const QLocale& deviceLocale)
{
    // Both parts must match: the same instant in another time zone can read as a different clock
    // time.
    if (time.date == formatted.date && time.timeZone == formatted.timeZone)
        return text;
    return kit::LumraDateFormatters::Output::timeOut(time.date, time.timeZone, deviceLocale);
}

QVariant optionalValue(const std::optional<QString>& text)
{
    // A text that is present but empty stays an empty string, distinct from a missing one.
    return text ? QVariant(*text) : QVariant();
}

} // namespace

// The order of the member declarations matters here: m_scheduledDepartureTime has to be
// initialised before m_estimatedDepartureTime, because clockText may return it unchanged. The
// clock is kept by reference and read again at each countdown step.
ScheduledDepartureListItem::ScheduledDepartureListItem(const model::ScheduledDeparture& departure,
                                                       model::Route route,
                                                       QList<model::Disruption> disruptions,
                                                       QDateTime requestReceiptDate,
                                                       const platform::Clock& clock)
    : m_departureId(departure.departureId)
    , m_runUri(departure.runUri.value_or(QString()))
    , m_departureArea(departure.departureArea)
    , m_routeDescription(departure.routeDescription)
    , m_scheduledDepartureDate(departure.scheduledDepartureTime.date)
    , m_scheduledDepartureTime(kit::LumraDateFormatters::Output::timeOut(
          departure.scheduledDepartureTime.date, departure.scheduledDepartureTime.timeZone, clock.locale()))
    , m_estimatedDepartureDate(departure.estimatedDepartureTime.date)
    , m_estimatedDepartureTime(clockText(departure.estimatedDepartureTime, departure.scheduledDepartureTime,
                                         m_scheduledDepartureTime, clock.locale()))
    , m_requestReceiptDate(std::move(requestReceiptDate))
    , m_initialDepartingInSec(departure.departingInSec)
    , m_route(std::move(route))
    , m_disruptions(std::move(disruptions))
    , m_clock(clock)
{
    // Shared pointers own rows; QML must never take one over.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    auto [onSchedule, label] = onScheduleOf(m_scheduledDepartureDate, m_estimatedDepartureDate);
    setOnSchedule(onSchedule);
    setDepartingOnScheduleLabel(label);
    updateDepartingInSec();
}

ScheduledDepartureListItem::~ScheduledDepartureListItem() = default;

std::shared_ptr<ScheduledDepartureListItem>
ScheduledDepartureListItem::make(const model::ScheduledDeparture& departure, model::Route route,
                                 QList<model::Disruption> disruptions, QDateTime requestReceiptDate,
                                 const platform::Clock& clock)
{
    return std::make_shared<ScheduledDepartureListItem>(departure, std::move(route), std::move(disruptions),
                                                        std::move(requestReceiptDate), clock);
}

QVariant ScheduledDepartureListItem::departureAreaValue() const
{
    return optionalValue(m_departureArea);
}

QVariant ScheduledDepartureListItem::routeDescriptionValue() const
{
    return optionalValue(m_routeDescription);
}

// Equal rows can still differ in their disruptions, descriptions and receipt time, so equality
// doesn't mean that everything shown is the same.
bool ScheduledDepartureListItem::operator==(const ScheduledDepartureListItem& other) const
{
    return m_departureId == other.m_departureId && m_route.id == other.m_route.id &&
           m_scheduledDepartureDate == other.m_scheduledDepartureDate &&
           m_estimatedDepartureDate == other.m_estimatedDepartureDate;
}

// Picks the form by the seconds left: 59 reads as now, 60 as 1 minute, 3599 as 59 minutes, and
// 3600 switches to the clock text. Below zero the row has departed at once, but the minutes since
// then appear only from -60 on.
ScheduledDepartureListItem::Countdown
ScheduledDepartureListItem::countdown(qint64 d, const QString& estimatedDepartureTime)
{
    // Dividing the absolute value rounds toward zero on both sides of departure: 125 and -125 both
    // give 2.
    const qint64 minutes = std::abs(d) / 60;
    Countdown c;
    if (d >= 0 && d < 60) {
        c.title = model::LocalizedText::capitalized(kit::LocalizedString::Shared::now());
        c.departingNow = true;
    } else if (d < 0) {
        c.title = kit::LocalizedString::Departure::departed();
        c.hasDeparted = true;
        if (d <= -60) {
            c.subtitle = QString::number(minutes) + QLatin1Char(' ') + unitText(minutes) + QLatin1Char(' ') +
                         kit::LocalizedString::Shared::ago();
        }
    } else if (d < 3600) {
        c.title = QString::number(minutes);
        c.subtitle = unitText(minutes);
    } else {
        // "9:05pm" reads as 9:05 over pm.
        const QString suffix = estimatedDepartureTime.right(2);
        const QString lower = suffix.toLower();
        // Clock texts without such a suffix, as in 24-hour locales, stay whole in the title. The
        // size test keeps a bare one-character text out of the split.
        if (estimatedDepartureTime.size() >= 2 && (lower == u"am" || lower == u"pm")) {
            c.title = estimatedDepartureTime.chopped(2);
            c.subtitle = suffix;
        } else {
            c.title = estimatedDepartureTime;
        }
        c.departingLater = true;
    }
    // One second after the next minute edge of d.
    c.nextStepSec = d >= 0 ? d % 60 : 60 - (-d % 60);
    // From 125 the wait is 5 seconds, to 120, which still reads as 2 minutes; there the remainder
    // is 0, and waiting 1 second leads to 119, which reads as 1. A zero delay would repeat the
    // step within the same second. After departure, -1 waits 59 seconds, to -60.
    if (c.nextStepSec == 0)
        c.nextStepSec = 1;
    return c;
}

std::pair<ScheduledDepartureListItem::OnSchedule, QString>
ScheduledDepartureListItem::onScheduleOf(const QDateTime& scheduled, const QDateTime& estimated)
{
    // Positive when the estimate lies before the schedule, so positive means early and negative
    // means delayed.
    const double diff = double(estimated.msecsTo(scheduled)) / 1000.0;
    // Part minutes are dropped: an estimate 59 seconds late still counts as on schedule, and one
    // 119 seconds late is delayed by 1 minute.
    const auto minutes = static_cast<int>(std::abs(diff) / 60.0);
    if (minutes > 0 && diff > 0) {
        return {OnSchedule::early, kit::DurationFormatter::formatAsHoursMins(minutes) + QLatin1Char(' ') +
                                       kit::LocalizedString::Departure::early()};
    }
    if (minutes > 0 && diff < 0) {
        return {OnSchedule::delayed, kit::DurationFormatter::formatAsHoursMins(minutes) + QLatin1Char(' ') +
                                         kit::LocalizedString::Departure::delayed()};
    }
    return {OnSchedule::onSchedule, QString()};
}

// Counts from the receipt time each time instead of subtracting the last delay, so late timer
// calls don't add up. With 130 seconds at receipt and 12.9 seconds gone, elapsed is 12 and 118
// remain, shown as 1 minute.
void ScheduledDepartureListItem::updateDepartingInSec()
{
    // Whole seconds since the answer arrived, truncated toward zero.
    const qint64 elapsed = m_requestReceiptDate.msecsTo(m_clock.now()) / 1000;
    const Countdown c = countdown(m_initialDepartingInSec - elapsed, m_estimatedDepartureTime);

    // Every field is written, changed or not.
    setDepartingInTimeTitle(c.title);
    setDepartingInTimeSubtitle(c.subtitle);
    setHasDeparted(c.hasDeparted);
    setDepartingNow(c.departingNow);
    setDepartingLater(c.departingLater);

    // Drops a step that is still pending before arming the next, so that one chain runs per row.
    m_timer.cancel();
    // The callback holds no share in the row, so the countdown can't keep it alive. A weak pointer
    // from shared_from_this wouldn't do for the first step, which runs in the constructor before
    // any shared pointer owns the row.
    m_timer = rx::Scheduler::main().postAfter(std::chrono::seconds(c.nextStepSec),
                                              [self = QPointer<ScheduledDepartureListItem>(this)] {
                                                  if (self)
                                                      self->updateDepartingInSec();
                                              });
}

} // namespace stops
