/*
 * Computes a timetable on demand from the city's routes, storing no runs. originsBetween lists
 * when runs leave their first stop, callOfRun turns one origin and a stop position into a call,
 * and the queries shift their time windows back by the travel time to find the origins that
 * matter. Delays come from a hash of the run id, so the same run gets the same estimate in each
 * query.
 */
#include "transit_schedule.h"

#include "sample_random.h"

#include <algorithm>

namespace sample {

TransitSchedule::TransitSchedule(const SampleCity& city)
    : m_city(city)
{
}

QList<int> TransitSchedule::orderedStops(int route, int direction) const
{
    QList<int> stops = m_city.routes()[route].stops;
    if (direction == 1)
        std::reverse(stops.begin(), stops.end());
    return stops;
}

QList<QDateTime> TransitSchedule::originsBetween(int routeIndex, int direction, const QDateTime& from,
                                                 const QDateTime& to) const
{
    const TransitRoute& route = m_city.routes()[routeIndex];
    const int headway = route.headwayMinutes;
    // The modulo lets service run past midnight: from minute 300 to minute 60 is (60 - 300 + 1440)
    // % 1440 = 1200 minutes. Equal start and end give 0, which is taken as a full day.
    int window = (route.serviceEndMinute - route.serviceStartMinute + 1440) % 1440;
    if (window == 0)
        window = 1440;
    // The opposite direction leaves half a headway later: 7 minutes for a headway of 15, as the
    // division drops the remainder.
    const int directionOffset = direction == 1 ? headway / 2 : 0;
    QList<QDateTime> origins;
    // Starts a day early because a service day can reach past midnight, so a run in the window may
    // belong to the day before. Days are counted in the city's zone, while the origins returned
    // are in UTC.
    const QDate firstDay = from.toTimeZone(m_city.zone()).date().addDays(-1);
    const QDate lastDay = to.toTimeZone(m_city.zone()).date();
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        const QDateTime midnight(day, QTime(0, 0), m_city.zone());
        // The end of service is exclusive, and the headway must be above zero for the loop to
        // advance.
        for (int minute = 0; minute < window; minute += headway) {
            const QDateTime origin =
                midnight.addSecs(qint64(route.serviceStartMinute + minute + directionOffset) * 60).toUTC();
            // Both ends count, which lets run() look up a single origin by passing it as from and
            // to.
            if (origin >= from && origin <= to)
                origins.append(origin);
        }
    }
    return origins;
}

QString TransitSchedule::runId(int route, int direction, const QDateTime& origin) const
{
    // run() splits this at the dots and reads the time as UTC, so the format must match there. A
    // route id containing a dot would give more than three parts and be refused.
    return m_city.routes()[route].id + u'.' + QString::number(direction) + u'.' +
           origin.toUTC().toString(QStringLiteral("yyyyMMddHHmm"));
}

int TransitSchedule::delaySeconds(const QString& runId) const
{
    static const int kDelays[] = {0, 0, 0, 60, 120, -60, 180, 0, 60, 240};
    // The entries are seconds, and repeated values make a delay more likely: four of the ten are
    // 0, so many runs are on time.
    return kDelays[SampleRandom::hash(runId.toUtf8()) % std::size(kDelays)];
}

TransitCall TransitSchedule::callOfRun(int route, int direction, const QDateTime& origin, int position) const
{
    TransitCall call;
    call.route = route;
    call.direction = direction;
    call.position = position;
    call.runId = runId(route, direction, origin);
    call.scheduled = origin.addSecs(qint64(position) * m_city.routes()[route].secondsBetweenStops);
    // A late run stays late along the way; an early one only at the first stops.
    const int delay = delaySeconds(call.runId);
    // With a delay of -60, positions 0 to 2 are a minute early and position 3 onwards is on time;
    // a delay of 120 applies at every position.
    call.estimated = call.scheduled.addSecs(delay < 0 && position > 2 ? 0 : delay);
    return call;
}

QList<TransitCall> TransitSchedule::departuresAt(int stop, const QDateTime& now,
                                                 const QSet<QString>& routeIds, int limit) const
{
    QList<TransitCall> calls;
    // Keeps departures on the list for a minute after they have left.
    const QDateTime earliest = now.addSecs(-60);
    const QDateTime latest = now.addSecs(3 * 3600);
    for (int routeIndex : m_city.stops()[stop].routes) {
        const TransitRoute& route = m_city.routes()[routeIndex];
        if (!routeIds.isEmpty() && !routeIds.contains(route.id))
            continue;
        for (int direction = 0; direction < 2; ++direction) {
            const QList<int> stops = orderedStops(routeIndex, direction);
            const int position = int(stops.indexOf(stop));
            // A run ends at its last stop: nothing departs from there.
            if (position < 0 || position == stops.size() - 1)
                continue;
            const qint64 travel = qint64(position) * route.secondsBetweenStops;
            // Origins are the wanted times at this stop less the travel time. The extra 600
            // seconds bring in runs scheduled earlier but running late; they must cover the
            // largest delay in kDelays, now 240.
            for (const QDateTime& origin : originsBetween(
                     routeIndex, direction, earliest.addSecs(-travel - 600), latest.addSecs(-travel))) {
                const TransitCall call = callOfRun(routeIndex, direction, origin, position);
                // A run scheduled 3 minutes ago and 240 seconds late is expected in a minute, so
                // it stays. The far end goes by the schedule, not the estimate.
                if (call.estimated >= earliest && call.scheduled <= latest)
                    calls.append(call);
            }
        }
    }
    // The run id settles equal times, so the order repeats exactly.
    std::sort(calls.begin(), calls.end(), [](const TransitCall& a, const TransitCall& b) {
        return a.estimated != b.estimated ? a.estimated < b.estimated : a.runId < b.runId;
    });
    // Cut after sorting, so the soonest remain. A negative limit means no limit.
    if (limit >= 0 && calls.size() > limit)
        calls.resize(limit);
    return calls;
}

QList<TransitCall> TransitSchedule::run(const QString& id) const
{
    const QStringList parts = id.split(u'.');
    if (parts.size() != 3)
        return {};
    const int route = m_city.routeIndex(parts[0]);
    bool ok = false;
    const int direction = parts[1].toInt(&ok);
    const QDateTime origin = QDateTime::fromString(parts[2], QStringLiteral("yyyyMMddHHmm"));
    if (route < 0 || !ok || (direction != 0 && direction != 1) || !origin.isValid())
        return {};
    QDateTime utcOrigin = origin;
    // The text was parsed as local time; this relabels the same clock reading as UTC without
    // converting it.
    utcOrigin.setTimeSpec(Qt::UTC);
    // Only runs the timetable really has.
    if (!originsBetween(route, direction, utcOrigin, utcOrigin).contains(utcOrigin))
        return {};
    QList<TransitCall> calls;
    const int count = int(m_city.routes()[route].stops.size());
    for (int position = 0; position < count; ++position)
        calls.append(callOfRun(route, direction, utcOrigin, position));
    return calls;
}

std::optional<TransitCall> TransitSchedule::firstCallFrom(int route, int direction, int position,
                                                          const QDateTime& notBefore) const
{
    // For a call at 10:00 or later at position 5, with 120 seconds between stops, origins count
    // from 09:50. The position is counted in the direction of travel.
    const qint64 travel = qint64(position) * m_city.routes()[route].secondsBetweenStops;
    for (const QDateTime& origin : originsBetween(route, direction, notBefore.addSecs(-travel),
                                                  notBefore.addSecs(-travel + 8 * 3600))) {
        const TransitCall call = callOfRun(route, direction, origin, position);
        if (call.scheduled >= notBefore)
            return call;
    }
    // No run reaches the stop within 8 hours of notBefore.
    return std::nullopt;
}

std::optional<TransitCall> TransitSchedule::lastCallUntil(int route, int direction, int position,
                                                          const QDateTime& notAfter) const
{
    const qint64 travel = qint64(position) * m_city.routes()[route].secondsBetweenStops;
    const QList<QDateTime> origins =
        originsBetween(route, direction, notAfter.addSecs(-travel - 8 * 3600), notAfter.addSecs(-travel));
    // Origins come in rising order, so going backwards meets the latest call first. The search
    // goes back 8 hours, and the scheduled time decides, not the estimate.
    for (auto it = origins.rbegin(); it != origins.rend(); ++it) {
        const TransitCall call = callOfRun(route, direction, *it, position);
        if (call.scheduled <= notAfter)
            return call;
    }
    return std::nullopt;
}

} // namespace sample
