#pragma once

#include "mapkit/style_layer.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace mapkit {

// One feature as one layer draws it in this frame, in view points.
struct FramePrimitive {
    QJsonValue identifier;
    QJsonObject properties;
    std::size_t identifierHash = 0; // Feature::identifierHash of the identifier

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

} // namespace mapkit
