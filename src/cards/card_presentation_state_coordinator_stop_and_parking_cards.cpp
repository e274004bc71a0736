/*
 * Opens and closes the stop card and the car-park card, and supplies the stop card's retry. A
 * request selects the marker on the map, cancels the previous store's fetch, makes a new store and
 * then raises the flag. When the flag falls, whoever lowered it, the close handler drops the store
 * and the selection on a later turn. Moving from one stop to another keeps the flag up, so no
 * close handler runs in between and the opening code has to replace the old state itself.
 */
#include "cards/card_presentation_state_coordinator.h"

#include "map/map_store.h"

#include <QPointer>

#include <algorithm>
#include <functional>

// The stop card and the car-park card: each opens over a selected marker and clears it when closed.

namespace cards {

// --- The stop card ---

void CardPresentationStateCoordinator::setupSelectedPointOfInterestSubscribers()
{
    receiveOnMain(m_viewState.presentPointOfInterestDetailsCard().publisher(),
                  &CardPresentationStateCoordinator::presentPointOfInterestDetailsCard);
    receiveOnMain(m_viewState.pointOfInterestDetailsCardPresentedPublisher().filter(
                      [](bool presented) { return !presented; }),
                  &CardPresentationStateCoordinator::pointOfInterestDetailsCardClosed);
}

void CardPresentationStateCoordinator::presentPointOfInterestDetailsCard(
    const map::PointOfInterestAnnotationPtr& annotation)
{
    // A request without a marker changes nothing, and a card that is already open stays.
    if (!annotation)
        return;
    auto& mapStore = m_store.mapStore();
    hideBanner();
    hidePinOnMapDetailPopup();
    // Lowering this flag brings pOIParkingDetailsCardClosed only on a later turn. The car park's
    // selection is therefore cleared here at once, so that it does not overlap with the stop's.
    m_viewState.setPOIParkingDetailsCardPresented(false);
    mapStore.setSelectedParkingAnnotation(nullptr);
    mapStore.setSelectedAnnotation(annotation);
    if (const auto previous = m_store.pointOfInterestDetailsStore())
        previous->cancelFetchDetails();

    // A favourite stop opens on the routes its favourite departures follow.
    const QString& stopId = annotation->pointID();
    // Stays empty when no favourite store matches the stop; with several matches the first one
    // decides.
    QStringList routeIds;
    for (const auto& favouriteStore : m_services.favourites.favouritePOIItemsStore()) {
        if (favouriteStore && favouriteStore->pointOfInterestId() == stopId) {
            routeIds = favouriteStore->filteredRouteIds();
            break;
        }
    }
    QList<model::Route> selectedRoutesFilters;
    QList<model::Route> favouriteRoutes;
    const auto favouriteStops = m_services.favourites.favouritePOIItems();
    const auto favouriteStop =
        std::find_if(favouriteStops.begin(), favouriteStops.end(),
                     [&](const model::PointOfInterest& stop) { return stop.id == stopId; });
    // With favourite routes 4, 7 and 9 and route ids 7 and 12, only route 7 becomes a selected
    // filter, while all three go to the store as favourites. Id 12 matches no favourite route but
    // still reaches the store through setFilteredRouteIds. For a stop that is not a favourite,
    // both lists stay empty.
    if (favouriteStop != favouriteStops.end()) {
        favouriteRoutes = favouriteStop->favouritedRoutes;
        for (const auto& route : favouriteRoutes) {
            if (routeIds.contains(route.id))
                selectedRoutesFilters.append(route);
        }
    }
    // Also for the stop whose card is open: the card starts again with a fresh store.
    const auto detailsStore =
        m_services.stopDetails.makeStore(stopId, selectedRoutesFilters, favouriteRoutes);
    m_store.setPointOfInterestDetailsStore(detailsStore);
    if (detailsStore)
        detailsStore->setFilteredRouteIds(routeIds);

    m_viewState.withAnimation(m_animation,
                              [this] { m_viewState.setPointOfInterestDetailsCardPresented(true); });
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

// Also runs once after set-up if the card starts closed, when there is nothing to clear.
void CardPresentationStateCoordinator::pointOfInterestDetailsCardClosed()
{
    m_store.setPointOfInterestDetailsStore(nullptr);
    m_store.mapStore().setSelectedAnnotation(nullptr);
}

// --- The car-park card ---

void CardPresentationStateCoordinator::setupSelectedParkingSubscribers()
{
    receiveOnMain(m_viewState.presentPOIParkingDetailsCard().publisher(),
                  &CardPresentationStateCoordinator::presentPOIParkingDetailsCard);
    receiveOnMain(m_viewState.pOIParkingDetailsCardPresentedPublisher().filter(
                      [](bool presented) { return !presented; }),
                  &CardPresentationStateCoordinator::pOIParkingDetailsCardClosed);
}

void CardPresentationStateCoordinator::presentPOIParkingDetailsCard(
    const map::POIParkingAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    auto& mapStore = m_store.mapStore();
    // Comes before the check for the same car park, so a repeated request still hides the banner.
    hideBanner();
    // The open car park's card stays as it is.
    if (const auto& selected = mapStore.selectedParkingAnnotation(); selected && *selected == *annotation)
        return;
    // Has to follow the comparison above: selecting first would make every request look like a
    // repeat and no card would open. Annotations are compared by value, so another object for the
    // same car park counts as the open one.
    mapStore.setSelectedParkingAnnotation(annotation);
    if (const auto previous = m_store.pOIParkingDetailsStore())
        previous->cancelFetchDetails();
    // The place chosen at this moment goes into the store; choosing another one later does not
    // make a new store.
    m_store.setPOIParkingDetailsStore(m_services.parkingDetails.makeStore(
        annotation->pointID(), annotation->type(), annotation->detailUrl, mapStore.selectedSearchResult()));
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPOIParkingDetailsCardPresented(true); });
}

void CardPresentationStateCoordinator::pOIParkingDetailsCardClosed()
{
    m_store.setPOIParkingDetailsStore(nullptr);
    // Opening depends on this: with the selection left in place, asking for the same car park
    // again would count as a repeat and its card would stay closed.
    m_store.mapStore().setSelectedParkingAnnotation(nullptr);
}

// --- The stop card's retry ---

std::function<void()> CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction() const
{
    const auto marker = m_store.mapStore().selectedAnnotation();
    // Callers have to test the result before calling it, as calling an empty std::function throws.
    if (!marker)
        return {};
    // The marker is fixed when the action is made, so a later selection does not change which stop
    // is retried. Once the view state is gone, the action does nothing.
    return [weak = QPointer<CardPresentationViewState>(&m_viewState), marker] {
        if (weak)
            weak->presentPointOfInterestDetailsCard().send(marker);
    };
}

} // namespace cards
