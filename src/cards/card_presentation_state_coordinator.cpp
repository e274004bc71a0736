#include "cards/card_presentation_state_coordinator.h"

#include "backend/user_store.h"
#include "kit/lumra_constants.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "map/map_store.h"
#include "map/parking_time_store.h"
#include "model/favourite_item.h"
#include "model/user.h"
#include "platform/notification_center.h"
#include "rx/combine_latest.h"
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
    setupParkingTimeChangedSubscriber();
    setupSortByParkingTimeChangedSubscriber();
    setupZoomInToViewDetailSubscriber();
    setupLongPressAllowanceSubscriber();
    setupFavouriteDataBasedOnUserInfoSubscriber();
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

// --- Favourite pins on the map ---

void CardPresentationStateCoordinator::presentFavouriteItemOnMap(
    const std::shared_ptr<const model::FavouriteItem>& item, bool unFavourited)
{
    if (!item)
        return;
    auto pins = m_store.mapStore().pinOnMapAnnotations();
    const auto pin = map::FavouritePinOnMapAnnotation::create(
        map::FavouritePlace{item->id(), item->name(), item->address(), item->lat(), item->lng(),
                            item->type()},
        unFavourited);
    const auto same = std::find_if(pins.begin(), pins.end(), [&](const map::PinOnMapAnnotationPtr& existing) {
        return existing && existing->pointId() == item->id();
    });
    if (same != pins.end())
        *same = pin;
    else
        pins.append(pin);
    QList<CardPresentationViewState::SearchItemOnMap> data;
    for (const auto& each : pins)
        data.append(each);
    m_viewState.presentSearchItemsOnMap().send({data, true});
}

// --- Parking time and sort, zoom hint and long press ---
// These rules run in the call that changes what they watch, not on a later turn.

namespace {
// How long the map is given to move to the user before parking is queried there.
constexpr rx::Scheduler::Duration parkingAroundUserDelay{300};
// The hint to zoom in is shown at this zoom level and further out.
constexpr double parkingDetailZoomLevel = 14.0;
} // namespace

void CardPresentationStateCoordinator::setupParkingTimeChangedSubscriber()
{
    auto& mapStore = m_store.mapStore();
    const QPointer<CardPresentationStateCoordinator> weak(this);
    const map::FilterPOIType initial = mapStore.filterActive();
    mapStore.filterActivePublisher()
        .withPrevious(initial)
        .sink([weak](const std::pair<std::optional<map::FilterPOIType>, map::FilterPOIType>& pair) {
            if (weak)
                weak->filterActiveChanged(pair.first.value_or(pair.second), pair.second);
        })
        .storeIn(m_cancellables);
    m_viewState.isParkingTimePickerPresentedPublisher()
        .removeDuplicates()
        .sink([weak](bool presented) {
            if (weak)
                weak->parkingTimePickerPresentedChanged(presented);
        })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::filterActiveChanged(map::FilterPOIType previous,
                                                           map::FilterPOIType filter)
{
    if (previous == filter || filter != map::FilterPOIType::parking)
        return;
    auto& mapStore = m_store.mapStore();
    if (m_store.selectedSearchResult()) {
        fetchParkingOnNextTurn(false, false);
        return;
    }
    mapStore.repositionWithUsersLocation();
    rx::Scheduler::main()
        .postAfter(parkingAroundUserDelay,
                   [weak = QPointer<CardPresentationStateCoordinator>(this)] {
                       if (weak)
                           weak->m_store.mapStore().retryFetchPOIParking(true, false);
                   })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::parkingTimePickerPresentedChanged(bool presented)
{
    // A new stay may have been picked, whatever layer is shown.
    if (!presented)
        m_store.mapStore().retryFetchPOIParking(false, true);
}

void CardPresentationStateCoordinator::setupSortByParkingTimeChangedSubscriber()
{
    auto& mapStore = m_store.mapStore();
    const QPointer<CardPresentationStateCoordinator> weak(this);
    m_viewState.showSortByParkingTimePickerPresentedPublisher()
        .removeDuplicates()
        .sink([weak](bool) {
            if (weak)
                weak->m_store.mapStore().resortParking();
        })
        .storeIn(m_cancellables);
    using PlacePtr = map::MapStore::LocationSearchResultPtr;
    mapStore.selectedSearchResultPublisher()
        .withPrevious(PlacePtr())
        .sink([weak](const std::pair<std::optional<PlacePtr>, PlacePtr>& pair) {
            if (weak)
                weak->mapSearchResultChanged(pair.first.value_or(nullptr), pair.second);
        })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::mapSearchResultChanged(
    const map::MapStore::LocationSearchResultPtr& previous,
    const map::MapStore::LocationSearchResultPtr& place)
{
    if (m_store.mapStore().lastFilterActive() != map::FilterPOIType::parking)
        return;
    if (!previous && !place)
        return;
    if (previous && place && previous->id() == place->id())
        return;
    fetchParkingOnNextTurn(false, true);
}

void CardPresentationStateCoordinator::fetchParkingOnNextTurn(bool shouldUseUserPosition, bool forceReload)
{
    // Called while the map store is about to change: the query reads the place and the filter it is
    // given, so it waits until they hold.
    rx::Scheduler::main().post(
        [weak = QPointer<CardPresentationStateCoordinator>(this), shouldUseUserPosition, forceReload] {
            if (weak)
                weak->m_store.mapStore().retryFetchPOIParking(shouldUseUserPosition, forceReload);
        });
}

void CardPresentationStateCoordinator::setupZoomInToViewDetailSubscriber()
{
    auto& mapStore = m_store.mapStore();
    rx::combineLatest(mapStore.filterActivePublisher(), mapStore.mapRegionPublisher(),
                      [](map::FilterPOIType filter, const std::optional<model::MapRegion>& region) {
                          // A zoom level that is not a number compares false.
                          return filter == map::FilterPOIType::parking && region &&
                                 region->zoomLevel <= parkingDetailZoomLevel;
                      })
        .sink([weak = QPointer<map::MapStore>(&mapStore)](bool show) {
            if (weak && weak->shouldShowZoomingToViewParkings() != show)
                weak->setShouldShowZoomingToViewParkings(show);
        })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::setupLongPressAllowanceSubscriber()
{
    auto& mapStore = m_store.mapStore();
    rx::combineLatest(m_viewState.selectedSearchResultCardPresentedPublisher(),
                      m_viewState.dashboardCardPresentedPublisher(),
                      m_viewState.findingOnMapPresentedPublisher(),
                      m_viewState.pinOnMapDetailInfoCardPresentedPublisher(),
                      [](bool searchResultCard, bool dashboard, bool findingOnMap, bool pinCard) {
                          return !searchResultCard && (dashboard || findingOnMap || pinCard);
                      })
        .sink([weak = QPointer<map::MapStore>(&mapStore)](bool allowed) {
            if (weak)
                weak->setShouldAllowLongPress(allowed);
        })
        .storeIn(m_cancellables);
}

// --- Favourites of the signed-in user ---

void CardPresentationStateCoordinator::setupFavouriteDataBasedOnUserInfoSubscriber()
{
    receiveOnMain(m_services.userStore.userPublisher(), &CardPresentationStateCoordinator::userChanged);
    const QPointer<CardPresentationStateCoordinator> weak(this);
    m_services.notifications
        .observe(QString(kit::NotificationName::signInSuccessNotification),
                 [weak](const QVariant&) {
                     if (weak)
                         weak->signInSucceeded();
                 })
        .storeIn(m_cancellables);
    m_services.notifications
        .observe(QString(kit::NotificationName::signInFailorCancelNotification),
                 [weak](const QVariant&) {
                     if (weak)
                         weak->signInAbandoned();
                 })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::userChanged(const std::optional<model::User>& user)
{
    auto& favourites = m_services.favouritesSession;
    if (user) {
        // A failed fetch leaves the pins and marks as they are; the favourites store reports it.
        favourites.fetchFavouritesFromServer()
            .sink([weak = QPointer<CardPresentationStateCoordinator>(this)](const rx::Unit&) {
                if (!weak)
                    return;
                weak->m_store.mapStore().rebuildFavouriteAnnotationsItem();
                weak->refreshStopMarks();
            })
            .storeIn(m_cancellables);
        return;
    }
    favourites.setFavouriteItems({});
    for (const auto& stopStore : favourites.favouritePOIItemsStore()) {
        if (stopStore)
            stopStore->cancelFetchDetails();
    }
    favourites.setFavouritePOIItemsStore({});
    favourites.setFavouritePOIItems({});
    m_store.mapStore().rebuildFavouriteAnnotationsItem();
    refreshStopMarks();
}

void CardPresentationStateCoordinator::refreshStopMarks()
{
    auto& mapStore = m_store.mapStore();
    const auto markers = mapStore.pointAnnotations().value_or(QList<map::PointOfInterestAnnotationPtr>());
    if (!m_services.userStore.user()) {
        for (const auto& marker : markers) {
            if (marker && marker->isFavourited())
                marker->setIsFavourited(false);
        }
    }
    // Emptied first, so that the map draws every marker again with its mark.
    if (!mapStore.pointAnnotations())
        return;
    mapStore.setPointAnnotations(QList<map::PointOfInterestAnnotationPtr>());
    mapStore.setPointAnnotations(markers);
}

void CardPresentationStateCoordinator::signInSucceeded()
{
    // Each waiting action is resumed once: its mark is cleared as it is taken, so that a later sign-in
    // does not run it again.
    if (m_viewState.shouldContinueHandleFavouriteItem()) {
        const auto action = m_viewState.heldFavouriteItemAction();
        m_viewState.setShouldContinueHandleFavouriteItem(false);
        if (action == CardPresentationViewState::FavouriteItemAction::searchItem)
            continueHandleFavouriteSeachItemAction();
        else
            continueHandleFavouriteItemAction();
    } else if (m_viewState.shouldContinueHandleAddFavouriteItem()) {
        m_viewState.setShouldContinueHandleAddFavouriteItem(false);
        m_viewState.setIsAddNewFavouriteViaLocationSearch(true);
        m_viewState.presentSearchDestinationView().send(rx::Unit());
    }
}

void CardPresentationStateCoordinator::signInAbandoned()
{
    m_viewState.setShouldContinueHandleFavouriteItem(false);
    m_viewState.setShouldContinueHandleAddFavouriteItem(false);
}

void CardPresentationStateCoordinator::continueHandleFavouriteItemAction()
{
    m_viewState.setEditFavoutiteItemCardPresented(true);
    auto& mapStore = m_store.mapStore();
    if (const auto marker = mapStore.selectedAnnotation()) {
        marker->setIsOnEditing(true);
        // Assigned again so that its observers see the change.
        mapStore.setSelectedAnnotation(marker);
    }
}

void CardPresentationStateCoordinator::continueHandleFavouriteSeachItemAction()
{
    const auto place = m_store.selectedSearchResult();
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setEditFavoutiteItemCardPresented(true);
    if (!place)
        return;
    auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(place);
    if (!favourite)
        favourite = model::FavouriteItem::draftItem(*place, model::FavouriteType::other);
    presentFavouriteItemOnMap(favourite, false);
    m_store.setSelectedSearchResult(favourite);
}

std::function<void()> CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction() const
{
    const auto marker = m_store.mapStore().selectedAnnotation();
    if (!marker)
        return {};
    return [weak = QPointer<CardPresentationViewState>(&m_viewState), marker] {
        if (weak)
            weak->presentPointOfInterestDetailsCard().send(marker);
    };
}

} // namespace cards
