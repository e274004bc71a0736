#pragma once

#include "model/location_search_result.h"
#include "model/parking_sort_type.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class FeaturesConfiguration;
class UserLocationDataSource;
class UserStore;
} // namespace backend

namespace cards {

class CardPresentationStateCoordinator;
class CardPresentationStore;
class CardPresentationViewState;

// What the map screen's buttons do to its cards: close, back, open and route, the settings panel, the
// stay picker and the sort picker. Each turns into card flags and requests; the redraw that follows
// draws the result.
class MapPresentationActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen's controller makes its actions")

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    // The arrival radius of guidance when the launch configuration gives none.
    static constexpr double defaultDestinationCompleteMeters = 30;

    // What the actions read besides the coordinator's stores; all must outlive them.
    struct Services {
        // The finished trip's route id.
        backend::UserStore& user;
        // The arrival radius of guidance.
        const backend::FeaturesConfiguration& features;
        const backend::UserLocationDataSource& location;
        // The main edition asks no feedback at the end of a trip.
        bool isMainEdition = false;
    };

    // The coordinator (and through it the card store and the view state) must outlive the actions.
    MapPresentationActions(CardPresentationStateCoordinator& coordinator, Services services,
                           QObject* parent = nullptr);
    ~MapPresentationActions() override;

    // Back to the home card: the map's own modes end, the journey planner and the dropped pins go.
    Q_INVOKABLE void resetToShowDashboard();
    // Back from a place chosen on the map to the search that led there, or home when none did.
    Q_INVOKABLE void backToDestinationOrJourneySearch();
    // Opens the journey planner from source (none: not chosen) to target, closing the map's cards.
    void routeToDestination(const LocationSearchResultPtr& source, const LocationSearchResultPtr& target);
    // The end of guidance: finished when the traveller arrived or guidance said the trip is done.
    Q_INVOKABLE void resetToHomeScreenFromTBT(bool finished);

    // The map-error card's retry: the map is asked to load again, with no error.
    Q_INVOKABLE void retryMapLoading();
    // The settings button and the panel's back button.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void closeSettings();
    // The stop card's close button (it lowers its own flag first) and the car park's.
    Q_INVOKABLE void closeStopCard();
    Q_INVOKABLE void closeParkingCard();
    // The dropped-pin layer: the back button over the map, and the card's back, close and route.
    Q_INVOKABLE void backFromDroppedPin();
    Q_INVOKABLE void droppedPinCardBack();
    Q_INVOKABLE void closeDroppedPinCard();
    Q_INVOKABLE void routeToSelectedPlace();
    // The chosen-place card: its back button and its close action.
    Q_INVOKABLE void backFromChosenPlace();
    Q_INVOKABLE void closeChosenPlace();
    // The back button over results on the map.
    Q_INVOKABLE void backFromResultsOnMap();
    // The end-of-trip form's close and skip buttons.
    Q_INVOKABLE void closeEndOfTripFeedback();
    // The car-park card's stay button, the stay picker's done button, the sort picker's backdrop.
    Q_INVOKABLE void openParkingTimePicker();
    Q_INVOKABLE void finishParkingStayPicker();
    Q_INVOKABLE void cancelSortPicker();

private:
    CardPresentationStateCoordinator& m_coordinator;
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    Services m_services;
    rx::CancellableSet m_cancellables;
};

} // namespace cards
