#pragma once

#include "mapkit/projection.h"
#include "mapkit/style.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <vector>

namespace mapkit {

// One feature as one layer draws it in this frame, in view points.
struct FramePrimitive {
    QJsonValue identifier;
    QJsonObject properties;

    std::vector<QPolygonF> paths; // line parts, or polygon rings
    QPointF point;                // circle centre, symbol or indicator anchor

    QColor color;
    QColor strokeColor;
    double width = 1;
    double opacity = 1;
    double radius = 0;
    double strokeWidth = 0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QList<qreal> dash;

    QImage icon;
    QRectF iconRect;
    bool iconShown = false;
    QString text;
    std::optional<QFont> font;
    QRectF textRect;
    bool textShown = false;
    double rotation = 0; // degrees, indicator images
};

struct FrameLayer {
    QString layerId;
    QString sourceId;
    LayerType type = LayerType::Background;
    std::vector<FramePrimitive> items;
};

// What one frame shows: every visible layer's features projected into the view, symbols placed with
// collision. Drawing and hit queries both read it, so a query hits exactly what is drawn.
class FrameLayout {
public:
    struct Hit {
        QString layerId;
        QString sourceId;
        QJsonValue identifier;
        QJsonObject properties;
    };

    static FrameLayout build(const Style& style, const Projection& projection);

    // Topmost first: layers from the top down, and within a layer the last-drawn feature first.
    std::vector<Hit> hitsAt(QPointF point, double tolerance) const;

    std::vector<FrameLayer> layers;
};

} // namespace mapkit
