/*
 * Builds the functions, and one publisher, that connect a slot's card to the map screen, so that
 * the card itself needs no coordinator. The functions capture references to the coordinator, its
 * view state, its store or the favourites, and none captures the wiring: the wiring may go once
 * they are made.
 */
#include "cards/card_slot_wiring.h"

namespace cards {

CardSlotWiring::CardSlotWiring(CardPresentationStateCoordinator& coordinator,
                               const CardFavourites& favourites)
    : m_coordinator(coordinator)
    , m_favourites(favourites)
{
}

std::function<void(const std::function<void()>&)> CardSlotWiring::withAnimation() const
{
    // The animation is asked for at each call, so a change of it reaches functions already handed
    // out.
    return [&coordinator = m_coordinator](const std::function<void()>& changes) {
        coordinator.viewState().withAnimation(coordinator.animation(), changes);
    };
}

std::function<void(bool)> CardSlotWiring::setFindingOnMapPresented() const
{
    return [&viewState = m_coordinator.viewState()](bool on) { viewState.setFindingOnMapPresented(on); };
}

std::function<void(bool)> CardSlotWiring::setSearchItemsOnMapPresented() const
{
    return [&viewState = m_coordinator.viewState()](bool on) { viewState.setSearchItemsOnMapPresented(on); };
}

std::function<void(const CardSlotWiring::Items&, bool)> CardSlotWiring::presentSearchItemsOnMap() const
{
    // The request's list holds SearchItemOnMap variants, so the items go in one by one, in their
    // order.
    return [&viewState = m_coordinator.viewState()](const Items& data, bool forceHideDashboard) {
        CardPresentationViewState::SearchItemsOnMapRequest request;
        for (const auto& item : data)
            request.data.append(item);
        request.forceHideDashboard = forceHideDashboard;
        viewState.presentSearchItemsOnMap().send(request);
    };
}

rx::Publisher<CardSlotWiring::Items> CardSlotWiring::recentSearchItems() const
{
    return m_coordinator.store().recentSearchItemsPublisher();
}

std::function<void(const CardSlotWiring::Items&)> CardSlotWiring::setRecentSearchItems() const
{
    return [&store = m_coordinator.store()](const Items& items) { store.setRecentSearchItems(items); };
}

std::function<QList<model::FavouriteItem>()> CardSlotWiring::favouriteItems() const
{
    // Asked anew at each call, so the card gets the favourites of that moment.
    return [&favourites = m_favourites] { return favourites.favouritePlaceItems(); };
}

} // namespace cards
