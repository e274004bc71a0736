#pragma once

#include "cards/map_presentation_layers.h"

namespace cards {

class CardPresentationStore;
class CardPresentationViewState;

// What the map screen draws, read from the card store and the view state as they are now: which layers
// and cards show (a flag alone is not enough: most cards also need their store and give way to others)
// and the height above the cards left to the map.
class MapPresentationRules {
public:
    // The screen's measures, as its view reports them.
    struct Geometry {
        double screenHeight = 0;
        double safeAreaBottom = 0;
        // Where the journey details card rests, its map-controls strip included; 0 while it has not said.
        double journeyDetailsCardTop = 0;
    };

    // Both must outlive the rules.
    MapPresentationRules(CardPresentationStore& store, CardPresentationViewState& viewState);

    bool isPointOfInterestDetailsShown() const;
    bool isPOIParkingDetailsShown() const;
    bool isSearchDestinationShown() const;
    bool isSearchResultDestinationDetailsShown() const;
    bool isJourneySearchShown() const;
    bool isFindingOnMapCardShown() const;
    bool isPinOnMapDetailInfoCardShown() const;
    bool isNearbyParkingDestinationShown() const;
    bool isNoViewDetailCardShown() const;
    // A journey is chosen and its details card is flagged.
    bool isJourneyDetailsShown() const;
    bool isHomeCardShown() const;
    // The height above the cards left to the map.
    double availableTopSpace(const Geometry& geometry) const;
    // The layers the rules call for now.
    MapPresentationLayers evaluateLayers(const Geometry& geometry) const;

private:
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
};

} // namespace cards
