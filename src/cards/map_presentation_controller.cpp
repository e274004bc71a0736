#include "cards/map_presentation_controller.h"

#include "backend/features_configuration.h"
#include "backend/user_location_data_source.h"
#include "backend/user_store.h"
#include "kit/localized_string.h"
#include "map/parking_filter_store.h"
#include "map/parking_time_store.h"
#include "map/poi_parking_annotation.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"
#include "model/localized_text.h"
#include "platform/geodesic.h"
#include "rx/scheduler.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace cards {

namespace {

using namespace std::chrono_literals;

// The end of guidance moves the map and opens the feedback form this long after the cards close.
constexpr auto afterGuidanceDelay = 500ms;

} // namespace

MapPresentationController::MapPresentationController(CardPresentationStateCoordinator& coordinator,
                                                     Services services, QObject* parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_store(coordinator.store())
    , m_viewState(coordinator.viewState())
    , m_rules(m_store, m_viewState)
    , m_services(services)
    , m_nickNameInputModel(std::make_unique<kit::LimitedTextModel>(nickNameLimit))
    , m_mapViewSubjects(std::make_unique<map::MapViewSubjects>())
{
    if (services.locationManager && services.notifications)
        m_mapViewServices =
            std::make_unique<map::MapViewServices>(*services.locationManager, *services.notifications);
    // The map's selections are the view state's requests; where the payloads differ they are passed on.
    m_mapViewSubjects->selectedPointOfInterestAnnotation = &m_viewState.presentPointOfInterestDetailsCard();
    m_mapViewSubjects->selectedPOIParkingAnnotation = &m_viewState.presentPOIParkingDetailsCard();
    m_mapViewSubjects->selectedFavouriteItemAnnotation = &m_viewState.presentFavouritedPinOnMapCard();
    m_mapViewSubjects->selectedPinOnMapAnnotation = &m_selectedPin;
    m_mapViewSubjects->mapRegionChanging = &m_mapRegionChanging;
    m_mapViewSubjects->mapLoadingError = &m_mapLoadingError;
    m_selectedPin.publisher()
        .sink([this](const map::MapViewSubjects::PinSelection& selection) {
            m_viewState.presentPinOnMapCard().send({selection.pin, selection.isForReviewing});
        })
        .storeIn(m_cancellables);
    m_mapLoadingError.publisher()
        .sink([this](const std::optional<backend::BackendError>& error) {
            m_viewState.mapLoadingError().send(error ? std::optional(error->localizedDescription())
                                                     : std::nullopt);
        })
        .storeIn(m_cancellables);

    const auto redrawOnChange = [this](const rx::ObservableObject& object, bool updatesMapView) {
        object.objectWillChange()
            .sink([this, updatesMapView](rx::Unit) { scheduleRedraw(updatesMapView); })
            .storeIn(m_cancellables);
    };
    redrawOnChange(m_viewState, true);
    redrawOnChange(m_store, true);
    redrawOnChange(m_store.mapStore(), false);
    // The filter bar's rule: each filter closes the cards that do not belong to its layer.
    m_store.mapStore()
        .filterActivePublisher()
        .sink([this](map::FilterPOIType filter) { filterActiveChanged(filter); })
        .storeIn(m_cancellables);

    // The first redraw, like any other, on the next turn.
    scheduleRedraw();
}

MapPresentationController::~MapPresentationController() = default;

kit::LumraBannerStore* MapPresentationController::alertStore() const
{
    return &m_coordinator.alertStore();
}

void MapPresentationController::setScreenHeight(qreal height)
{
    if (qFuzzyCompare(m_screenHeight, height))
        return;
    m_screenHeight = height;
    Q_EMIT geometryChanged();
    scheduleRedraw();
}

void MapPresentationController::setJourneyDetailsCardTop(qreal top)
{
    if (m_journeyDetailsCardTop == top)
        return;
    m_journeyDetailsCardTop = top;
    Q_EMIT geometryChanged();
    scheduleRedraw();
}

void MapPresentationController::setSafeAreaBottom(qreal inset)
{
    if (qFuzzyCompare(m_safeAreaBottom, inset))
        return;
    m_safeAreaBottom = inset;
    Q_EMIT geometryChanged();
    scheduleRedraw();
}

QString MapPresentationController::selectedPlaceName() const
{
    const auto& place = m_store.selectedSearchResult();
    return place ? place->name() : QString();
}

QList<int> MapPresentationController::sortPickerItems() const
{
    return {static_cast<int>(model::ParkingSortType::price),
            static_cast<int>(model::ParkingSortType::distance)};
}

// --- The parking distance line ---

ParkingETAInfo MapPresentationController::makeParkingDistanceInfo() const
{
    const auto& mapStore = m_store.mapStore();
    ParkingETAInfo info;
    QString from;
    if (const auto& place = mapStore.selectedSearchResult()) {
        from = kit::LocalizedString::Shared::from() + QLatin1Char(' ') + place->name();
        info.nearbyDestination = true;
    } else if (m_services.location.usersLocation().value()) {
        from = kit::LocalizedString::NewParking::moving_from_current_location();
    }
    const auto& carPark = mapStore.selectedParkingAnnotation();
    info.cost = carPark ? carPark->cost : -1.0f;
    info.transportType = info.nearbyDestination ? model::JourneyLegType::walk : model::JourneyLegType::drive;
    const std::optional<model::ETAModel> eta = carPark ? carPark->eta : std::nullopt;
    info.distance = eta && eta->distance ? double(*eta->distance) : -1.0;
    const QString drivingText = eta ? eta->etaText(model::JourneyLegType::drive) : QString();
    const QString walkingText = eta ? eta->etaText(model::JourneyLegType::walk) : QString();
    // The driving text ends in a blank of its own; the walking text is used as it is.
    info.text = drivingText.trimmed() + QLatin1Char(' ') + from;
    if (info.nearbyDestination)
        info.text += QStringLiteral(" \u2022 ") + walkingText;
    return info;
}

// --- The redraw ---

void MapPresentationController::scheduleRedraw(bool updatesMapView)
{
    m_redrawUpdatesMapView = m_redrawUpdatesMapView || updatesMapView;
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    rx::Scheduler::main().post([weak = QPointer<MapPresentationController>(this)] {
        if (weak)
            weak->redraw();
    });
}

void MapPresentationController::redraw()
{
    m_redrawPending = false;
    // The card of a stop or car park that the map no longer selects closes. Only a raised flag is
    // lowered: lowering a lowered one would ask for another redraw, and so on for ever.
    auto& mapStore = m_store.mapStore();
    if (!mapStore.selectedAnnotation() && m_store.pointOfInterestDetailsStore() &&
        m_viewState.pointOfInterestDetailsCardPresented())
        m_viewState.setPointOfInterestDetailsCardPresented(false);
    if (!mapStore.selectedParkingAnnotation() && m_store.pOIParkingDetailsStore() &&
        m_viewState.pOIParkingDetailsCardPresented())
        m_viewState.setPOIParkingDetailsCardPresented(false);

    const MapPresentationLayers layers = evaluateLayers();
    // The sort picker's state is taken when its sheet opens and kept until it closes.
    if (layers.sortPicker && !m_layers.sortPicker) {
        m_sortPickerFilter = mapStore.filterParkingState();
        m_sortPickerSelection =
            m_sortPickerFilter ? m_sortPickerFilter->isSortBy() : model::ParkingSortType::price;
    } else if (!layers.sortPicker) {
        m_sortPickerFilter.reset();
    }
    if (layers.parkingCard && !m_parkingCardFollowsSelection.isActive()) {
        m_parkingCardFollowsSelection = mapStore.selectedParkingAnnotationPublisher().sink(
            [this](const map::POIParkingAnnotationPtr& marker) {
                if (const auto& details = m_store.pOIParkingDetailsStore(); details && marker)
                    details->updateParking(marker);
            });
    } else if (!layers.parkingCard) {
        m_parkingCardFollowsSelection = {};
    }
    if (const QString name = selectedPlaceName(); name != m_selectedPlaceName) {
        m_selectedPlaceName = name;
        Q_EMIT selectedPlaceNameChanged();
    }
    const bool isStopFavourited = evaluateIsStopFavourited();
    const JourneySearchType journeySearchType = evaluateJourneySearchType();
    if (isStopFavourited != m_isStopFavourited || journeySearchType != m_journeySearchType) {
        m_isStopFavourited = isStopFavourited;
        m_journeySearchType = journeySearchType;
        Q_EMIT cardInputsChanged();
    }
    if (layers != m_layers) {
        m_layers = layers;
        Q_EMIT layersChanged();
    }
    if (std::exchange(m_redrawUpdatesMapView, false))
        Q_EMIT mapViewRedrawn();
}

bool MapPresentationController::evaluateIsStopFavourited() const
{
    const auto details = m_store.pointOfInterestDetailsStore();
    if (!details)
        return false;
    const QString id = details->stopId();
    const auto stops = m_store.mapStore().favourites().favouritePOIItems();
    return !id.isEmpty() && std::any_of(stops.begin(), stops.end(),
                                        [&id](const model::PointOfInterest& stop) { return stop.id == id; });
}

MapPresentationController::JourneySearchType MapPresentationController::evaluateJourneySearchType() const
{
    return m_store.mapStore().lastFilterActive() == map::FilterPOIType::cycling ? JourneySearchType::cycle
                                                                                : JourneySearchType::all;
}

void MapPresentationController::filterActiveChanged(map::FilterPOIType filter)
{
    switch (filter) {
    case map::FilterPOIType::public_transport:
        m_viewState.setPOIParkingDetailsCardPresented(false);
        break;
    case map::FilterPOIType::parking:
        m_viewState.setPointOfInterestDetailsCardPresented(false);
        break;
    default:
        m_viewState.setPOIParkingDetailsCardPresented(false);
        m_viewState.setPointOfInterestDetailsCardPresented(false);
        break;
    }
}

// --- The screen actions ---

void MapPresentationController::resetToShowDashboard()
{
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setEditFavoutiteItemCardPresented(false);
    m_viewState.setIsAddNewFavouriteViaLocationSearch(false);
    m_store.setJourneySearchStore(nullptr);
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    mapStore.reloadFavouriteAnnotations();
}

void MapPresentationController::backToDestinationOrJourneySearch()
{
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    const bool fromSearch = m_viewState.findingOnMapPresented() || m_viewState.searchItemsOnMapPresented() ||
                            m_viewState.isAddNewFavouriteViaLocationSearch();
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    m_viewState.presentSearchItemsOnMap().send(
        {{}, m_store.mapStore().filterActive() == map::FilterPOIType::public_transport});
    if (!fromSearch) {
        resetToShowDashboard();
        return;
    }
    m_viewState.setDashboardCardPresented(false);
    if (const auto planner = m_store.journeySearchStore()) {
        // The planner reopens on its search page when it has an end to search from; else no card opens.
        if (planner->toDestination() || planner->fromDestination()) {
            m_viewState.setJourneySearchViewPresented(true);
            planner->setIsSearchPresented(true);
        }
        return;
    }
    m_viewState.setSearchDestinationViewPresented(true);
}

void MapPresentationController::routeToDestination(const LocationSearchResultPtr& source,
                                                   const LocationSearchResultPtr& target)
{
    m_viewState.setJourneySearchViewPresented(true);
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    m_viewState.setPOIParkingDetailsCardPresented(false);
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    mapStore.reloadFavouriteAnnotations();
    m_viewState.presentJourneySearchView().send({source, target});
}

void MapPresentationController::resetToHomeScreenFromTBT(bool finished)
{
    m_viewState.setJourneyDetailsCardPresented(false);
    m_viewState.setJourneySearchViewPresented(false);
    m_viewState.setTurnbyTurnNavigationPresented(false);
    const auto guidance = m_store.turnByTurnNavigationStore();
    if (guidance)
        guidance->stopTracking();

    bool asksFeedback = false;
    if (m_services.isMainEdition) {
        m_services.user.setMainRouteId(std::nullopt);
    } else if (finished) {
        asksFeedback = true;
    } else if (const auto& here = m_services.location.usersLocation().value(); here && guidance) {
        if (const auto destination = guidance->journeyDestination()) {
            double radius = defaultDestinationCompleteMeters;
            if (const auto turnByTurn = m_services.features.turnByTurn();
                turnByTurn && turnByTurn->destinationCompleteMeters)
                radius = *turnByTurn->destinationCompleteMeters;
            asksFeedback = platform::geodesicDistance(here->latitude, here->longitude, destination->latitude,
                                                      destination->longitude) <= radius;
        }
    }
    // Both run whatever happens to the screen meanwhile, on the stores of this moment; the form first.
    if (asksFeedback) {
        rx::Scheduler::main()
            .postAfter(afterGuidanceDelay,
                       [viewState = QPointer<CardPresentationViewState>(&m_viewState)] {
                           if (viewState)
                               viewState->setEndOfTripFeedbackPresented(true);
                       })
            .storeIn(m_cancellables);
    }
    rx::Scheduler::main()
        .postAfter(afterGuidanceDelay,
                   [mapStore = QPointer<map::MapStore>(&m_store.mapStore())] {
                       if (mapStore)
                           mapStore->repositionWithUsersLocation();
                   })
        .storeIn(m_cancellables);
    m_store.mapStore().reloadFavouriteAnnotations();
}

// --- The cards' actions ---

void MapPresentationController::retryMapLoading()
{
    m_viewState.mapLoadingError().send(std::nullopt);
}

void MapPresentationController::openSettings()
{
    m_viewState.setIsSettingPresented(true);
}

void MapPresentationController::closeSettings()
{
    m_viewState.setIsSettingPresented(false);
}

void MapPresentationController::closeStopCard()
{
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    resetToShowDashboard();
}

void MapPresentationController::closeParkingCard()
{
    m_viewState.setPOIParkingDetailsCardPresented(false);
}

void MapPresentationController::backFromDroppedPin()
{
    m_store.setSelectedSearchResult(nullptr);
    auto& mapStore = m_store.mapStore();
    mapStore.setSelectedSearchResult(nullptr);
    mapStore.reloadFavouriteAnnotations();
    backToDestinationOrJourneySearch();
    // Over the parking map the home card stands in for the pin's card.
    if (mapStore.filterActive() == map::FilterPOIType::parking)
        m_viewState.setDashboardCardPresented(true);
}

void MapPresentationController::droppedPinCardBack()
{
    m_store.setSelectedSearchResult(nullptr);
    m_store.mapStore().reloadFavouriteAnnotations();
    backToDestinationOrJourneySearch();
}

void MapPresentationController::closeDroppedPinCard()
{
    m_coordinator.hidePinOnMapDetailPopup();
}

void MapPresentationController::routeToSelectedPlace()
{
    routeToDestination(nullptr, m_store.selectedSearchResult());
}

void MapPresentationController::backFromChosenPlace()
{
    m_viewState.setSearchDestinationViewPresented(true);
    m_viewState.setSelectedSearchResultCardPresented(false);
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setPOIParkingDetailsCardPresented(false);
    m_store.mapStore().setSelectedParkingAnnotation(nullptr);
}

void MapPresentationController::closeChosenPlace()
{
    m_viewState.setSelectedSearchResultCardPresented(false);
    const auto place = m_store.selectedSearchResult();
    if (!place)
        return;
    m_store.setSelectedSearchResult(nullptr);
    auto& mapStore = m_store.mapStore();
    auto pins = mapStore.pinOnMapAnnotations();
    pins.removeIf(
        [id = place->id()](const map::PinOnMapAnnotationPtr& pin) { return pin && pin->pointId() == id; });
    mapStore.setPinOnMapAnnotations(pins);
    mapStore.reloadFavouriteAnnotations();
}

void MapPresentationController::backFromResultsOnMap()
{
    m_viewState.withAnimation(m_coordinator.animation(), [this] { backToDestinationOrJourneySearch(); });
}

void MapPresentationController::closeEndOfTripFeedback()
{
    m_viewState.setEndOfTripFeedbackPresented(false);
    m_services.user.setMainRouteId(std::nullopt);
}

void MapPresentationController::openParkingTimePicker()
{
    m_viewState.setPickerDateTimePresented(false);
    m_viewState.setIsParkingTimePickerPresented(true);
}

void MapPresentationController::finishParkingStayPicker()
{
    m_viewState.setIsParkingTimePickerPresented(false);
    m_viewState.setPickerDateTimePresented(false);
}

void MapPresentationController::cancelSortPicker()
{
    m_viewState.setShowSortByParkingTimePickerPresented(false);
}

void MapPresentationController::applySortOrder(int sortType)
{
    const auto order = static_cast<model::ParkingSortType>(sortType);
    if (order != model::ParkingSortType::price && order != model::ParkingSortType::distance)
        return;
    if (m_sortPickerFilter)
        m_sortPickerFilter->setIsSortBy(order);
    m_viewState.setShowSortByParkingTimePickerPresented(false);
}

// --- Favourites ---

void MapPresentationController::runFavouriteAction(FavouriteItemAction action)
{
    if (!m_services.user.isSignedIn()) {
        m_services.alerts.presentAlertPublisher().send(requiresSignInAlert());
        m_viewState.holdFavouriteItemAction(action);
        return;
    }
    if (action == FavouriteItemAction::searchItem)
        m_coordinator.continueHandleFavouriteSeachItemAction();
    else
        m_coordinator.continueHandleFavouriteItemAction();
}

void MapPresentationController::abandonNewFavourite()
{
    auto& mapStore = m_store.mapStore();
    mapStore.setPinOnMapAnnotations({});
    mapStore.reloadFavouriteAnnotations();
    backToDestinationOrJourneySearch();
}

void MapPresentationController::refreshSelectedStopMarker(
    const std::function<void(map::PointOfInterestAnnotation&)>& change)
{
    auto& mapStore = m_store.mapStore();
    if (const auto marker = mapStore.selectedAnnotation()) {
        change(*marker);
        // Assigned again so that its observers see the change.
        mapStore.setSelectedAnnotation(marker);
    }
}

namespace {

// A plain copy of a place, no longer a favourite of any kind.
std::shared_ptr<const model::LocationSearchResult> plainPlace(const model::LocationSearchResult& place)
{
    return std::make_shared<const model::DestinationResult>(place.id(), place.geometry(), place.name(),
                                                            place.address(), QString());
}

} // namespace

void MapPresentationController::discardEditingItem()
{
    if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
        abandonNewFavourite();
    } else {
        if (const auto place = m_store.selectedSearchResult()) {
            const bool saved = isFavouritePlace(place->id());
            if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(place))
                m_coordinator.presentFavouriteItemOnMap(*favourite, !saved);
            else
                m_coordinator.presentFavouriteItemOnMap(
                    model::FavouriteItem::draftItem(*place, model::FavouriteType::other), true);
            if (!saved)
                m_store.setSelectedSearchResult(plainPlace(*place));
        }
        refreshSelectedStopMarker(
            [](map::PointOfInterestAnnotation& marker) { marker.setIsOnEditing(false); });
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

void MapPresentationController::saveAndSelectEditedItem(const FavouriteEditorStore::Item& item)
{
    if (m_services.favouriteEditor && !std::holds_alternative<std::monostate>(item))
        m_services.favouriteEditor->saveFavourite(item);
    const auto* place = std::get_if<LocationSearchResultPtr>(&item);
    if (place && *place) {
        m_store.setSelectedSearchResult(*place);
        if (m_viewState.isAddNewFavouriteViaLocationSearch())
            m_viewState.setPinOnMapDetailInfoCardPresented(true);
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        refreshSelectedStopMarker(
            [](map::PointOfInterestAnnotation& marker) { marker.setIsFavourited(true); });
        if (const auto details = m_store.pointOfInterestDetailsStore())
            details->showEditedPointOfInterest(*stop);
        m_viewState.setPointOfInterestDetailsCardPresented(true);
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
    if (place && *place) {
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            m_coordinator.presentFavouriteItemOnMap(*favourite, false);
    }
    m_viewState.setIsAddNewFavouriteViaLocationSearch(false);
}

void MapPresentationController::deleteFavouriteOrDraftItem(const FavouriteEditorStore::Item& item)
{
    if (m_services.favouriteEditor && !std::holds_alternative<std::monostate>(item))
        m_services.favouriteEditor->deleteFavourite(item);
    const auto* place = std::get_if<LocationSearchResultPtr>(&item);
    if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
        abandonNewFavourite();
    } else if (place && *place) {
        m_store.setSelectedSearchResult(plainPlace(**place));
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            m_coordinator.presentFavouriteItemOnMap(*favourite, true);
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        if (const auto details = m_store.pointOfInterestDetailsStore())
            details->showEditedPointOfInterest(*stop);
        refreshSelectedStopMarker([](map::PointOfInterestAnnotation& marker) {
            marker.setIsFavourited(false);
            marker.setIsOnEditing(false);
        });
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

void MapPresentationController::handleAddNewFavouriteAction()
{
    if (m_services.user.isSignedIn()) {
        m_viewState.setIsAddNewFavouriteViaLocationSearch(true);
        m_viewState.presentSearchDestinationView().send();
        return;
    }
    m_services.alerts.presentAlertPublisher().send(requiresSignInAlert());
    m_viewState.setShouldContinueHandleAddFavouriteItem(true);
}

kit::LumraAlert::Alert MapPresentationController::requiresSignInAlert() const
{
    kit::LumraAlert::Alert alert;
    alert.id = kit::LumraAlert::LumraAlertId::signIn;
    alert.title = kit::LocalizedString::SignInRequired::offers_title();
    alert.message = kit::LocalizedString::SignInRequired::offers_message();
    alert.preferredStyle = kit::LumraAlert::AlertStyle::alert;
    alert.primaryAction = kit::LumraAlert::Alert::AlertAction{
        model::LocalizedText::capitalized(kit::LocalizedString::SignInRequired::sign_in()),
        kit::LumraAlert::ActionStyle::defaultStyle, [user = QPointer<backend::UserStore>(&m_services.user)] {
            if (user)
                user->requiresSignInPublisher().send(true);
        }};
    alert.cancelAction = kit::LumraAlert::Alert::AlertAction{
        model::LocalizedText::capitalized(kit::LocalizedString::Shared::cancel()), std::nullopt,
        [viewState = QPointer<CardPresentationViewState>(&m_viewState)] {
            if (!viewState)
                return;
            viewState->setShouldContinueHandleFavouriteItem(false);
            viewState->setShouldContinueHandleAddFavouriteItem(false);
        }};
    return alert;
}

bool MapPresentationController::isFavouritePlace(const QString& id) const
{
    const auto places = m_store.mapStore().favourites().favouriteItems();
    return std::any_of(places.begin(), places.end(),
                       [&id](const map::FavouritePlace& place) { return place.id == id; });
}

} // namespace cards
