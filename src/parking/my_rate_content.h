#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace parking {

// What the your-rate panel shows for one car park and the planned stay.
struct MyRateContent {
    Q_GADGET
    QML_VALUE_TYPE(myRateContent)
    Q_PROPERTY(bool isOnStreet MEMBER isOnStreet CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString debugInfo MEMBER debugInfo CONSTANT)
    Q_PROPERTY(QString totalTime MEMBER totalTime CONSTANT)
    Q_PROPERTY(QString cost MEMBER cost CONSTANT)
    Q_PROPERTY(QString firstAmount MEMBER firstAmount CONSTANT)
    Q_PROPERTY(QString secondAmount MEMBER secondAmount CONSTANT)
    Q_PROPERTY(QString startDateStr MEMBER startDateStr CONSTANT)
    Q_PROPERTY(QString endDateStr MEMBER endDateStr CONSTANT)
    Q_PROPERTY(bool showsNote MEMBER showsNote CONSTANT)
    Q_PROPERTY(bool hasBookingButton MEMBER hasBookingButton CONSTANT)

public:
    bool isOnStreet = false;
    QString title;
    // "(" + the car park's id + ")".
    QString debugInfo;
    // The stay's length, cut to whole minutes at both ends.
    QString totalTime;
    // The price of the stay ("12.0"), or why there is none.
    QString cost;
    // On-street: cost + " per " + total. Off-street: total, then cost after "total_txt". A price takes
    // the currency sign, a text saying why there is none does not.
    QString firstAmount;
    QString secondAmount;
    // Off-street only: "d MMM HH:mm" of the stay's ends, the extra-charges note and the booking button.
    QString startDateStr;
    QString endDateStr;
    bool showsNote = false;
    bool hasBookingButton = false;

    bool operator==(const MyRateContent&) const = default;
};

} // namespace parking
