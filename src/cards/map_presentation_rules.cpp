/*
 * Decides which layers and cards the map screen draws, by weighing each card's flag in the view
 * state against the store it needs and the cards that outrank it. Nothing is cached: each call
 * reads the store and the view state again, so an answer holds only until either changes. The
 * predicates build on one another, from the journey, stop and car-park cards through the dropped
 * pin to the home card, and must stay free of cycles or they would recurse without end.
 * evaluateLayers gathers their answers into one value.
 */
#include "cards/map_presentation_rules.h"

#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "map/card_map.h"
#include "map/home_card_height.h"

#include <algorithm>

namespace cards {

MapPresentationRules::MapPresentationRules(CardPresentationStore& store, CardPresentationViewState& viewState)
    : m_store(store)
    , m_viewState(viewState)
{
}

bool MapPresentationRules::isJourneyDetailsShown() const
{
    return m_store.journeyDetailsItem() && m_viewState.journeyDetailsCardPresented();
}

// Gives way to the favourite editor: evaluateLayers fills the editor's slot only in its last
// branch, which a shown stop card would keep it from reaching.
bool MapPresentationRules::isPointOfInterestDetailsShown() const
{
    return m_store.pointOfInterestDetailsStore() && m_viewState.pointOfInterestDetailsCardPresented() &&
           !m_viewState.editFavoutiteItemCardPresented();
}

bool MapPresentationRules::isPOIParkingDetailsShown() const
{
    return m_store.pOIParkingDetailsStore() && m_viewState.pOIParkingDetailsCardPresented();
}

bool MapPresentationRules::isSearchDestinationShown() const
{
    return m_viewState.searchDestinationViewPresented() && m_store.searchDestinationStore() &&
           !isJourneyDetailsShown();
}

// Tests the stop card's bare flag, not isPointOfInterestDetailsShown(), so the chosen place gives
// way even while the stop's store is still absent.
bool MapPresentationRules::isSearchResultDestinationDetailsShown() const
{
    return m_store.selectedSearchResult() && m_viewState.selectedSearchResultCardPresented() &&
           !m_viewState.searchDestinationViewPresented() &&
           !m_viewState.pointOfInterestDetailsCardPresented() &&
           !m_viewState.editFavoutiteItemCardPresented() && !isJourneyDetailsShown();
}

bool MapPresentationRules::isJourneySearchShown() const
{
    return m_store.journeySearchStore() && m_viewState.journeySearchViewPresented() &&
           !isJourneyDetailsShown();
}

bool MapPresentationRules::isPinOnMapDetailInfoCardShown() const
{
    return m_viewState.pinOnMapDetailInfoCardPresented() && !isPointOfInterestDetailsShown() &&
           !isPOIParkingDetailsShown() && !m_viewState.editFavoutiteItemCardPresented();
}

// The dropped pin outranks this card: with both flagged and no stop, car park or editor open, only
// the pin shows.
bool MapPresentationRules::isFindingOnMapCardShown() const
{
    return m_viewState.findingOnMapPresented() && !isPointOfInterestDetailsShown() &&
           !isPOIParkingDetailsShown() && !isPinOnMapDetailInfoCardShown() &&
           !m_viewState.editFavoutiteItemCardPresented();
}

bool MapPresentationRules::isNearbyParkingDestinationShown() const
{
    return (isSearchResultDestinationDetailsShown() || isPinOnMapDetailInfoCardShown()) &&
           !isPOIParkingDetailsShown() && m_store.cardMap().activeFilter() == map::FilterPOIType::parking;
}

bool MapPresentationRules::isNoViewDetailCardShown() const
{
    return !isJourneyDetailsShown() && !isPointOfInterestDetailsShown() && !isPOIParkingDetailsShown() &&
           !isPinOnMapDetailInfoCardShown() && !m_viewState.searchItemsOnMapPresented() &&
           !isFindingOnMapCardShown() && !m_viewState.editFavoutiteItemCardPresented() &&
           !isSearchResultDestinationDetailsShown();
}

// The second half brings the home card back where the first rules it out: a dropped pin hides it,
// but with the parking filter active the same pin makes it show, flagged or not.
bool MapPresentationRules::isHomeCardShown() const
{
    return (m_viewState.dashboardCardPresented() && !isFindingOnMapCardShown() &&
            !isPinOnMapDetailInfoCardShown() && !isPOIParkingDetailsShown()) ||
           isNearbyParkingDestinationShown();
}

// On a screen 800 high, a stop or car-park card leaves 240. A journey card whose top is at 500
// leaves 500; one at 700, or not yet reported (0), leaves 600.
double MapPresentationRules::availableTopSpace(const Geometry& geometry) const
{
    if (isPointOfInterestDetailsShown() || isPOIParkingDetailsShown())
        return 0.3 * geometry.screenHeight;
    // The map under the card's map-controls strip counts as covered too.
    if (isJourneyDetailsShown())
        return geometry.journeyDetailsCardTop > 0
                   ? std::min(0.75 * geometry.screenHeight, geometry.journeyDetailsCardTop)
                   : 0.75 * geometry.screenHeight;
    const double minDashboardVisibleHeight =
        geometry.safeAreaBottom + map::kHomeCardLowestHeightAboveSafeArea;
    // At least 200 points count as covered, more when the home card's lowest height above the safe
    // area needs it, and 50 more are held back: 800 - 200 - 50 = 550.
    return geometry.screenHeight - std::max(200.0, minDashboardVisibleHeight) - 50;
}

MapPresentationLayers MapPresentationRules::evaluateLayers(const Geometry& geometry) const
{
    MapPresentationLayers layers;
    layers.mapLoadingError = m_viewState.mapLoadingErrorPresented();
    layers.filterBar = !layers.mapLoadingError && isNoViewDetailCardShown();
    layers.settingsButton = layers.filterBar && !m_viewState.isSettingPresented();
    layers.settingsPanel = m_viewState.isSettingPresented();
    layers.parkingStayPicker =
        m_viewState.pickerDateTimePresented() || m_viewState.isParkingTimePickerPresented();
    layers.sortPicker = m_viewState.showSortByParkingTimePickerPresented();
    layers.homeCard = isHomeCardShown();

    // The stop card is tested first, so it wins when a car park is open too. Either one leaves the
    // fields set in the last branch at their default false.
    if (isPointOfInterestDetailsShown()) {
        layers.stopCard = true;
    } else if (isPOIParkingDetailsShown()) {
        layers.parkingCard = true;
    } else {
        layers.destinationSearch = isSearchDestinationShown();
        layers.chosenPlace = isSearchResultDestinationDetailsShown();
        layers.journeyPlanner = isJourneySearchShown();
        layers.journeyDetails = isJourneyDetailsShown();
        const bool overParking = m_store.cardMap().activeFilter() == map::FilterPOIType::parking;
        layers.chosenPlaceCard = layers.chosenPlace && !overParking;
        // The order settles which one shows. Guidance and the results are read from bare flags
        // that don't exclude the others, so separate ifs could set two at once.
        if (m_viewState.turnbyTurnNavigationPresented())
            layers.guidance = true;
        else if (isFindingOnMapCardShown())
            layers.findingOnMap = true;
        else if (isPinOnMapDetailInfoCardShown())
            layers.droppedPin = true;
        else if (m_viewState.searchItemsOnMapPresented())
            layers.resultsOnMap = true;
        // The pin's card also needs a chosen search result; without one the layer shows and its
        // card doesn't.
        layers.droppedPinCard = layers.droppedPin && !overParking && m_store.selectedSearchResult();
        // The editor edits the open stop or the chosen place; with neither its slot stays empty.
        if (m_viewState.editFavoutiteItemCardPresented())
            layers.favouriteEditor = m_store.pointOfInterestDetailsStore() || m_store.selectedSearchResult();
        else
            layers.endOfTripFeedback = m_viewState.endOfTripFeedbackPresented();
    }
    layers.availableTopSpace = availableTopSpace(geometry);
    return layers;
}

} // namespace cards
