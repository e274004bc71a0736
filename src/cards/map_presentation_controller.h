#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/map_presentation_actions.h"
#include "cards/map_presentation_layers.h"
#include "cards/map_presentation_rules.h"
#include "kit/ui/lumra_banner_store.h"
#include "map/filter_poi_type.h"
#include "map/map_view_services.h"
#include "map/map_view_subjects.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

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
// to the map (as MapPresentationRules works them out), and the screen's actions, which it owns
// (MapPresentationActions). Like a redraw, the layers are worked out again on the turn of the main loop
// after any change of the view state, the card store or the map store; the tidy-ups that a redraw makes
// (closing the card of a stop or car park the map no longer selects) run there, never inside a view's
// binding.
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
    // The map under the cards, which the view hands to the map's views.
    Q_PROPERTY(QObject* mapStore READ mapObject CONSTANT)
    // Where the map's failed queries raise their banner.
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore CONSTANT)
    Q_PROPERTY(map::MapViewSubjects* mapViewSubjects READ mapViewSubjects CONSTANT)
    Q_PROPERTY(map::MapViewServices* mapViewServices READ mapViewServices CONSTANT)
    // What the screen's buttons do.
    Q_PROPERTY(cards::MapPresentationActions* actions READ actionsPointer CONSTANT)
    // The name of the chosen place, as the dropped-pin and chosen-place cards show it.
    Q_PROPERTY(QString selectedPlaceName READ selectedPlaceName NOTIFY selectedPlaceNameChanged)
    // The sort orders the sort picker offers (model::ParkingSortType values), price first.
    Q_PROPERTY(QList<int> sortPickerItems READ sortPickerItems CONSTANT)
    // The open stop is one of the user's favourite stops, as of the last redraw.
    Q_PROPERTY(bool isStopFavourited READ isStopFavourited NOTIFY cardInputsChanged)
    // What the journey planner searches for, as of the last redraw.
    Q_PROPERTY(JourneySearchType journeySearchType READ journeySearchType NOTIFY cardInputsChanged)
    // The shared card animation, with which the cards move in from and out to the bottom edge.
    Q_PROPERTY(int cardAnimationDuration READ cardAnimationDuration CONSTANT)
    Q_PROPERTY(int cardAnimationEasing READ cardAnimationEasing CONSTANT)

public:
    // The journeys the planner searches: every mode, or cycling only.
    enum class JourneySearchType { all, cycle };
    Q_ENUM(JourneySearchType)

    // The height of the filter bar over the map, and the upper resting offset of the expandable card.
    static constexpr double kFilterMapBarHeight = 60;

    // What the screen reads besides the coordinator's stores; all must outlive the controller.
    struct Services {
        // What the screen's actions read (MapPresentationActions::Services).
        backend::UserStore& user;
        const backend::FeaturesConfiguration& features;
        const backend::UserLocationDataSource& location;
        bool isMainEdition = false;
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
    QObject* mapObject() const { return &m_store.cardMap().mapObject(); }
    kit::LumraBannerStore* alertStore() const;
    map::MapViewSubjects* mapViewSubjects() const { return m_mapViewSubjects.get(); }
    // Null when the controller was given no position source.
    map::MapViewServices* mapViewServices() const { return m_mapViewServices.get(); }
    MapPresentationActions& actions() const { return *m_actions; }
    MapPresentationActions* actionsPointer() const { return m_actions.get(); }
    QString selectedPlaceName() const;
    QList<int> sortPickerItems() const;
    bool isStopFavourited() const { return m_isStopFavourited; }
    JourneySearchType journeySearchType() const { return m_journeySearchType; }
    int cardAnimationDuration() const { return m_coordinator.animation().durationMs; }
    int cardAnimationEasing() const { return static_cast<int>(m_coordinator.animation().curve); }
    // Sent on by the map whenever its region changes; collapses the home card.
    rx::PassthroughSubject<rx::Unit>& mapRegionChanging() { return m_mapRegionChanging; }

    // The visibility rules, read from the stores as they are now.
    const MapPresentationRules& rules() const { return m_rules; }
    // The layers the rules call for now (without the tidy-ups of a redraw).
    MapPresentationLayers evaluateLayers() const { return m_rules.evaluateLayers(geometry()); }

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

    CardPresentationStateCoordinator& m_coordinator;
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    MapPresentationRules m_rules;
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
    std::unique_ptr<MapPresentationActions> m_actions;

    // What the map view sends on; the payloads the view state's requests take differently are passed
    // on by the controller.
    rx::PassthroughSubject<rx::Unit> m_mapRegionChanging;
    map::MapViewSubjects::PinSubject m_selectedPin;
    map::MapViewSubjects::MapLoadingErrorSubject m_mapLoadingError;
    std::unique_ptr<map::MapViewSubjects> m_mapViewSubjects;
    std::unique_ptr<map::MapViewServices> m_mapViewServices;

    rx::CancellableSet m_cancellables;
};

} // namespace cards
