#pragma once

#include "model/coordinate.h"
#include "model/direction_action.h"
#include "model/remaining.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace model {

// One turn-by-turn instruction of a journey.
struct Direction {
    QString instruction;
    std::optional<QString> direction;
    DirectionAction action = DirectionAction::unknown;
    double lat = 0;
    double lon = 0;
    QString transportType; // a mode's wire text, as sent
    qint64 nextDistance = 0;
    double distanceForward = 0;
    QString distanceForwardString;
    Coordinate location; // from lat and lon
    Remaining remaining;
    QList<QList<double>> elevation; // points whose second number is the height

    static Direction fromJson(json::Element value);
    // The form written into each recorded position ("currentDirectionStep").
    QJsonObject toJson() const;

    // Sets the distance from the previous step and its text: "1.23 km" from 1000 m on, "999 m" below.
    void setDistanceForward(double distance);

    friend bool operator==(const Direction&, const Direction&) = default;
};

size_t qHash(const Direction& d, size_t seed = 0);

} // namespace model
