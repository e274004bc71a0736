#pragma once

#include <QPointF>

namespace mapkit {

enum class OrnamentCorner { TopLeft, TopRight, BottomLeft, BottomRight };
// Adaptive: the compass shows only while the map is rotated.
enum class OrnamentVisibility { Adaptive, Visible, Hidden };

struct OrnamentOptions {
    OrnamentVisibility visibility = OrnamentVisibility::Visible;
    OrnamentCorner corner = OrnamentCorner::BottomLeft;
    QPointF margins{8, 8}; // from the corner's two edges, in points
    friend bool operator==(const OrnamentOptions&, const OrnamentOptions&) = default;
};

// The map's built-in logo, compass and scale bar.
struct Ornaments {
    OrnamentOptions logo{OrnamentVisibility::Visible, OrnamentCorner::BottomLeft, {8, 8}};
    OrnamentOptions compass{OrnamentVisibility::Adaptive, OrnamentCorner::TopRight, {8, 8}};
    OrnamentOptions scaleBar{OrnamentVisibility::Visible, OrnamentCorner::TopLeft, {8, 8}};
    friend bool operator==(const Ornaments&, const Ornaments&) = default;
};

} // namespace mapkit
