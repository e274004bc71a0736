/*
 * Keeps the state objects behind the planner and the journey details card in step with the card
 * store. The constructor's subscriptions lead to plannerStoreChanged and journeyChanged, which
 * retire the old object, build one for the new value and announce it. These objects act back
 * through host callbacks that set flags or send requests on the coordinator's view state. The
 * callbacks hold references to that state, so the coordinator must outlive them.
 */
#include "journeys/journey_card_slot.h"

#include "cards/card_favourites.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/map_presentation_controller.h"
#include "journeys/journey_search_store_factory.h"
#include "rx/scheduler.h"

namespace journeys {

JourneyCardSlot::JourneyCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_wiring(services.coordinator, services.favourites)
    , m_handOff(std::make_unique<JourneyMapsHandOff>(services.urlOpener, services.mapsApp))
{
    cards::CardPresentationStore& store = m_services.coordinator.store();
    store.journeySearchStorePublisher()
        .sink([this](const std::shared_ptr<cards::JourneyPlannerStore>& planner) {
            plannerStoreChanged(planner);
        })
        .storeIn(m_cancellables);
    store.journeyDetailsItemPublisher()
        .sink([this](const JourneyDetailsCardState::JourneyDetailItemPtr& item) { journeyChanged(item); })
        .storeIn(m_cancellables);
    // A configuration that arrives while a journey's card is up may offer guidance; read on the next
    // turn, once the store holds it.
    if (m_services.configurationCompleted)
        m_services.configurationCompleted->receiveOn(rx::Scheduler::main())
            .sink([this](bool) {
                // With no card up there is nothing to refresh.
                if (m_detailsCard)
                    m_detailsCard->refreshFeatures();
            })
            .storeIn(m_cancellables);
}

JourneyCardSlot::~JourneyCardSlot()
{
    // Cancelled first, since the subscriptions capture a bare this and a late store change would
    // otherwise build a new view during the teardown.
    m_cancellables.cancelAll();
    // The planner view holds a reference to the maps hand-off, so it is deleted here, while that
    // member still exists. Deleting a null pointer does nothing.
    delete m_plannerView.data();
    delete m_detailsCard.data();
}

void JourneyCardSlot::plannerStoreChanged(const std::shared_ptr<cards::JourneyPlannerStore>& planner)
{
    if (planner == m_plannerStore)
        return;
    cards::CardSlotWiring::retire(m_plannerView);
    // Looks up the concrete store behind the interface. A planner the factory doesn't know gets no
    // view and is not remembered.
    const auto journeys = m_services.stores.madeStore(planner.get());
    m_plannerStore = journeys ? planner : nullptr;
    if (journeys) {
        // Cycle stays cycle, and whatever else the controller reports becomes all.
        const auto type = m_services.controller.journeySearchType() ==
                                  cards::MapPresentationController::JourneySearchType::cycle
                              ? JourneySearchViewState::JourneySearchType::cycle
                              : JourneySearchViewState::JourneySearchType::all;
        auto* view = new JourneySearchViewState(*journeys, m_services.analytics, m_services.alerts,
                                                *m_handOff, plannerHost(), type);
        // The view works on a reference to the store, so the planner is kept alive as long as the
        // view, even when the card store has already let go of it.
        cards::CardSlotWiring::holdWhileAlive(view, planner);
        m_plannerView = view;
    }
    Q_EMIT plannerViewChanged();
}

void JourneyCardSlot::journeyChanged(const JourneyDetailsCardState::JourneyDetailItemPtr& item)
{
    // The same item sent again keeps the card and its state. A null item while a card is up goes
    // on to retire it.
    if (m_detailsCard && m_detailsCard->item() == item)
        return;
    cards::CardSlotWiring::retire(m_detailsCard);
    if (item) {
        cards::CardPresentationViewState& viewState = m_services.coordinator.viewState();
        JourneyDetailsCardState::Host host;
        // The animation function is copied into the callback because m_wiring's result is a
        // temporary, while the view state is held by reference.
        host.setPresented = [withAnimation = m_wiring.withAnimation(), &viewState](bool presented,
                                                                                   bool animated) {
            if (animated)
                withAnimation(
                    [&viewState, presented] { viewState.setJourneyDetailsCardPresented(presented); });
            else
                viewState.setJourneyDetailsCardPresented(presented);
        };
        host.presentTurnByTurnNavigation =
            [&viewState](const JourneyDetailsCardState::JourneyDetailItemPtr& journey) {
                viewState.presentTbTNavigation().send(journey);
            };
        m_detailsCard =
            new JourneyDetailsCardState(item, m_services.features, m_services.analytics,
                                        m_services.disruptions, m_services.clock, std::move(host));
    }
    Q_EMIT detailsCardChanged();
}

JourneySearchViewState::Host JourneyCardSlot::plannerHost()
{
    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    cards::CardPresentationStore& store = coordinator.store();
    cards::CardPresentationViewState& viewState = coordinator.viewState();

    JourneySearchViewState::Host host;
    host.withAnimation = m_wiring.withAnimation();
    host.setPresented = [&viewState](bool on) { viewState.setJourneySearchViewPresented(on); };
    // Sends a request rather than raising the flag itself: JourneyCardFlow receives it, works out
    // the distances, draws the journey and then shows the card.
    host.journeyListItemSelected = [&viewState](const JourneySearchViewState::JourneyDetailItemPtr& item) {
        viewState.presentJourneyDetailsCard().send(item);
    };
    host.backAction = [&store] {
        store.cardMap().reloadFavouritePins();
        store.cardMap().recentre();
    };
    // Handed over as an address, so the defaults must outlive the planner view.
    host.defaults = &m_services.defaults;
    host.showsFavourites = m_services.showsFavourites;
    m_wiring.fillPlaceSearch(host.searchHost);
    return host;
}

} // namespace journeys
