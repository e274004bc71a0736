/*
 * Links the QML row of filter chips to the map's store, naming filters by their raw values.
 * setStore subscribes to the store's active filter and, where there is one, to its configuration's
 * completion; the callbacks emit the signals that make QML read the properties again. Taps and
 * sizes go the other way, straight into the store. Without a store the two basic chips remain, but
 * taps and sizes are dropped.
 */
#include "map/filter_poi_view_state.h"

#include "kit/lumra_static_content.h"
#include "map/filter_poi_type_display.h"
#include "map/map_store.h"

#include <algorithm>

namespace map {

FilterPOIViewState::FilterPOIViewState(QObject* parent)
    : QObject(parent)
{
}

FilterPOIViewState::~FilterPOIViewState() = default;

QObject* FilterPOIViewState::storeObject() const
{
    return m_store.data();
}

void FilterPOIViewState::setStore(QObject* object)
{
    // An object of another class casts to null and is then treated as no store.
    auto* store = qobject_cast<MapStore*>(object);
    if (store == m_store)
        return;
    m_store = store;
    // Both old subscriptions end here, so a former store can no longer change what the row shows.
    m_filterSubscription.cancel();
    m_configurationSubscription.cancel();
    if (store) {
        const QPointer<FilterPOIViewState> weak(this);
        // The value as it is set: the chips redraw before the store's observers run.
        m_filterSubscription = store->filterActivePublisher().sink([weak](FilterPOIType filter) {
            if (!weak)
                return;
            weak->m_filterActive = rawValue(filter);
            Q_EMIT weak->filterActiveChanged();
        });
        // A launch configuration that arrives later adds the parking chip; the replay is not news.
        if (const rx::Publisher<bool>* completed = store->configuration().completed) {
            m_configurationSubscription = completed->dropFirst().sink([weak](bool) {
                if (weak)
                    Q_EMIT weak->filtersChanged();
            });
        }
    } else if (!m_filterActive.isEmpty()) {
        m_filterActive.clear();
        Q_EMIT filterActiveChanged();
    }
    Q_EMIT storeChanged();
    Q_EMIT filtersChanged();
}

QList<FilterPOIType> FilterPOIViewState::filters() const
{
    QList<FilterPOIType> kinds;
    if (kit::LumraStaticContent::isQorinFlavour())
        kinds = {FilterPOIType::cycling, FilterPOIType::public_transport};
    else
        kinds = {FilterPOIType::public_transport, FilterPOIType::cycling};
    // Asked on each read, so a filtersChanged signal is enough to make the parking chip appear.
    if (m_store && m_store->configuration().features.isParkingEnabled())
        kinds.append(FilterPOIType::parking);
    return kinds;
}

QStringList FilterPOIViewState::filterNames() const
{
    QStringList names;
    for (FilterPOIType kind : filters())
        names.append(rawValue(kind));
    return names;
}

QString FilterPOIViewState::title(const QString& filter)
{
    const auto kind = filterPOITypeFromRawValue(filter);
    return kind ? filterTitle(*kind) : QString();
}

QUrl FilterPOIViewState::icon(const QString& filter)
{
    const auto kind = filterPOITypeFromRawValue(filter);
    const auto asset = kind ? filterIcon(*kind) : std::nullopt;
    // An asset that does not exist gives the same empty address as a kind without an icon.
    return asset && asset->exists() ? asset->url() : QUrl();
}

qreal FilterPOIViewState::chipWidth(int totalFilters, qreal screenWidth)
{
    // Three chips on a width of 390 get max(140, 130) = 140 each, and on 600 they get 200. Two
    // chips on 390 get (390 - 30) * 0.5 = 180.
    if (totalFilters > 2)
        return std::max<qreal>(140, screenWidth / 3);
    return (screenWidth - 30) * 0.5;
}

qreal FilterPOIViewState::marginTop(qreal topSafeAreaInset)
{
    return std::max<qreal>(20, topSafeAreaInset);
}

void FilterPOIViewState::select(const QString& filter)
{
    const auto kind = filterPOITypeFromRawValue(filter);
    // A name that matches no kind is ignored.
    if (m_store && kind)
        m_store->setActiveMap(*kind);
}

void FilterPOIViewState::reportSize(const QSizeF& size)
{
    if (m_store)
        m_store->setOverlayControlsViewSize(size);
}

} // namespace map
