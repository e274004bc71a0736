#pragma once

#include "model/coordinate.h"
#include "model/direction_action.h"
#include "model/remaining.h"
#include "model/step_token.h"

#include <QJsonObject>
#include <QList>

#include <memory>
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
    // Which step this is; shared by the copies of one decoded instruction, left out of equality.
    std::shared_ptr<const StepToken> stepToken;

    static Direction fromJson(json::Element value);
    // The form written into each recorded position ("currentDirectionStep").
    QJsonObject toJson() const;

    // Sets the distance from the previous step and its text: "1.23 km" from 1000 m on, "999 m" below.
    void setDistanceForward(double distance);

    // The same step: copies of one instruction, never two that were read apart.
    bool isSameStep(const Direction& other) const { return stepToken && stepToken == other.stepToken; }

    friend bool operator==(const Direction& a, const Direction& b)
    {
        return a.instruction == b.instruction && a.direction == b.direction && a.action == b.action &&
               a.lat == b.lat && a.lon == b.lon && a.transportType == b.transportType &&
               a.nextDistance == b.nextDistance && a.distanceForward == b.distanceForward &&
               a.distanceForwardString == b.distanceForwardString && a.location == b.location &&
               a.remaining == b.remaining && a.elevation == b.elevation;
    }
};

size_t qHash(const Direction& d, size_t seed = 0);

} // namespace model
