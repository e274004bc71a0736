#pragma once

#include "guidance/turn_by_turn_navigation_store.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace guidance {

// What the instruction banner reads of the store: the instruction being shown, its manoeuvre icon and
// distance, and the waiting state, true exactly while the reroute counter stands at 1.
class TbTTopOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasDirection READ hasDirection NOTIFY directionChanged)
    Q_PROPERTY(QString instruction READ instruction NOTIFY directionChanged)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY directionChanged)
    Q_PROPERTY(double distanceForward READ distanceForward NOTIFY directionChanged)
    Q_PROPERTY(QString distanceForwardString READ distanceForwardString NOTIFY directionChanged)
    Q_PROPERTY(bool showWaitingForReroute READ showWaitingForReroute NOTIFY showWaitingForRerouteChanged)

public:
    explicit TbTTopOverlayState(QObject* parent = nullptr);

    TurnByTurnNavigationStore* store() const { return m_store; }
    void setStore(TurnByTurnNavigationStore* store);

    bool hasDirection() const;
    QString instruction() const;
    QUrl iconSource() const;
    double distanceForward() const;
    QString distanceForwardString() const;
    bool showWaitingForReroute() const { return m_showWaitingForReroute; }

Q_SIGNALS:
    void storeChanged();
    void directionChanged();
    void showWaitingForRerouteChanged();

private:
    QPointer<TurnByTurnNavigationStore> m_store;
    QMetaObject::Connection m_directionConnection;
    rx::Cancellable m_reroute;
    bool m_showWaitingForReroute = false;
};

// The rows of the guidance card's directions list: the origin row while no step has been passed, every
// direction still ahead, and the destination row; none once every direction has been passed. Each row
// is a map of "kind" ("origin", "step" or "destination"), "title", "subtitle" and "icon".
class TbTDirectionRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The list is there at all: the store has directions.
    Q_PROPERTY(bool hasDirections READ hasDirections NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit TbTDirectionRows(QObject* parent = nullptr);

    TurnByTurnNavigationStore* store() const { return m_store; }
    void setStore(TurnByTurnNavigationStore* store);
    bool hasDirections() const { return m_hasDirections; }
    QVariantList rows() const { return m_rows; }

    static QVariantList rowsFor(const std::optional<QList<model::Direction>>& directions, int passedPoint,
                                const model::JourneyDetailItem* journey);

Q_SIGNALS:
    void storeChanged();
    void rowsChanged();

private:
    void refresh();

    QPointer<TurnByTurnNavigationStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    rx::Cancellable m_journey;
    bool m_hasDirections = false;
    QVariantList m_rows;
};

// Where the guidance card rests: low (its top at lowPadding) or pulled up (at fullPadding), and where a
// drag leaves it. Lengths are points from the top of the screen.
class TbTCardDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lowPadding READ lowPadding WRITE setLowPadding NOTIFY lowPaddingChanged)
    Q_PROPERTY(qreal fullPadding MEMBER m_fullPadding NOTIFY fullPaddingChanged)
    Q_PROPERTY(bool isUp READ isUp NOTIFY topPaddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)
    // The last change came from a lifted finger: the view animates it.
    Q_PROPERTY(bool settling READ settling NOTIFY topPaddingChanged)

public:
    // A drag starts after this many points and moves the card to the other rest when longer than
    // switchTravel.
    static constexpr qreal dragThreshold = 20;
    static constexpr qreal switchTravel = 150;

    explicit TbTCardDrag(QObject* parent = nullptr);

    qreal lowPadding() const { return m_lowPadding; }
    void setLowPadding(qreal padding);
    bool isUp() const { return m_isUp; }
    qreal topPadding() const { return m_topPadding; }
    bool settling() const { return m_settling; }

    // fingerY: the finger's position from the top of the screen; dy: its travel since the drag began
    // (positive downwards).
    Q_INVOKABLE void dragChanged(qreal fingerY, qreal dy);
    Q_INVOKABLE void dragEnded(qreal fingerY, qreal dy);

Q_SIGNALS:
    void lowPaddingChanged();
    void fullPaddingChanged();
    void topPaddingChanged();

private:
    void rest(bool up, bool settling);

    qreal m_lowPadding = 0;
    qreal m_fullPadding = 116;
    qreal m_topPadding = 0;
    bool m_isUp = false;
    bool m_settling = false;
};

} // namespace guidance
