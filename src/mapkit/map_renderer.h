#pragma once

#include "mapkit/frame_layout.h"
#include "mapkit/ornaments.h"
#include "mapkit/projection.h"

class QPainter;

namespace mapkit {

// Draws a frame with QPainter: background, then each layer in order, then the ornaments.
class MapRenderer {
public:
    static void draw(QPainter& painter, const FrameLayout& frame, const Projection& projection,
                     const Ornaments& ornaments);
    static void drawLayers(QPainter& painter, const FrameLayout& frame, QSizeF viewport);
    static void drawOrnaments(QPainter& painter, const Projection& projection, const Ornaments& ornaments);
};

} // namespace mapkit
