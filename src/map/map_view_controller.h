#pragma once

#include "kit/dynamic_color.h"
#include "map/map_gesture_handler.h"
#include "map/map_layer_component.h"
#include "map/map_store.h"
#include "map/map_view_subjects.h"
#include "mapkit/map_engine.h"
#include "mapkit/map_item.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace backend {
class LumraLocationManager;
} // namespace backend
namespace platform {
class NotificationCenter;
} // namespace platform

namespace map {

class CameraLocationConsumer;
class StopLayers;

// Hosts the journey-planner map: sets the map up (the edition's city, the position marker, the
// annotation managers it keeps for its drawing components), loads the style for the appearance and map type,
// makes the subscriptions of the drawing components in a fixed order (see MapLayerComponent), answers the
// map's events (registering marker images on every load, reporting every camera change to the store
// as a MapRegion) and moves the camera on the store's requests. Taps and long presses go through its
// gesture handler to the selection subjects.
//
// From C++: construct over an engine, set the store, subjects and available top space, add the
// components, then viewDidLoad(). From QML (LumraMapView): the properties below, then the standard
// components and viewDidLoad() once the component is complete. Everything runs on the main loop; the
// store is held weakly and every handler does nothing once it is gone.
class MapViewController : public QObject, public QQmlParserStatus, public MapGestureHost {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(mapkit::MapItem* mapItem READ mapItem WRITE setMapItem NOTIFY mapItemChanged)
    Q_PROPERTY(map::MapStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(map::MapViewSubjects* subjects READ subjects WRITE setSubjects NOTIFY subjectsChanged)
    Q_PROPERTY(qreal availableTopSpace READ qmlAvailableTopSpace WRITE qmlSetAvailableTopSpace NOTIFY
                   availableTopSpaceChanged)
    Q_PROPERTY(bool darkAppearance READ darkAppearance WRITE setDarkAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(qreal safeAreaTop READ safeAreaTop WRITE setSafeAreaTop NOTIFY safeAreaChanged)
    Q_PROPERTY(qreal safeAreaBottom READ safeAreaBottom WRITE setSafeAreaBottom NOTIFY safeAreaChanged)
    Q_PROPERTY(bool showMapboxLogoAndAttribition READ showMapboxLogoAndAttribition WRITE
                   setShowMapboxLogoAndAttribition NOTIFY showMapboxLogoAndAttribitionChanged)
    // The camera's zoom as a screen reader hears it ("Zoom level 14"), whole levels.
    Q_PROPERTY(QString zoomDescription READ zoomDescription NOTIFY zoomDescriptionChanged)

public:
    // For QML: the map comes with mapItem.
    explicit MapViewController(QObject* parent = nullptr);
    // Over a headless map (tests, other hosts); the engine must outlive the controller.
    explicit MapViewController(mapkit::MapEngine& engine, QObject* parent = nullptr);
    ~MapViewController() override;

    // Identifiers reserved for a vector source of stop tiles; nothing draws from them.
    static constexpr const char* kPoiSourceIdentifier = "lumra-pois-source";
    static constexpr const char* kPoiLayerIdentifier = "lumra-pois-layer";

    // --- What the host hands in (before viewDidLoad) ---

    MapStore* store() const override { return m_store; }
    // The managers made on the map at its set-up (with a store); none before it or once it is gone.
    const AnnotationManagers& annotationManagers() const override { return m_annotationManagers; }
    void setStore(MapStore* store);
    MapViewSubjects* subjects() const { return m_subjects; }
    // Takes the six subjects, in the order the map screen hands them.
    void setSubjects(MapViewSubjects* subjects);
    void setSelectedPointOfInterestAnnotation(MapViewSubjects::PointOfInterestSubject* subject);
    void setSelectedPOIParkingAnnotation(MapViewSubjects::ParkingSubject* subject);
    void setSelectedPinOnMapAnnotation(MapViewSubjects::PinSubject* subject);
    void setSelectedFavouriteItemAnnotation(MapViewSubjects::FavouriteItemSubject* subject);
    void setMapRegionChanging(MapViewSubjects::RegionChangingSubject* subject);
    void setMapLoadingError(MapViewSubjects::MapLoadingErrorSubject* subject);

    // The height of the map the cards leave visible, from the top. Every assignment (an unchanged
    // value too) moves the camera to what is selected, clear of the cards.
    std::optional<double> availableTopSpace() const { return m_availableTopSpace; }
    void setAvailableTopSpace(std::optional<double> value);

    kit::Appearance appearance() const override { return m_appearance; }
    // A change of appearance loads the matching style.
    void setAppearance(kit::Appearance appearance);
    // "_light" or "_dark", from the appearance at start and after each change: the suffix of the
    // journey start marker's image.
    QString userInterfaceStyleIdentifier() const override { return m_userInterfaceStyleIdentifier; }

    double safeAreaTop() const { return m_safeAreaTop; }
    void setSafeAreaTop(double inset);
    double safeAreaBottom() const { return m_safeAreaBottom; }
    void setSafeAreaBottom(double inset);

    bool showMapboxLogoAndAttribition() const { return m_showMapboxLogoAndAttribition; }
    void setShowMapboxLogoAndAttribition(bool show);

    // The app's location source, whose positions the map's position marker shows (before viewDidLoad).
    // None is a fatal error once the position marker is set up.
    void setLocationManager(backend::LumraLocationManager* manager) { m_locationManager = manager; }
    // Where the app's return to the foreground is posted (before viewDidLoad); without one the map does
    // not recentre on it.
    void setNotifications(platform::NotificationCenter* notifications) { m_notifications = notifications; }
    backend::LumraLocationManager& locationManager() const override;

    // A drawing component; added before viewDidLoad. The stop layers are the controller's own.
    void addComponent(std::unique_ptr<MapLayerComponent> component);
    // The app's drawing components (standardMapComponents()), after those added so far.
    void addStandardComponents();
    StopLayers& stopLayers() const { return *m_stopLayers; }
    MapGestureHandler& gestureHandler() const { return *m_gestures; }

    // --- Start-up ---

    // Sets the map up, loads the style, moves to the last known position and makes the subscriptions.
    void viewDidLoad();
    bool isViewLoaded() const { return m_viewLoaded; }

    // --- What the components use ---

    // The map, set up on first use. A controller without a map (its item gone) must not be asked.
    mapkit::MapEngine& mapView() override;
    bool hasMapView() const override { return m_engine != nullptr; }

    // The selection subjects (null when the host handed none).
    MapViewSubjects::PointOfInterestSubject* selectedPointOfInterestAnnotation() const override
    {
        return m_selectedPointOfInterestAnnotation;
    }
    MapViewSubjects::ParkingSubject* selectedPOIParkingAnnotation() const override
    {
        return m_selectedPOIParkingAnnotation;
    }
    MapViewSubjects::PinSubject* selectedPinOnMapAnnotation() const override
    {
        return m_selectedPinOnMapAnnotation;
    }
    MapViewSubjects::FavouriteItemSubject* selectedFavouriteItemAnnotation() const override
    {
        return m_selectedFavouriteItemAnnotation;
    }

    // The insets of every camera move: clear of the top safe area and of the cards below the
    // available top space.
    mapkit::EdgeInsets currentEdgeInset() const override;
    // True until the end of the first map-loaded handling; long presses are ignored until then.
    bool isRegionChanging() const override { return m_isRegionChanging; }
    // The zoom of the chosen-place marker.
    double selectedPOIZoomLevel() const { return m_selectedPOIZoomLevel; }
    CameraLocationConsumer* cameraLocationConsumer() const { return m_cameraLocationConsumer.get(); }

    // Loads the store's style for the appearance unless the map shows it already.
    void refreshMapStyleFromStoreIfRequired() override;
    // Puts the logo above the bottom card (lower while journey lines are drawn).
    Q_INVOKABLE void adjustMapboxLogoPos() override;
    // No direction keeps the bearing the map has.
    void setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates, const mapkit::EdgeInsets& padding,
                               std::optional<double> direction, mapkit::AnimationCurve curve) override;
    void showAnnotations(const QList<mapkit::PointAnnotation>& annotations, const mapkit::EdgeInsets& padding,
                         bool animated, std::function<void()> completion = {}) override;
    // Writes the visible region into the store.
    void updateForMapRegionChanges();

    // The marker images of the loaded style (both run on every map-loaded event).
    void setupMapboxPOIs();
    void setupMapboxFavouritePOIs();

    // The time a camera move of the map takes.
    static constexpr mapkit::MapEngine::Duration kCameraMoveDuration{500};
    // Within a degree of north, on either side of it (1 and 359 included). The guidance map uses it too.
    static bool isNorthUp(double bearing);

    // Cancels running camera animations, then eases over 0.5 s (ease-in-out) to centre the
    // coordinate within the insets, keeping zoom, bearing and pitch.
    void easeToCentre(mapkit::LatLng coordinate, const mapkit::EdgeInsets& insets) override;

    // Zooms in (steps above 0) or out by whole levels about the centre, easing as the other camera
    // moves do: from a fraction to the next whole level in that direction, then a level a step. A step
    // taken while the last one eases goes on from where that one ends. Within the map's zoom range.
    Q_INVOKABLE void stepZoom(int steps);
    QString zoomDescription() const;

    // QML
    mapkit::MapItem* mapItem() const { return m_mapItem; }
    void setMapItem(mapkit::MapItem* item);
    qreal qmlAvailableTopSpace() const { return m_availableTopSpace.value_or(0); }
    void qmlSetAvailableTopSpace(qreal value) { setAvailableTopSpace(value); }
    bool darkAppearance() const { return m_appearance == kit::Appearance::dark; }
    void setDarkAppearance(bool dark)
    {
        setAppearance(dark ? kit::Appearance::dark : kit::Appearance::light);
    }
    void classBegin() override {}
    // Adds the standard components, loads the view and places the logo.
    void componentComplete() override;

Q_SIGNALS:
    void mapItemChanged();
    void storeChanged();
    void subjectsChanged();
    void availableTopSpaceChanged();
    void appearanceChanged();
    void safeAreaChanged();
    void showMapboxLogoAndAttribitionChanged();
    void zoomDescriptionChanged();

private:
    void configureMapView();
    void detachMapView();
    void setupSubscribers();
    void runSetUpStep(MapLayerComponent::SetUpStep step);
    void runMapLoadedStep(MapLayerComponent::MapLoadedStep step);
    void setupAppEnterForegroundSubscribers();
    void setupRepositionToCenterOfMapSubscribers();
    void mapDidLoad();
    void cameraDidChange();
    void describeZoom();
    void updateInlineIconVisibility();
    void availableTopSpaceDidChange(std::optional<double> previous);
    mapkit::EdgeInsets edgeInsets(double availableTopSpace) const;
    void moveToLatestLocation();

    QPointer<MapStore> m_store;
    QPointer<MapViewSubjects> m_subjects;
    MapViewSubjects::PointOfInterestSubject* m_selectedPointOfInterestAnnotation = nullptr;
    MapViewSubjects::ParkingSubject* m_selectedPOIParkingAnnotation = nullptr;
    MapViewSubjects::PinSubject* m_selectedPinOnMapAnnotation = nullptr;
    MapViewSubjects::FavouriteItemSubject* m_selectedFavouriteItemAnnotation = nullptr;
    MapViewSubjects::RegionChangingSubject* m_mapRegionChanging = nullptr;
    MapViewSubjects::MapLoadingErrorSubject* m_mapLoadingError = nullptr;
    kit::Appearance m_appearance = kit::Appearance::light;
    QString m_userInterfaceStyleIdentifier = QStringLiteral("_light");
    rx::CancellableSet m_cancellables;
    bool m_isRegionChanging = true;
    double m_selectedPOIZoomLevel = 15.0;
    bool m_showMapboxLogoAndAttribition = true;
    // Where the running step of stepZoom() ends; none when no step runs.
    std::optional<double> m_zoomStepTarget;
    quint64 m_zoomSteps = 0;
    int m_describedZoom = -1;
    std::optional<double> m_availableTopSpace;
    double m_safeAreaTop = 0;
    double m_safeAreaBottom = 0;
    std::unique_ptr<CameraLocationConsumer> m_cameraLocationConsumer;

    QPointer<mapkit::MapItem> m_mapItem;
    mapkit::MapEngine* m_engine = nullptr;
    bool m_mapViewConfigured = false;
    bool m_viewLoaded = false;
    backend::LumraLocationManager* m_locationManager = nullptr;
    platform::NotificationCenter* m_notifications = nullptr;
    StopLayers* m_stopLayers = nullptr; // the first of the components
    std::unique_ptr<MapGestureHandler> m_gestures;
    std::vector<std::unique_ptr<MapLayerComponent>> m_components;
    AnnotationManagers m_annotationManagers;
};

} // namespace map
