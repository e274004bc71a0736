/*
 * Decodes the named animation once the item is complete, then steps through its frames with
 * one-shot timers and paints the current one. Each tick advances the index, asks for a repaint and
 * posts the next tick, so the chain keeps itself going.
 */
#include "shell/gif_player_view.h"

#include "rx/scheduler.h"

#include <QPainter>

#include <chrono>

namespace shell {

GIFPlayerView::GIFPlayerView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
}

GIFPlayerView::~GIFPlayerView() = default;

void GIFPlayerView::setGifName(const QString& name)
{
    if (m_made || name == m_gifName)
        return;
    m_gifName = name;
    Q_EMIT gifNameChanged();
}

void GIFPlayerView::setContentMode(ContentMode mode)
{
    if (m_made || mode == m_contentMode)
        return;
    m_contentMode = mode;
    Q_EMIT contentModeChanged();
}

void GIFPlayerView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_made = true;
    m_image = AnimatedImage::gif(m_gifName);
    m_frameIndex = 0;
    Q_EMIT imageChanged();
    update();
    scheduleNextFrame();
}

void GIFPlayerView::scheduleNextFrame()
{
    // A missing image or a single frame needs no timer, and stopping here also keeps the modulo
    // below from dividing by zero.
    if (!m_image || m_image->frames.size() < 2)
        return;
    m_nextFrame = rx::Scheduler::main().postAfter(std::chrono::milliseconds(m_image->stepMs), [this] {
        m_frameIndex = (m_frameIndex + 1) % int(m_image->frames.size());
        Q_EMIT frameIndexChanged();
        update();
        scheduleNextFrame();
    });
}

void GIFPlayerView::paint(QPainter* painter)
{
    if (!m_image)
        return;
    const QImage& frame = m_image->frameImage(m_frameIndex);
    if (frame.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF bounds(width(), height());
    QSizeF size = frame.size();
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        size = bounds;
        break;
    case ContentMode::ScaleAspectFit:
        size.scale(bounds, Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        size.scale(bounds, Qt::KeepAspectRatioByExpanding);
        break;
    }
    // Centres the frame. Under ScaleAspectFill a 100x50 frame in a 200x200 item grows to 400x200
    // and starts at x = -100, so the clip below has to cut both sides.
    const QRectF target(QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2),
                        size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(QPointF(0, 0), bounds));
    painter->drawImage(target, frame);
}

} // namespace shell
