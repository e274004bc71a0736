#pragma once

#include "model/journey_leg_type.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace parking {

// The line under a car park's name on its card: how far it is, by car from the user or on foot from the
// chosen place, and what the planned stay costs there.
struct ParkingETAInfo {
    Q_GADGET
    QML_VALUE_TYPE(parkingETAInfo)
    Q_PROPERTY(bool nearbyDestination MEMBER nearbyDestination CONSTANT)
    Q_PROPERTY(double distance MEMBER distance CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(float cost MEMBER cost CONSTANT)

public:
    // Measured from a place chosen on the map rather than from the user.
    bool nearbyDestination = false;
    model::JourneyLegType transportType = model::JourneyLegType::drive;
    // Metres; -1 without an estimate.
    double distance = -1;
    QString text;
    // The stay's price at the selected car park; -1 without one.
    float cost = -1;

    bool operator==(const ParkingETAInfo&) const = default;
};

} // namespace parking
