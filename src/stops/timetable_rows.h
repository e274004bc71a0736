#pragma once

#include "model/departure_stop.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <utility>

namespace stops {

// The rows of a run's timetable: which stop is marked (the first not earlier than the departure's
// scheduled time, else the first), and for every row where its circle sits, whether it is filled and
// which parts are drawn as passed. Only middle rows carry an identifier to scroll to.
class TimetableRows {
public:
    TimetableRows() = delete;

    // The departure a timetable is of. A run's times are its live ones: on a late or early run they are
    // not comparable with the scheduled time.
    struct Departure {
        Departure(QDateTime scheduled, QDateTime estimated = {}, QString departureId = {})
            : scheduled(std::move(scheduled))
            , estimated(std::move(estimated))
            , departureId(std::move(departureId))
        {
        }
        QDateTime scheduled;
        QDateTime estimated; // invalid when unknown: the run is taken as on time
        QString departureId;
    };

    struct Row {
        QString title;
        QString time;
        bool isFirst = false;
        bool isLast = false;
        bool fillCircle = false;
        bool isInPast = false;
        bool isPreviousInPast = false;
        QString identifier; // "stop_<i>" for middle rows, else empty

        friend bool operator==(const Row&, const Row&) = default;
    };

    // On time: the first stop not earlier than the scheduled time. Off time: the stop the departure's id
    // names, else the first stop not earlier than the live time.
    static int markedIndex(const QList<model::DepartureStop>& stops, const Departure& departure);
    static QList<Row> rows(const QList<model::DepartureStop>& stops, const Departure& departure,
                           const QLocale& deviceLocale);
    // The first stop whose id is one of the "-"-separated pieces of the departure id, or -1.
    static int stopNamedBy(const QList<model::DepartureStop>& stops, const QString& departureId);
    static QString identifier(int index) { return u"stop_"_qs + QString::number(index); }
    // The row that the identifier of `index` names, or -1: first and last rows have none.
    static int scrollableRow(int index, qsizetype stopCount);
};

} // namespace stops
