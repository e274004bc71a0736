/*
 * Flattens the store's directions, passed point and journey into the list of maps that QML shows.
 * setStore subscribes to all three, each change queues refresh(), and refresh() rebuilds the whole
 * list through the static rowsFor and signals when the outcome differs.
 */
#include "guidance/turn_by_turn_direction_rows.h"

#include "kit/lumra_image.h"
#include "model/location_search_result.h"

namespace guidance {

TbTDirectionRows::TbTDirectionRows(QObject* parent)
    : QObject(parent)
{
}

void TbTDirectionRows::setStore(TurnByTurnNavigationStore* store)
{
    if (store == m_store)
        return;
    // The old subscriptions end before m_store changes, so the previous store can't trigger
    // further refreshes.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_journey.cancel();
    m_store = store;
    if (store) {
        m_connections.append(connect(store, &TurnByTurnNavigationStore::directionsChanged, this,
                                     &TbTDirectionRows::refresh, Qt::QueuedConnection));
        m_connections.append(connect(store, &TurnByTurnNavigationStore::passedPointChanged, this,
                                     &TbTDirectionRows::refresh, Qt::QueuedConnection));
        const QPointer<TbTDirectionRows> self(this);
        // dropFirst skips the publisher's first value, as the refresh() below already reads the
        // current item. The queued call makes refresh() read the store on a later turn, not while
        // the publisher is still delivering.
        m_journey = store->journeyDetailItemPublisher().dropFirst().sink([self](const auto&) {
            if (self)
                QMetaObject::invokeMethod(self.data(), &TbTDirectionRows::refresh, Qt::QueuedConnection);
        });
    }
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
    // Past this guard the list has at least one entry, so first() and last() are valid. With three
    // directions, passed point 0 gives origin, three steps and destination; 2 gives one step and
    // destination; 3 gives nothing.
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
    // Both are compared because an empty direction list and no list at all give the same empty
    // rows, yet differ in hasDirections.
    if (has == m_hasDirections && rows == m_rows)
        return;
    m_hasDirections = has;
    m_rows = rows;
    Q_EMIT rowsChanged();
}

} // namespace guidance
