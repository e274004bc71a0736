/*
 * Tells a card drag apart from taps and list scrolling made with the same finger, and reports it
 * through dragChanged and dragEnded. Events reach handle either through the child filter or
 * through the item's own handlers, and advance one state: a press makes it Pending, and the first
 * move past the minimum distance makes it Dragging or Ignored. An ignored gesture cannot become a
 * drag without a new press. finish alone emits dragEnded, and only while Dragging, so a drag ends
 * once.
 */
#include "cards/card_drag_area.h"

#include <QEvent>
#include <QEventPoint>
#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

namespace cards {

namespace {

enum class Phase { press, move, release, cancel, other };

// Mouse and touch events share these phases, so that one state machine serves both.
Phase phaseOf(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        return Phase::press;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return Phase::move;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        return Phase::release;
    case QEvent::TouchCancel:
        return Phase::cancel;
    default:
        return Phase::other;
    }
}

// Flickable.AutoFlickDirection, HorizontalFlick, VerticalFlick, HorizontalAndVerticalFlick.
bool flicks(const QQuickItem& flickable, Qt::Orientation orientation)
{
    const int direction = flickable.property("flickableDirection").toInt();
    // In automatic mode the content decides: a list flicks along an axis where its content size
    // differs from its own size.
    if (direction == 0) {
        return orientation == Qt::Vertical
                   ? flickable.property("contentHeight").toReal() != flickable.height()
                   : flickable.property("contentWidth").toReal() != flickable.width();
    }
    return direction == 3 || direction == (orientation == Qt::Vertical ? 2 : 1);
}

// A sideways swipe over a list that scrolls sideways is the list's.
bool scrollsSideways(const QQuickItem& flickable, QPointF moved)
{
    // An exact diagonal is not a sideways swipe.
    if (std::abs(moved.x()) <= std::abs(moved.y()) || !flickable.property("interactive").toBool() ||
        !flicks(flickable, Qt::Horizontal))
        return false;
    // A finger moving right pulls the content towards its beginning, so a list already there
    // leaves the swipe to the card; moving left works the same way at the end.
    return moved.x() > 0 ? !flickable.property("atXBeginning").toBool()
                         : !flickable.property("atXEnd").toBool();
}

} // namespace

CardDragArea::CardDragArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without the filter, a drag that starts on a button or list inside the card would go to that
    // child alone.
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void CardDragArea::setMinimumDistance(qreal distance)
{
    if (m_minimumDistance == distance)
        return;
    m_minimumDistance = distance;
    emit minimumDistanceChanged();
}

bool CardDragArea::canScroll(const QQuickItem& flickable, qreal dy)
{
    if (!flickable.property("interactive").toBool() || !flicks(flickable, Qt::Vertical))
        return false;
    // Pulling down shows what lies above, which a list at its top cannot do; the same pull then
    // drags the card.
    if (dy > 0)
        return !flickable.property("atYBeginning").toBool();
    if (dy < 0)
        return !flickable.property("atYEnd").toBool();
    // Without vertical movement there is nothing to scroll, so the list has no claim.
    return false;
}

bool CardDragArea::childMouseEventFilter(QQuickItem*, QEvent* event)
{
    // Phase::other has to be turned away before the cast below, which holds only for mouse and
    // touch events.
    if (!isEnabled() || !isVisible() || phaseOf(event) == Phase::other)
        return false;
    return handle(static_cast<QPointerEvent*>(event), false);
}

void CardDragArea::mousePressEvent(QMouseEvent* event)
{
    handle(event, true);
    // Accepted although handle returns false for a press: an ignored press would bring no moves or
    // release here.
    event->accept();
}

void CardDragArea::mouseMoveEvent(QMouseEvent* event)
{
    handle(event, true);
}

void CardDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    handle(event, true);
}

// A grab changes hands inside one drag, as between a touch point and the mouse made from it: the drag
// goes on while the events still come here or through a child, and a new press ends what is left of it.
void CardDragArea::mouseUngrabEvent() {}

void CardDragArea::touchEvent(QTouchEvent* event)
{
    handle(event, true);
    // Accepted for the same reason as the mouse press, so that later touch updates keep coming.
    event->accept();
}

void CardDragArea::touchUngrabEvent() {}

// Returns true when the event belongs to a drag; the child filter then withholds it from the
// child. The item's own handlers have no use for the result.
bool CardDragArea::handle(QPointerEvent* event, bool own)
{
    if (event->pointCount() != 1) {
        // A second finger is a pinch or a scroll of something else: the card lets go.
        if (m_state == State::Dragging)
            finish();
        // Lifting the second finger does not revive the drag; it takes a fresh press.
        setState(State::Ignored);
        return false;
    }
    const QEventPoint& point = event->point(0);
    switch (phaseOf(event)) {
    case Phase::press:
        // Closes a drag whose release never arrived, with its last travel, before the values below
        // are overwritten.
        finish();
        // Scene coordinates stay comparable while the card moves under the finger, and between
        // events addressed to different items.
        m_pressScenePosition = point.scenePosition();
        m_translationY = 0;
        setState(State::Pending);
        // The press goes on to the child, so a tap still works as long as no drag begins.
        return false;
    case Phase::move: {
        const QPointF moved = point.scenePosition() - m_pressScenePosition;
        if (m_state == State::Pending) {
            if (std::hypot(moved.x(), moved.y()) < m_minimumDistance)
                return false;
            // An event that came straight here was not taken by a list inside the card, so none is
            // asked. Otherwise the lists under the press point count, not those under the finger
            // now.
            const QList<QQuickItem*> flickables =
                own ? QList<QQuickItem*>() : flickablesAt(m_pressScenePosition);
            for (const QQuickItem* flickable : flickables) {
                // One list that can use the movement is enough to give up the whole gesture. The
                // question is asked once, when the minimum distance is reached.
                if (canScroll(*flickable, moved.y()) || scrollsSideways(*flickable, moved)) {
                    setState(State::Ignored);
                    return false;
                }
            }
            setState(State::Dragging);
            // Keeps an enclosing item, such as a list around the card, from taking over the grab
            // in the middle of the drag.
            setKeepMouseGrab(true);
            setKeepTouchGrab(true);
        }
        if (m_state != State::Dragging)
            return false;
        // Takes the point away from the child that held it, which then no longer treats the
        // gesture as its own.
        if (!own)
            event->setExclusiveGrabber(point, this);
        // Travel counts from the press, including the minimum distance: with a minimum of 10, a
        // move of (6, 8) starts the drag and is reported as 8.
        m_translationY = moved.y();
        emit dragChanged(m_translationY);
        return true;
    }
    case Phase::release:
        if (m_state == State::Dragging) {
            // The release point can differ from the last move, so the final travel is measured
            // again before it is reported.
            m_translationY = point.scenePosition().y() - m_pressScenePosition.y();
            finish();
            // Withholding the release keeps the child under the finger from counting the drag as a
            // click.
            return true;
        }
        setState(State::Idle);
        return false;
    case Phase::cancel:
        // A cancelled drag is reported as ended with the travel of its last move, so the card is
        // not left hanging.
        finish();
        setState(State::Idle);
        return false;
    case Phase::other:
        break;
    }
    return false;
}

QList<QQuickItem*> CardDragArea::flickablesAt(const QPointF& scenePosition) const
{
    QList<QQuickItem*> found;
    const QQuickItem* item = this;
    while (item) {
        const QQuickItem* next = nullptr;
        const QList<QQuickItem*> children = item->childItems();
        // The topmost child under the point: later children draw above earlier ones at equal z.
        qreal topZ = 0;
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QQuickItem* child = *it;
            if (!child->isVisible() || !child->isEnabled())
                continue;
            // The test uses the child's own coordinates. A child that misses the point is skipped
            // with its whole subtree, even if something in it reaches further out.
            if (!child->contains(child->mapFromScene(scenePosition)))
                continue;
            if (!next || child->z() > topZ) {
                next = child;
                topZ = child->z();
            }
        }
        // The class is matched by name, which includes types derived from it such as ListView.
        // Prepending puts the innermost list first.
        if (next && next->inherits("QQuickFlickable"))
            found.prepend(const_cast<QQuickItem*>(next));
        item = next;
    }
    return found;
}

void CardDragArea::setState(State state)
{
    const bool wasDragging = dragging();
    // Stored before the signal, so that handlers read the new state; changes such as Pending to
    // Idle are not signalled.
    m_state = state;
    if (wasDragging != dragging())
        emit draggingChanged();
}

void CardDragArea::finish()
{
    if (m_state != State::Dragging)
        return;
    setKeepMouseGrab(false);
    setKeepTouchGrab(false);
    // The state leaves Dragging before dragEnded is emitted, so a handler already sees the drag as
    // over and cannot cause a second end.
    setState(State::Idle);
    emit dragEnded(m_translationY);
}

} // namespace cards
