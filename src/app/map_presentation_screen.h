#pragma once

#include "app/placeholders/placeholder_destination_search_store_factory.h"
#include "app/placeholders/placeholder_guidance_store_factory.h"
#include "app/placeholders/placeholder_journey_planner_store_factory.h"
#include "app/stop_card_slot.h"
#include "cards/card_favourites_session.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/map_presentation_controller.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"
#include "parking/poi_parking_details_store_factory.h"
#include "shell/main_screen.h"
#include "stops/point_of_interest_details_store_factory.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace backend {
class FeaturesConfiguration;
class SearchPlaceDataSource;
class IdentityService;
class DepartureTimetableDataSource;
class MapDataSource;
class POIParkingDetailsDataSource;
class PointOfInterestDetailsDataSource;
class ScheduledDeparturesConfiguration;
class ScheduledDeparturesDataSource;
class UserLocationDataSource;
class UserStore;
} // namespace backend

namespace platform {
class NotificationCenter;
class UserDefaults;
} // namespace platform

namespace app {

// The main screen: the journey-planner map with the bottom cards over it. It owns the card stores (the
// map store among them), the card flags, the coordinator that turns requests into card transitions and
// the screen's controller, and what fills the stop card's slot; the cards of subsystems not built yet
// are placeholders. The root loads the
// view by its address alone, so the view reaches this object as the singleton MapScreen.
class MapPresentationScreen final : public QObject, public shell::MainScreen {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapScreen)
    QML_SINGLETON
    Q_PROPERTY(cards::MapPresentationController* controller READ controller CONSTANT)
    Q_PROPERTY(app::StopCardSlot* stopCardSlot READ stopCardSlot CONSTANT)

public:
    // What the screen is built from; all must outlive it.
    struct Services {
        backend::MapDataSource& mapData;
        // Names dropped pins.
        backend::SearchPlaceDataSource& placeSearch;
        backend::UserLocationDataSource& location;
        // The stop card's details, departures and timetables, and how often its departures are polled.
        backend::PointOfInterestDetailsDataSource& stopDetails;
        backend::ScheduledDeparturesDataSource& departures;
        const backend::ScheduledDeparturesConfiguration& departuresConfiguration;
        backend::DepartureTimetableDataSource& timetables;
        map::MapStore::Configuration configuration;
        // Signed out on the first launch of an installation.
        backend::IdentityService& identity;
        platform::UserDefaults& defaults;
        backend::UserStore& user;
        const backend::FeaturesConfiguration& features;
        // Where sign-in ends are posted.
        platform::NotificationCenter& notifications;
        bool isMainEdition = false;
        // The car-park cards' details.
        backend::POIParkingDetailsDataSource& parkingDetails;
    };

    explicit MapPresentationScreen(Services services, QObject* parent = nullptr);
    ~MapPresentationScreen() override;

    // The screen the composition root installed (not owned; nullptr to remove it).
    static MapPresentationScreen* sharedInstance();
    static void setSharedInstance(MapPresentationScreen* screen);
    static MapPresentationScreen* create(QQmlEngine*, QJSEngine*);

    cards::CardPresentationStore& store() const { return *m_store; }
    cards::CardPresentationViewState& viewState() const { return *m_viewState; }
    cards::CardPresentationStateCoordinator& coordinator() const { return *m_coordinator; }
    cards::MapPresentationController* controller() const { return m_controller.get(); }
    StopCardSlot* stopCardSlot() const { return m_stopCardSlot.get(); }

    QUrl view() const override;
    bool isOnboardingShown() const override { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown) override { m_isOnboardingShown = shown; }
    shell::ViewStateRequiresFullScreen& journeyPlannerViewState() override { return *m_viewState; }

private:
    bool m_isOnboardingShown = false;
    // Until the favourites store exists there are none; the map store reads them, so they come first.
    cards::CardFavouritesSession m_favourites;
    stops::PointOfInterestDetailsStoreFactory m_stopDetails;
    parking::POIParkingDetailsStoreFactory m_parkingDetails;
    PlaceholderDestinationSearchStoreFactory m_destinationSearch;
    PlaceholderJourneyPlannerStoreFactory m_journeyPlanner;
    PlaceholderGuidanceStoreFactory m_guidance;
    kit::LumraBannerStore m_alertStore;
    std::unique_ptr<cards::CardPresentationStore> m_store;
    std::unique_ptr<cards::CardPresentationViewState> m_viewState;
    std::unique_ptr<cards::CardPresentationStateCoordinator> m_coordinator;
    std::unique_ptr<cards::MapPresentationController> m_controller;
    std::unique_ptr<StopCardSlot> m_stopCardSlot;
};

} // namespace app
