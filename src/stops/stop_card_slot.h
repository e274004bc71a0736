#pragma once

#include "cards/card_favourite_actions.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/map_presentation_controller.h"
#include "rx/cancellable.h"
#include "stops/journey_search_ends.h"
#include "stops/stop_card_view_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class AnalyticsUseCase;
class FeaturesConfiguration;
} // namespace backend
namespace map {
class FavouritesSource;
}

namespace kit {
class LumraAlert;
class ModalPresenter;
} // namespace kit

namespace stops {

class DisruptionAlerts;
class PointOfInterestDetailsStoreFactory;

// What fills the map screen's stop slot: the view state of the open stop card, made once when the card
// store takes a stop's store and dropped when it lets it go, with the actions the screen gives the
// card. Redraws of the screen reuse it; they only refresh its favourite mark.
class StopCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its stop slot")
    // The open card's view state; null while no stop card is open.
    Q_PROPERTY(stops::StopCardViewState* viewState READ viewState NOTIFY viewStateChanged)

public:
    // All must outlive the slot.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        cards::MapPresentationController& controller;
        // The card's favourite button.
        cards::CardFavouriteActions& favouriteActions;
        const backend::FeaturesConfiguration& features;
        const map::FavouritesSource& favourites;
        backend::AnalyticsUseCase& analytics;
        // The card's update alert, its modals and its disruptions list.
        kit::LumraAlert& alerts;
        kit::ModalPresenter& modals;
        const DisruptionAlerts& disruptions;
        // The card's store, as the stop family made it, and the open planner's ends.
        const PointOfInterestDetailsStoreFactory& stores;
        JourneySearchEndsLookup plannerEnds;
    };

    explicit StopCardSlot(Services services, QObject* parent = nullptr);
    ~StopCardSlot() override;

    stops::StopCardViewState* viewState() const { return m_viewState.data(); }

Q_SIGNALS:
    void viewStateChanged();

private:
    void storeChanged(const std::shared_ptr<cards::StopDetailsStore>& store);
    void drop();
    void refreshFavouriteMark();

    Services m_services;
    std::shared_ptr<cards::StopDetailsStore> m_store;
    QPointer<stops::StopCardViewState> m_viewState;
    rx::CancellableSet m_cancellables;
};

} // namespace stops
