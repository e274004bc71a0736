#pragma once

#include "support/wcag_contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace kituitest {

// The contrast of an item with what lies under it, as the window draws them: the window is drawn with
// the item and without it, and the pixel of its box that changes the most gives the ratio. A glyph's
// stem covers whole pixels at its core, so text is measured at its own colour, opacity and whatever
// shades it, not at an edge that antialiasing blends. 1 when the item changes nothing.
inline double drawnContrast(QQuickWindow& window, QQuickItem& item)
{
    const QImage with = window.grabWindow();
    // Transparent rather than hidden: a row or column around it keeps its place.
    const qreal opacity = item.opacity();
    item.setOpacity(0);
    const QImage without = window.grabWindow();
    item.setOpacity(opacity);
    if (with.isNull() || without.isNull() || with.size() != without.size())
        return 0;
    const qreal ratio = with.width() / qreal(window.width());
    const QRectF box = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    const int left = std::max(0, qFloor(box.left() * ratio));
    const int top = std::max(0, qFloor(box.top() * ratio));
    const int right = std::min(with.width(), qCeil(box.right() * ratio));
    const int bottom = std::min(with.height(), qCeil(box.bottom() * ratio));
    double highest = 1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            highest =
                std::max(highest, testsupport::contrast(with.pixelColor(x, y), without.pixelColor(x, y)));
    }
    return highest;
}

} // namespace kituitest
