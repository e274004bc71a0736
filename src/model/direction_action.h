/*
 * Names the manoeuvres and declares their conversions to and from wire text.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The manoeuvre of a turn-by-turn step.
enum class DirectionAction {
    // Values count up from 0 and index the text table, so a new enumerator needs its text at the
    // same position.
    start,
    switchmode,
    exit,
    finish,
    slightlyLeft,
    left,
    hardLeft,
    uturnLeft,
    slightlyRight,
    right,
    hardRight,
    uturnRight,
    continueDirection,
    elevator,
    roundabout,
    unknown,
};

QString rawValue(DirectionAction action);
std::optional<DirectionAction> directionActionFromRawValue(QStringView text);
QList<DirectionAction> allDirectionActions();

} // namespace model
