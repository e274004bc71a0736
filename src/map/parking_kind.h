#pragma once

#include "backend/analytics_constants.h"
#include "model/parking_kinds.h"

#include <QString>

#include <span>

namespace map {

// How the map draws a parking kind: as clustered pins with a price or a state (car parks), or as street
// lines coloured by how likely a free bay is (street parking).
enum class ParkingShape { pins, lines };

// One parking kind as the app offers, draws and names it. The kinds are one table, parkingKinds(): the
// parking filter offers them in its order, the layers draw each by its shape, the legend gives each a
// section and a marker's spoken kind and tap come from its row. A new kind is a row there, beside its
// raw value in the model and its texts in the string table.
struct ParkingKind {
    model::POIParkingType type;
    ParkingShape shape;
    // The name of its legend section's objects ("parking-legend-<name>-title").
    const char* name;
    // The parking filter's title of the kind.
    QString (*filterTitle)();
    // What a screen reader calls one of its markers.
    QString (*spokenKind)();
    // The string-table key of its legend section's heading.
    const char* legendTitleKey;
    // What a tap on one of its markers reports.
    backend::AnalyticsConstants::FirebaseEvent tapped;

    // The filter's key of the kind: its raw value.
    QString key() const { return model::rawValue(type); }
};

// The parking kinds, in the order the filter offers them.
std::span<const ParkingKind> parkingKinds();
// The row of a kind; every kind has one.
const ParkingKind& parkingKind(model::POIParkingType type);

} // namespace map
