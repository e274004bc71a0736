/*
 * Follows one guidance store for the instruction banner. setStore drops the subscriptions to the
 * old store, takes on those of the new one and announces both changes. The direction getters read
 * the store afresh through hasDirection, so no part of the direction is cached; the waiting flag
 * alone is kept here.
 */
#include "guidance/turn_by_turn_top_overlay_state.h"

#include "kit/lumra_image.h"

namespace guidance {

TbTTopOverlayState::TbTTopOverlayState(QObject* parent)
    : QObject(parent)
{
}

void TbTTopOverlayState::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    // Both old subscriptions end before the pointer changes, so the former store can no longer
    // signal through this object.
    disconnect(m_directionConnection);
    m_reroute.cancel();
    m_store = store;
    if (store) {
        m_directionConnection = connect(store, &TurnByTurnNavigationStore::userDirectionChanged, this,
                                        &TbTTopOverlayState::directionChanged);
        // The request count hands over its value at once, so the first frame is right.
        const QPointer<TbTTopOverlayState> self(this);
        m_reroute = store->rerouteRequests().publisher().sink([self](int value) {
            // Counts of 0, 1 and 2 give false, true and false. A step from 2 to 3 leaves the flag
            // as it was and emits nothing.
            if (!self || self->m_showWaitingForReroute == (value == 1))
                return;
            self->m_showWaitingForReroute = value == 1;
            Q_EMIT self->showWaitingForRerouteChanged();
        });
    }
    Q_EMIT storeChanged();
    Q_EMIT directionChanged();
}

bool TbTTopOverlayState::hasDirection() const
{
    // The store pointer turns null when the store is destroyed, and the getters then fall back to
    // empty values.
    return m_store && m_store->userDirection().has_value();
}

QString TbTTopOverlayState::instruction() const
{
    return hasDirection() ? m_store->userDirection()->instruction : QString();
}

QUrl TbTTopOverlayState::iconSource() const
{
    if (!hasDirection())
        return {};
    const model::Direction& d = *m_store->userDirection();
    return kit::LumraImage::TbTNavigation::icon(d.action, d.transportType).url();
}

double TbTTopOverlayState::distanceForward() const
{
    return hasDirection() ? m_store->userDirection()->distanceForward : 0;
}

QString TbTTopOverlayState::distanceForwardString() const
{
    return hasDirection() ? m_store->userDirection()->distanceForwardString : QString();
}

} // namespace guidance
