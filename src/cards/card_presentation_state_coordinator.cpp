#include "cards/card_presentation_state_coordinator.h"

#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"
#include "map/parking_time_store.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace cards {

template <class T, class Handler>
void CardPresentationStateCoordinator::receiveOnMain(const rx::Publisher<T>& source, Handler handler)
{
    source.receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<CardPresentationStateCoordinator>(this), handler](const T& value) {
            if (weak) {
                if constexpr (std::is_invocable_v<Handler, CardPresentationStateCoordinator*, const T&>)
                    std::invoke(handler, weak.data(), value);
                else
                    std::invoke(handler, weak.data());
            }
        })
        .storeIn(m_cancellables);
}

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
    // The order is part of the behaviour: rules that receive on the same turn run in this order.
    setupDashboardCardSubscribers();
    setupSelectedPointOfInterestSubscribers();
    setupSelectedParkingSubscribers();
    // Last, after every card's own rules.
    setupRequiresFullScreenSubscriber();
}

CardPresentationStateCoordinator::~CardPresentationStateCoordinator() = default;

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

void CardPresentationStateCoordinator::hidePinOnMapDetailPopup()
{
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setSelectedSearchResultCardPresented(false);
    // The pins of results shown on the map stay.
    if (m_viewState.searchItemsOnMapPresented())
        return;
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    mapStore.reloadFavouriteAnnotations();
}

void CardPresentationStateCoordinator::hideBanner()
{
    m_alertStore.setIsShowBanner(false);
    if (!m_alertStore.isShowBanner())
        m_alertStore.resetStore();
}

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
    if (!annotation)
        return;
    auto& mapStore = m_store.mapStore();
    hideBanner();
    hidePinOnMapDetailPopup();
    m_viewState.setPOIParkingDetailsCardPresented(false);
    mapStore.setSelectedParkingAnnotation(nullptr);
    mapStore.setSelectedAnnotation(annotation);
    if (const auto previous = m_store.pointOfInterestDetailsStore())
        previous->cancelFetchDetails();

    // A favourite stop opens on the routes its favourite departures follow.
    const QString& stopId = annotation->pointID();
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
