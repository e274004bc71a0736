#include "cards/card_presentation_state_coordinator.h"

#include "cards/favourites_session_flow.h"
#include "cards/guidance_card_flow.h"
#include "cards/journey_card_flow.h"
#include "cards/parking_card_flow.h"
#include "cards/pin_card_flow.h"
#include "cards/place_card_flow.h"
#include "cards/stop_card_flow.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"

namespace cards {

CardPresentationStateCoordinator::CardPresentationStateCoordinator(CardPresentationStore& store,
                                                                   CardPresentationViewState& viewState,
                                                                   Animation animation,
                                                                   kit::LumraBannerStore& alertStore,
                                                                   Services services, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_viewState(viewState)
    , m_alertStore(alertStore)
    , m_animation(animation)
    , m_services(services)
{
    const CardFlow::Shared shared{*this, m_store, m_viewState, m_animation, m_services, m_cancellables};
    m_stopFlow = std::make_unique<StopCardFlow>(shared);
    m_parkingFlow = std::make_unique<ParkingCardFlow>(shared);
    m_placeFlow = std::make_unique<PlaceCardFlow>(shared);
    m_journeyFlow = std::make_unique<JourneyCardFlow>(shared);
    m_guidanceFlow = std::make_unique<GuidanceCardFlow>(shared);
    m_pinFlow = std::make_unique<PinCardFlow>(shared);
    m_favouritesFlow = std::make_unique<FavouritesSessionFlow>(shared);
    // The order is part of the behaviour: rules that receive on the same turn run in this order. The
    // rules of each card family are in its flow.
    setupDashboardCardSubscribers();                                 // home card, here
    m_stopFlow->setupSelectedPointOfInterestSubscribers();           // stop card
    m_parkingFlow->setupSelectedParkingSubscribers();                // parking cards
    m_placeFlow->setupSearchDestinationSubscribers();                // place cards
    m_placeFlow->setupSearchResultSubscribers();                     // place cards
    m_journeyFlow->setupJourneySearchSubscribers();                  // journey cards
    m_journeyFlow->setupJourneyDetailsSubscribers();                 // journey cards
    setupMapLoadingErrorSubscribers();                               // the map's error, here
    m_journeyFlow->setupPickerDateTimeSubscribers();                 // journey cards
    m_guidanceFlow->setupTurnByTurnSubscribers();                    // guidance
    m_pinFlow->setupPinOnMapSubscribers();                           // pins
    m_pinFlow->setupViewSearchItemsOnMapSubscribers();               // pins
    m_pinFlow->setupFavouritePinOnMapSubscribers();                  // pins
    m_parkingFlow->setupParkingTimeChangedSubscriber();              // parking cards
    m_parkingFlow->setupSortByParkingTimeChangedSubscriber();        // parking cards
    m_parkingFlow->setupZoomInToViewDetailSubscriber();              // parking cards
    m_pinFlow->setupLongPressAllowanceSubscriber();                  // pins
    m_favouritesFlow->setupFavouriteDataBasedOnUserInfoSubscriber(); // favourites
    // Last, after every card's own rules.
    setupRequiresFullScreenSubscriber(); // home card, here
}

CardPresentationStateCoordinator::~CardPresentationStateCoordinator() = default;

void CardPresentationStateCoordinator::hidePinOnMapDetailPopup()
{
    m_pinFlow->hidePinOnMapDetailPopup();
}

void CardPresentationStateCoordinator::presentFavouriteItemOnMap(const model::FavouriteItem& item,
                                                                 bool unFavourited)
{
    m_pinFlow->presentFavouriteItemOnMap(item, unFavourited);
}

void CardPresentationStateCoordinator::quickSelectFavouriteItemForRouting(const model::FavouriteItem& item)
{
    m_journeyFlow->quickSelectFavouriteItemForRouting(item);
}

void CardPresentationStateCoordinator::quickSelectFavouritePOIItemForRouting(
    const model::PointOfInterest& pointOfInterest)
{
    m_journeyFlow->quickSelectFavouritePOIItemForRouting(pointOfInterest);
}

void CardPresentationStateCoordinator::continueHandleFavouriteItemAction()
{
    m_favouritesFlow->continueHandleFavouriteItemAction();
}

void CardPresentationStateCoordinator::continueHandleFavouriteSeachItemAction()
{
    m_favouritesFlow->continueHandleFavouriteSeachItemAction();
}

std::function<void()> CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction() const
{
    return m_stopFlow->pointOfInterestDetailsRetryAction();
}

// --- The home card ---

void CardPresentationStateCoordinator::setupDashboardCardSubscribers()
{
    receiveOnMain(m_viewState.dashboardCardPresentedPublisher(),
                  &CardPresentationStateCoordinator::dashboardCardPresentedChanged);
}

void CardPresentationStateCoordinator::setupRequiresFullScreenSubscriber()
{
    receiveOnMain(m_viewState.requiresFullScreenPublisher(),
                  &CardPresentationStateCoordinator::requiresFullScreenChanged);
}

bool CardPresentationStateCoordinator::shouldOnHomePage() const
{
    return !m_viewState.findingOnMapPresented() && !m_viewState.searchItemsOnMapPresented() &&
           !m_viewState.pinOnMapDetailInfoCardPresented() && !m_viewState.journeySearchViewPresented();
}

void CardPresentationStateCoordinator::dashboardCardPresentedChanged(bool presented)
{
    if (presented && shouldOnHomePage())
        m_store.reset();
}

void CardPresentationStateCoordinator::requiresFullScreenChanged(bool requiresFullScreen)
{
    if (requiresFullScreen) {
        m_viewState.setDashboardCardPresented(false);
        return;
    }
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setDashboardCardPresented(true); });
    // The journey cards switch the layer shown; the home card shows the one the user chose.
    auto& mapStore = m_store.mapStore();
    if (mapStore.filterActive() != mapStore.lastFilterActive())
        mapStore.setFilterActive(mapStore.lastFilterActive());
}

void CardPresentationStateCoordinator::hideBanner()
{
    m_alertStore.setIsShowBanner(false);
    if (!m_alertStore.isShowBanner())
        m_alertStore.resetStore();
}

// --- The map's loading error ---

void CardPresentationStateCoordinator::setupMapLoadingErrorSubscribers()
{
    receiveOnMain(m_viewState.mapLoadingError().publisher(),
                  &CardPresentationStateCoordinator::mapLoadingErrorChanged);
}

void CardPresentationStateCoordinator::mapLoadingErrorChanged(
    const CardPresentationViewState::MapLoadingError& error)
{
    m_viewState.withAnimation(m_animation,
                              [this, &error] { m_viewState.setMapLoadingErrorPresented(error.has_value()); });
}

} // namespace cards
