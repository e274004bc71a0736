#pragma once

#include "cards/card_favourites.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "model/favourite_item.h"
#include "rx/publisher.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace cards {

// What every adapter that fills one of the map screen's card slots hands its card: the card flags and
// requests of the coordinator, the shared card animation and the card store's recent searches and
// favourites, so each subsystem's slot wires its card the same way. It also keeps the two lifetime
// rules of a slot: an old card state goes on the next turn, and a card holds what it reads.
class CardSlotWiring {
public:
    using Items = CardPresentationStore::RecentSearchItems;

    // Both must outlive the wiring and the functions it makes.
    CardSlotWiring(CardPresentationStateCoordinator& coordinator, const CardFavourites& favourites);

    // Runs changes inside the card animation.
    std::function<void(const std::function<void()>&)> withAnimation() const;
    std::function<void(bool)> setFindingOnMapPresented() const;
    std::function<void(bool)> setSearchItemsOnMapPresented() const;
    std::function<void(const Items& data, bool forceHideDashboard)> presentSearchItemsOnMap() const;
    rx::Publisher<Items> recentSearchItems() const;
    std::function<void(const Items&)> setRecentSearchItems() const;
    std::function<QList<model::FavouriteItem>()> favouriteItems() const;

    // The map screen's side of a place search, whichever card opens it.
    template <class Host>
    void fillPlaceSearch(Host& host) const
    {
        host.withAnimation = withAnimation();
        host.setFindingOnMapPresented = setFindingOnMapPresented();
        host.setSearchItemsOnMapPresented = setSearchItemsOnMapPresented();
        host.presentSearchItemsOnMap = presentSearchItemsOnMap();
        host.recentSearchItems = recentSearchItems();
        host.setRecentSearchItems = setRecentSearchItems();
        host.favouriteItems = favouriteItems();
    }

    // The card's view may still read its state until the loop turns.
    template <class State>
    static bool retire(QPointer<State>& state)
    {
        if (!state)
            return false;
        state->deleteLater();
        state.clear();
        return true;
    }

    // The card reads what it is made over for as long as it lives, which may be a turn longer than its
    // slot holds it.
    template <class... Held>
    static void holdWhileAlive(QObject* card, Held... held)
    {
        QObject::connect(card, &QObject::destroyed, [... held = std::move(held)] {});
    }

private:
    CardPresentationStateCoordinator& m_coordinator;
    const CardFavourites& m_favourites;
};

} // namespace cards
