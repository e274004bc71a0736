/*
 * Builds the routes, departures, answers and backend errors that the stops tests feed to the code
 * under test. Times in an answer count from origin(), the instant the device clock is also given,
 * so they do not depend on the real time.
 */
#include "stops_fixture.h"

namespace stops_test {

QDateTime origin()
{
    return QDateTime(QDate(2023, 4, 5), QTime(17, 30), QTimeZone(10 * 3600));
}

Device::Device(const QTimeZone& zone)
    : clock(scheduler, origin(), zone)
{
}

model::Route route(const QString& id, const QString& hexColor)
{
    model::Route r;
    r.id = id;
    // Drops the first two characters, so route "R-1" is named "1".
    r.name = id.mid(2);
    r.hexColor = hexColor;
    return r;
}

model::ScheduledDeparture departure(const QString& id, const QString& routeId, qint64 inSec,
                                    const QDateTime& scheduled, qint64 lateBySec, const QTimeZone& zone)
{
    model::ScheduledDeparture d;
    d.departureId = id;
    d.routeId = routeId;
    d.runUri = QStringLiteral("/runs/") + id + QStringLiteral("/timetable");
    d.departingInSec = inSec;
    d.scheduledDepartureTime = {scheduled, zone};
    d.estimatedDepartureTime = {scheduled.addSecs(lateBySec), zone};
    return d;
}

model::ScheduledDepartures answer(const QStringList& routeIds, const QStringList& knownRoutes)
{
    model::ScheduledDepartures a;
    for (const QString& id : knownRoutes)
        a.routes.append(route(id));
    // Departure 0 leaves in 120 s, departure 1 in 180 s; the countdown and the scheduled time use
    // the same offset, so they agree.
    for (int i = 0; i < int(routeIds.size()); ++i) {
        a.departures.append(departure(QStringLiteral("dep-%1").arg(i), routeIds[i], 120 + 60 * i,
                                      origin().addSecs(120 + 60 * i)));
    }
    return a;
}

backend::BackendError statusError(int status)
{
    return backend::APIError::statusCode(backend::StatusCodeError(status, std::nullopt));
}

} // namespace stops_test
