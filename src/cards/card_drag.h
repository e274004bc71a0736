#pragma once

#include <QList>
#include <QObject>
#include <QtNumeric>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace cards {

// The drag model of every draggable card: where the card is while a finger moves it and at which of its
// rests it settles when the finger lifts. Lengths are top paddings in points (a larger one puts the card
// lower); rests are ordered from the highest (index 0) down. The view binds to topPadding and yOffset and
// animates them while settling is true. A card with rules of its own overrides follow and chooseRest.
class CardDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> rests READ rests WRITE setRests NOTIFY restsChanged)
    // A finger that moved less than this neither moves the card nor, lifted, sends it anywhere.
    Q_PROPERTY(qreal startThreshold READ startThreshold WRITE setStartThreshold NOTIFY rulesChanged)
    // A release moves the card to another rest once the drag is longer than this.
    Q_PROPERTY(qreal switchTravel READ switchTravel WRITE setSwitchTravel NOTIFY rulesChanged)
    // Per rest, the way the card follows the finger from it (Follow), and the travel it needs first.
    Q_PROPERTY(QList<int> follows READ follows WRITE setFollows NOTIFY rulesChanged)
    Q_PROPERTY(QList<qreal> followsAfter READ followsAfter WRITE setFollowsAfter NOTIFY rulesChanged)
    // Where the finger's point is given: how far below the card's top the finger holds it, and the point
    // from which down a finger is not followed.
    Q_PROPERTY(qreal grabOffset READ grabOffset WRITE setGrabOffset NOTIFY rulesChanged)
    Q_PROPERTY(qreal followLimit READ followLimit WRITE setFollowLimit NOTIFY rulesChanged)
    // How far below the lowest rest a fling must pull the card to dismiss it; negative: never.
    Q_PROPERTY(qreal dismissOffset READ dismissOffset WRITE setDismissOffset NOTIFY rulesChanged)

    // Where the current drag started, and where the card is.
    Q_PROPERTY(qreal startingTopPadding READ startingTopPadding NOTIFY startingTopPaddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)
    // How far below its lowest rest the card is pulled.
    Q_PROPERTY(qreal yOffset READ yOffset NOTIFY yOffsetChanged)
    Q_PROPERTY(Direction direction READ direction NOTIFY directionChanged)
    // The last change came from the end of a drag or a request: the view animates it.
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)
    // The rest the card settled at; -1 where the owner left it elsewhere.
    Q_PROPERTY(int restIndex READ restIndex NOTIFY restIndexChanged)

public:
    enum Follow { FollowNone, FollowUp, FollowDown, FollowBoth };
    Q_ENUM(Follow)
    enum class Direction { Up, Down };
    Q_ENUM(Direction)
    enum class Outcome { Settled, Dismissed };
    Q_ENUM(Outcome)

    static constexpr qreal defaultSwitchTravel = 150;

    explicit CardDrag(QObject* parent = nullptr);

    QList<qreal> rests() const { return m_rests; }
    // New rests move no card: it stays where it is until it is next moved.
    void setRests(const QList<qreal>& rests);
    qreal startThreshold() const { return m_startThreshold; }
    void setStartThreshold(qreal threshold);
    qreal switchTravel() const { return m_switchTravel; }
    void setSwitchTravel(qreal travel);
    QList<int> follows() const { return m_follows; }
    void setFollows(const QList<int>& follows);
    QList<qreal> followsAfter() const { return m_followsAfter; }
    void setFollowsAfter(const QList<qreal>& travels);
    qreal grabOffset() const { return m_grabOffset; }
    void setGrabOffset(qreal offset);
    qreal followLimit() const { return m_followLimit; }
    void setFollowLimit(qreal limit);
    qreal dismissOffset() const { return m_dismissOffset; }
    void setDismissOffset(qreal offset);

    qreal startingTopPadding() const { return m_startingTopPadding; }
    qreal topPadding() const { return m_topPadding; }
    qreal yOffset() const { return m_yOffset; }
    Direction direction() const { return m_direction; }
    bool settling() const { return m_settling; }
    int restIndex() const { return m_restIndex; }

    // A move of the finger: dy its vertical travel since the drag began (positive downwards), fingerY
    // where it is, in the rests' space, or NaN where the card follows the travel alone.
    Q_INVOKABLE void dragChanged(qreal dy, qreal fingerY = qQNaN());
    // The finger lifted. Dismissed: the card stays where the finger left it and the owner closes it.
    Q_INVOKABLE cards::CardDrag::Outcome dragEnded(qreal dy, qreal fingerY = qQNaN());
    // The card moves, animated, to a rest, even the one it is at, and tells of it as after a drag.
    Q_INVOKABLE void goToRest(int index);
    // The card is put at a rest at once, untold: where it starts, or its rest's new padding.
    Q_INVOKABLE void placeAtRest(int index);

Q_SIGNALS:
    void restsChanged();
    void rulesChanged();
    void startingTopPaddingChanged();
    void topPaddingChanged();
    void yOffsetChanged();
    void directionChanged();
    void settlingChanged();
    void restIndexChanged();
    // Where a drag or a request sent the card, before it starts moving there.
    void rest(int index);

protected:
    qreal restPadding(int index) const;
    // The card moves with the finger; by default its top follows the finger's point where it is given,
    // else the travel, between the highest and the lowest rest.
    virtual void follow(qreal dy, qreal fingerY);
    // The rest a release sends the card to, or -1: back where the drag began, untold.
    virtual int chooseRest(qreal dy, qreal fingerY);
    // Called before the card moves by any way.
    virtual void aboutToMove() {}
    // Animated to padding, untold.
    void settleAt(qreal padding);

    void setStartingTopPadding(qreal padding);
    void setTopPadding(qreal padding);
    void setYOffset(qreal offset);
    void setSettling(bool settling);
    void setRestIndex(int index);

private:
    bool followsFrom(qreal dy) const;
    void setDirection(Direction direction);

    QList<qreal> m_rests;
    qreal m_startThreshold = 0;
    qreal m_switchTravel = defaultSwitchTravel;
    QList<int> m_follows;
    QList<qreal> m_followsAfter;
    qreal m_grabOffset = 0;
    qreal m_followLimit = std::numeric_limits<qreal>::infinity();
    qreal m_dismissOffset = -1;

    qreal m_lastDy = 0;
    qreal m_startingTopPadding = 0;
    qreal m_topPadding = 0;
    qreal m_yOffset = 0;
    Direction m_direction = Direction::Up;
    bool m_settling = false;
    int m_restIndex = -1;
};

} // namespace cards
