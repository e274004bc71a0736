#pragma once

#include "model/departure_stop.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace stops {

// The rows of a run's timetable: which stop is marked (the first not earlier than the departure's
// scheduled time, else the first), and for every row where its circle sits, whether it is filled and
// which parts are drawn as passed. Only middle rows carry an identifier to scroll to.
class TimetableRows {
public:
    TimetableRows() = delete;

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

    static int markedIndex(const QList<model::DepartureStop>& stops, const QDateTime& scheduledDepartureDate);
    static QList<Row> rows(const QList<model::DepartureStop>& stops, const QDateTime& scheduledDepartureDate);
    static QString identifier(int index) { return u"stop_"_qs + QString::number(index); }
    // The row that the identifier of `index` names, or -1: first and last rows have none.
    static int scrollableRow(int index, qsizetype stopCount);
};

} // namespace stops
