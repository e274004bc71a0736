/*
 * Declares a QML type that offers a guidance store's current direction as bindable properties. The
 * store is the one property QML writes; the rest follow from it. The five direction properties
 * share one change signal, because a new direction replaces them together, while the waiting flag
 * has its own.
 */
#pragma once

#include "guidance/turn_by_turn_navigation_store.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace guidance {

// What the instruction banner reads of the store: the instruction being shown, its manoeuvre icon and
// distance, and the waiting state, true exactly while the store counts one reroute request.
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
    // Not owned, and null once the store is destroyed.
    QPointer<TurnByTurnNavigationStore> m_store;
    // Kept so that setStore can cut exactly this connection when the store changes.
    QMetaObject::Connection m_directionConnection;
    // The subscription to the reroute request count, cancelled before another store is taken.
    rx::Cancellable m_reroute;
    // The value last announced; new counts are compared with it so that only a real change emits.
    bool m_showWaitingForReroute = false;
};

} // namespace guidance
