/*
 * Makes and retires the state objects behind the car-park card, the sort picker and the stay
 * picker. A change of details store drives storeChanged(), which builds the card's state, and a
 * change of the controller's layers drives layersChanged(), which sets up or drops the pickers.
 * Each new marker of the selection goes through followPrice() to the open card. User choices go
 * back through the controller's actions or the view state, whose changes then return here as layer
 * changes.
 */
#include "parking/parking_card_slot.h"

#include "backend/user_location_data_source.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_slot_wiring.h"
#include "cards/map_presentation_controller.h"
#include "parking/parking_area_store.h"
#include "parking/parking_distance_info.h"
#include "parking/parking_filter_store.h"
#include "parking/poi_parking_details_store_factory.h"
#include "rx/scheduler.h"

namespace parking {

ParkingCardSlot::ParkingCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_filterPresenter(std::make_unique<ParkingFilterPresenter>())
{
    // On the turn after the change, as a redraw would: the card's flag is up before the card draws.
    m_services.coordinator.store()
        .pOIParkingDetailsStorePublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([this](const std::shared_ptr<cards::ParkingDetailsStore>&) {
            // Reads the store of this moment instead of the delivered one, which may have been
            // replaced by the time this turn runs.
            storeChanged(m_services.coordinator.store().pOIParkingDetailsStore());
        })
        .storeIn(m_cancellables);
    // The selected car park, made afresh by each area answer, brings the open card the price for the
    // stay now.
    m_services.selection.publisher()
        .sink([this](const map::POIParkingAnnotationPtr& marker) { followPrice(marker); })
        .storeIn(m_cancellables);
    connect(&m_services.controller, &cards::MapPresentationController::layersChanged, this,
            &ParkingCardSlot::layersChanged);
    // Picks up layers already shown before the connection was made.
    layersChanged();
}

ParkingCardSlot::~ParkingCardSlot()
{
    // Subscriptions end first, so no delivery can reach a state that is being deleted.
    m_cancellables.cancelAll();
    delete m_cardState.data();
    delete m_stayPicker.data();
}

void ParkingCardSlot::storeChanged(const std::shared_ptr<cards::ParkingDetailsStore>& store)
{
    // A repeated delivery of the same store keeps the card's state.
    if (store == m_store)
        return;
    m_store.reset();
    if (cards::CardSlotWiring::retire(m_cardState))
        Q_EMIT cardStateChanged();
    // A store the factory does not know leaves the slot without a card. m_store then stays empty,
    // so the same store is looked up again if it is delivered again.
    const auto details = m_services.stores.madeStore(store.get());
    if (!details)
        return;
    m_store = store;
    cards::MapPresentationActions& screenActions = m_services.controller.actions();
    POIParkingDetailsCardState::Actions actions;
    actions.close = [&screenActions] { screenActions.closeParkingCard(); };
    actions.openParkingTimePicker = [&screenActions] { screenActions.openParkingTimePicker(); };
    actions.planTo = [&screenActions](const std::shared_ptr<const model::LocationSearchResult>& carPark) {
        screenActions.routeToDestination(nullptr, carPark);
    };
    map::CardMap& cardMap = m_services.coordinator.store().cardMap();
    const ParkingETAInfo distance =
        makeParkingDistanceInfo(cardMap.area().selectedPlace(), m_services.selection.marker(),
                                m_services.location.usersLocation().value().has_value());
    auto* cardState = new POIParkingDetailsCardState(
        *details, m_services.area.parkingTimeStore(), m_services.coordinator.alertStore(),
        m_services.analytics, m_services.urlOpener, m_services.mapsApp, m_services.alerts, cardMap.clock(),
        distance, std::move(actions));
    // The flow selects the marker before it sets the store, so the selection's sink may have run
    // while this state did not exist yet.
    cardState->followPrice(m_services.selection.marker());
    cards::CardSlotWiring::holdWhileAlive(cardState, store);
    m_cardState = cardState;
    Q_EMIT cardStateChanged();
}

void ParkingCardSlot::layersChanged()
{
    const bool cardShown = m_services.controller.layers().parkingCard;
    // Acts once per showing: the flag stays up until the card's layer goes, and later markers
    // arrive through followPrice().
    if (cardShown && !m_storeFollowsPrice) {
        m_storeFollowsPrice = true;
        // The marker of the moment the card came, then each new one.
        const auto& cardStore = m_services.coordinator.store();
        if (const auto& marker = m_services.selection.marker(); marker && cardStore.pOIParkingDetailsStore())
            cardStore.pOIParkingDetailsStore()->updateParking(marker);
    } else if (!cardShown) {
        m_storeFollowsPrice = false;
    }

    const bool sortShown = m_services.controller.layers().sortPicker;
    if (sortShown && !m_sortPickerDrawn) {
        // The filter is held from the moment the picker opens, so the choice lands on the one
        // whose order was shown, even if the area adopts another meanwhile.
        m_sortPickerFilter = m_services.area.filterParkingState();
        m_sortPickerSelection =
            m_sortPickerFilter ? m_sortPickerFilter->isSortBy() : model::ParkingSortType::price;
        Q_EMIT sortPickerChanged();
    } else if (!sortShown) {
        m_sortPickerFilter.reset();
    }
    // Updated after the comparison above, which needs the previous value to tell a newly opened
    // picker from one still open.
    m_sortPickerDrawn = sortShown;

    const bool shown = m_services.controller.layers().parkingStayPicker;
    // The state itself marks the picker as open, so other layer changes do not rebuild it and lose
    // what the user has set.
    if (shown && !m_stayPicker) {
        parking::ParkingTimeStore& stay = m_services.area.parkingTimeStore();
        const auto [start, end] = stay.currentStayToPrice();
        m_stayPicker = new ParkingSearchTimePickerState(
            stay, start, start, end, parking::ParkingDateTimeSelectionType::arriving, stay.clock());
        Q_EMIT stayPickerChanged();
    } else if (!shown && cards::CardSlotWiring::retire(m_stayPicker)) {
        Q_EMIT stayPickerChanged();
    }
}

void ParkingCardSlot::followPrice(const map::POIParkingAnnotationPtr& marker)
{
    if (!marker)
        return;
    // The details store takes new markers only while the card's layer is shown; the card's state
    // takes them as long as it exists.
    if (const auto& details = m_services.coordinator.store().pOIParkingDetailsStore();
        details && m_storeFollowsPrice)
        details->updateParking(marker);
    if (m_cardState)
        m_cardState->followPrice(marker);
}

void ParkingCardSlot::finishStayPicker()
{
    m_services.controller.actions().finishParkingStayPicker();
}

void ParkingCardSlot::applySortOrder(int sortType)
{
    const auto order = static_cast<model::ParkingSortType>(sortType);
    // The cast accepts any integer, so other values are dropped here and leave the picker open.
    if (order != model::ParkingSortType::price && order != model::ParkingSortType::distance)
        return;
    // The order is written before the picker closes, because the change of the presented flag is
    // what makes the flow sort the list again.
    if (m_sortPickerFilter)
        m_sortPickerFilter->setIsSortBy(order);
    m_services.coordinator.viewState().setShowSortByParkingTimePickerPresented(false);
}

} // namespace parking
