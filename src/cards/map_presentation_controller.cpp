/*
 * Connects the map view, the view state and the stores to the properties the screen binds to. The
 * constructor routes the map view's selections into the view state's requests and subscribes to
 * changes in the view state, the card store and the map store. Changes and new geometry go through
 * scheduleRedraw, which merges them into one redraw posted to the main loop. The redraw first
 * closes cards whose selection is gone, then works out the layers and card inputs, and signals
 * only what differs from the last time.
 */
#include "cards/map_presentation_controller.h"

#include "map/poi_parking_annotation.h"
#include "rx/scheduler.h"

#include <algorithm>
#include <utility>

namespace cards {

MapPresentationController::MapPresentationController(CardPresentationStateCoordinator& coordinator,
                                                     Services services, QObject* parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_store(coordinator.store())
    , m_viewState(coordinator.viewState())
    , m_rules(m_store, m_viewState)
    , m_actions(std::make_unique<MapPresentationActions>(
          coordinator, MapPresentationActions::Services{services.user, services.features, services.location,
                                                        services.isMainEdition}))
    , m_mapViewSubjects(std::make_unique<map::MapViewSubjects>())
{
    if (services.locationManager && services.notifications)
        m_mapViewServices =
            std::make_unique<map::MapViewServices>(*services.locationManager, *services.notifications);
    // The map's selections are the view state's requests; where the payloads differ they are passed on.
    m_mapViewSubjects->selectedPointOfInterestAnnotation = &m_viewState.presentPointOfInterestDetailsCard();
    // The subjects are held as plain pointers, some into the view state and some to members of
    // this class. Those members are declared before m_mapViewSubjects, so they are destroyed after
    // it; keep that order.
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
            // The error is reduced to its localized text. No error is passed on as nullopt, the
            // same value that retryMapLoading sends.
            m_viewState.mapLoadingError().send(error ? std::optional(error->localizedDescription())
                                                     : std::nullopt);
        })
        .storeIn(m_cancellables);

    // The sink only schedules, so the new values are read on a later turn and not in the middle of
    // the notification. The flag says whether mapViewRedrawn must follow.
    const auto redrawOnChange = [this](const rx::Publisher<rx::Unit>& willChange, bool updatesMapView) {
        willChange.sink([this, updatesMapView](rx::Unit) { scheduleRedraw(updatesMapView); })
            .storeIn(m_cancellables);
    };
    redrawOnChange(m_viewState.objectWillChange(), true);
    redrawOnChange(m_store.objectWillChange(), true);
    // False here, because with true a camera move would come back to the map view as a request to
    // update itself.
    redrawOnChange(m_store.cardMap().stateWillChangePublisher(), false);
    // The filter bar's rule: each filter closes the cards that do not belong to its layer.
    m_store.cardMap()
        .activeFilterPublisher()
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
    // The tolerance is relative, about one part in 10^12, so tiny rounding differences ask for no
    // redraw. Against the initial 0 any other height counts as new.
    if (qFuzzyCompare(m_screenHeight, height))
        return;
    m_screenHeight = height;
    Q_EMIT geometryChanged();
    scheduleRedraw();
}

void MapPresentationController::setJourneyDetailsCardTop(qreal top)
{
    // Compared exactly, unlike the other two measures, so that even a minute change to or from the
    // 0 of an unreported card is taken.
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

// --- The redraw ---

void MapPresentationController::scheduleRedraw(bool updatesMapView)
{
    // Recorded before the early return, so a request that joins a pending redraw still counts. A
    // camera move (false) followed by a store change (true) in the same turn gives one redraw,
    // with true, and so does the reverse order.
    m_redrawUpdatesMapView = m_redrawUpdatesMapView || updatesMapView;
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // The controller may be destroyed before the posted call runs; the QPointer is then null and
    // nothing happens.
    rx::Scheduler::main().post([weak = QPointer<MapPresentationController>(this)] {
        if (weak)
            weak->redraw();
    });
}

void MapPresentationController::redraw()
{
    // Lowered first, so that a change made during this redraw, such as closing a card below, can
    // schedule another one instead of being lost.
    m_redrawPending = false;
    // The card of a stop or car park that the map no longer selects closes. Only a raised flag is
    // lowered: lowering a lowered one would ask for another redraw, and so on for ever.
    if (!m_coordinator.selectedStop() && m_store.pointOfInterestDetailsStore() &&
        m_viewState.pointOfInterestDetailsCardPresented())
        m_viewState.setPointOfInterestDetailsCardPresented(false);
    // For stops and car parks alike, a raised flag is left alone while the card store has no
    // details store for the card.
    if (!m_coordinator.selectedParking() && m_store.pOIParkingDetailsStore() &&
        m_viewState.pOIParkingDetailsCardPresented())
        m_viewState.setPOIParkingDetailsCardPresented(false);

    // Worked out after the cards above are closed, so that the layers already reflect the lowered
    // flags.
    const MapPresentationLayers layers = evaluateLayers();
    // The getter reads the store directly; the member only remembers the last announced name, to
    // tell when bindings need the signal.
    if (const QString name = selectedPlaceName(); name != m_selectedPlaceName) {
        m_selectedPlaceName = name;
        Q_EMIT selectedPlaceNameChanged();
    }
    // Both values are worked out before either is compared, since one signal serves both and its
    // receivers should find the two up to date.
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
    // The flag is reset before the signal goes out, so a change made by a receiver counts towards
    // the next redraw.
    if (std::exchange(m_redrawUpdatesMapView, false))
        Q_EMIT mapViewRedrawn();
}

bool MapPresentationController::evaluateIsStopFavourited() const
{
    const auto details = m_store.pointOfInterestDetailsStore();
    if (!details)
        return false;
    // An empty stop id never matches, even if a favourite had an empty id too. The favourites are
    // copied once, so both iterators belong to the same list.
    const QString id = details->stopId();
    const auto stops = m_store.cardMap().favouriteSource().favouritePOIItems();
    return !id.isEmpty() && std::any_of(stops.begin(), stops.end(),
                                        [&id](const model::PointOfInterest& stop) { return stop.id == id; });
}

MapPresentationController::JourneySearchType MapPresentationController::evaluateJourneySearchType() const
{
    // Goes by the chosen filter, whereas filterActiveChanged follows the active one. Anything but
    // cycling searches every mode.
    return m_store.cardMap().chosenFilter() == map::FilterPOIType::cycling ? JourneySearchType::cycle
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
    // Filters with neither stops nor car parks as their layer, such as cycling, close both cards;
    // a filter added later lands here too unless it gets its own case.
    default:
        m_viewState.setPOIParkingDetailsCardPresented(false);
        m_viewState.setPointOfInterestDetailsCardPresented(false);
        break;
    }
}

} // namespace cards
