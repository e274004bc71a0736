/*
 * Holds the planned stay's start and end and derives from them a readable range text, the stay to
 * price and the query text of a time. Setting either date feeds its publisher, from which the
 * range text is recomputed. A stay that starts now slides forward as the clock moves on, while one
 * with a later start stays put; m_startsNow records which it is. That comparison is made to the
 * minute, so passing seconds don't count.
 */
#include "parking/parking_time_store.h"

#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "rx/combine_latest.h"

#include <QUrl>

#include <algorithm>

namespace parking {

ParkingTimeStore::ParkingTimeStore(const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    using Titles = kit::LocalizedString::ParkingTime;
    m_parkingTimeList = {Titles::oneHrFromNow(),   Titles::twoHrsFromNow(), Titles::threeHrsFromNow(),
                         Titles::fourHrsFromNow(), Titles::allDay(),        Titles::setTimesDay()};
    // One reading of the clock: the stay lasts exactly the default.
    const QDateTime now = m_clock.now();
    m_startDate.set(now);
    m_endDate.set(now.addSecs(defaultStaySeconds));
    // The date passes through and the notice count is dropped; the count is there so that
    // resetTmpParkingTime() can bring the same date out again.
    const auto date = [](const QDateTime& value, quint64) { return value; };
    m_tmpStartDatePublisher = rx::combineLatest(m_startDate.publisher(), m_tmpStartNotices.publisher(), date);
    m_tmpEndDatePublisher = rx::combineLatest(m_endDate.publisher(), m_tmpEndNotices.publisher(), date);

    // The lambda refers to the clock itself rather than to this object, so the clock has to
    // outlive the subscription.
    m_cancellables.insert(rx::combineLatest(m_startDate.publisher(), m_endDate.publisher(),
                                            [&clock = m_clock](const QDateTime& start, const QDateTime& end) {
                                                return calcParkingTimeRange(start, end, clock);
                                            })
                              .assign(m_parkingTimeRange));
}

namespace {

QDateTime toTheMinute(const QDateTime& date)
{
    QDateTime minute = date;
    minute.setTime(QTime(date.time().hour(), date.time().minute()));
    return minute;
}

} // namespace

void ParkingTimeStore::setStartDate(const QDateTime& date)
{
    // Set before the date goes out, so a listener that asks for the stay finds a matching flag. A
    // start in the past counts as now, and so does 10:05:50 when the clock says 10:05:10.
    m_startsNow = toTheMinute(date) <= toTheMinute(m_clock.now());
    m_startDate.set(date);
    Q_EMIT tmpStartDateChanged();
}

void ParkingTimeStore::setEndDate(const QDateTime& date)
{
    m_endDate.set(date);
    Q_EMIT tmpEndDateChanged();
}

void ParkingTimeStore::resetTmpParkingTime()
{
    m_tmpStartNotices.set(m_tmpStartNotices.value() + 1);
    m_tmpEndNotices.set(m_tmpEndNotices.value() + 1);
}

ParkingTimeStore::Stay ParkingTimeStore::stayFrom(const QDateTime& now) const
{
    if (!m_startsNow || toTheMinute(startDate()) == toTheMinute(now))
        return {startDate(), endDate()};
    // For a stay from 10:00 to 12:00 asked about at 10:20, the start becomes 10:20; the end stays
    // 12:00 unless 10:20 plus the default length is later.
    return {now, std::max(endDate(), now.addSecs(defaultStaySeconds))};
}

ParkingTimeStore::Stay ParkingTimeStore::currentStayToPrice()
{
    const Stay stay = currentStay();
    // The text is made to match the stay being priced; the stored start and end are not written
    // here.
    setParkingTimeRange(calcParkingTimeRange(stay.start, stay.end, m_clock));
    return stay;
}

QString ParkingTimeStore::calcParkingTimeRange(const QDateTime& start, const QDateTime& end,
                                               const platform::Clock& device)
{
    using Output = kit::LumraDateFormatters::Output;
    const QTimeZone zone = device.timeZone();
    const QLocale locale = device.locale();
    const QDateTime now = device.now().toTimeZone(zone);
    const QDateTime localStart = start.toTimeZone(zone);
    const QDateTime localEnd = end.toTimeZone(zone);

    const bool withinToday = localStart.date() == now.date() && localEnd.date() == now.date();
    if (withinToday) {
        const bool startsNow = localStart.time().hour() == now.time().hour() &&
                               localStart.time().minute() == now.time().minute();
        // With a start in the current minute, 900 s reads as 15 min and 3599 s as 59 min; exactly
        // 3600 s has its own wording, and a longer stay gets the form with both times.
        const qint64 seconds = start.msecsTo(end) / 1000; // toward zero
        // The stay's own whole minutes; an empty or backward stay is no stay "now".
        if (startsNow && seconds > 0 && seconds <= 3599)
            return QStringLiteral("Parking now for ") + QString::number(seconds / 60) +
                   QStringLiteral(" min");
        if (startsNow && seconds == 3600)
            return QStringLiteral("Parking now for 1 hour");
        return QStringLiteral("Parking today from ") + Output::timeParkingOut(start, zone, locale) +
               QStringLiteral(" to ") + Output::timeParkingOut(end, zone, locale);
    }
    return QStringLiteral("Parking from ") + Output::dateTimeParkingOut(start, zone, locale) +
           QStringLiteral(" to ") + Output::dateTimeParkingOut(end, zone, locale);
}

QString ParkingTimeStore::requestTimeText(const QDateTime& date, const QTimeZone& deviceZone)
{
    const QString text = kit::LumraDateFormatters::API::requestOut(deviceZone).string(date);
    // Left unescaped: what a query may carry as it is, except "+", which a server reads as a blank.
    const QByteArray encoded = QUrl::toPercentEncoding(text, "!$&'()*,-./:;=?@_~");
    // A percent sign in the text is itself encoded as %25, so this can only touch an encoded plus.
    return QString::fromLatin1(encoded).replace(QStringLiteral("%2B"), QStringLiteral("%2b"));
}

} // namespace parking
