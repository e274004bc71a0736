#include "cards/card_presentation_state_coordinator.h"

#include "map/map_store.h"
#include "map/parking_time_store.h"

// The car-park card: it opens over a selected marker and clears it when closed.

namespace cards {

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
    hideBanner();
    // The open car park's card stays as it is.
    if (const auto& selected = mapStore.selectedParkingAnnotation(); selected && *selected == *annotation)
        return;
    mapStore.setSelectedParkingAnnotation(annotation);
    mapStore.parkingTimeStore().resetTmpParkingTime();
    if (const auto previous = m_store.pOIParkingDetailsStore())
        previous->cancelFetchDetails();
    m_store.setPOIParkingDetailsStore(
        m_services.parkingDetails.makeStore(annotation->pointID(), annotation->type(), annotation->detailUrl,
                                            mapStore.parkingTimeStore(), mapStore.selectedSearchResult()));
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPOIParkingDetailsCardPresented(true); });
}

void CardPresentationStateCoordinator::pOIParkingDetailsCardClosed()
{
    m_store.setPOIParkingDetailsStore(nullptr);
    m_store.mapStore().setSelectedParkingAnnotation(nullptr);
}

} // namespace cards
