/*
 * Carries out the map screen's button presses as flag changes on the view state, requests sent
 * through its subjects, and edits to the card store and the coordinator's pins. Two routines hold
 * the shared endings: resetToShowDashboard clears the map's modes, the planner and the pins, and
 * backToDestinationOrJourneySearch picks the search to reopen or falls back to that reset. Several
 * handlers first drop their own selection or flag and then call one of them, so the order inside a
 * handler matters. The end of guidance is the one action with delayed work, posted to the main
 * scheduler.
 */
#include "cards/map_presentation_actions.h"

#include "backend/features_configuration.h"
#include "backend/user_location_data_source.h"
#include "backend/user_store.h"
#include "cards/card_presentation_state_coordinator.h"
#include "platform/geodesic.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <chrono>

namespace cards {

namespace {

using namespace std::chrono_literals;

// The end of guidance moves the map and opens the feedback form this long after the cards close.
constexpr auto afterGuidanceDelay = 500ms;

} // namespace

MapPresentationActions::MapPresentationActions(CardPresentationStateCoordinator& coordinator,
                                               Services services, QObject* parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_store(coordinator.store())
    , m_viewState(coordinator.viewState())
    , m_services(services)
{
}

MapPresentationActions::~MapPresentationActions() = default;

// --- The screen actions ---

void MapPresentationActions::resetToShowDashboard()
{
    // Neither the stop card's nor the car-park card's flag is touched here, so a caller that
    // closes one of those must lower it itself, as closeStopCard does.
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setEditFavoutiteItemCardPresented(false);
    m_viewState.setIsAddNewFavouriteViaLocationSearch(false);
    m_store.setJourneySearchStore(nullptr);
    m_coordinator.setPins({});
    m_store.cardMap().reloadFavouritePins();
}

void MapPresentationActions::backToDestinationOrJourneySearch()
{
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    // Read before the lines below lower two of these flags. Read after them, a back from results
    // on the map would look like one without a search and end at the home card.
    const bool fromSearch = m_viewState.findingOnMapPresented() || m_viewState.searchItemsOnMapPresented() ||
                            m_viewState.isAddNewFavouriteViaLocationSearch();
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    // Sent on both paths, home or search, with an empty first field; the second tells whether
    // public transport is the active filter.
    m_viewState.presentSearchItemsOnMap().send(
        {{}, m_store.cardMap().activeFilter() == map::FilterPOIType::public_transport});
    // On the search path isAddNewFavouriteViaLocationSearch stays raised, so adding a favourite
    // continues in the reopened search; only the reset lowers it.
    if (!fromSearch) {
        resetToShowDashboard();
        return;
    }
    m_viewState.setDashboardCardPresented(false);
    // A planner takes precedence: the destination search at the end opens only when there is none.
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

void MapPresentationActions::routeToDestination(const LocationSearchResultPtr& source,
                                                const LocationSearchResultPtr& target)
{
    m_viewState.setJourneySearchViewPresented(true);
    m_viewState.setPinOnMapDetailInfoCardPresented(false);
    m_viewState.setSearchItemsOnMapPresented(false);
    m_viewState.setFindingOnMapPresented(false);
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    m_viewState.setPOIParkingDetailsCardPresented(false);
    m_coordinator.setPins({});
    m_store.cardMap().reloadFavouritePins();
    // The request goes out last, once the other cards are lowered and the dropped pins are gone. A
    // null source is passed on as it is.
    m_viewState.presentJourneySearchView().send({source, target});
}

void MapPresentationActions::resetToHomeScreenFromTBT(bool finished)
{
    m_viewState.setJourneyDetailsCardPresented(false);
    m_viewState.setJourneySearchViewPresented(false);
    m_viewState.setTurnbyTurnNavigationPresented(false);
    const auto guidance = m_store.turnByTurnNavigationStore();
    if (guidance) {
        guidance->stopTracking();
        guidance->endSpeech();
    }

    // Three cases in order: the main edition clears the route id at once and never asks; elsewhere
    // a finished trip always asks; an unfinished one asks only if the user's position, the
    // guidance and its destination are all known and the distance is within the radius.
    bool asksFeedback = false;
    if (m_services.isMainEdition) {
        m_services.user.setMainRouteId(std::nullopt);
    } else if (finished) {
        asksFeedback = true;
    } else if (const auto& here = m_services.location.usersLocation().value(); here && guidance) {
        if (const auto destination = guidance->journeyDestination()) {
            // The default holds unless the configuration has both a turn-by-turn section and a
            // radius in it. The limit itself counts: with 30, stopping 30 m from the destination
            // asks for feedback and 31 m does not.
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
        // The QPointer turns null when the view state is destroyed, so a callback still waiting
        // then does nothing.
        rx::Scheduler::main()
            .postAfter(afterGuidanceDelay,
                       [viewState = QPointer<CardPresentationViewState>(&m_viewState)] {
                           if (viewState)
                               viewState->setEndOfTripFeedbackPresented(true);
                       })
            .storeIn(m_cancellables);
    }
    // The card map is captured by plain reference and used only while the QObject it exposes is
    // alive, which relies on the two having the same lifetime.
    rx::Scheduler::main()
        .postAfter(afterGuidanceDelay,
                   [weak = QPointer<QObject>(&m_store.cardMap().mapObject()), &cardMap = m_store.cardMap()] {
                       if (weak)
                           cardMap.recentre();
                   })
        .storeIn(m_cancellables);
    m_store.cardMap().reloadFavouritePins();
}

// --- The cards' actions ---

void MapPresentationActions::retryMapLoading()
{
    m_viewState.mapLoadingError().send(std::nullopt);
}

void MapPresentationActions::openSettings()
{
    m_viewState.setIsSettingPresented(true);
}

void MapPresentationActions::closeSettings()
{
    m_viewState.setIsSettingPresented(false);
}

void MapPresentationActions::closeStopCard()
{
    m_viewState.setPointOfInterestDetailsCardPresented(false);
    resetToShowDashboard();
}

void MapPresentationActions::closeParkingCard()
{
    // Unlike closeStopCard this makes no reset, so the planner, the pins and the map's modes stay
    // as they are.
    m_viewState.setPOIParkingDetailsCardPresented(false);
}

void MapPresentationActions::backFromDroppedPin()
{
    m_store.setSelectedSearchResult(nullptr);
    m_coordinator.choosePlace(nullptr);
    auto& cardMap = m_store.cardMap();
    cardMap.reloadFavouritePins();
    // Must run before the parking test below: its search path lowers the home card, which the test
    // then raises again.
    backToDestinationOrJourneySearch();
    // Over the parking map the home card stands in for the pin's card.
    if (cardMap.activeFilter() == map::FilterPOIType::parking)
        m_viewState.setDashboardCardPresented(true);
}

void MapPresentationActions::droppedPinCardBack()
{
    // Differs from backFromDroppedPin in two ways: the coordinator's chosen place is not cleared,
    // and the home card is not raised over the parking map.
    m_store.setSelectedSearchResult(nullptr);
    m_store.cardMap().reloadFavouritePins();
    backToDestinationOrJourneySearch();
}

void MapPresentationActions::closeDroppedPinCard()
{
    m_coordinator.hidePinOnMapDetailPopup();
}

void MapPresentationActions::routeToSelectedPlace()
{
    routeToDestination(nullptr, m_store.selectedSearchResult());
}

void MapPresentationActions::backFromChosenPlace()
{
    m_viewState.setSearchDestinationViewPresented(true);
    m_viewState.setSelectedSearchResultCardPresented(false);
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setPOIParkingDetailsCardPresented(false);
    // Clears the selection as well as the flag; the controller's redraw relies on this selection
    // to decide whether a car-park card may stay open.
    m_coordinator.selectParking(nullptr);
}

void MapPresentationActions::closeChosenPlace()
{
    m_viewState.setSelectedSearchResultCardPresented(false);
    // A copy of the shared pointer, which keeps the place alive for its id after the store lets go
    // of it below. With no place chosen, only the card's flag changes.
    const auto place = m_store.selectedSearchResult();
    if (!place)
        return;
    m_store.setSelectedSearchResult(nullptr);
    auto pins = m_coordinator.pins();
    // Drops every pin with the place's id and keeps null entries. With pins A, B, A and place A,
    // only B is left.
    pins.removeIf(
        [id = place->id()](const map::PinOnMapAnnotationPtr& pin) { return pin && pin->pointId() == id; });
    m_coordinator.setPins(pins);
    m_store.cardMap().reloadFavouritePins();
}

void MapPresentationActions::backFromResultsOnMap()
{
    // The shared back step is handed over together with the coordinator's card animation; the
    // dropped-pin back buttons call it directly.
    m_viewState.withAnimation(m_coordinator.animation(), [this] { backToDestinationOrJourneySearch(); });
}

void MapPresentationActions::closeEndOfTripFeedback()
{
    m_viewState.setEndOfTripFeedbackPresented(false);
    // The route id is kept until the form closes; the main edition, which shows no form, clears it
    // in resetToHomeScreenFromTBT.
    m_services.user.setMainRouteId(std::nullopt);
}

void MapPresentationActions::openParkingTimePicker()
{
    // The date picker's flag goes down before the stay picker's goes up, so the two are not left
    // raised together.
    m_viewState.setPickerDateTimePresented(false);
    m_viewState.setIsParkingTimePickerPresented(true);
}

void MapPresentationActions::finishParkingStayPicker()
{
    m_viewState.setIsParkingTimePickerPresented(false);
    m_viewState.setPickerDateTimePresented(false);
}

void MapPresentationActions::cancelSortPicker()
{
    m_viewState.setShowSortByParkingTimePickerPresented(false);
}

} // namespace cards
