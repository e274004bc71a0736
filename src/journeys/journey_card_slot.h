#pragma once

#include "cards/card_slot_wiring.h"
#include "journeys/journey_details_card_state.h"
#include "journeys/journey_maps_hand_off.h"
#include "journeys/journey_search_view_state.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class AnalyticsUseCase;
class FeaturesConfiguration;
} // namespace backend
namespace cards {
class CardFavourites;
class CardPresentationStateCoordinator;
class JourneyPlannerStore;
class MapPresentationController;
} // namespace cards
namespace platform {
class UserDefaults;
}

namespace kit {
class LumraAlert;
} // namespace kit

namespace stops {
class DisruptionAlerts;
}

namespace journeys {

class JourneySearchStoreFactory;

// What fills the map screen's journey-planner and journey-details slots: the planner screen's view
// state over the card store's journey search store (made anew with each store), and the details
// card's state over the chosen journey (made anew with each journey). Tapped journeys open the details
// card through the view state's request; the card's start button sends the guidance request.
class JourneyCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its journey cards")

    // Null while there is no planner store.
    Q_PROPERTY(journeys::JourneySearchViewState* plannerView READ plannerView NOTIFY plannerViewChanged)
    // Null while no journey is chosen.
    Q_PROPERTY(journeys::JourneyDetailsCardState* detailsCard READ detailsCard NOTIFY detailsCardChanged)
    Q_PROPERTY(journeys::JourneyMapsHandOff* handOff READ handOff CONSTANT)

public:
    // All must outlive the cards.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        cards::MapPresentationController& controller;
        const cards::CardFavourites& favourites;
        platform::UserDefaults& defaults;
        const backend::FeaturesConfiguration& features;
        backend::AnalyticsUseCase& analytics;
        // The planner's place search offers favourites.
        bool showsFavourites = false;
        // Whether the launch configuration has arrived; its features may switch on guidance.
        const rx::Publisher<bool>* configurationCompleted = nullptr;
        // Walking and driving journeys leave the app through them.
        platform::UrlOpener& urlOpener;
        kit::SystemMapsApp& mapsApp;
        // The planner's update alert and the details card's disruptions list.
        kit::LumraAlert& alerts;
        const stops::DisruptionAlerts& disruptions;
        // The details card's times.
        const platform::Clock& clock;
        // The planner's store, as the journeys family made it.
        const JourneySearchStoreFactory& stores;
    };

    explicit JourneyCardSlot(Services services, QObject* parent = nullptr);
    ~JourneyCardSlot() override;

    JourneySearchViewState* plannerView() const { return m_plannerView.data(); }
    JourneyDetailsCardState* detailsCard() const { return m_detailsCard.data(); }
    JourneyMapsHandOff* handOff() const { return m_handOff.get(); }

Q_SIGNALS:
    void plannerViewChanged();
    void detailsCardChanged();

private:
    void plannerStoreChanged(const std::shared_ptr<cards::JourneyPlannerStore>& store);
    void journeyChanged(const JourneyDetailsCardState::JourneyDetailItemPtr& item);
    JourneySearchViewState::Host plannerHost();

    Services m_services;
    cards::CardSlotWiring m_wiring;
    std::unique_ptr<JourneyMapsHandOff> m_handOff;
    std::shared_ptr<cards::JourneyPlannerStore> m_plannerStore;
    QPointer<JourneySearchViewState> m_plannerView;
    QPointer<JourneyDetailsCardState> m_detailsCard;
    rx::CancellableSet m_cancellables;
};

} // namespace journeys
