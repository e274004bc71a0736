/*
 * Builds the state objects behind the destination search and the two place cards, and keeps them
 * in step with the card store. The constructor connects the cards' buttons to their handlers, then
 * subscribes to the chosen place and the search store. A new chosen place goes to both cards, and
 * a new search store replaces the search view. The controller's signals run refresh, which reads
 * again what can change while the place stays the same. Picks made in the search leave through the
 * host callbacks to the coordinator and its view state.
 */
#include "search/place_card_slot.h"

#include "backend/features_configuration.h"
#include "cards/card_favourite_actions.h"
#include "cards/card_favourites.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/map_presentation_controller.h"
#include "search/search_destination_store.h"
#include "search/search_destination_store_factory.h"

namespace search {

PlaceCardSlot::PlaceCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_wiring(services.coordinator, services.favourites)
{
    // The callbacks below capture these references, which stand for the services themselves and
    // not for locals, so they remain usable after the constructor returns for as long as the
    // services live.
    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    cards::MapPresentationController& controller = m_services.controller;
    cards::MapPresentationActions& screenActions = controller.actions();
    cards::CardFavouriteActions& favouriteActions = m_services.favouriteActions;
    cards::CardPresentationStore& store = coordinator.store();
    cards::CardPresentationViewState& viewState = coordinator.viewState();

    using Kind = DestinationDetailState::Kind;
    DestinationDetailState::Actions chosen;
    chosen.route = [&screenActions](const auto& origin, const auto& destination) {
        screenActions.routeToDestination(origin, destination);
    };
    chosen.favourite = [&favouriteActions] { favouriteActions.favouriteChosenPlace(); };
    chosen.hide = [withAnimation = m_wiring.withAnimation(), &viewState] {
        withAnimation([&viewState] { viewState.setSelectedSearchResultCardPresented(false); });
    };
    chosen.close = [&screenActions] { screenActions.closeChosenPlace(); };
    // The planner is looked up at each call, so the cards follow whichever one is open at that
    // moment. An empty lookup gives null, and with no planner store the lookup receives null.
    const auto plannerEnds = [&store, lookup = m_services.plannerEnds]() -> const stops::JourneySearchEnds* {
        return lookup ? lookup(store.journeySearchStore().get()) : nullptr;
    };
    chosen.searchStore = plannerEnds;
    m_chosenPlace = std::make_unique<DestinationDetailState>(Kind::searchResult, std::move(chosen),
                                                             favouritesOffered(), m_services.analytics);

    DestinationDetailState::Actions dropped;
    dropped.route = [&screenActions](const auto& origin, const auto& destination) {
        screenActions.routeToDestination(origin, destination);
    };
    dropped.favourite = [&favouriteActions] { favouriteActions.favouriteDroppedPin(); };
    // The hide action stays unset for this card; only the chosen-place card gets one.
    dropped.close = [&screenActions] { screenActions.droppedPinCardBack(); };
    dropped.searchStore = plannerEnds;
    m_droppedPin = std::make_unique<DestinationDetailState>(Kind::pinOnMap, std::move(dropped),
                                                            favouritesOffered(), m_services.analytics);

    // The cards follow the chosen place as it changes, the reverse lookup's naming included.
    store.selectedSearchResultPublisher()
        .sink([this](const std::shared_ptr<const model::LocationSearchResult>& place) {
            // selectedPlaceChanged uses both cards without a null check, so they have to be made
            // before this subscription.
            selectedPlaceChanged(place);
        })
        .storeIn(m_cancellables);
    store.searchDestinationStorePublisher()
        .sink([this](const std::shared_ptr<cards::DestinationSearchStore>& search) {
            searchStoreChanged(search);
        })
        .storeIn(m_cancellables);
    connect(&controller, &cards::MapPresentationController::layersChanged, this, &PlaceCardSlot::refresh);
    connect(&controller, &cards::MapPresentationController::cardInputsChanged, this, &PlaceCardSlot::refresh);
}

PlaceCardSlot::~PlaceCardSlot()
{
    // The subscriptions end first, so that no store change can call into the slot while it is
    // being taken down.
    m_cancellables.cancelAll();
    // The view is made without a parent, so the slot deletes it. Before any search was opened the
    // pointer is null, and deleting null does nothing.
    delete m_searchView.data();
}

bool PlaceCardSlot::favouritesOffered() const
{
    return SearchDestinationViewState::showsFavouritesStrip(m_services.isMainEdition,
                                                            m_services.features.isFavouritesEnabled());
}

void PlaceCardSlot::selectedPlaceChanged(const std::shared_ptr<const model::LocationSearchResult>& place)
{
    // With no chosen place the mark is false, and the favourites are not asked.
    const bool favourited = place && m_services.favouriteActions.isFavouritePlace(place->id());
    m_chosenPlace->setResult(place);
    m_chosenPlace->setIsFavourited(favourited);
    m_droppedPin->setResult(place);
    m_droppedPin->setIsFavourited(favourited);
}

void PlaceCardSlot::refresh()
{
    const bool offered = favouritesOffered();
    const auto& place = m_services.coordinator.store().selectedSearchResult();
    // The mark is worked out again because a place can become a favourite, or stop being one,
    // without the store publishing a new chosen place.
    const bool favourited = place && m_services.favouriteActions.isFavouritePlace(place->id());
    m_chosenPlace->setFavouritesOffered(offered);
    m_chosenPlace->setIsFavourited(favourited);
    m_droppedPin->setFavouritesOffered(offered);
    m_droppedPin->setIsFavourited(favourited);
    m_droppedPin->refreshSearchFor();
    // The pointer is null until a search view has been made, and it clears itself when the view is
    // deleted.
    if (m_searchView) {
        m_searchView->setShowsFavourites(offered);
        m_searchView->refreshFavourites();
    }
}

void PlaceCardSlot::searchStoreChanged(const std::shared_ptr<cards::DestinationSearchStore>& store)
{
    // The same store published again keeps the current view; without this the view would be
    // rebuilt under the user.
    if (store == m_searchStore)
        return;
    const auto search = m_services.stores.madeStore(store.get());
    cards::CardSlotWiring::retire(m_searchView);
    // A store that the factory does not recognise is not remembered, so if it is published again
    // it is looked up again instead of being skipped above.
    m_searchStore = search ? store : nullptr;
    if (search) {
        SearchDestinationViewState::Options options;
        options.showsFavourites = favouritesOffered();
        auto* view = new SearchDestinationViewState(*search, m_services.defaults, m_services.analytics,
                                                    m_services.alerts, searchHost(), options);
        // The view works on a reference to the store, while m_searchStore lets go of it at the
        // next change. Holding the store for the view's lifetime keeps that reference valid for a
        // retired view that still exists.
        cards::CardSlotWiring::holdWhileAlive(view, store);
        m_searchView = view;
    }
    Q_EMIT searchViewChanged();
}

SearchDestinationViewState::Host PlaceCardSlot::searchHost()
{
    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    cards::CardPresentationStore& store = coordinator.store();
    cards::CardPresentationViewState& viewState = coordinator.viewState();

    SearchDestinationViewState::Host host;
    // The shared callbacks are filled in first, so the assignments below win wherever both set the
    // same one.
    m_wiring.fillPlaceSearch(host);
    host.setPresented = [&viewState](bool on) { viewState.setSearchDestinationViewPresented(on); };
    host.setJourneySearchPresented = [&viewState](bool on) { viewState.setJourneySearchViewPresented(on); };
    host.selectedSearchResult =
        [&viewState](const SearchDestinationViewState::LocationSearchResultPtr& result) {
            // This publisher is the one that PlaceCardFlow listens to; its handler stores the
            // result and raises the card.
            viewState.presentSelectedSearchResultView().send(result);
        };
    host.selectFavouriteItem = [&coordinator](const model::FavouriteItem& item) {
        coordinator.quickSelectFavouriteItemForRouting(item);
    };
    // The flag decides what the next pick does in PlaceCardFlow: when on, the pick opens the
    // favourite editor instead of the chosen-place card.
    host.setIsAddFavourite = [&viewState](bool on) { viewState.setIsAddNewFavouriteViaLocationSearch(on); };
    host.backAction = [&store] { store.cardMap().reloadFavouritePins(); };
    return host;
}

} // namespace search
