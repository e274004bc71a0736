#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPointerEvent;
class QEventPoint;

namespace cards {

// The drag gesture of a card, over the card's content. It watches every press inside the card without
// taking it, so buttons and lists keep working; once a finger has moved minimumDistance it decides
// who owns the movement: a list under the finger that can still scroll the way the finger moves keeps
// it (a sideways swipe over a list that scrolls sideways too), otherwise the card takes it from whatever had
// it and reports the vertical translation from the press until the finger lifts.
class CardDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        qreal minimumDistance READ minimumDistance WRITE setMinimumDistance NOTIFY minimumDistanceChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit CardDragArea(QQuickItem* parent = nullptr);

    qreal minimumDistance() const { return m_minimumDistance; }
    void setMinimumDistance(qreal distance);
    bool dragging() const { return m_state == State::Dragging; }

    // Whether a flickable can scroll its content the way a finger moving by dy (positive downwards)
    // would move it: down while it is not at its top, up while it is not at its end.
    static bool canScroll(const QQuickItem& flickable, qreal dy);

Q_SIGNALS:
    void minimumDistanceChanged();
    void draggingChanged();
    void dragChanged(qreal translationY);
    void dragEnded(qreal translationY);

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;

private:
    enum class State { Idle, Pending, Dragging, Ignored };

    // Returns whether the card took the event.
    bool handle(QPointerEvent* event, bool own);
    // The flickables under the scene position, the innermost first.
    QList<QQuickItem*> flickablesAt(const QPointF& scenePosition) const;
    void setState(State state);
    void finish();

    qreal m_minimumDistance = 20;
    State m_state = State::Idle;
    QPointF m_pressScenePosition;
    qreal m_translationY = 0;
};

} // namespace cards
