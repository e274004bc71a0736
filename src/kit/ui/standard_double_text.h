#pragma once

#include <QString>

namespace kit {

// A double as its standard text: the shortest decimal that reads back as the same value, always with
// a fractional part (145 gives "145.0", 10.5 gives "10.5"). Independent of the machine's locale.
QString standardDoubleText(double value);

} // namespace kit
