/*
 * Connects a Qt Quick item to the map engine. Mouse, touch and wheel events go to the gesture
 * recogniser, which is built on the engine; repaint requests from the engine and the kept frame
 * come back as update(), and paint() then draws through the kept frame. The engine is declared
 * first because the other two are built with a reference to it.
 */
#include "mapkit/map_item.h"

#include <QPainter>

namespace mapkit {

MapItem::MapItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_engine(std::make_unique<MapEngine>(rx::Scheduler::main(), QSizeF(390, 844)))
    , m_gestures(std::make_unique<GestureRecognizer>(*m_engine, rx::Scheduler::main()))
    , m_kept(std::make_unique<KeptFrame>(*m_engine, rx::Scheduler::main(), [this] { update(); }))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setOpaquePainting(true);
    m_engine->setRepaintHandler([this] { update(); });
}

MapItem::~MapItem()
{
    // Both callbacks capture this, so they are dropped while the item is still whole; the
    // remaining members go after this body.
    m_kept.reset();
    m_engine->setRepaintHandler({});
}

void MapItem::paint(QPainter* painter)
{
    m_kept->paint(*painter);
}

void MapItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // An empty size is not passed on: the engine keeps its last viewport, at first the
    // constructor's 390 by 844.
    if (!newGeometry.size().isEmpty())
        m_engine->setViewportSize(newGeometry.size());
}

void MapItem::mousePressEvent(QMouseEvent* event)
{
    // The mouse has no touch id; press, move and release share -1 so that they name the same
    // pointer.
    m_gestures->press(-1, event->position());
    event->accept();
}

void MapItem::mouseMoveEvent(QMouseEvent* event)
{
    m_gestures->move(-1, event->position());
}

void MapItem::mouseReleaseEvent(QMouseEvent* event)
{
    m_gestures->release(-1, event->position());
}

void MapItem::mouseUngrabEvent()
{
    m_gestures->cancel();
}

void MapItem::touchEvent(QTouchEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        m_gestures->cancel();
        return;
    }
    // One event can carry several fingers in different states, so each point is passed on by its
    // own id; stationary ones are skipped.
    for (const QEventPoint& p : event->points()) {
        switch (p.state()) {
        case QEventPoint::Pressed:
            m_gestures->press(p.id(), p.position());
            break;
        case QEventPoint::Updated:
            m_gestures->move(p.id(), p.position());
            break;
        case QEventPoint::Released:
            m_gestures->release(p.id(), p.position());
            break;
        default:
            break;
        }
    }
    event->accept();
}

void MapItem::touchUngrabEvent()
{
    m_gestures->cancel();
}

void MapItem::wheelEvent(QWheelEvent* event)
{
    m_gestures->wheel(event->angleDelta().y(), event->position());
    event->accept();
}

} // namespace mapkit
