#include "cards/card_presentation_state_coordinator.h"

#include "backend/search_place_data_source.h"
#include "backend/user_store.h"
#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_constants.h"
#include "kit/lumra_ui_color.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "map/map_store.h"
#include "map/parking_time_store.h"
#include "model/encoded_polyline.h"
#include "model/favourite_item.h"
#include "model/geojson_decoder.h"
#include "model/journey_detail_item.h"
#include "model/user.h"
#include "platform/console.h"
#include "platform/notification_center.h"
#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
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
    setupSearchDestinationSubscribers();
    setupSearchResultSubscribers();
    setupJourneySearchSubscribers();
    setupJourneyDetailsSubscribers();
    setupMapLoadingErrorSubscribers();
    setupPickerDateTimeSubscribers();
    setupTurnByTurnSubscribers();
    setupPinOnMapSubscribers();
    setupViewSearchItemsOnMapSubscribers();
    setupFavouritePinOnMapSubscribers();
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

// --- Destination search, chosen place, journey planner, journey details, guidance, map error, date
// picker, dropped pins, results on the map and favourite pins ---

namespace {

// A point of the map as a place's geometry.
model::Geometry geometryOf(const map::PinOnMapAnnotation& pin)
{
    const mapkit::LatLng& point = pin.pointAnnotation().point;
    return model::Geometry::point(point.latitude, point.longitude);
}

// A pressed point the lookup could not name.
std::shared_ptr<const model::DestinationResult> unknownPlace(const map::PinOnMapAnnotation& pin)
{
    const QString text = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
    return std::make_shared<model::DestinationResult>(pin.reuseIdentifier(), geometryOf(pin), text, text,
                                                      std::nullopt);
}

// The pin of a favourite place among the pins on the map.
map::FavouritePlace favouritePlace(const model::FavouriteItem& item)
{
    return map::FavouritePlace{item.id(), item.name(), item.address(), item.lat(), item.lng(), item.type()};
}

std::optional<model::Coordinate> mapCenterCoordinate(const map::MapStore& mapStore)
{
    if (const auto& region = mapStore.mapRegion())
        return region->centerCoordinate;
    return std::nullopt;
}

} // namespace

void CardPresentationStateCoordinator::setupSearchDestinationSubscribers()
{
    receiveOnMain(m_viewState.presentSearchDestinationView().publisher(),
                  &CardPresentationStateCoordinator::presentSearchDestinationView);
}

void CardPresentationStateCoordinator::presentSearchDestinationView()
{
    // Made once and reused, so its centre stays that of the first opening.
    if (const auto& search = m_store.searchDestinationStore()) {
        search->cancelSearch();
        search->setSearchText(QString());
        search->setSearchResults({});
    } else {
        m_store.setSearchDestinationStore(
            m_services.destinationSearch.makeStore(mapCenterCoordinate(m_store.mapStore())));
    }
    m_viewState.withAnimation(m_animation, [this] {
        m_store.setSelectedSearchResult(nullptr);
        m_viewState.setSelectedSearchResultCardPresented(false);
        m_viewState.setSearchDestinationViewPresented(true);
    });
}

void CardPresentationStateCoordinator::setupSearchResultSubscribers()
{
    receiveOnMain(m_viewState.presentSelectedSearchResultView().publisher(),
                  &CardPresentationStateCoordinator::presentSelectedSearchResultView);
    receiveOnMain(m_viewState.selectedSearchResultCardPresentedPublisher().dropFirst(),
                  &CardPresentationStateCoordinator::closeSearchBehindNewCard);
    receiveOnMain(m_viewState.editFavoutiteItemCardPresentedPublisher().dropFirst(),
                  &CardPresentationStateCoordinator::closeSearchBehindNewCard);
    // Synchronous: the map sees the chosen place in the same call that changes it.
    m_store.selectedSearchResultPublisher()
        .sink([&mapStore = m_store.mapStore()](const CardPresentationStore::LocationSearchResultPtr& result) {
            mapStore.setSelectedSearchResult(result);
        })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::presentSelectedSearchResultView(
    const CardPresentationViewState::LocationSearchResultPtr& result)
{
    if (!result)
        return;
    m_viewState.withAnimation(m_animation, [this, &result] {
        if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
            // The editor opens on an unsaved favourite for the place; it clears the mark itself.
            const auto draft = std::make_shared<model::FavouriteItem>(
                model::FavouriteItem::draftItem(*result, model::FavouriteType::other));
            m_viewState.setEditFavoutiteItemCardPresented(true);
            presentFavouriteItemOnMap(*draft, false);
            m_store.setSelectedSearchResult(draft);
            return;
        }
        m_store.setSelectedSearchResult(result);
        m_viewState.setSelectedSearchResultCardPresented(true);
    });
}

void CardPresentationStateCoordinator::closeSearchBehindNewCard(bool presented)
{
    if (!presented)
        return;
    m_viewState.withAnimation(m_animation, [this] {
        if (m_viewState.searchDestinationViewPresented())
            m_viewState.setSearchDestinationViewPresented(false);
    });
}

void CardPresentationStateCoordinator::presentFavouriteItemOnMap(const model::FavouriteItem& item,
                                                                 bool unFavourited)
{
    auto pins = m_store.mapStore().pinOnMapAnnotations();
    const auto pin = map::FavouritePinOnMapAnnotation::create(favouritePlace(item), unFavourited);
    const auto found = std::find_if(pins.begin(), pins.end(), [&item](const map::PinOnMapAnnotationPtr& p) {
        return p && p->pointId() == item.id();
    });
    if (found != pins.end())
        *found = pin;
    else
        pins.append(pin);
    // The map's pins change when the request is served.
    CardPresentationViewState::SearchItemsOnMapRequest request{{}, true};
    for (const auto& shown : pins)
        request.data.append(shown);
    m_viewState.presentSearchItemsOnMap().send(request);
}

void CardPresentationStateCoordinator::setupJourneySearchSubscribers()
{
    receiveOnMain(m_viewState.presentJourneySearchView().publisher(),
                  &CardPresentationStateCoordinator::presentJourneySearchView);
}

void CardPresentationStateCoordinator::presentJourneySearchView(
    const CardPresentationViewState::JourneySearchRequest& request)
{
    auto& mapStore = m_store.mapStore();
    // The layer to bring back when the home card returns.
    mapStore.setLastFilterActive(mapStore.filterActive());
    if (const auto& previous = m_store.journeySearchStore())
        previous->reset();
    m_store.setJourneySearchStore(
        m_services.journeyPlanner.makeStore(request.source, request.target, mapCenterCoordinate(mapStore)));
    m_viewState.withAnimation(m_animation, [this] {
        m_viewState.setJourneySearchViewPresented(true);
        m_store.setSelectedSearchResult(nullptr);
        m_viewState.setSelectedSearchResultCardPresented(false);
    });
}

void CardPresentationStateCoordinator::setupJourneyDetailsSubscribers()
{
    receiveOnMain(m_viewState.presentJourneyDetailsCard().publisher(),
                  &CardPresentationStateCoordinator::presentJourneyDetailsCard);
    receiveOnMain(
        m_viewState.journeyDetailsCardPresentedPublisher().filter([](bool presented) { return !presented; }),
        &CardPresentationStateCoordinator::journeyDetailsCardClosed);
}

void CardPresentationStateCoordinator::presentJourneyDetailsCard(
    const CardPresentationViewState::JourneyDetailItemPtr& item)
{
    if (!item)
        return;
    // The distance of each instruction from the previous one, from what remains after each. Without
    // both remaining distances the step keeps what it has; a later step never counts as behind.
    if (auto& directions = item->directions; directions && directions->size() >= 2) {
        const QList<model::Direction> before = *directions;
        for (qsizetype i = 1; i < before.size(); ++i) {
            const auto& previous = before.at(i - 1).remaining.distanceMeters;
            const auto& current = before.at(i).remaining.distanceMeters;
            if (previous && current)
                (*directions)[i].setDistanceForward(std::max(0.0, *previous - *current));
        }
    }
    m_services.userStore.setMainRouteId(item->routeId);
    m_store.setJourneyDetailsItem(item);
    auto& mapStore = m_store.mapStore();
    mapStore.setJourneyDetailsItem(item);
    mapStore.setFromToCoordinates(map::MapStore::FromTo{item->fromDestination, item->toDestination});

    QList<map::PolylineRoute> routes;
    for (const auto& leg : item->journeyTripChain) {
        map::PolylineRoute route;
        route.id = leg.id;
        if (const auto points = model::EncodedPolyline::decode(leg.leg.encodedPolyline)) {
            for (const auto& point : *points)
                route.coordinates.append(mapkit::LatLng{point.latitude, point.longitude});
        }
        if (leg.route)
            route.lineColor = kit::ColorConversion::fromHex(leg.route->hexColor);
        else
            route.setLineColor(kit::LumraUIColor::Transport::routeColor(leg.type));
        route.type = leg.type;
        routes.append(route);
    }
    mapStore.setPolylineRoutes(routes);
    mapStore.setPreferCycleStyle(item->isOnlyCycleJourney);
    mapStore.setFilterActive(item->isOnlyCycleJourney ? map::FilterPOIType::cycling
                                                      : map::FilterPOIType::public_transport);
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setJourneyDetailsCardPresented(true); });
}

void CardPresentationStateCoordinator::journeyDetailsCardClosed()
{
    m_viewState.withAnimation(m_animation, [this] {
        m_store.setJourneyDetailsItem(nullptr);
        auto& mapStore = m_store.mapStore();
        mapStore.setJourneyDetailsItem(nullptr);
        mapStore.setFromToCoordinates(std::nullopt);
        mapStore.setPolylineRoutes(std::nullopt);
        mapStore.setPreferCycleStyle(false);
    });
}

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

void CardPresentationStateCoordinator::setupPickerDateTimeSubscribers()
{
    receiveOnMain(m_viewState.presentPickerDateTimeView().publisher(),
                  &CardPresentationStateCoordinator::presentPickerDateTimeView);
}

void CardPresentationStateCoordinator::presentPickerDateTimeView()
{
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPickerDateTimePresented(true); });
}

void CardPresentationStateCoordinator::setupTurnByTurnSubscribers()
{
    receiveOnMain(m_viewState.presentTbTNavigation().publisher(),
                  &CardPresentationStateCoordinator::presentTbTNavigation);
}

void CardPresentationStateCoordinator::presentTbTNavigation(
    const CardPresentationViewState::JourneyDetailItemPtr& item)
{
    m_viewState.withAnimation(m_animation, [this, &item] {
        if (const auto& previous = m_store.turnByTurnNavigationStore())
            previous->reset();
        // The guidance follows the journey on a cycling map of its own; the screen's map is left as is.
        auto mapStore = std::make_unique<map::MapStore>(
            m_services.mapData, m_services.usersLocation, m_services.mapConfiguration,
            map::MapStoreType::cycling, new map::ParkingTimeStore,
            m_services.makeOffers ? m_services.makeOffers() : std::make_shared<map::OfferDiscountSource>(),
            m_services.favourites);
        m_store.setTurnByTurnNavigationStore(
            m_services.guidance.makeStore(std::move(mapStore), item, false, false));
        m_store.setTurnByTurnNavigationState(m_services.guidance.makeViewState());
        m_viewState.setTurnbyTurnNavigationPresented(true);
    });
}

void CardPresentationStateCoordinator::setupPinOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentPinOnMapCard().publisher(),
                  &CardPresentationStateCoordinator::presentPinOnMapCard);
    // A closed card is never reopened by the lookup of its pin. Synchronous, so that no answer lands
    // between the close and the cancel.
    const auto cancelWhenClosed = [weak = QPointer<CardPresentationStateCoordinator>(this)](bool presented) {
        if (!presented && weak)
            weak->cancelPlaceSearch();
    };
    m_viewState.pinOnMapDetailInfoCardPresentedPublisher().sink(cancelWhenClosed).storeIn(m_cancellables);
    m_viewState.editFavoutiteItemCardPresentedPublisher().sink(cancelWhenClosed).storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::presentPinOnMapCard(
    const CardPresentationViewState::PinOnMapCardRequest& request)
{
    const auto& pin = request.pin;
    if (!pin)
        return;
    auto& mapStore = m_store.mapStore();
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    mapStore.setSelectedAnnotation(nullptr);
    m_viewState.setPOIParkingDetailsCardPresented(false);
    mapStore.setSelectedParkingAnnotation(nullptr);
    if (!request.isForReviewing && !mapStore.shouldAllowLongPress())
        return;
    // The answer for another pin would name this one's card.
    if (m_placeSearchPin != pin)
        cancelPlaceSearch();

    const bool reviewing = request.isForReviewing;
    const auto place = std::make_shared<model::DestinationResult>(
        pin->pointId(), geometryOf(*pin), reviewing ? pin->name() : QString(),
        reviewing ? pin->address() : QString(), QString());
    handleDestinationResult(pin, place, reviewing);
    if (!reviewing) {
        const mapkit::LatLng& point = pin->pointAnnotation().point;
        searchDestination(model::Coordinate{point.latitude, point.longitude, -1, -1}, pin);
    }
}

void CardPresentationStateCoordinator::handleDestinationResult(const map::PinOnMapAnnotationPtr& annotation,
                                                               const DestinationResultPtr& result,
                                                               bool isForReviewing)
{
    auto& mapStore = m_store.mapStore();
    // Two places not named yet are not the same place.
    const QString& id = result->id();
    if (const auto& selected = m_store.selectedSearchResult();
        selected && !id.isEmpty() && selected->id() == id)
        return;
    m_store.setSelectedSearchResult(result);
    if (!id.isEmpty())
        mapStore.reloadFavouriteAnnotations();
    m_viewState.withAnimation(m_animation, [this] {
        if (m_viewState.isAddNewFavouriteViaLocationSearch())
            m_viewState.setEditFavoutiteItemCardPresented(true);
        else
            m_viewState.setPinOnMapDetailInfoCardPresented(true);
    });

    // By identity: every pin not named yet has an empty id.
    auto pins = mapStore.pinOnMapAnnotations();
    const auto shown =
        std::find_if(pins.begin(), pins.end(), [&annotation](const map::PinOnMapAnnotationPtr& pin) {
            return map::sameMarker(pin.get(), annotation.get());
        });
    if (shown != pins.end()) {
        (*shown)->setPointId(id);
        if (!id.isEmpty()) {
            for (const auto& favourite : m_services.favourites.favouritePlaceItems()) {
                if (favourite.id() == id) {
                    m_store.setSelectedSearchResult(std::make_shared<model::FavouriteItem>(favourite));
                    break;
                }
            }
        }
        return;
    }
    // A new press replaces the pins of an earlier one or of shown results.
    if (!isForReviewing)
        pins.clear();
    pins.append(annotation);
    mapStore.setPinOnMapAnnotations(pins);
    mapStore.reloadFavouriteAnnotations();
}

void CardPresentationStateCoordinator::searchDestination(const model::Coordinate& coordinate,
                                                         const map::PinOnMapAnnotationPtr& annotation)
{
    cancelPlaceSearch();
    m_placeSearchPin = annotation;
    const QPointer<CardPresentationStateCoordinator> weak(this);
    m_placeSearchCancellable =
        m_services.placeSearch.searchPlaceData(coordinate)
            .receiveOn(rx::Scheduler::main())
            .tryMap([](const QByteArray& body) {
                auto decoded = model::GeoJSONDecoder::decodeSearchDestinationResults(body);
                if (!decoded)
                    throw backend::BackendError::decoding(decoded.error());
                return std::move(decoded).value();
            })
            .sink(
                [weak, annotation](const QList<model::DestinationResult>& results) {
                    if (!weak)
                        return;
                    if (results.isEmpty()) {
                        weak->placeSearchAnswered(annotation, unknownPlace(*annotation));
                        return;
                    }
                    // Named by its address, at the pressed point rather than the result's. A place
                    // without an address takes its own name, else the unknown-location text: an empty
                    // name would leave its card loading for good.
                    const model::DestinationResult& first = results.first();
                    QString name = first.address().value_or(QString());
                    if (name.isEmpty())
                        name = first.name();
                    if (name.isEmpty())
                        name = kit::LocalizedString::Map::FindingOnMap::unknown_location_pin();
                    weak->placeSearchAnswered(annotation, std::make_shared<model::DestinationResult>(
                                                              first.id(), geometryOf(*annotation), name,
                                                              first.address(), first.type()));
                },
                [weak, annotation](const rx::Completion<backend::BackendError>& completion) {
                    if (completion.isFinished())
                        return;
                    platform::Console::print("Error :", completion.error().description());
                    if (weak)
                        weak->placeSearchAnswered(annotation, unknownPlace(*annotation));
                });
}

void CardPresentationStateCoordinator::placeSearchAnswered(const map::PinOnMapAnnotationPtr& annotation,
                                                           const DestinationResultPtr& place)
{
    if (m_placeSearchPin == annotation)
        m_placeSearchPin = nullptr;
    // A pin that has left the map, or whose card has closed, stays gone.
    const auto pins = m_store.mapStore().pinOnMapAnnotations();
    const bool shown =
        std::any_of(pins.begin(), pins.end(), [&annotation](const map::PinOnMapAnnotationPtr& pin) {
            return map::sameMarker(pin.get(), annotation.get());
        });
    const bool cardOpen =
        m_viewState.pinOnMapDetailInfoCardPresented() || m_viewState.editFavoutiteItemCardPresented();
    if (shown && cardOpen)
        handleDestinationResult(annotation, place, false);
}

void CardPresentationStateCoordinator::cancelPlaceSearch()
{
    m_placeSearchCancellable.cancel();
    m_placeSearchPin = nullptr;
}

void CardPresentationStateCoordinator::setupViewSearchItemsOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentSearchItemsOnMap().publisher(),
                  &CardPresentationStateCoordinator::presentSearchItemsOnMap);
}

void CardPresentationStateCoordinator::presentSearchItemsOnMap(
    const CardPresentationViewState::SearchItemsOnMapRequest& request)
{
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    QList<map::PinOnMapAnnotationPtr> pins;
    for (const auto& item : request.data) {
        if (const auto* pin = std::get_if<map::PinOnMapAnnotationPtr>(&item)) {
            if (*pin)
                pins.append(*pin);
            continue;
        }
        const auto& row = std::get<SearchDestinationListItemPtr>(item);
        if (!row)
            continue;
        const model::Geometry geometry = row->destinationResult().geometry();
        auto pin =
            std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{geometry.latitude, geometry.longitude});
        pin->setPointId(row->destinationResult().id());
        pin->setName(row->name());
        pin->setAddress(row->address().value_or(QString()));
        if (const auto& type = row->type()) {
            if (const auto locationType = model::locationTypeFromRawValue(*type))
                pin->setLocationType(*locationType);
        }
        pins.append(pin);
    }
    mapStore.setPinOnMapAnnotations(mapStore.pinOnMapAnnotations() + pins);
    mapStore.reloadFavouriteAnnotations();
    if (request.forceHideDashboard)
        m_viewState.withAnimation(m_animation, [this] { m_viewState.setDashboardCardPresented(false); });
}

void CardPresentationStateCoordinator::setupFavouritePinOnMapSubscribers()
{
    receiveOnMain(m_viewState.presentFavouritedPinOnMapCard().publisher(),
                  &CardPresentationStateCoordinator::presentFavouritedPinOnMapCard);
}

void CardPresentationStateCoordinator::presentFavouritedPinOnMapCard(
    const map::FavouriteItemAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    auto& mapStore = m_store.mapStore();
    m_viewState.setPOIParkingDetailsCardPresented(false);
    mapStore.setSelectedParkingAnnotation(nullptr);
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    mapStore.setSelectedAnnotation(nullptr);
    m_viewState.setSelectedSearchResultCardPresented(false);

    const auto favourites = m_services.favourites.favouritePlaceItems();
    const auto found =
        std::find_if(favourites.begin(), favourites.end(), [&annotation](const model::FavouriteItem& item) {
            return item.id() == annotation->pointId();
        });
    if (found == favourites.end())
        return;
    mapStore.setPinOnMapAnnotations({});
    m_store.setSelectedSearchResult(nullptr);

    const QPointer<CardPresentationStateCoordinator> weak(this);
    rx::Scheduler::main()
        .postAfter(std::chrono::milliseconds(100),
                   [weak, favourite = *found] {
                       if (!weak)
                           return;
                       weak->presentFavouriteItemOnMap(favourite, false);
                       weak->m_store.setSelectedSearchResult(
                           std::make_shared<model::FavouriteItem>(favourite));
                       weak->m_store.mapStore().reloadFavouriteAnnotations();
                       weak->m_viewState.setPinOnMapDetailInfoCardPresented(true);
                   })
        .storeIn(m_cancellables);
}

void CardPresentationStateCoordinator::quickSelectFavouriteItemForRouting(const model::FavouriteItem& item)
{
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    presentFavouriteItemOnMap(item, false);
    const auto chosen = std::make_shared<model::FavouriteItem>(item);
    m_store.setSelectedSearchResult(chosen);
    mapStore.setSelectedSearchResult(chosen);
    mapStore.reloadFavouriteAnnotations();
    m_viewState.setPinOnMapDetailInfoCardPresented(true);
}

void CardPresentationStateCoordinator::quickSelectFavouritePOIItemForRouting(
    const model::PointOfInterest& pointOfInterest)
{
    auto& mapStore = m_store.mapStore();
    mapStore.setLastFilterActive(map::FilterPOIType::public_transport);
    mapStore.setFilterActive(map::FilterPOIType::public_transport);

    map::PointOfInterestAnnotationPtr marker;
    if (const auto& markers = mapStore.pointAnnotations()) {
        const auto found = std::find_if(markers->begin(), markers->end(),
                                        [&pointOfInterest](const map::PointOfInterestAnnotationPtr& m) {
                                            return m && m->pointID() == pointOfInterest.id;
                                        });
        if (found != markers->end())
            marker = *found;
    }
    if (!marker) {
        // Not among the loaded markers: one at the stop's own position.
        marker = std::make_shared<map::PointOfInterestAnnotation>(pointOfInterest.type, pointOfInterest.id);
        marker->setPointAnnotation(mapkit::PointAnnotation(
            mapkit::LatLng{pointOfInterest.geometry.latitude, pointOfInterest.geometry.longitude},
            pointOfInterest.id));
    }
    marker->setIsFavourited(true);
    mapStore.setSelectedAnnotation(marker);
    m_viewState.presentPointOfInterestDetailsCard().send(marker);
}

// --- Parking time and sort, zoom hint and long press ---
// These rules run in the call that changes what they watch, not on a later turn.

namespace {
// How long the map is given to move to the user before parking is queried there.
constexpr rx::Scheduler::Duration parkingAroundUserDelay{300};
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
    if (previous == filter)
        return;
    auto& mapStore = m_store.mapStore();
    // Back on the stops from a layer the map moves under without asking for stops: with the map at
    // rest the region query sees no move, and the stops kept may be of an area left long ago.
    const bool movableLayer =
        previous == map::FilterPOIType::parking || previous == map::FilterPOIType::cycling;
    if (movableLayer && filter == map::FilterPOIType::public_transport &&
        mapStore.lastFilterActive() == map::FilterPOIType::public_transport) {
        fetchStopsOnNextTurn();
        return;
    }
    if (filter != map::FilterPOIType::parking)
        return;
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

void CardPresentationStateCoordinator::fetchStopsOnNextTurn()
{
    rx::Scheduler::main().post([weak = QPointer<CardPresentationStateCoordinator>(this)] {
        if (weak && weak->m_store.mapStore().lastFilterActive() == map::FilterPOIType::public_transport)
            weak->m_store.mapStore().retryFetchPointsOfInterest();
    });
}

void CardPresentationStateCoordinator::setupZoomInToViewDetailSubscriber()
{
    auto& mapStore = m_store.mapStore();
    rx::combineLatest(mapStore.filterActivePublisher(), mapStore.mapRegionPublisher(),
                      [](map::FilterPOIType filter, const std::optional<model::MapRegion>& region) {
                          // A zoom level that is not a number compares false.
                          return filter == map::FilterPOIType::parking && region &&
                                 region->zoomLevel <= map::MapStore::parkingListZoomLevel;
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
        favourite = std::make_shared<const model::FavouriteItem>(
            model::FavouriteItem::draftItem(*place, model::FavouriteType::other));
    presentFavouriteItemOnMap(*favourite, false);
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
