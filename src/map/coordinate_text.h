#pragma once

#include <QString>

namespace map {

// A coordinate number as written into marker and line identifiers: the shortest decimal text that
// reads back to the same double (-37.8, 144.97, 145).
QString coordinateText(double value);

} // namespace map
