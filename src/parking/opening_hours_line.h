#pragma once

#include "model/open_time_status.h"
#include "model/opening_hour.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace parking {

// The opening-status line of a car park for the planned stay, as the off-street row and the card
// header show it: the status of the whole stay in its colour, then the start day's name and hours.
struct OpeningHoursLine {
    Q_GADGET
    QML_VALUE_TYPE(openingHoursLine)
    Q_PROPERTY(bool hasHours MEMBER hasHours CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString statusText MEMBER statusText CONSTANT)
    Q_PROPERTY(QString statusColor MEMBER statusColor CONSTANT)
    Q_PROPERTY(QString hoursText MEMBER hoursText CONSTANT)
    Q_PROPERTY(QString closeText MEMBER closeText CONSTANT)

public:
    // False without opening hours: the line is then the not-available text alone.
    bool hasHours = false;
    // The status's raw value ("closes_soon", "open", "closed"); empty without hours.
    QString status;
    QString statusText;
    // "#BA9259", "#157E64" or "#BF1722".
    QString statusColor;
    // " • day • 24hrs" around the clock, else " • day 8:00 - ".
    QString hoursText;
    // The closing time ("6:00pm", "12:00am"); empty around the clock.
    QString closeText;

    static QString colorFor(model::OpenTimeStatus status);
    static QString textFor(model::OpenTimeStatus status);
    // The status of the stay at `now`.
    static OpeningHoursLine make(const QDateTime& start, const QDateTime& end,
                                 const QList<model::OpeningHour>& openingHours, const QDateTime& now);

    bool operator==(const OpeningHoursLine&) const = default;
};

// One day of the card's week list.
struct OpeningHoursRow {
    Q_GADGET
    QML_VALUE_TYPE(openingHoursRow)
    Q_PROPERTY(QString day MEMBER day CONSTANT)
    Q_PROPERTY(QString times MEMBER times CONSTANT)

public:
    QString day;
    QString times;

    static QList<OpeningHoursRow> week(const QList<model::OpeningHour>& openingHours);

    bool operator==(const OpeningHoursRow&) const = default;
};

} // namespace parking
