/*
 * Picks the stop of a run to mark and builds the timetable's display rows around it. rows() asks
 * markedIndex() once, and that index settles the filled circle and the passed parts of each row.
 * Searches take the first match in list order, so the stops must come in running order.
 */
#include "stops/timetable_rows.h"

#include "kit/lumra_date_formatters.h"

namespace stops {

namespace {

int firstNotEarlierThan(const QList<model::DepartureStop>& stops, const QDateTime& date)
{
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops.at(i).departureTime.date >= date)
            return int(i);
    }
    // Zero also stands for "all stops are earlier" and for an empty list, so it is no proof of a
    // match.
    return 0;
}

} // namespace

int TimetableRows::stopNamedBy(const QList<model::DepartureStop>& stops, const QString& departureId)
{
    // Whole pieces are compared: "7-1071-3" matches stop "1071" but not "107". If several pieces
    // name stops, the earliest stop in the run wins, not the earliest piece.
    const QStringList pieces = departureId.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (pieces.contains(stops.at(i).stopId))
            return int(i);
    }
    return -1;
}

int TimetableRows::markedIndex(const QList<model::DepartureStop>& stops, const Departure& departure)
{
    if (!departure.estimated.isValid() || departure.estimated == departure.scheduled)
        return firstNotEarlierThan(stops, departure.scheduled);
    // Measured against the scheduled time, a late run would mark a stop before the rider's.
    if (const int named = stopNamedBy(stops, departure.departureId); named >= 0)
        return named;
    return firstNotEarlierThan(stops, departure.estimated);
}

QList<TimetableRows::Row> TimetableRows::rows(const QList<model::DepartureStop>& stops,
                                              const Departure& departure, const QLocale& deviceLocale)
{
    const int n = int(stops.size());
    const int m = markedIndex(stops, departure);
    QList<Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto& stop = stops.at(i);
        Row row;
        row.title = stop.stopName;
        row.time = kit::LumraDateFormatters::Output::timeOut(stop.departureTime.date,
                                                             stop.departureTime.timeZone, deviceLocale);
        row.fillCircle = i == m;
        if (i == 0) {
            // A single stop is first, not last.
            row.isFirst = true;
            row.isInPast = m > 0;
        } else if (i == n - 1) {
            row.isLast = true;
            // True just when the last stop is the marked one. With n = 4 and m = 2, rows 0 and 1
            // are past, row 2 is filled with its previous part past, and row 3 has nothing past.
            row.isPreviousInPast = m > n - 2;
        } else {
            row.isInPast = i < m;
            row.isPreviousInPast = i - 1 < m;
            row.identifier = identifier(i);
        }
        rows.append(row);
    }
    return rows;
}

int TimetableRows::scrollableRow(int index, qsizetype stopCount)
{
    // The same middle rows that rows() gives identifiers: of four stops, 1 and 2 pass while 0 and
    // 3 give -1. Fewer than three stops have none.
    return index >= 1 && index <= stopCount - 2 ? index : -1;
}

} // namespace stops
