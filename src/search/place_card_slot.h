#pragma once

#include "cards/card_slot_wiring.h"
#include "search/destination_detail_state.h"
#include "search/search_destination_view_state.h"
#include "stops/journey_search_ends.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class AnalyticsUseCase;
class FeaturesConfiguration;
} // namespace backend
namespace cards {
class CardFavouriteActions;
class CardFavourites;
class CardPresentationStateCoordinator;
class MapPresentationController;
class DestinationSearchStore;
} // namespace cards
namespace platform {
class UserDefaults;
}

namespace kit {
class LumraAlert;
}

namespace search {

class SearchDestinationStoreFactory;

// What fills the map screen's destination-search, chosen-place and dropped-pin slots: the search
// screen over the card store's search store (for a destination, without "your location", picks sent
// to the card coordinator), and the two place cards following the chosen place, with the screen's
// actions. Redraws of the screen refresh the favourite marks and the end being chosen.
class PlaceCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its search cards")

    // Null until the search has been opened once.
    Q_PROPERTY(search::SearchDestinationViewState* searchView READ searchView NOTIFY searchViewChanged)
    Q_PROPERTY(search::DestinationDetailState* chosenPlace READ chosenPlace CONSTANT)
    Q_PROPERTY(search::DestinationDetailState* droppedPin READ droppedPin CONSTANT)

public:
    // All must outlive the cards.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        cards::MapPresentationController& controller;
        // The place cards' favourite buttons and marks.
        cards::CardFavouriteActions& favouriteActions;
        const cards::CardFavourites& favourites;
        platform::UserDefaults& defaults;
        const backend::FeaturesConfiguration& features;
        bool isMainEdition = false;
        backend::AnalyticsUseCase& analytics;
        // The search's location alert.
        kit::LumraAlert& alerts;
        // The search's store, as the search family made it, and the open planner's ends.
        const SearchDestinationStoreFactory& stores;
        stops::JourneySearchEndsLookup plannerEnds;
    };

    explicit PlaceCardSlot(Services services, QObject* parent = nullptr);
    ~PlaceCardSlot() override;

    SearchDestinationViewState* searchView() const { return m_searchView.data(); }
    DestinationDetailState* chosenPlace() const { return m_chosenPlace.get(); }
    DestinationDetailState* droppedPin() const { return m_droppedPin.get(); }

Q_SIGNALS:
    void searchViewChanged();

private:
    void searchStoreChanged(const std::shared_ptr<cards::DestinationSearchStore>& store);
    void selectedPlaceChanged(const std::shared_ptr<const model::LocationSearchResult>& place);
    void refresh();
    bool favouritesOffered() const;
    SearchDestinationViewState::Host searchHost();

    Services m_services;
    cards::CardSlotWiring m_wiring;
    std::shared_ptr<cards::DestinationSearchStore> m_searchStore;
    QPointer<SearchDestinationViewState> m_searchView;
    std::unique_ptr<DestinationDetailState> m_chosenPlace;
    std::unique_ptr<DestinationDetailState> m_droppedPin;
    rx::CancellableSet m_cancellables;
};

} // namespace search
