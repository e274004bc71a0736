#include "mapkit/map_renderer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace mapkit {

namespace {

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

// A style's dash lengths are what shows, caps included, but Qt's round and square caps grow every
// dash by half the line's width at each end. Shorten each dash by its caps (down to a dot of the cap's
// size) and give the gap after it what the dash lost, so the pattern keeps its period.
QList<qreal> drawnDashPattern(const QList<qreal>& dash, Qt::PenCapStyle cap)
{
    if (cap == Qt::FlatCap)
        return dash;
    constexpr qreal kShortestDash = 0.01; // in line widths, as Qt counts dashes
    QList<qreal> out = dash;
    for (qsizetype i = 0; i + 1 < out.size(); i += 2) {
        const qreal on = std::max(kShortestDash, out[i] - 1);
        out[i + 1] += out[i] - on;
        out[i] = on;
    }
    return out;
}

// Icons made for a denser screen than the one drawn on are scaled down each time they are drawn, which
// costs the raster engine a transformed fill per symbol. Drawn at whole device pixels, a scaled icon
// comes out the same wherever it lands: it is scaled once per picture and device scale (into a
// transparent image, by the same painter settings) and then blended one to one.
class ScaledIcons {
public:
    // Draws the icon with its top left at a point; false when the painter's state calls for the plain
    // drawing (a turned or sheared view, fractional device pixels, opacity or another blend mode).
    bool draw(QPainter& painter, QPoint at, const QImage& icon)
    {
        const QTransform device = painter.deviceTransform();
        if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 ||
            painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        const QPointF corner = device.map(QPointF(at));
        const QPoint pixel = corner.toPoint();
        if (std::abs(corner.x() - pixel.x()) > 1e-6 || std::abs(corner.y() - pixel.y()) > 1e-6)
            return false;
        // The raster engine blits these already.
        if (device.type() <= QTransform::TxTranslate && icon.devicePixelRatio() == 1)
            return false;
        const QImage& scaled = find(painter, icon, device.m11(), device.m22());
        if (device.type() <= QTransform::TxTranslate) {
            painter.drawImage(pixel - QPointF(device.dx(), device.dy()), scaled);
            return true;
        }
        // Only the blended copy needs one device pixel per point.
        painter.save();
        painter.setWorldTransform(QTransform::fromTranslate(pixel.x(), pixel.y()) * device.inverted() *
                                  painter.worldTransform());
        painter.drawImage(QPointF(0, 0), scaled);
        painter.restore();
        return true;
    }

private:
    struct Key {
        qint64 image;
        double sx;
        double sy;
        QPainter::RenderHints hints;
        bool operator==(const Key& o) const
        {
            return image == o.image && sx == o.sx && sy == o.sy && hints == o.hints;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return qHashMulti(0, k.image, k.sx, k.sy, k.hints.toInt());
        }
    };
    // Enough for every marker picture of a style; pictures that come and go (annotation pictures)
    // start it afresh when it is full.
    static constexpr std::size_t kCapacity = 256;

    const QImage& find(const QPainter& painter, const QImage& icon, double sx, double sy)
    {
        const QPainter::RenderHints hints =
            painter.renderHints() & (QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const Key key{icon.cacheKey(), sx, sy, hints};
        if (auto found = m_images.find(key); found != m_images.end())
            return found->second;
        if (m_images.size() >= kCapacity)
            m_images.clear();
        const QSizeF size = icon.deviceIndependentSize();
        QImage scaled(int(std::ceil(size.width() * sx - 1e-9)), int(std::ceil(size.height() * sy - 1e-9)),
                      QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        {
            QPainter p(&scaled);
            p.setRenderHints(hints);
            p.setTransform(QTransform::fromScale(sx, sy));
            p.drawImage(QPointF(0, 0), icon);
        }
        return m_images.emplace(key, std::move(scaled)).first->second;
    }

    std::unordered_map<Key, QImage, KeyHash> m_images;
};

// Views may paint on more than one thread (a render thread per window).
thread_local ScaledIcons scaledIcons;

void drawLayer(QPainter& painter, const FrameLayer& layer, QSizeF viewport)
{
    switch (layer.type) {
    case LayerType::Background:
        for (const FramePrimitive& p : layer.items)
            painter.fillRect(QRectF(QPointF(), viewport), withOpacity(p.color, p.opacity));
        break;
    case LayerType::Fill:
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const FramePrimitive& p : layer.items) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const QPolygonF& ring : p.paths)
                path.addPolygon(ring);
            painter.setPen(p.strokeColor.isValid() ? QPen(withOpacity(p.strokeColor, p.opacity), 1)
                                                   : QPen(Qt::NoPen));
            painter.setBrush(withOpacity(p.color, p.opacity));
            painter.drawPath(path);
        }
        break;
    case LayerType::Line: {
        painter.setBrush(Qt::NoBrush);
        const QTransform device = painter.deviceTransform();
        const double deviceScale = std::sqrt(std::abs(device.determinant()));
        for (const FramePrimitive& p : layer.items) {
            if (p.width <= 0)
                continue;
            // Round ends and corners cost the stroker a curve at every vertex; on a line under two
            // pixels wide they differ from square ends and cut corners by a fraction of a pixel.
            Qt::PenCapStyle cap = p.cap;
            Qt::PenJoinStyle join = p.join;
            if (p.width * deviceScale < 2) {
                if (cap == Qt::RoundCap)
                    cap = Qt::SquareCap;
                if (join == Qt::RoundJoin)
                    join = Qt::BevelJoin;
            }
            QPen pen(withOpacity(p.color, p.opacity), p.width, Qt::SolidLine, cap, join);
            if (!p.dash.isEmpty())
                pen.setDashPattern(drawnDashPattern(p.dash, cap));
            painter.setPen(pen);
            // Smoothing wide lines costs the software rasteriser more than the rest of the frame;
            // their edges are long straight runs where it shows least.
            painter.setRenderHint(QPainter::Antialiasing, p.width < 3);
            for (const QPolygonF& line : p.paths)
                painter.drawPolyline(line);
        }
        break;
    }
    case LayerType::Circle:
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const FramePrimitive& p : layer.items) {
            painter.setPen(p.strokeWidth > 0 ? QPen(withOpacity(p.strokeColor, p.opacity), p.strokeWidth)
                                             : QPen(Qt::NoPen));
            painter.setBrush(withOpacity(p.color, p.opacity));
            painter.drawEllipse(p.point, p.radius, p.radius);
        }
        break;
    case LayerType::Symbol:
        for (const FramePrimitive& p : layer.items) {
            if (!p.iconShown)
                ;
            else if (p.iconRect.size() == p.icon.deviceIndependentSize()) {
                // Whole points keep icons crisp and take the raster engine's plain blit.
                const QPoint at = p.iconRect.topLeft().toPoint();
                if (!scaledIcons.draw(painter, at, p.icon))
                    painter.drawImage(at, p.icon);
            } else
                painter.drawImage(p.iconRect, p.icon);
            if (p.textShown) {
                painter.setFont(*p.font);
                painter.setPen(p.color);
                const QFontMetricsF metrics(*p.font);
                painter.drawText(QPointF(p.textRect.left(), p.textRect.top() + metrics.ascent()), p.text);
            }
        }
        break;
    case LayerType::LocationIndicator:
        for (const FramePrimitive& p : layer.items) {
            if (!p.iconShown)
                continue;
            painter.save();
            painter.translate(p.point);
            painter.rotate(p.rotation);
            painter.drawImage(QRectF(-p.iconRect.width() / 2, -p.iconRect.height() / 2, p.iconRect.width(),
                                     p.iconRect.height()),
                              p.icon);
            painter.restore();
        }
        break;
    }
}

QRectF placed(QSizeF box, const OrnamentOptions& o, QSizeF viewport)
{
    const bool left = o.corner == OrnamentCorner::TopLeft || o.corner == OrnamentCorner::BottomLeft;
    const bool top = o.corner == OrnamentCorner::TopLeft || o.corner == OrnamentCorner::TopRight;
    const double x = left ? o.margins.x() : viewport.width() - o.margins.x() - box.width();
    const double y = top ? o.margins.y() : viewport.height() - o.margins.y() - box.height();
    return QRectF(QPointF(x, y), box);
}

void drawLogo(QPainter& painter, const OrnamentOptions& o, QSizeF viewport)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    const QString text = QStringLiteral("lumra maps");
    const QFontMetricsF metrics(font);
    const QRectF box = placed(QSizeF(metrics.horizontalAdvance(text) + 12, 18), o, viewport);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(box, 9, 9);
    painter.setFont(font);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawCompass(QPainter& painter, const OrnamentOptions& o, QSizeF viewport, double bearing)
{
    const QRectF box = placed(QSizeF(36, 36), o, viewport);
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(box);
    painter.translate(box.center());
    painter.rotate(-bearing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe5, 0x39, 0x35));
    painter.drawPolygon(QPolygonF({QPointF(0, -13), QPointF(5, 0), QPointF(-5, 0)}));
    painter.setBrush(QColor(0x75, 0x75, 0x75));
    painter.drawPolygon(QPolygonF({QPointF(0, 13), QPointF(5, 0), QPointF(-5, 0)}));
    painter.restore();
}

void drawScaleBar(QPainter& painter, const OrnamentOptions& o, QSizeF viewport, double metersPerPoint)
{
    if (!(metersPerPoint > 0))
        return;
    // The longest round distance that fits in 100 points.
    const double maxMeters = metersPerPoint * 100;
    const double magnitude = std::pow(10.0, std::floor(std::log10(maxMeters)));
    double meters = magnitude;
    for (double step : {5.0, 2.0, 1.0})
        if (step * magnitude <= maxMeters) {
            meters = step * magnitude;
            break;
        }
    const double length = meters / metersPerPoint;
    const QString label = meters >= 1000 ? QString::number(meters / 1000) + QStringLiteral(" km")
                                         : QString::number(meters) + QStringLiteral(" m");
    QFont font = QGuiApplication::font();
    font.setPixelSize(10);
    const QRectF box = placed(QSizeF(length + 2, 18), o, viewport);
    // A light backing, like the logo's, so the dark bar and label read on dark styles too.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(Qt::NoBrush);
    const double y = box.bottom() - 1;
    painter.drawPolyline(
        QPolygonF({QPointF(box.left() + 1, y - 5), QPointF(box.left() + 1, y),
                   QPointF(box.left() + 1 + length, y), QPointF(box.left() + 1 + length, y - 5)}));
    painter.setFont(font);
    painter.drawText(QRectF(box.left() + 3, box.top(), length, 12), Qt::AlignLeft | Qt::AlignVCenter, label);
}

} // namespace

void MapRenderer::draw(QPainter& painter, const FrameLayout& frame, const Projection& projection,
                       const Ornaments& ornaments)
{
    drawLayers(painter, frame, projection.viewport());
    drawOrnaments(painter, projection, ornaments);
}

void MapRenderer::drawLayers(QPainter& painter, const FrameLayout& frame, QSizeF viewport)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const FrameLayer& layer : frame.layers)
        drawLayer(painter, layer, viewport);
    painter.restore();
}

void MapRenderer::drawOrnaments(QPainter& painter, const Projection& projection, const Ornaments& o)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = projection.viewport();
    const double bearing = projection.camera().bearing;
    if (o.logo.visibility != OrnamentVisibility::Hidden)
        drawLogo(painter, o.logo, size);
    const bool rotated = std::min(bearing, 360 - bearing) > 0.5;
    if (o.compass.visibility == OrnamentVisibility::Visible ||
        (o.compass.visibility == OrnamentVisibility::Adaptive && rotated))
        drawCompass(painter, o.compass, size, bearing);
    if (o.scaleBar.visibility != OrnamentVisibility::Hidden)
        drawScaleBar(painter, o.scaleBar, size, projection.metersPerPoint());
    painter.restore();
}

} // namespace mapkit
