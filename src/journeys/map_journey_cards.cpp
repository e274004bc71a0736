/*
 * Keeps the view states of the journey planner and the journey details card in step with the card
 * store. Two subscriptions drive it: a new planner store replaces the planner view, and a new
 * journey item replaces the details card. Each replacement drops the old object, builds the new
 * one with a host of callbacks, then signals the change. Those callbacks carry the user's actions
 * back to the coordinator's view state and store, which must therefore outlive the views.
 */
#include "journeys/map_journey_cards.h"

#include "cards/card_favourites.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/map_presentation_controller.h"
#include "rx/scheduler.h"

namespace journeys {

// The hand-off is created before the subscriptions, since plannerStoreChanged dereferences it when
// it builds a view. The sinks capture this, so their cancellables must not outlast the object.
MapJourneyCards::MapJourneyCards(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_handOff(std::make_unique<JourneyMapsHandOff>())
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
                if (m_detailsCard)
                    m_detailsCard->refreshFeatures();
            })
            .storeIn(m_cancellables);
}

MapJourneyCards::~MapJourneyCards()
{
    // Subscriptions go first, so that no publisher can call in and build a new view during the
    // teardown. The views are then deleted at once, not on a later turn, because the planner view
    // was given a reference to m_handOff, which is destroyed after this body.
    m_cancellables.cancelAll();
    delete m_plannerView.data();
    delete m_detailsCard.data();
}

void MapJourneyCards::plannerStoreChanged(const std::shared_ptr<cards::JourneyPlannerStore>& planner)
{
    // The same store arriving again keeps its view and whatever state that view holds.
    if (planner == m_plannerStore)
        return;
    if (m_plannerView) {
        // Its view may still read it until the loop turns.
        m_plannerView->deleteLater();
        m_plannerView.clear();
    }
    // A null store, or a planner store of another kind, fails the cast: the old view is gone, none
    // replaces it and the held store becomes null.
    auto* journeys = dynamic_cast<JourneySearchStore*>(planner.get());
    m_plannerStore = journeys ? planner : nullptr;
    if (journeys) {
        // The search type is read once, when the view is built; a later change in the controller
        // does not reach this view.
        const auto type = m_services.controller.journeySearchType() ==
                                  cards::MapPresentationController::JourneySearchType::cycle
                              ? JourneySearchViewState::JourneySearchType::cycle
                              : JourneySearchViewState::JourneySearchType::all;
        auto* view =
            new JourneySearchViewState(*journeys, m_services.analytics, *m_handOff, plannerHost(), type);
        // The view reads the store for as long as it lives, which may be a turn longer than it is held.
        connect(view, &QObject::destroyed, [planner] {});
        m_plannerView = view;
    }
    // Sent after the pointer is updated, so a listener reading it gets the new view, or null when
    // the planner has gone.
    Q_EMIT plannerViewChanged();
}

void MapJourneyCards::journeyChanged(const JourneyDetailsCardState::JourneyDetailItemPtr& item)
{
    // The item already shown keeps its card; a null item takes the card down without building
    // another.
    if (m_detailsCard && m_detailsCard->item() == item)
        return;
    if (m_detailsCard) {
        m_detailsCard->deleteLater();
        m_detailsCard.clear();
    }
    if (item) {
        cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
        cards::CardPresentationViewState& viewState = coordinator.viewState();
        JourneyDetailsCardState::Host host;
        // The animation is asked of the coordinator at each animated change, not fixed when the
        // card is built. Both branches set the same flag.
        host.setPresented = [&coordinator, &viewState](bool presented, bool animated) {
            if (animated)
                viewState.withAnimation(coordinator.animation(), [&viewState, presented] {
                    viewState.setJourneyDetailsCardPresented(presented);
                });
            else
                viewState.setJourneyDetailsCardPresented(presented);
        };
        host.presentTurnByTurnNavigation =
            [&viewState](const JourneyDetailsCardState::JourneyDetailItemPtr& journey) {
                viewState.presentTbTNavigation().send(journey);
            };
        m_detailsCard =
            new JourneyDetailsCardState(item, m_services.features, m_services.analytics, std::move(host));
    }
    Q_EMIT detailsCardChanged();
}

// Gathers all that the planner view may do outside itself. The lambdas capture the local
// references, which stay bound to the services' own objects after this method returns; capturing
// host or search by reference would leave them dangling.
JourneySearchViewState::Host MapJourneyCards::plannerHost()
{
    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    cards::CardPresentationStore& store = coordinator.store();
    cards::CardPresentationViewState& viewState = coordinator.viewState();
    const cards::CardFavourites& favourites = m_services.favourites;

    JourneySearchViewState::Host host;
    host.withAnimation = [&coordinator, &viewState](const std::function<void()>& changes) {
        viewState.withAnimation(coordinator.animation(), changes);
    };
    host.setPresented = [&viewState](bool on) { viewState.setJourneySearchViewPresented(on); };
    host.journeyListItemSelected = [&viewState](const JourneySearchViewState::JourneyDetailItemPtr& item) {
        viewState.presentJourneyDetailsCard().send(item);
    };
    // Going back reloads the favourites' annotations on the map, then repositions it with the
    // user's location.
    host.backAction = [&store] {
        store.mapStore().reloadFavouriteAnnotations();
        store.mapStore().repositionWithUsersLocation();
    };
    host.defaults = &m_services.defaults;
    host.showsFavourites = m_services.showsFavourites;

    search::SearchDestinationViewState::Host& search = host.searchHost;
    // Copies the callback, so host.withAnimation must already be set above; otherwise the search
    // part would get an empty function.
    search.withAnimation = host.withAnimation;
    search.setFindingOnMapPresented = [&viewState](bool on) { viewState.setFindingOnMapPresented(on); };
    search.setSearchItemsOnMapPresented = [&viewState](bool on) {
        viewState.setSearchItemsOnMapPresented(on);
    };
    search.presentSearchItemsOnMap = [&viewState](const search::SearchDestinationViewState::Items& data,
                                                  bool forceHideDashboard) {
        cards::CardPresentationViewState::SearchItemsOnMapRequest request;
        for (const auto& item : data)
            request.data.append(item);
        request.forceHideDashboard = forceHideDashboard;
        viewState.presentSearchItemsOnMap().send(request);
    };
    search.recentSearchItems = store.recentSearchItemsPublisher();
    search.setRecentSearchItems = [&store](const search::SearchDestinationViewState::Items& items) {
        store.setRecentSearchItems(items);
    };
    // Favourites are asked for on each call, whereas the recent items above come through a
    // publisher.
    search.favouriteItems = [&favourites] { return favourites.favouritePlaceItems(); };
    return host;
}

} // namespace journeys
