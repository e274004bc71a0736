#pragma once

#include "model/coordinate.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace model {

// The encoded polyline format of the route legs: each coordinate as the zig-zag, 5-bit chunked
// difference from the previous one, latitude first.
class EncodedPolyline {
public:
    // The points of the text at the given precision (1e5: five decimals); nothing when the text ends
    // inside a number, holds a character outside the format's range or leaves a latitude without its
    // longitude. An empty text is an empty line.
    static std::optional<QList<Coordinate>> decode(QStringView text, double precision = 1e5);
};

} // namespace model
