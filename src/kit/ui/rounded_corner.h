#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace kit {

// A rectangle that rounds only the chosen corners, filled with a colour: the rounded background of
// search fields and sign-in fields.
class RoundedCorner : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(Corners corners READ corners WRITE setCorners NOTIFY cornersChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    enum Corner { TopLeft = 0x1, TopRight = 0x2, BottomLeft = 0x4, BottomRight = 0x8, AllCorners = 0xf };
    Q_DECLARE_FLAGS(Corners, Corner)
    Q_FLAG(Corners)

    explicit RoundedCorner(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    Corners corners() const { return m_corners; }
    void setCorners(Corners corners);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The outline in a rectangle: the chosen corners rounded with the radius (no more than half the
    // shorter side), the others square.
    static QPainterPath path(const QRectF& rect, double radius, Corners corners);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void radiusChanged();
    void cornersChanged();
    void colorChanged();

private:
    double m_radius = 0;
    Corners m_corners = AllCorners;
    QColor m_color = Qt::transparent;
};

} // namespace kit

Q_DECLARE_OPERATORS_FOR_FLAGS(kit::RoundedCorner::Corners)
