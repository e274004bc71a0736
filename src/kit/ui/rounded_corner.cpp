/*
 * Paints a filled outline whose corners are rounded one by one. Each setter leaves an unchanged
 * value alone; otherwise it stores the value, schedules a repaint and then signals. paint()
 * rebuilds the outline from the stored values through path(), which is static and depends on its
 * arguments alone.
 */
#include "kit/ui/rounded_corner.h"

#include <QPainter>

#include <algorithm>

namespace kit {

RoundedCorner::RoundedCorner(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedCorner::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void RoundedCorner::setCorners(Corners corners)
{
    if (m_corners == corners)
        return;
    m_corners = corners;
    update();
    Q_EMIT cornersChanged();
}

void RoundedCorner::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

QPainterPath RoundedCorner::path(const QRectF& rect, double radius, Corners corners)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    // Two arcs on one side can at most meet: in a 100 by 40 rectangle a radius of 30 becomes 20. A
    // negative radius becomes 0, which squares every corner.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    auto rounded = [&](Corner corner) { return r > 0 && corners.testFlag(corner); };
    const double d = 2 * r;

    path.moveTo(rect.left() + (rounded(TopLeft) ? r : 0), rect.top());
    if (rounded(TopRight)) {
        path.lineTo(rect.right() - r, rect.top());
        // Angles count counter-clockwise from three o'clock, so sweeping -90 from 90 runs
        // clockwise from the top of the corner's circle to its right, where the next side begins.
        path.arcTo(rect.right() - d, rect.top(), d, d, 90, -90);
    } else {
        path.lineTo(rect.topRight());
    }
    if (rounded(BottomRight)) {
        path.lineTo(rect.right(), rect.bottom() - r);
        path.arcTo(rect.right() - d, rect.bottom() - d, d, d, 0, -90);
    } else {
        path.lineTo(rect.bottomRight());
    }
    if (rounded(BottomLeft)) {
        path.lineTo(rect.left() + r, rect.bottom());
        path.arcTo(rect.left(), rect.bottom() - d, d, d, 270, -90);
    } else {
        path.lineTo(rect.bottomLeft());
    }
    if (rounded(TopLeft)) {
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(rect.left(), rect.top(), d, d, 180, -90);
    } else {
        path.lineTo(rect.topLeft());
    }
    path.closeSubpath();
    return path;
}

void RoundedCorner::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path(boundingRect(), m_radius, m_corners), m_color);
}

} // namespace kit
