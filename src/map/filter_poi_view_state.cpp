#include "map/filter_poi_view_state.h"

#include "backend/launch_configuration_store.h"
#include "kit/lumra_static_content.h"
#include "map/filter_poi_type_display.h"
#include "map/map_store.h"

#include <algorithm>

namespace map {

FilterPOIViewState::FilterPOIViewState(QObject* parent)
    : QObject(parent)
{
    // A launch configuration that arrives later adds the parking chip.
    connect(&backend::LaunchConfigurationStore::sharedInstance(),
            &backend::LaunchConfigurationStore::hasCompletedChanged, this,
            &FilterPOIViewState::filtersChanged);
}

FilterPOIViewState::~FilterPOIViewState() = default;

QObject* FilterPOIViewState::storeObject() const
{
    return m_store.data();
}

void FilterPOIViewState::setStore(QObject* object)
{
    auto* store = qobject_cast<MapStore*>(object);
    if (store == m_store)
        return;
    m_store = store;
    m_filterSubscription.cancel();
    if (store) {
        const QPointer<FilterPOIViewState> weak(this);
        // The value as it is set: the chips redraw before the store's observers run.
        m_filterSubscription = store->filterActivePublisher().sink([weak](FilterPOIType filter) {
            if (!weak)
                return;
            weak->m_filterActive = rawValue(filter);
            Q_EMIT weak->filterActiveChanged();
        });
    } else if (!m_filterActive.isEmpty()) {
        m_filterActive.clear();
        Q_EMIT filterActiveChanged();
    }
    Q_EMIT storeChanged();
}

QList<FilterPOIType> FilterPOIViewState::filters()
{
    QList<FilterPOIType> kinds;
    if (kit::LumraStaticContent::isQorinFlavour())
        kinds = {FilterPOIType::cycling, FilterPOIType::public_transport};
    else
        kinds = {FilterPOIType::public_transport, FilterPOIType::cycling};
    if (backend::LaunchConfigurationStore::sharedInstance().isParkingEnabled())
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
    return asset && asset->exists() ? asset->url() : QUrl();
}

qreal FilterPOIViewState::chipWidth(int totalFilters, qreal screenWidth)
{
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
    if (m_store && kind)
        m_store->setActiveMap(*kind);
}

void FilterPOIViewState::reportSize(const QSizeF& size)
{
    if (m_store)
        m_store->setOverlayControlsViewSize(size);
}

} // namespace map
