#include "parking/parking_card_flow.h"

#include "rx/combine_latest.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <utility>

namespace parking {

cards::CardFamily ParkingCardFlow::family(std::shared_ptr<map::ParkingSelection> selection)
{
    if (!selection)
        selection = std::make_shared<map::ParkingSelection>();
    cards::CardFamily family;
    family.name = QStringLiteral("parking");
    family.makeFlow = [selection](const Shared& shared) {
        return std::make_unique<ParkingCardFlow>(shared, selection);
    };
    family.closeCards = [selection](const Shared& shared) {
        shared.viewState.setPOIParkingDetailsCardPresented(false);
        selection->letGo();
    };
    family.requiresFullScreen = {&cards::CardPresentationViewState::pOIParkingDetailsCardPresentedPublisher};
    // The pickers lie over every card, their backdrop dimming the map.
    family.places = {
        {.name = QStringLiteral("parking-card"), .z = 2.5, .shownBy = QStringLiteral("parkingCard")},
        {.name = QStringLiteral("parking-stay-picker"),
         .z = 12,
         .shownBy = QStringLiteral("parkingStayPicker"),
         .covers = cards::CardPlace::Covers::ScreenDimmed},
        {.name = QStringLiteral("sort-picker"),
         .z = 12,
         .shownBy = QStringLiteral("sortPicker"),
         .covers = cards::CardPlace::Covers::ScreenDimmed},
    };
    return family;
}

ParkingCardFlow::ParkingCardFlow(const Shared& shared, std::shared_ptr<map::ParkingSelection> selection)
    : cards::CardFlow(shared)
    , m_selection(std::move(selection))
{
    shared.store.cardMap().showParkingSelection(m_selection);
    shared.steps.selectedParking = [this] { return m_selection->marker(); };
    shared.steps.selectParking = [this](const map::POIParkingAnnotationPtr& parking) {
        m_selection->select(parking);
    };
}

QList<cards::CardFlow::Rule> ParkingCardFlow::rules()
{
    return {
        {200, [this] { setupSelectedParkingSubscribers(); }},
        {900, [this] { setupParkingTimeChangedSubscriber(); }},
        {910, [this] { setupSortByParkingTimeChangedSubscriber(); }},
        {920, [this] { setupZoomInToViewDetailSubscriber(); }},
    };
}

// --- The car-park card ---

void ParkingCardFlow::setupSelectedParkingSubscribers()
{
    receiveOnMain(m_viewState.presentPOIParkingDetailsCard().publisher(),
                  &ParkingCardFlow::presentPOIParkingDetailsCard);
    receiveOnMain(m_viewState.pOIParkingDetailsCardPresentedPublisher().filter(
                      [](bool presented) { return !presented; }),
                  &ParkingCardFlow::pOIParkingDetailsCardClosed);
}

void ParkingCardFlow::presentPOIParkingDetailsCard(const map::POIParkingAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    m_core.hideBanner();
    // The open car park's card stays as it is.
    if (const auto& selected = m_selection->marker(); selected && *selected == *annotation)
        return;
    m_selection->select(annotation);
    if (const auto previous = m_store.pOIParkingDetailsStore())
        previous->cancelFetchDetails();
    m_store.setPOIParkingDetailsStore(
        m_services.parkingDetails.makeStore(annotation->pointID(), annotation->type(), annotation->detailUrl,
                                            m_store.cardMap().area().selectedPlace()));
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPOIParkingDetailsCardPresented(true); });
}

void ParkingCardFlow::pOIParkingDetailsCardClosed()
{
    m_store.setPOIParkingDetailsStore(nullptr);
    m_selection->letGo();
}

// --- Parking time and sort, and the zoom hint ---
// These rules run in the call that changes what they watch, not on a later turn.

namespace {
// How long the map is given to move to the user before parking is queried there.
constexpr rx::Scheduler::Duration parkingAroundUserDelay{300};
} // namespace

void ParkingCardFlow::setupParkingTimeChangedSubscriber()
{
    auto& cardMap = m_store.cardMap();
    const QPointer<ParkingCardFlow> weak(this);
    const map::FilterPOIType initial = cardMap.activeFilter();
    cardMap.activeFilterPublisher()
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

void ParkingCardFlow::filterActiveChanged(map::FilterPOIType previous, map::FilterPOIType filter)
{
    if (previous == filter)
        return;
    auto& cardMap = m_store.cardMap();
    // Back on the stops from a layer the map moves under without asking for stops: with the map at
    // rest the region query sees no move, and the stops kept may be of an area left long ago.
    const bool movableLayer =
        previous == map::FilterPOIType::parking || previous == map::FilterPOIType::cycling;
    if (movableLayer && filter == map::FilterPOIType::public_transport &&
        cardMap.chosenFilter() == map::FilterPOIType::public_transport) {
        fetchStopsOnNextTurn();
        return;
    }
    if (filter != map::FilterPOIType::parking)
        return;
    if (m_store.selectedSearchResult()) {
        fetchParkingOnNextTurn(false, false);
        return;
    }
    cardMap.recentre();
    rx::Scheduler::main()
        .postAfter(parkingAroundUserDelay,
                   [weak = QPointer<ParkingCardFlow>(this)] {
                       if (weak)
                           weak->retryParking(true, false);
                   })
        .storeIn(m_cancellables);
}

void ParkingCardFlow::parkingTimePickerPresentedChanged(bool presented)
{
    // A new stay may have been picked, whatever layer is shown.
    if (!presented)
        retryParking(false, true);
}

void ParkingCardFlow::setupSortByParkingTimeChangedSubscriber()
{
    auto& cardMap = m_store.cardMap();
    const QPointer<ParkingCardFlow> weak(this);
    m_viewState.showSortByParkingTimePickerPresentedPublisher()
        .removeDuplicates()
        .sink([weak](bool) {
            if (weak)
                weak->resortParking();
        })
        .storeIn(m_cancellables);
    using PlacePtr = map::MapArea::LocationSearchResultPtr;
    cardMap.area()
        .selectedPlacePublisher()
        .withPrevious(PlacePtr())
        .sink([weak](const std::pair<std::optional<PlacePtr>, PlacePtr>& pair) {
            if (weak)
                weak->mapSearchResultChanged(pair.first.value_or(nullptr), pair.second);
        })
        .storeIn(m_cancellables);
}

void ParkingCardFlow::mapSearchResultChanged(const map::MapArea::LocationSearchResultPtr& previous,
                                             const map::MapArea::LocationSearchResultPtr& place)
{
    if (m_store.cardMap().chosenFilter() != map::FilterPOIType::parking)
        return;
    if (!previous && !place)
        return;
    if (previous && place && previous->id() == place->id())
        return;
    fetchParkingOnNextTurn(false, true);
}

void ParkingCardFlow::fetchParkingOnNextTurn(bool shouldUseUserPosition, bool forceReload)
{
    // Called while the map store is about to change: the query reads the place and the filter it is
    // given, so it waits until they hold.
    rx::Scheduler::main().post([weak = QPointer<ParkingCardFlow>(this), shouldUseUserPosition, forceReload] {
        if (weak)
            weak->retryParking(shouldUseUserPosition, forceReload);
    });
}

void ParkingCardFlow::retryParking(bool shouldUseUserPosition, bool forceReload)
{
    if (m_services.parkingQuery)
        m_services.parkingQuery->retryFetchPOIParking(shouldUseUserPosition, forceReload);
}

void ParkingCardFlow::resortParking()
{
    if (m_services.parkingQuery)
        m_services.parkingQuery->resortParking();
}

void ParkingCardFlow::fetchStopsOnNextTurn()
{
    rx::Scheduler::main().post([weak = QPointer<ParkingCardFlow>(this)] {
        if (weak && weak->m_store.cardMap().chosenFilter() == map::FilterPOIType::public_transport)
            weak->m_store.cardMap().retryAreaQuery();
    });
}

void ParkingCardFlow::setupZoomInToViewDetailSubscriber()
{
    auto& cardMap = m_store.cardMap();
    // Also while the area's parking is more than one answer carries: zooming in is what helps there too.
    rx::combineLatest(
        cardMap.activeFilterPublisher(), cardMap.visibleRegionPublisher(), cardMap.parkingTooLargePublisher(),
        [](map::FilterPOIType filter, const std::optional<model::MapRegion>& region, bool tooLarge) {
            // A zoom level that is not a number compares false.
            return filter == map::FilterPOIType::parking &&
                   (tooLarge || (region && region->zoomLevel <= map::CardMap::parkingListZoomLevel));
        })
        .sink([weak = QPointer<QObject>(&cardMap.mapObject()), &cardMap](bool show) {
            if (weak && cardMap.showsZoomInForParking() != show)
                cardMap.showZoomInForParking(show);
        })
        .storeIn(m_cancellables);
}

} // namespace parking
