/*
 * Holds the state behind the map's overlay controls and carries out their actions. Setting a store
 * subscribes to its location, north, filter and pulse values, and each one that differs from the
 * field held here is written to it and then signalled. The filter last received picks the legend
 * that the info button opens. Recentring, size reports and legends all go through the same store,
 * so it has to be set before the controls can do their work.
 */
#include "map/map_overlay_controls_view_state.h"

#include "backend/analytics_use_case.h"
#include "kit/lumra_user_defaults.h"
#include "map/cyling_info_button_action.h"
#include "map/map_store.h"
#include "map/parking_info_button_action.h"
#include "map/public_transport_info_button_action.h"

namespace map {

MapOverlayControlsViewState::MapOverlayControlsViewState(QObject* parent)
    : QObject(parent)
{
}

MapOverlayControlsViewState::~MapOverlayControlsViewState() = default;

QObject* MapOverlayControlsViewState::storeObject() const
{
    return m_store.data();
}

void MapOverlayControlsViewState::setStore(QObject* object)
{
    // An object of another type casts to null and is treated as no store: the old subscriptions
    // end and the flags keep their last values.
    auto* store = qobject_cast<MapStore*>(object);
    if (store == m_store)
        return;
    // Cancelled before the new store is taken, or the old one would go on writing to the same
    // flags.
    m_subscriptions.cancelAll();
    m_store = store;
    if (store) {
        const QPointer<MapOverlayControlsViewState> weak(this);
        store->hasUserLocationPublisher()
            .sink([weak](bool value) {
                if (weak)
                    weak->setFlag(weak->m_hasLocation, value,
                                  &MapOverlayControlsViewState::hasLocationChanged);
            })
            .storeIn(m_subscriptions);
        store->isMapOnNorthPublisher()
            .sink([weak](bool value) {
                // The outline is the inverse of the published value: on north (true) gives false,
                // turned away gives true.
                if (weak)
                    weak->setFlag(weak->m_showOutline, !value,
                                  &MapOverlayControlsViewState::showOutlineChanged);
            })
            .storeIn(m_subscriptions);
        store->filterActivePublisher()
            .sink([weak](FilterPOIType filter) {
                if (weak)
                    weak->receiveFilter(filter);
            })
            .storeIn(m_subscriptions);
        m_subscriptions.insert(kit::LumraUserDefaults::observeShowPulse(
            [weak](qint64 value) {
                // Only 1 shows the pulse; 0, 2 or any other number hides it.
                if (weak)
                    weak->setFlag(weak->m_showPulse, value == 1,
                                  &MapOverlayControlsViewState::showPulseChanged);
            },
            store->defaults()));
    }
    Q_EMIT storeChanged();
}

std::unique_ptr<InfoButtonProtocol> MapOverlayControlsViewState::infoAction(FilterPOIType filter)
{
    switch (filter) {
    case FilterPOIType::cycling:
        return std::make_unique<CylingInfoButtonAction>();
    case FilterPOIType::parking:
        return std::make_unique<ParkingInfoButtonAction>();
    case FilterPOIType::public_transport:
        return std::make_unique<PublicTransportInfoButtonAction>();
    case FilterPOIType::none:
    case FilterPOIType::petrol:
        // These filters have no legend, so the result is null and the caller has to check it.
        break;
    }
    return nullptr;
}

void MapOverlayControlsViewState::presentInfoModal()
{
    if (auto action = infoAction(m_filterActive))
        action->presentModal(modals());
}

void MapOverlayControlsViewState::recentre()
{
    // The analytics come with the store: the controls are handed nothing else.
    MapStore& store = MapStore::of(m_store, "map::MapOverlayControlsViewState", "analytics");
    store.repositionWithUsersLocation();
    store.analytics().captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::user_locator_tapped);
}

void MapOverlayControlsViewState::reportSize(const QSizeF& size)
{
    // Without a store the size is dropped, and setting a store later does not send it again.
    if (m_store)
        m_store->setOverlayControlsViewSize(size);
}

void MapOverlayControlsViewState::receiveFilter(FilterPOIType filter)
{
    // The value as it is set (the store still holds the old one while it is delivered).
    const bool changed = filter != m_filterActive;
    // Set before the signal, so that a handler reading the filter gets the new value.
    m_filterActive = filter;
    if (changed)
        Q_EMIT filterActiveChanged();

    // The first time parking is chosen its legend opens by itself; later choices only record that.
    if (filter != FilterPOIType::parking)
        return;
    if (!m_store)
        return;
    using kit::LumraUserDefaults;
    platform::UserDefaults& defaults = m_store->defaults();
    // The first time, 0 is found: the legend opens and 1 is stored. The next delivery of parking
    // finds 1 and stores 2, and from then on it stays 2. A repeated delivery of parking counts
    // too, as this runs even when the filter has not changed.
    if (LumraUserDefaults::isShownParkingLegend(defaults) != 0) {
        LumraUserDefaults::setIsShownParkingLegend(2, defaults);
        return;
    }
    ParkingInfoButtonAction().presentModal(modals());
    LumraUserDefaults::setIsShownParkingLegend(1, defaults);
}

kit::ModalPresenter& MapOverlayControlsViewState::modals() const
{
    return MapStore::of(m_store, "map::MapOverlayControlsViewState", "legends").modals();
}

void MapOverlayControlsViewState::setFlag(bool& field, bool value,
                                          void (MapOverlayControlsViewState::*changed)())
{
    // An equal value ends here, so a publisher that repeats itself causes no signal.
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

} // namespace map
