#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/favourite_editor_store.h"
#include "cards/map_presentation_layers.h"
#include "cards/map_presentation_rules.h"
#include "cards/parking_eta_info.h"
#include "kit/ui/limited_text_model.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/filter_poi_type.h"
#include "map/map_store.h"
#include "map/map_view_services.h"
#include "map/map_view_subjects.h"
#include "model/location_search_result.h"
#include "model/parking_sort_type.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace backend {
class FeaturesConfiguration;
class LumraLocationManager;
class UserLocationDataSource;
class UserStore;
} // namespace backend
namespace platform {
class NotificationCenter;
} // namespace platform

namespace cards {

// The map screen as its view binds to it: the layers and cards drawn and the space above the cards left
// to the map (as MapPresentationRules works them out), and the screen's own actions. Like a redraw, the
// layers are worked out again on the turn of the main loop after any change of the view state, the card
// store or the map store; the tidy-ups that a redraw makes (closing the card of a stop or car park the
// map no longer selects) run there, never inside a view's binding.
class MapPresentationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the map screen")

    // The main screen's height and bottom safe-area inset, which the view reports.
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal safeAreaBottom READ safeAreaBottom WRITE setSafeAreaBottom NOTIFY geometryChanged)
    // Where the journey details card rests, its map-controls strip included, as the card reports it;
    // 0 while it has not.
    Q_PROPERTY(qreal journeyDetailsCardTop READ journeyDetailsCardTop WRITE setJourneyDetailsCardTop NOTIFY
                   geometryChanged)
    Q_PROPERTY(cards::MapPresentationLayers layers READ layers NOTIFY layersChanged)
    Q_PROPERTY(double filterMapBarHeight READ filterMapBarHeight CONSTANT)
    // The card flags, which the cards' own controls lower.
    Q_PROPERTY(cards::CardPresentationViewState* viewState READ viewStatePointer CONSTANT)
    Q_PROPERTY(map::MapStore* mapStore READ mapStorePointer CONSTANT)
    // Where the map's failed queries raise their banner.
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore CONSTANT)
    Q_PROPERTY(map::MapViewSubjects* mapViewSubjects READ mapViewSubjects CONSTANT)
    Q_PROPERTY(map::MapViewServices* mapViewServices READ mapViewServices CONSTANT)
    Q_PROPERTY(kit::LimitedTextModel* nickNameInputModel READ nickNameInputModel CONSTANT)
    // The name of the chosen place, as the dropped-pin and chosen-place cards show it.
    Q_PROPERTY(QString selectedPlaceName READ selectedPlaceName NOTIFY selectedPlaceNameChanged)
    // The selected car park's distance line, as of the last redraw that changed the layers.
    Q_PROPERTY(cards::ParkingETAInfo parkingDistanceInfo READ makeParkingDistanceInfo NOTIFY layersChanged)
    // The sort orders the sort picker offers (model::ParkingSortType values), price first, and the one
    // chosen when it opened.
    Q_PROPERTY(QList<int> sortPickerItems READ sortPickerItems CONSTANT)
    Q_PROPERTY(int sortPickerSelection READ sortPickerSelection NOTIFY layersChanged)
    // The open stop is one of the user's favourite stops, as of the last redraw.
    Q_PROPERTY(bool isStopFavourited READ isStopFavourited NOTIFY cardInputsChanged)
    // What the journey planner searches for, as of the last redraw.
    Q_PROPERTY(JourneySearchType journeySearchType READ journeySearchType NOTIFY cardInputsChanged)
    // The shared card animation, with which the cards move in from and out to the bottom edge.
    Q_PROPERTY(int cardAnimationDuration READ cardAnimationDuration CONSTANT)
    Q_PROPERTY(int cardAnimationEasing READ cardAnimationEasing CONSTANT)

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using FavouriteItemAction = CardPresentationViewState::FavouriteItemAction;

    // The journeys the planner searches: every mode, or cycling only.
    enum class JourneySearchType { all, cycle };
    Q_ENUM(JourneySearchType)

    // The height of the filter bar over the map, and the upper resting offset of the expandable card.
    static constexpr double kFilterMapBarHeight = 60;
    // The favourite editor's nickname is at most this long.
    static constexpr int nickNameLimit = 25;
    // The arrival radius of guidance when the launch configuration gives none.
    static constexpr double defaultDestinationCompleteMeters = 30;

    // What the screen reads besides the coordinator's stores; all must outlive the controller.
    struct Services {
        // Who is signed in, for the favourite actions, and the finished trip's route id.
        backend::UserStore& user;
        // The arrival radius of guidance.
        const backend::FeaturesConfiguration& features;
        const backend::UserLocationDataSource& location;
        // The main edition asks no feedback at the end of a trip.
        bool isMainEdition = false;
        // Keeps what the favourite editor saves and deletes; none while there is no favourites store.
        FavouriteEditorStore* favouriteEditor = nullptr;
        // Where the sign-in prompt of the favourite actions goes.
        kit::LumraAlert& alerts;
        // What the screen's map view uses of the app: its position source and the app's notices. Without
        // both the map view is handed none.
        backend::LumraLocationManager* locationManager = nullptr;
        platform::NotificationCenter* notifications = nullptr;
    };

    // The coordinator (and through it the card store and the view state) must outlive the controller.
    MapPresentationController(CardPresentationStateCoordinator& coordinator, Services services,
                              QObject* parent = nullptr);
    ~MapPresentationController() override;

    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);
    qreal safeAreaBottom() const { return m_safeAreaBottom; }
    void setSafeAreaBottom(qreal inset);
    qreal journeyDetailsCardTop() const { return m_journeyDetailsCardTop; }
    void setJourneyDetailsCardTop(qreal top);

    static double filterMapBarHeight() { return kFilterMapBarHeight; }
    // The layers as of the last redraw.
    const MapPresentationLayers& layers() const { return m_layers; }
    CardPresentationViewState* viewStatePointer() const { return &m_viewState; }
    map::MapStore* mapStorePointer() const { return &m_store.mapStore(); }
    kit::LumraBannerStore* alertStore() const;
    map::MapViewSubjects* mapViewSubjects() const { return m_mapViewSubjects.get(); }
    // Null when the controller was given no position source.
    map::MapViewServices* mapViewServices() const { return m_mapViewServices.get(); }
    kit::LimitedTextModel* nickNameInputModel() const { return m_nickNameInputModel.get(); }
    QString selectedPlaceName() const;
    QList<int> sortPickerItems() const;
    int sortPickerSelection() const { return static_cast<int>(m_sortPickerSelection); }
    bool isStopFavourited() const { return m_isStopFavourited; }
    JourneySearchType journeySearchType() const { return m_journeySearchType; }
    int cardAnimationDuration() const { return m_coordinator.animation().durationMs; }
    int cardAnimationEasing() const { return static_cast<int>(m_coordinator.animation().curve); }
    // Sent on by the map whenever its region changes; collapses the home card.
    rx::PassthroughSubject<rx::Unit>& mapRegionChanging() { return m_mapRegionChanging; }

    // The visibility rules (MapPresentationRules), read from the stores as they are now.
    bool isPointOfInterestDetailsShown() const { return m_rules.isPointOfInterestDetailsShown(); }
    bool isPOIParkingDetailsShown() const { return m_rules.isPOIParkingDetailsShown(); }
    bool isSearchDestinationShown() const { return m_rules.isSearchDestinationShown(); }
    bool isSearchResultDestinationDetailsShown() const
    {
        return m_rules.isSearchResultDestinationDetailsShown();
    }
    bool isJourneySearchShown() const { return m_rules.isJourneySearchShown(); }
    bool isFindingOnMapCardShown() const { return m_rules.isFindingOnMapCardShown(); }
    bool isPinOnMapDetailInfoCardShown() const { return m_rules.isPinOnMapDetailInfoCardShown(); }
    bool isNearbyParkingDestinationShown() const { return m_rules.isNearbyParkingDestinationShown(); }
    bool isNoViewDetailCardShown() const { return m_rules.isNoViewDetailCardShown(); }
    bool isJourneyDetailsShown() const { return m_rules.isJourneyDetailsShown(); }
    bool isHomeCardShown() const { return m_rules.isHomeCardShown(); }
    // The height above the cards left to the map, for the current screen height.
    double availableTopSpace() const { return m_rules.availableTopSpace(geometry()); }
    // The selected car park's distance line, from the stores as they are now.
    ParkingETAInfo makeParkingDistanceInfo() const;
    // The layers the rules call for now (without the tidy-ups of a redraw).
    MapPresentationLayers evaluateLayers() const { return m_rules.evaluateLayers(geometry()); }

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
    // The car-park card's stay button, the stay picker's done button, the sort picker's buttons.
    Q_INVOKABLE void openParkingTimePicker();
    Q_INVOKABLE void finishParkingStayPicker();
    Q_INVOKABLE void cancelSortPicker();
    Q_INVOKABLE void applySortOrder(int sortType);

    // The favourite sign-in gate: runs the coordinator's action when a user is signed in; otherwise
    // asks for sign-in and holds that action back, so that the sign-in resumes it.
    void runFavouriteAction(FavouriteItemAction action);
    // The favourite buttons: the stop card's and the dropped-pin card's open the editor through the
    // stop action, the chosen place's through the place action.
    Q_INVOKABLE void favouriteStop() { runFavouriteAction(FavouriteItemAction::pointOfInterest); }
    Q_INVOKABLE void favouriteDroppedPin() { runFavouriteAction(FavouriteItemAction::pointOfInterest); }
    Q_INVOKABLE void favouriteChosenPlace() { runFavouriteAction(FavouriteItemAction::searchItem); }
    // The favourite editor's back button: a new favourite's place is dropped and the search that
    // picked it comes back; else the chosen place's pin and the stop's marker show their saved state.
    Q_INVOKABLE void discardEditingItem();
    // The editor's save: the item is kept among the favourites and the map screen shows it chosen.
    void saveAndSelectEditedItem(const FavouriteEditorStore::Item& item);
    // The editor's delete: the item leaves the favourites and the map screen shows it unfavourited.
    void deleteFavouriteOrDraftItem(const FavouriteEditorStore::Item& item);
    // The home card's add-a-favourite button: destination search opens to pick the place, or sign-in
    // is asked for first.
    Q_INVOKABLE void handleAddNewFavouriteAction();
    // The alert that asks for sign-in before a favourite action; a new value each time.
    kit::LumraAlert::Alert requiresSignInAlert() const;
    // One of the user's favourite places has this id.
    bool isFavouritePlace(const QString& id) const;

Q_SIGNALS:
    void layersChanged();
    void geometryChanged();
    void cardInputsChanged();
    void selectedPlaceNameChanged();
    // After a redraw that the map view follows: one asked for by anything but the map store, which
    // the map itself changes at every move of the camera.
    void mapViewRedrawn();

private:
    MapPresentationRules::Geometry geometry() const
    {
        return {m_screenHeight, m_safeAreaBottom, m_journeyDetailsCardTop};
    }
    void scheduleRedraw(bool updatesMapView = true);
    void redraw();
    void filterActiveChanged(map::FilterPOIType filter);
    // The stop card's favourite mark and the planner's search type, from the stores as they are now.
    bool evaluateIsStopFavourited() const;
    JourneySearchType evaluateJourneySearchType() const;
    // A new favourite's place is given up: its pins go and the search that picked it comes back.
    void abandonNewFavourite();
    // Shows the stop marker's favourite marks anew, to the map's observers too.
    void refreshSelectedStopMarker(const std::function<void(map::PointOfInterestAnnotation&)>& change);

    CardPresentationStateCoordinator& m_coordinator;
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    MapPresentationRules m_rules;
    Services m_services;
    qreal m_screenHeight = 0;
    qreal m_safeAreaBottom = 0;
    qreal m_journeyDetailsCardTop = 0;
    MapPresentationLayers m_layers;
    bool m_redrawPending = false;
    bool m_redrawUpdatesMapView = false;
    bool m_isStopFavourited = false;
    // The chosen place's name as of the last redraw: a reverse lookup names a place whose card is open.
    QString m_selectedPlaceName;
    JourneySearchType m_journeySearchType = JourneySearchType::all;
    std::unique_ptr<kit::LimitedTextModel> m_nickNameInputModel;
    // The filter store the open sort picker applies to, as it was when the picker opened.
    std::shared_ptr<map::ParkingFilterStore> m_sortPickerFilter;
    model::ParkingSortType m_sortPickerSelection = model::ParkingSortType::price;

    // What the map view sends on; the payloads the view state's requests take differently are passed
    // on by the controller.
    rx::PassthroughSubject<rx::Unit> m_mapRegionChanging;
    map::MapViewSubjects::PinSubject m_selectedPin;
    map::MapViewSubjects::MapLoadingErrorSubject m_mapLoadingError;
    std::unique_ptr<map::MapViewSubjects> m_mapViewSubjects;
    std::unique_ptr<map::MapViewServices> m_mapViewServices;

    // While the car-park card is drawn: it follows the map's selected car park.
    rx::Cancellable m_parkingCardFollowsSelection;
    rx::CancellableSet m_cancellables;
};

} // namespace cards
