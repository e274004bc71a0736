#include "stops/stop_card_slot.h"

#include "cards/card_slot_wiring.h"
#include "map/favourites_source.h"
#include "rx/scheduler.h"
#include "stops/point_of_interest_details_store.h"
#include "stops/point_of_interest_details_store_factory.h"

#include <algorithm>

namespace stops {

StopCardSlot::StopCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // Built on the turn after the change, as a redraw would be: the coordinator has finished the
    // transition (the card's flag is up) before the card sees its store's first answer.
    m_services.coordinator.store()
        .pointOfInterestDetailsStorePublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([this](const std::shared_ptr<cards::StopDetailsStore>&) {
            storeChanged(m_services.coordinator.store().pointOfInterestDetailsStore());
        })
        .storeIn(m_cancellables);
    connect(&m_services.controller, &cards::MapPresentationController::layersChanged, this,
            &StopCardSlot::refreshFavouriteMark);
}

StopCardSlot::~StopCardSlot()
{
    m_cancellables.cancelAll();
    delete m_viewState.data();
}

void StopCardSlot::storeChanged(const std::shared_ptr<cards::StopDetailsStore>& store)
{
    if (store == m_store)
        return;
    drop();
    const auto details = m_services.stores.madeStore(store.get());
    if (!details)
        return;
    m_store = store;

    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    cards::MapPresentationActions& screenActions = m_services.controller.actions();
    cards::CardFavouriteActions& favouriteActions = m_services.favouriteActions;
    // The planner the card routes into, when one is open; held as long as the card that reads it.
    const auto planner = coordinator.store().journeySearchStore();
    const JourneySearchEnds* search =
        m_services.plannerEnds ? m_services.plannerEnds(planner.get()) : nullptr;

    stops::StopCardViewState::Actions actions;
    actions.close = [&screenActions] { screenActions.resetToShowDashboard(); };
    actions.route = [&screenActions](const stops::StopCardViewState::LocationSearchResultPtr& origin,
                                     const stops::StopCardViewState::LocationSearchResultPtr& destination) {
        screenActions.routeToDestination(origin, destination);
    };
    actions.favourite = [&favouriteActions] { favouriteActions.favouriteStop(); };
    // Holds the stop's marker only: a retry opens the card again with a fresh store.
    actions.retry = coordinator.pointOfInterestDetailsRetryAction();

    auto* viewState = new stops::StopCardViewState(
        *details, coordinator.alertStore(), coordinator.viewState(), coordinator.animation(),
        m_services.features, m_services.analytics, m_services.alerts, m_services.modals,
        m_services.disruptions, std::move(actions), search);
    cards::CardSlotWiring::holdWhileAlive(viewState, store, planner);
    m_viewState = viewState;
    refreshFavouriteMark();
    Q_EMIT viewStateChanged();
}

void StopCardSlot::drop()
{
    m_store.reset();
    if (cards::CardSlotWiring::retire(m_viewState))
        Q_EMIT viewStateChanged();
}

void StopCardSlot::refreshFavouriteMark()
{
    if (!m_viewState)
        return;
    const QString& id = m_viewState->store()->pointOfInterestId();
    const auto favourites = m_services.favourites.favouritePOIItems();
    const bool favourited = std::any_of(favourites.begin(), favourites.end(),
                                        [&id](const model::PointOfInterest& stop) { return stop.id == id; });
    if (m_viewState->isFavourited() != favourited)
        m_viewState->setIsFavourited(favourited);
}

} // namespace stops
