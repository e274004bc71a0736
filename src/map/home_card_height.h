#pragma once

namespace map {

// The least of the home card that shows above the bottom safe area, resting at its lowest: the map keeps
// its logo above it and leaves the space above it to what it centres.
inline constexpr double kHomeCardLowestHeightAboveSafeArea = 160;

} // namespace map
