#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/map_presentation_controller.h"
#include "dashboard/home_card_slot.h"
#include "dashboard/setting_dash_board.h"
#include "favourites/favourite_edit_flow.h"
#include "favourites/favourite_editor_card_slot.h"
#include "favourites/favourite_manager.h"
#include "guidance/guidance_card_slot.h"
#include "guidance/turn_by_turn_store_factory.h"
#include "journeys/journey_card_slot.h"
#include "journeys/journey_search_store_factory.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/keyboard_observer.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/map_store.h"
#include "parking/parking_area_store.h"
#include "parking/parking_card_slot.h"
#include "parking/poi_parking_details_store_factory.h"
#include "search/place_card_slot.h"
#include "search/search_destination_store_factory.h"
#include "shell/main_screen.h"
#include "shell/settings_view_state.h"
#include "shell/web_pages.h"
#include "stops/departure_row_presenter.h"
#include "stops/disruption_alerts.h"
#include "stops/point_of_interest_details_store_factory.h"
#include "stops/stop_area_store.h"
#include "stops/stop_card_slot.h"
#include "stops/timetable_step_actions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace backend {
class AnalyticsUseCase;
class AuthenticationProvider;
class FavouritesDataSource;
class FeaturesConfiguration;
class JourneySearchDataSource;
class LaunchConfigurationStore;
class LumraLocationManager;
class TBTFeedbackDataSource;
class SearchPlaceDataSource;
class IdentityService;
class JourneySearchDataSource;
class DepartureTimetableDataSource;
class MapDataSource;
class POIParkingDetailsDataSource;
class POIParkingDetailsDataSource;
class PointOfInterestDetailsDataSource;
class SearchDestinationDataSource;
class ScheduledDeparturesConfiguration;
class ScheduledDeparturesDataSource;
class UserLocationDataSource;
class UserStore;
} // namespace backend

namespace kit {
class LumraAlert;
class ModalPresenter;
class NetworkAvailability;
class SystemMapsApp;
} // namespace kit

namespace platform {
class BugReporting;
class DeviceInfo;
class InAppMessaging;
class NotificationCenter;
class UrlOpener;
class UserDefaults;
} // namespace platform

namespace app {

// The main screen: the journey-planner map with the bottom cards over it. It owns the map's store, the
// card stores, the card flags, the coordinator that turns requests into card transitions and
// the screen's controller, and what fills the cards' slots. Its view is made with it as the required
// property mapScreen.
class MapPresentationScreen final : public QObject, public shell::MainScreen {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapScreen)
    QML_UNCREATABLE("The composition root makes the map screen")
    Q_PROPERTY(cards::MapPresentationController* controller READ controller CONSTANT)
    Q_PROPERTY(stops::StopCardSlot* stopCardSlot READ stopCardSlot CONSTANT)
    Q_PROPERTY(dashboard::SettingDashBoard* settingsPanel READ settingsPanel CONSTANT)
    Q_PROPERTY(search::PlaceCardSlot* placeCardSlot READ placeCardSlot CONSTANT)
    Q_PROPERTY(
        favourites::FavouriteEditorCardSlot* favouriteEditorCardSlot READ favouriteEditorCardSlot CONSTANT)
    Q_PROPERTY(journeys::JourneyCardSlot* journeyCardSlot READ journeyCardSlot CONSTANT)
    Q_PROPERTY(guidance::GuidanceCardSlot* guidanceCardSlot READ guidanceCardSlot CONSTANT)
    Q_PROPERTY(parking::ParkingCardSlot* parkingCardSlot READ parkingCardSlot CONSTANT)
    Q_PROPERTY(dashboard::HomeCardSlot* homeCardSlot READ homeCardSlot CONSTANT)
    // Where the families' cards lie, from the lowest up (CardPlace, as the view reads it).
    Q_PROPERTY(QVariantList cardPlaces READ cardPlaces CONSTANT)
    // Handed down to the kit's views on the screen (the mail composer, pull to refresh).
    Q_PROPERTY(kit::DeviceFacilities* deviceFacilities READ deviceFacilities CONSTANT)
    // Handed down to the departure and timetable rows and to the web-page sheets in the slots.
    Q_PROPERTY(stops::DepartureRowPresenter* departureRows READ departureRows CONSTANT)
    Q_PROPERTY(stops::TimetableStepActions* timetableSteps READ timetableSteps CONSTANT)
    Q_PROPERTY(shell::WebPages* webPages READ webPages CONSTANT)
    // The keyboard's frame, which destination search, the planner's search sheet and the end-of-trip
    // rating keep their content clear of.
    Q_PROPERTY(kit::KeyboardObserver* keyboardObserver READ keyboardObserver CONSTANT)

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
        // Signs out from the settings page.
        backend::AuthenticationProvider& authentication;
        // The settings page's help, bug report and device lines.
        platform::InAppMessaging& messaging;
        platform::BugReporting& bugReporting;
        const platform::DeviceInfo& device;
        platform::UserDefaults& defaults;
        // The device's clock, zone and locale.
        const platform::Clock& clock;
        backend::UserStore& user;
        const backend::FeaturesConfiguration& features;
        // Where sign-in ends are posted.
        platform::NotificationCenter& notifications;
        bool isMainEdition = false;
        // Fires when the launch configuration arrives; the settings page follows its switches.
        const rx::Publisher<bool>* configurationCompleted = nullptr;
        // The destination search's place searches.
        backend::SearchDestinationDataSource& placesSearch;
        // Plans the journeys of the planner card.
        backend::JourneySearchDataSource& journeySearch;
        // Guidance: its reroute searches, the end-of-trip rating and its settings.
        backend::JourneySearchDataSource& guidanceJourneySearch;
        backend::TBTFeedbackDataSource& tripFeedback;
        const backend::LaunchConfigurationStore& launchConfiguration;
        // The signed-in user's favourites, loaded and saved whole.
        backend::FavouritesDataSource& favourites;
        // The car-park cards' details.
        backend::POIParkingDetailsDataSource& parkingDetails;
        // The engine that speaks guidance prompts, one for the process.
        platform::SpeechSynthesizer& speech;
        // What the cards report.
        backend::AnalyticsUseCase& analytics;
        // The device position that the map's marker follows.
        backend::LumraLocationManager& locationManager;
        // Addresses and routes that leave the app: offers, bookings, calls, maps apps.
        platform::UrlOpener& urlOpener;
        kit::SystemMapsApp& mapsApp;
        // The app's alert and modal requests, and the network the cards' banner follows.
        kit::LumraAlert& alerts;
        kit::ModalPresenter& modals;
        kit::NetworkAvailability& network;
        kit::DeviceFacilities& facilities;
        // What the rows and the web-page sheets of the cards do beyond their own state.
        stops::DepartureRowPresenter& departureRows;
        stops::TimetableStepActions& timetableSteps;
        shell::WebPages& webPages;
        const stops::DisruptionAlerts& disruptions;
        // What the guidance screen's map is made with.
        guidance::TurnByTurnMapServices& guidanceMap;
        // The on-screen keyboard's frame, once it has shown.
        kit::KeyboardObserver& keyboard;
    };

    explicit MapPresentationScreen(Services services, QObject* parent = nullptr);
    ~MapPresentationScreen() override;

    // The journey-planner map under the cards.
    map::MapStore& mapStore() const { return *m_mapStore; }
    cards::CardPresentationStore& store() const { return *m_store; }
    cards::CardPresentationViewState& viewState() const { return *m_viewState; }
    cards::CardPresentationStateCoordinator& coordinator() const { return *m_coordinator; }
    cards::MapPresentationController* controller() const { return m_controller.get(); }
    stops::StopCardSlot* stopCardSlot() const { return m_stopCardSlot.get(); }
    dashboard::SettingDashBoard* settingsPanel() const { return m_settingsPanel.get(); }
    shell::SettingsViewState& settings() { return m_settings; }
    search::PlaceCardSlot* placeCardSlot() const { return m_placeCardSlot.get(); }
    favourites::FavouriteEditorCardSlot* favouriteEditorCardSlot() const
    {
        return m_favouriteEditorCardSlot.get();
    }
    journeys::JourneyCardSlot* journeyCardSlot() const { return m_journeyCardSlot.get(); }
    guidance::GuidanceCardSlot* guidanceCardSlot() const { return m_guidanceCardSlot.get(); }
    parking::ParkingCardSlot* parkingCardSlot() const { return m_parkingCardSlot.get(); }
    dashboard::HomeCardSlot* homeCardSlot() const { return m_homeCardSlot.get(); }
    QVariantList cardPlaces() const { return m_cardPlaces; }
    parking::ParkingAreaStore& parkingArea() const { return *m_parkingArea; }
    favourites::FavouriteManager& favourites() { return m_favourites; }
    kit::DeviceFacilities* deviceFacilities() const { return &m_facilities; }
    stops::DepartureRowPresenter* departureRows() const { return &m_departureRows; }
    stops::TimetableStepActions* timetableSteps() const { return &m_timetableSteps; }
    shell::WebPages* webPages() const { return &m_webPages; }
    kit::KeyboardObserver* keyboardObserver() const { return &m_keyboard; }

    QUrl view() const override;
    QVariantMap viewProperties() const override;
    QList<QUrl> viewsShownFirst() const override;
    bool isOnboardingShown() const override { return m_isOnboardingShown; }
    void setIsOnboardingShown(bool shown) override { m_isOnboardingShown = shown; }
    shell::ViewStateRequiresFullScreen& journeyPlannerViewState() override { return *m_viewState; }
    // The cards' banners and the window's launch banner are one.
    kit::LumraBannerStore* alertStore() override { return &m_alertStore; }

private:
    bool m_isOnboardingShown = false;
    kit::DeviceFacilities& m_facilities;
    stops::DepartureRowPresenter& m_departureRows;
    stops::TimetableStepActions& m_timetableSteps;
    shell::WebPages& m_webPages;
    kit::KeyboardObserver& m_keyboard;
    // The map store and the stop card read them, so they come first.
    favourites::FavouriteManager m_favourites;
    stops::PointOfInterestDetailsStoreFactory m_stopDetails;
    // The planned parking stay: one for the screen, which the area's query and the car-park cards read.
    parking::ParkingTimeStore m_stay;
    parking::POIParkingDetailsStoreFactory m_parkingDetails;
    search::SearchDestinationStoreFactory m_destinationSearch;
    journeys::JourneySearchStoreFactory m_journeyPlanner;
    guidance::TurnByTurnStoreFactory m_guidance;
    kit::LumraBannerStore m_alertStore;
    // The car park whose card is open: the parking family keeps it and the car-park card's slot reads it.
    const std::shared_ptr<map::ParkingSelection> m_parkingSelection =
        std::make_shared<map::ParkingSelection>();
    // Before the card stores, so that it goes after them: they may hold its parking stay.
    std::unique_ptr<map::MapStore> m_mapStore;
    std::unique_ptr<cards::CardPresentationStore> m_store;
    // The map's parking area; it queries for the map store, so goes before it.
    std::unique_ptr<parking::ParkingAreaStore> m_parkingArea;
    // The map's stops, queried for the map store like the parking.
    std::unique_ptr<stops::StopAreaStore> m_stopArea;
    std::unique_ptr<cards::CardPresentationViewState> m_viewState;
    std::unique_ptr<cards::CardPresentationStateCoordinator> m_coordinator;
    std::unique_ptr<cards::MapPresentationController> m_controller;
    // The favourite buttons and the editor's back, save and delete, over the controller's actions.
    std::unique_ptr<favourites::FavouriteEditFlow> m_favouriteEditFlow;
    std::unique_ptr<stops::StopCardSlot> m_stopCardSlot;
    // One for the screen's life: the settings page fills it and the dashboard presents its sheets.
    shell::SettingsViewState m_settings;
    std::unique_ptr<dashboard::SettingDashBoard> m_settingsPanel;
    std::unique_ptr<search::PlaceCardSlot> m_placeCardSlot;
    std::unique_ptr<favourites::FavouriteEditorCardSlot> m_favouriteEditorCardSlot;
    std::unique_ptr<journeys::JourneyCardSlot> m_journeyCardSlot;
    std::unique_ptr<guidance::GuidanceCardSlot> m_guidanceCardSlot;
    std::unique_ptr<parking::ParkingCardSlot> m_parkingCardSlot;
    std::unique_ptr<dashboard::HomeCardSlot> m_homeCardSlot;
    // The slots that families make themselves, and every family's card places.
    std::vector<std::unique_ptr<QObject>> m_familySlots;
    QVariantList m_cardPlaces;
    rx::CancellableSet m_cancellables;
};

} // namespace app
