#include "mapkit/kept_frame.h"

#include "mapkit/map_engine.h"
#include "mapkit/projection.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mapkit {

namespace {

// What a zoom out shows past the kept picture's edges until the camera rests: the style's background.
QColor backgroundOf(const Style& style, double zoom)
{
    QColor color = Qt::transparent;
    const EvaluationContext context{zoom, nullptr, nullptr};
    for (const StyleLayer& layer : style.layers()) {
        if (layer.type() != LayerType::Background || !layer.isVisible() || zoom < layer.minZoom() ||
            zoom >= layer.maxZoom())
            continue;
        const Expression* fill = layer.expression(QStringLiteral("background-color"));
        const Expression* opacity = layer.expression(QStringLiteral("background-opacity"));
        QColor c = fill ? fill->evaluateColor(context, Qt::black) : QColor(Qt::black);
        c.setAlphaF(
            float(std::clamp(c.alphaF() * (opacity ? opacity->evaluateNumber(context, 1) : 1.0), 0.0, 1.0)));
        if (c.alpha() == 255 || color.alpha() == 0)
            color = c;
    }
    return color;
}

} // namespace

KeptFrame::KeptFrame(MapEngine& engine, rx::Scheduler& scheduler, std::function<void()> repaint)
    : m_engine(engine)
    , m_scheduler(scheduler)
    , m_repaint(std::move(repaint))
    , m_seenCamera(engine.cameraState())
    , m_seenViewport(engine.viewportSize())
{
    m_engine.observeFrame(&m_owner, [this] { frameChanged(); });
}

KeptFrame::~KeptFrame() = default;

void KeptFrame::frameChanged()
{
    if (m_engine.cameraState() == m_seenCamera && m_engine.viewportSize() == m_seenViewport)
        return;
    m_seenCamera = m_engine.cameraState();
    m_seenViewport = m_engine.viewportSize();
    m_moving = true;
    m_letGo.cancel();
    m_settle = m_scheduler.postAfter(kSettle, [this] { settled(); });
}

void KeptFrame::settled()
{
    m_moving = false;
    if (m_drewKept && m_repaint)
        m_repaint();
    // The next move most likely starts here: the picture it needs is made while the map rests.
    if (m_paintedDeviceScale > 0 && m_engine.cameraState().pitch == 0) {
        const QSizeF viewport = m_engine.viewportSize();
        const auto at = placement(m_paintedDeviceScale, QPointF());
        // Kept when the view stands well inside it, at the same zoom.
        const bool central = at && at->m11() == 1 &&
                             std::abs(at->dx() / m_paintedDeviceScale + margin()) <= margin() / 2 &&
                             std::abs(at->dy() / m_paintedDeviceScale + margin()) <= margin() / 2 &&
                             m_kept->viewport == viewport;
        if (!central)
            keep(m_paintedDeviceScale);
    }
    m_letGo = m_scheduler.postAfter(kKeepAtRest, [this] { m_kept.reset(); });
}

std::size_t KeptFrame::liveFrom() const
{
    const std::vector<StyleLayer>& layers = m_engine.style().layers();
    const bool markerOnTop = !layers.empty() && layers.back().type() == LayerType::LocationIndicator;
    return markerOnTop ? layers.size() - 1 : layers.size();
}

double KeptFrame::margin() const
{
    const QSizeF viewport = m_engine.viewportSize();
    return std::floor(std::min(kMargin, std::min(viewport.width(), viewport.height()) / 2));
}

std::optional<QTransform> KeptFrame::placement(double deviceScale, QPointF deviceOrigin) const
{
    if (!m_kept || m_kept->version != m_engine.contentVersion() || m_kept->liveFrom != liveFrom() ||
        (m_kept->liveFrom == m_engine.style().layers().size() &&
         m_kept->position != m_engine.positionVersion()) ||
        m_kept->viewport != m_engine.viewportSize() || m_kept->deviceScale != deviceScale)
        return std::nullopt;
    const CameraState& camera = m_engine.cameraState();
    if (camera.pitch != 0 || m_kept->camera.pitch != 0 || camera.bearing != m_kept->camera.bearing)
        return std::nullopt;
    const Projection kept(m_kept->camera, m_kept->size);
    const Projection now = m_engine.projection();
    const double scale = now.scale() / kept.scale();
    if (!(scale >= 1 / kMostScale && scale <= kMostScale))
        return std::nullopt;
    // Same bearing, no pitch: the kept view maps onto this one by a scale and a shift.
    const QPointF origin = now.screenFromUnit(kept.unitFromPlane(kept.planeFromScreen(QPointF(0, 0))));
    QPointF shift = origin * deviceScale + deviceOrigin;
    if (std::abs(scale - 1) < 1e-9) {
        // Whole device pixels: the picture is copied as it is, not resampled.
        shift = QPointF(std::round(shift.x()), std::round(shift.y()));
        return QTransform::fromTranslate(shift.x(), shift.y());
    }
    return QTransform(scale, 0, 0, scale, shift.x(), shift.y());
}

void KeptFrame::keep(double deviceScale)
{
    const double m = margin();
    Kept kept;
    kept.camera = m_engine.cameraState();
    kept.viewport = m_engine.viewportSize();
    kept.size = kept.viewport + QSizeF(2 * m, 2 * m);
    kept.version = m_engine.contentVersion();
    kept.position = m_engine.positionVersion();
    kept.liveFrom = liveFrom();
    kept.deviceScale = deviceScale;
    kept.image = QImage((kept.size * deviceScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Drawn as on the screen's own pixels, then kept as plain pixels that are placed one to one.
    kept.image.setDevicePixelRatio(deviceScale);
    kept.image.fill(Qt::transparent);
    {
        QPainter painter(&kept.image);
        m_engine.renderLayers(painter, Projection(kept.camera, kept.size), 0, kept.liveFrom);
    }
    kept.image.setDevicePixelRatio(1);
    m_kept = std::move(kept);
    ++m_keeps;
}

void KeptFrame::drawKept(QPainter& painter, const QTransform& placement)
{
    const QTransform device = painter.deviceTransform();
    const QRectF view = device.mapRect(QRectF(QPointF(), m_engine.viewportSize()));
    const QRectF shown = placement.mapRect(QRectF(QPointF(), QSizeF(m_kept->image.size())));
    painter.save();
    // In the device's pixels from here on.
    const QTransform pixels = device.inverted() * painter.worldTransform();
    painter.setWorldTransform(pixels);
    // Only a zoom out gets here: what lies past the picture shows once the camera rests.
    if (!shown.contains(view))
        painter.fillRect(view, backgroundOf(m_engine.style(), m_engine.cameraState().zoom));
    painter.setWorldTransform(placement * pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, placement.type() > QTransform::TxTranslate);
    painter.drawImage(QPointF(0, 0), m_kept->image);
    painter.restore();
}

void KeptFrame::paint(QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    const bool plain =
        device.type() <= QTransform::TxScale && device.m11() > 0 && device.m11() == device.m22();
    const double deviceScale = plain ? device.m11() : 0;
    const CameraState& camera = m_engine.cameraState();
    // The first frame is drawn as it always was: the picture is made for moves that follow it.
    const bool first = !m_paintedBearing;
    const bool turning = m_paintedBearing && *m_paintedBearing != camera.bearing;
    m_paintedBearing = camera.bearing;
    m_paintedDeviceScale = deviceScale;
    m_drewKept = false;
    if (!m_moving || first || !plain || turning || camera.pitch != 0) {
        m_engine.render(painter);
        return;
    }
    const QPointF origin(device.dx(), device.dy());
    auto at = placement(deviceScale, origin);
    if (at) {
        // A pan shows nothing past the picture; a zoom out may, for a moment.
        const QRectF shown = at->mapRect(QRectF(QPointF(), QSizeF(m_kept->image.size())));
        const QRectF view = device.mapRect(QRectF(QPointF(), m_engine.viewportSize()));
        if (at->type() <= QTransform::TxTranslate && !shown.contains(view))
            at.reset();
    }
    if (!at) {
        keep(deviceScale);
        at = placement(deviceScale, origin);
    }
    if (!at) {
        m_engine.render(painter);
        return;
    }
    drawKept(painter, *at);
    m_engine.renderLayers(painter, m_engine.projection(), m_kept->liveFrom);
    m_engine.renderOrnaments(painter);
    m_drewKept = true;
}

} // namespace mapkit
