/*
 * Holds what the guidance overlay shows: the banner, the directions list and the position of the
 * card. The first two follow the store given to setStore(), which drops the subscriptions to the
 * old store before making new ones. The banner's direction getters read the store at each call,
 * while the list keeps its rows and announces them only when they differ. The card model works
 * without the store: dragChanged() moves the top edge with the finger and dragEnded() chooses
 * where it rests.
 */
#include "guidance/tbt_overlay_models.h"

#include "kit/lumra_image.h"
#include "model/location_search_result.h"

#include <cmath>

namespace guidance {

// --- The banner

TbTTopOverlayState::TbTTopOverlayState(QObject* parent)
    : QObject(parent)
{
}

void TbTTopOverlayState::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    disconnect(m_directionConnection);
    m_reroute.cancel();
    m_store = store;
    if (store) {
        m_directionConnection = connect(store, &TurnByTurnNavigationStore::userDirectionChanged, this,
                                        &TbTTopOverlayState::directionChanged);
        // The counter hands over its value at once, so the first frame is right.
        const QPointer<TbTTopOverlayState> self(this);
        // Only a change of the waiting state is signalled: a counter going from 0 to 1 turns it
        // on, from 1 to 2 turns it off, and from 2 to 3 emits nothing. The guarded pointer covers
        // a value that arrives after this object is gone.
        m_reroute = store->reRouteAction().publisher().sink([self](int value) {
            if (!self || self->m_showWaitingForReroute == (value == 1))
                return;
            self->m_showWaitingForReroute = value == 1;
            Q_EMIT self->showWaitingForRerouteChanged();
        });
    }
    Q_EMIT storeChanged();
    // The new store may already hold a direction that it will not announce again, so the getters
    // are read anew here.
    Q_EMIT directionChanged();
}

bool TbTTopOverlayState::hasDirection() const
{
    // The guarded pointer turns null when the store is destroyed. The other getters rely on this
    // test before they dereference the direction.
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

// --- The directions list

TbTDirectionRows::TbTDirectionRows(QObject* parent)
    : QObject(parent)
{
}

void TbTDirectionRows::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_journey.cancel();
    m_store = store;
    if (store) {
        // Queued, so the refresh runs back in the event loop, when the store has finished changing
        // both its directions and its passed point. Several refreshes in a row cost little, as
        // refresh() drops equal results.
        m_connections.append(connect(store, &TurnByTurnNavigationStore::directionsChanged, this,
                                     &TbTDirectionRows::refresh, Qt::QueuedConnection));
        m_connections.append(connect(store, &TurnByTurnNavigationStore::passedPointChanged, this,
                                     &TbTDirectionRows::refresh, Qt::QueuedConnection));
        const QPointer<TbTDirectionRows> self(this);
        // The first value is skipped because the refresh below reads the current journey itself.
        m_journey = store->journeyDetailItemPublisher().dropFirst().sink([self](const auto&) {
            if (self)
                QMetaObject::invokeMethod(self.data(), &TbTDirectionRows::refresh, Qt::QueuedConnection);
        });
    }
    // Before storeChanged, so its handlers already find the rows of the new store.
    refresh();
    Q_EMIT storeChanged();
}

namespace {

QVariantMap row(const QString& kind, const QString& title, const QString& subtitle, const QUrl& icon)
{
    return QVariantMap{{QStringLiteral("kind"), kind},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("subtitle"), subtitle},
                       {QStringLiteral("icon"), icon}};
}

// The place under an end row: its name, and on a new line its address when it differs.
QString placeText(const std::shared_ptr<const model::LocationSearchResult>& place)
{
    if (!place)
        return {};
    // A place named "Central" with the address "Eddy Avenue" gives two lines; an address equal to
    // the name is left out.
    QString text = place->name();
    if (const auto address = place->address(); address && !address->isEmpty() && *address != text)
        text += QLatin1Char('\n') + *address;
    return text;
}

} // namespace

QVariantList TbTDirectionRows::rowsFor(const std::optional<QList<model::Direction>>& directions,
                                       int passedPoint, const model::JourneyDetailItem* journey)
{
    QVariantList rows;
    if (!directions)
        return rows;
    const qsizetype n = directions->size();
    // Also turns away an empty list, as 0 >= 0, which first() and last() below depend on. Of three
    // directions, passedPoint 0 gives five rows, 2 gives one step and the destination, and 3 gives
    // none.
    if (passedPoint < 0 || passedPoint >= n)
        return rows;
    if (passedPoint == 0)
        rows.append(row(QStringLiteral("origin"), directions->first().instruction,
                        placeText(journey ? journey->fromDestination : nullptr),
                        kit::LumraImage::Journey::from_icon().url()));
    for (qsizetype i = passedPoint; i < n; ++i) {
        const model::Direction& d = (*directions)[i];
        rows.append(row(QStringLiteral("step"), d.instruction, d.distanceForwardString,
                        kit::LumraImage::TbTNavigation::icon(d.action, d.transportType).url()));
    }
    // The end rows borrow the first and last instruction as titles, so those texts also appear in
    // their step rows. Without a journey the subtitle is empty.
    rows.append(row(QStringLiteral("destination"), directions->last().instruction,
                    placeText(journey ? journey->toDestination : nullptr),
                    kit::LumraImage::Journey::to_icon().url()));
    return rows;
}

void TbTDirectionRows::refresh()
{
    const bool has = m_store && m_store->directions().has_value();
    QVariantList rows;
    if (m_store)
        rows = rowsFor(m_store->directions(), m_store->passedPoint(), m_store->journeyDetailItem().get());
    // Both values are compared because hasDirections can change while the rows stay empty, as when
    // the store receives an empty list. Equal rows are not announced, which spares the view a
    // rebuild.
    if (has == m_hasDirections && rows == m_rows)
        return;
    m_hasDirections = has;
    m_rows = rows;
    Q_EMIT rowsChanged();
}

// --- The card's two rests

TbTCardDrag::TbTCardDrag(QObject* parent)
    : QObject(parent)
{
}

void TbTCardDrag::setLowPadding(qreal padding)
{
    if (padding == m_lowPadding)
        return;
    // While the card is up the new value is only kept for its next rest low; a low card moves at
    // once, without animation.
    m_lowPadding = padding;
    Q_EMIT lowPaddingChanged();
    // The card starts low.
    if (!m_isUp)
        rest(false, false);
}

void TbTCardDrag::dragChanged(qreal fingerY, qreal dy)
{
    if (std::abs(dy) < dragThreshold)
        return;
    // Low, the card follows the finger up only; up, down only.
    if ((!m_isUp && dy < 0) || (m_isUp && dy > 0)) {
        // The top edge goes to the finger itself, not to its old place plus the travel, and may
        // pass either rest until the finger lifts.
        m_topPadding = fingerY;
        m_settling = false;
        Q_EMIT topPaddingChanged();
    }
}

void TbTCardDrag::dragEnded(qreal fingerY, qreal dy)
{
    // A short travel counts as no drag only if the card still stands at its rest. A finger that
    // went far and came back has moved the card, which must then be settled.
    if (std::abs(dy) < dragThreshold && m_topPadding == (m_isUp ? m_fullPadding : m_lowPadding))
        return;
    // Past either rest the card stays at that one. Between them the travel decides: with rests at
    // 116 and 600, a low card pulled up by 200 to 400 changes to the upper rest, and one pulled up
    // by 100 falls back.
    if (m_topPadding < m_fullPadding || fingerY < m_fullPadding)
        rest(true, true);
    else if (m_topPadding > m_lowPadding || fingerY > m_lowPadding)
        rest(false, true);
    else if (std::abs(dy) > switchTravel)
        rest(!m_isUp, true);
    else
        rest(m_isUp, true);
}

void TbTCardDrag::rest(bool up, bool settling)
{
    // isUp, topPadding and settling share one signal, so they are set before it; the view then
    // knows whether to animate the new padding.
    m_isUp = up;
    m_topPadding = up ? m_fullPadding : m_lowPadding;
    m_settling = settling;
    Q_EMIT topPaddingChanged();
}

} // namespace guidance
