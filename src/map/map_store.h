#pragma once

#include "backend/backend_error.h"
#include "backend/user_location_data_source.h"
#include "kit/dynamic_color.h"
#include "kit/query_state.h"
#include "map/card_map.h"
#include "map/favourite_item_annotation.h"
#include "map/favourites_source.h"
#include "map/filter_poi_type.h"
#include "map/handed_selection.h"
#include "map/home_card_map.h"
#include "map/map_area.h"
#include "map/map_store_services.h"
#include "map/map_store_type.h"
#include "map/navigation_map.h"
#include "map/offer_discount_source.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "map/polyline_route.h"
#include "mapkit/style_uri.h"
#include "model/coordinate.h"
#include "model/location_search_result.h"
#include "model/map_region.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace model {
// The chosen journey; the map only holds the one whose details card is open.
struct JourneyDetailItem;
} // namespace model

namespace map {

// The state of one journey-planner map: the place selected, the markers and lines to draw, the active
// filter, the visible region, the style type and a few layout switches, and the stops and parking markers
// the stop and parking sides hand it for the regions it publishes. The map view draws from it and writes
// the region and the heading back; the cards, the map screen and the dashboard read and write the
// selections and switches. The selected stop and car park, the pins and the chosen place are their
// families': the store draws what it is handed (showStopSelection, showParkingSelection, showPins,
// showChosenPlace) and keeps none of its own.
// Everything runs on the main loop; query answers arrive on a later turn of it.
class MapStore : public QObject,
                 public rx::ObservableObject,
                 public MapArea,
                 public HomeCardMap,
                 public CardMap,
                 public NavigationMap {
    Q_OBJECT

public:
    using OptionalStopList = std::optional<QList<PointOfInterestAnnotationPtr>>;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;
    using RegionQuery = kit::QueryState<backend::BackendError>;

    // Origin and destination of the open journey.
    struct FromTo {
        LocationSearchResultPtr from;
        LocationSearchResultPtr to;
    };
    // A request to move the camera to the user while keeping the points in view.
    using Reposition = NavigationMap::Reposition;
    // The launch configuration's map values, and the services of the views made over the store.
    using Configuration = MapStoreConfiguration;
    using ViewServices = MapStoreViewServices;

    // The last stop or parking query of the region: loading from the start and from each query's start
    // until its answer (loaded) or its failure (failed, which the error alert shows).
    RX_PUBLISHED(RegionQuery, regionQuery, setRegionQuery, RegionQuery::loading())
    // The stops of the last stop answer, handed over by the stop side.
    RX_PUBLISHED(OptionalStopList, pointAnnotations, setPointAnnotations)
    // Counts the changes of the user's favourite stops (favouriteStopsChanged()).
    RX_PUBLISHED(int, favouriteStopsRevision, setFavouriteStopsRevision, 0)
    // Every parking marker of the last parking answer.
    RX_PUBLISHED(OptionalParkingList, pOIParkingAnnotations, setPOIParkingAnnotations)
    // One pin per favourite place (rebuildFavouriteAnnotationsItem()).
    RX_PUBLISHED(QList<FavouriteItemAnnotationPtr>, favouriteItemsAnnotations, setFavouriteItemsAnnotations)
    RX_PUBLISHED(std::optional<FromTo>, fromToCoordinates, setFromToCoordinates)
    // The lines of the open journey; while there are any, marker taps are ignored.
    RX_PUBLISHED(std::optional<QList<PolylineRoute>>, polylineRoutes, setPolylineRoutes)
    // The layer shown now (the chips, or the card coordinator for a card or a journey).
    RX_PUBLISHED(FilterPOIType, filterActive, setFilterActive, FilterPOIType::public_transport)
    // The filter the user chose; the region queries decide by it.
    RX_PUBLISHED(FilterPOIType, lastFilterActive, setLastFilterActive, FilterPOIType::public_transport)
    // The visible region, written by the map view after each camera change; drives the queries.
    RX_PUBLISHED(std::optional<model::MapRegion>, mapRegion, setMapRegion)
    // The measured size of the floating map controls.
    RX_PROPERTY(QSizeF, overlayControlsViewSize, setOverlayControlsViewSize)
    // How far the resting home card is lifted above its lowest rest (a wrapped stay summary); the logo
    // keeps above it.
    RX_PROPERTY_DISTINCT(qreal, homeCardLift, setHomeCardLift, 0)
    // Whether the location source knows the user's position.
    RX_PROPERTY_READONLY(bool, hasUserLocation, setHasUserLocation, false)
    RX_PROPERTY(bool, isMapOnNorth, setIsMapOnNorth, true)
    RX_PUBLISHED(MapStoreType, mapType, setMapType, MapStoreType::publicTransport)
    RX_PUBLISHED(JourneyDetailItemPtr, journeyDetailsItem, setJourneyDetailsItem)
    // Raised when an answer around the user's position arrives; never lowered here.
    RX_PROPERTY(bool, makeNearestParkingVisible, setMakeNearestParkingVisible, false)
    // The dashboard's zoom-in hint for parking.
    RX_PROPERTY(bool, shouldShowZoomingToViewParkings, setShouldShowZoomingToViewParkings, false)
    // The last parking answer was refused for its size: the area holds more parking than one answer
    // carries, and zooming in asks for less. Until the next parking answer or failure.
    RX_PROPERTY_READONLY_DISTINCT(bool, parkingAnswerTooLarge, setParkingAnswerTooLarge, false)

public:
    // Starts following the region (the published stop and parking regions) and the user's position. The
    // source, the configuration, the favourites and the view services must outlive the store.
    MapStore(backend::UserLocationDataSource& usersLocationDataSource, Configuration configuration,
             MapStoreType mapType, std::shared_ptr<OfferDiscountSource> offerDiscountStore,
             const FavouritesSource& favourites, ViewServices views, QObject* parent = nullptr);
    // Resets and writes "deinit MapStore".
    ~MapStore() override;

    // Requests to move the camera to the user; sent by repositionWithUsersLocation().
    rx::PassthroughSubject<Reposition>& repositionMapForUsersLocationPublisher()
    {
        return m_repositionMapForUsersLocationPublisher;
    }
    // The region query's failure at each of its writes, none while a query runs or once it has loaded;
    // replays the current one to a late subscriber.
    rx::Publisher<std::optional<backend::BackendError>> presentErrorAlertPublisher() const
    {
        return regionQueryPublisher().map([](const RegionQuery& query) { return query.error(); });
    }
    // Fires as repositionWithUsersLocation() starts: the area's parking list starts afresh.
    rx::PassthroughSubject<rx::Unit>& recentredPublisher() override { return m_recentredPublisher; }

    // The regions the map settles on while parking is the chosen layer, and the region of the load-error
    // retry there: the parking side queries each and hands its markers back through the fields above.
    rx::PassthroughSubject<model::MapRegion>& parkingRegionPublisher() override
    {
        return m_parkingRegionPublisher;
    }
    // Its twin for public transport: the stop side queries each region and hands its stops back through
    // pointAnnotations.
    rx::PassthroughSubject<model::MapRegion>& stopRegionPublisher() override { return m_stopRegionPublisher; }
    // The region of the last stop or parking query.
    const std::optional<model::MapRegion>& lastQueriedMapRegion() const override
    {
        return m_lastQueriedMapRegion;
    }
    // A stop or parking query for the region starts: loading, no error.
    void beginRegionQuery(const model::MapRegion& region) override;
    // A stop or parking query failed: the error alert and the error state; no answer is too large then.
    void receiveFailure(const backend::BackendError& error) override;

    // Held for the dashboard.
    const std::shared_ptr<OfferDiscountSource>& offerDiscountStore() const { return m_offerDiscountStore; }
    // The favourites the map's markers look up (journey end markers, favourite pins).
    const FavouritesSource& favourites() const { return m_favourites; }
    // The store a view made by QML was handed: the only way it reaches its services. None is a fatal
    // error naming the view and the service it wanted.
    static MapStore& of(MapStore* store, const char* view, const char* service);

    const Configuration& configuration() const { return m_configuration; }
    // What the map's views report.
    backend::AnalyticsUseCase& analytics() const { return m_views.analytics; }
    // Where the map's one-time hints are kept; the views the store is handed to read them there.
    platform::UserDefaults& defaults() const { return m_views.defaults; }
    // The app's alert and modal requests, which the map's views send.
    kit::LumraAlert& alerts() const { return m_views.alerts; }
    kit::ModalPresenter& modals() const { return m_views.modals; }
    const platform::Clock& clock() const override { return m_views.clock; }

    // Show the cycling style even on a public-transport map (set for a cycling journey's details).
    bool preferCycleStyle() const { return m_preferCycleStyle; }
    void setPreferCycleStyle(bool value) { m_preferCycleStyle = value; }
    // Whether a long press drops a pin.
    bool shouldAllowLongPress() const { return m_shouldAllowLongPress; }
    void setShouldAllowLongPress(bool value) { m_shouldAllowLongPress = value; }

    // A cycling map, or a public-transport one that prefers the cycling style.
    bool isCyclingMap() const;
    // The configured default zoom, 14 without a configuration.
    double defaultZoomLevel() const;
    // The style for the appearance: cycling or standard, light or dark.
    std::optional<mapkit::StyleUri> styleURLFor(kit::Appearance appearance) const;

    // The stop whose card is open, as the selection handed by the stop family holds it; none until one
    // is handed. Its publisher replays it, then tells every write of the selection, and the marker of a
    // selection handed later.
    PointOfInterestAnnotationPtr selectedStop() const;
    rx::Publisher<PointOfInterestAnnotationPtr> selectedStopPublisher() const;
    // The car park whose card is open, as the selection handed by the parking family holds it; none until
    // one is handed, and published as the stop is. A parking answer swaps the fresh marker of the same car
    // park into the selection.
    POIParkingAnnotationPtr selectedParking() const override;
    rx::Publisher<POIParkingAnnotationPtr> selectedParkingPublisher() const;
    // The dropped pin and the search results shown on the map, as the pins handed by the search family
    // hold them; none until they are handed. Its publisher replays them, then tells every write.
    QList<PinOnMapAnnotationPtr> pins() const;
    rx::Publisher<QList<PinOnMapAnnotationPtr>> pinsPublisher() const;
    // The place chosen in destination search, as the place handed by the search family holds it; none
    // until it is handed, and published as the pins are. The parking query's centre when set.
    LocationSearchResultPtr selectedPlace() const override;
    rx::Publisher<LocationSearchResultPtr> selectedPlacePublisher() const override;

    // A filter chip: sets lastFilterActive, then filterActive.
    void setActiveMap(FilterPOIType mapType);
    // What a change of filter means for a store the journey-planner map draws: the map type follows the
    // filter (cycling under cycling, else public transport) and the handed selections the filter does not
    // show let go (the stop's under cycling and parking, the car park's under any but parking). The map
    // calls it on the turn after each change; a store no such map draws (the guidance's cycling map) keeps
    // its type.
    void followFilter(FilterPOIType filter);
    // Stops every subscription; the store no longer follows the region or position.
    void reset();
    // Sends the recentred notice, then (with a known position) asks the map to move to the user, keeping
    // the selected stop, else the chosen place, else the journey's ends in view.
    void repositionWithUsersLocation();
    // One new favourite pin per favourite place, as one change.
    void rebuildFavouriteAnnotationsItem();
    // The user's favourite stops changed: the stop markers are drawn again with their marks.
    void favouriteStopsChanged() { setFavouriteStopsRevision(favouriteStopsRevision() + 1); }

    // The stop markers to draw, as values, in drawing order (the last on top). Each stop shows its kind's
    // icon, favourited when its id is among the favourite stops. The selected stop, when among the stops,
    // comes last, lifted, with its selected icon (favourited too while it is marked as a favourite or
    // being saved as one); a selected stop not among them is added last with its plain icon, so that the
    // stop whose card is open stays on the map. The stops of raisedIds (the ones selected and let go
    // since the stops were drawn, oldest first) are drawn above the others, below the selected one.
    static QList<mapkit::PointAnnotation> stopMarkers(const QList<PointOfInterestAnnotationPtr>& stops,
                                                      const QSet<QString>& favouriteStopIds,
                                                      const PointOfInterestAnnotationPtr& selected,
                                                      const QStringList& raisedIds = {});
    // The stop markers of the store, again whenever a different stop list is shown (the store's stops
    // under the public-transport filter, none under the others), the selection changes or the favourite
    // stops change: nothing while a journey's lines are shown, and no selection under cycling. A fresh
    // answer with the same stops (by id) draws nothing again. A stop let go stays above the others until
    // a different list or a change of the favourite stops draws them all again in the answer's order.
    rx::Publisher<QList<mapkit::PointAnnotation>> stopMarkersPublisher();
    // Publishes the favourite pins again so that they are redrawn.
    void reloadFavouriteAnnotations();

    // Whether a region has moved or zoomed enough for a new query (never under the cycling filter).
    bool shouldProceedWithPOIQueryOnMapRegionUpdate(const model::MapRegion& region);
    // The current region, if any, published for the query of the user's filter: for stops under public
    // transport, else for parking. For the load-error retry.
    void retryRegionQuery();

private:
    // The map's area, as the stop and parking sides reach it.
    QObject& areaObject() override { return *this; }
    std::optional<model::MapRegion> visibleMapRegion() const override { return mapRegion(); }
    const backend::POIQueryToleranceConfiguration& queryTolerance() const override
    {
        return m_configuration.tolerance;
    }
    const backend::FeaturesConfiguration& features() const override { return m_configuration.features; }
    bool knowsUserLocation() const override { return hasUserLocation(); }
    void receiveStops(const StopList& stops) override;
    void receiveParking(const ParkingList& parking, bool nearby) override;
    void receiveParkingTooLarge() override;

    // The map under the home card, as the dashboard reaches it.
    QObject& mapObject() override { return *this; }
    MapArea& area() override { return *this; }
    FilterPOIType activeFilter() const override { return filterActive(); }
    const rx::Publisher<FilterPOIType>& activeFilterPublisher() const override
    {
        return filterActivePublisher();
    }
    const rx::Publisher<bool>& zoomingToViewParkingsHintPublisher() const override
    {
        return shouldShowZoomingToViewParkingsPublisher();
    }
    void liftHomeCard(qreal lift) override { setHomeCardLift(lift); }
    const std::shared_ptr<OfferDiscountSource>& partnerOffers() const override
    {
        return m_offerDiscountStore;
    }

    // The map under the cards, as the card flows reach it.
    void showStopSelection(const std::shared_ptr<StopSelection>& selection) override;
    void showPins(const std::shared_ptr<ShownPins>& pins) override;
    void showChosenPlace(const std::shared_ptr<ChosenPlace>& place) override;
    void showParkingSelection(const std::shared_ptr<ParkingSelection>& selection) override;
    void reloadFavouritePins() override { reloadFavouriteAnnotations(); }
    void rebuildFavouritePins() override { rebuildFavouriteAnnotationsItem(); }
    bool allowsLongPress() const override { return shouldAllowLongPress(); }
    void allowLongPress(bool allowed) override { setShouldAllowLongPress(allowed); }
    void showFilter(FilterPOIType filter) override { setFilterActive(filter); }
    const rx::Publisher<std::optional<model::MapRegion>>& visibleRegionPublisher() const override
    {
        return mapRegionPublisher();
    }
    const rx::Publisher<bool>& parkingTooLargePublisher() const override
    {
        return parkingAnswerTooLargePublisher();
    }
    bool showsZoomInForParking() const override { return shouldShowZoomingToViewParkings(); }
    void showZoomInForParking(bool show) override { setShouldShowZoomingToViewParkings(show); }
    void recentre() override { repositionWithUsersLocation(); }
    void retryAreaQuery() override { retryRegionQuery(); }
    FilterPOIType chosenFilter() const override { return lastFilterActive(); }
    void setChosenFilter(FilterPOIType filter) override { setLastFilterActive(filter); }
    const OptionalStopList& shownStops() const override { return pointAnnotations(); }
    void markFavouriteStopsChanged() override { favouriteStopsChanged(); }
    void showJourney(const JourneyDetailItemPtr& journey) override { setJourneyDetailsItem(journey); }
    void setJourneyEnds(const LocationSearchResultPtr& from, const LocationSearchResultPtr& to) override
    {
        setFromToCoordinates(FromTo{from, to});
    }
    void clearJourneyEnds() override { setFromToCoordinates(std::nullopt); }
    void setJourneyLines(const std::optional<QList<PolylineRoute>>& lines) override
    {
        setPolylineRoutes(lines);
    }
    void preferCyclingStyle(bool prefer) override { setPreferCycleStyle(prefer); }
    const FavouritesSource& favouriteSource() const override { return m_favourites; }
    const rx::Publisher<rx::Unit>& stateWillChangePublisher() const override { return objectWillChange(); }

    // The guidance's own map, as its run reaches it.
    const rx::Publisher<Reposition>& repositionRequests() const override
    {
        return m_repositionMapForUsersLocationPublisher.publisher();
    }
    void setNorthUp(bool northUp) override { setIsMapOnNorth(northUp); }
    std::optional<mapkit::StyleUri> styleFor(kit::Appearance appearance) const override
    {
        return styleURLFor(appearance);
    }
    bool drawsCyclingStyle() const override { return isCyclingMap(); }
    void stopFollowing() override { reset(); }

    void deliverRegion(const model::MapRegion& region);
    // Sends the store's will-change while the store lives.
    std::function<void()> selectionWillChange();

    rx::PassthroughSubject<Reposition> m_repositionMapForUsersLocationPublisher;
    rx::PassthroughSubject<rx::Unit> m_recentredPublisher;
    rx::PassthroughSubject<model::MapRegion> m_parkingRegionPublisher;
    rx::PassthroughSubject<model::MapRegion> m_stopRegionPublisher;
    std::optional<model::MapRegion> m_lastQueriedMapRegion;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    Configuration m_configuration;
    std::shared_ptr<OfferDiscountSource> m_offerDiscountStore;
    const FavouritesSource& m_favourites;
    ViewServices m_views;
    bool m_preferCycleStyle = false;
    bool m_shouldAllowLongPress = true;
    rx::CancellableSet m_cancellables;
    // The stop and parking families' selections and the search family's pins and chosen place, once
    // handed; their will-change notices are the store's.
    HandedSelection<PointOfInterestAnnotationPtr> m_stopSelection;
    HandedSelection<POIParkingAnnotationPtr> m_parkingSelection;
    HandedSelection<QList<PinOnMapAnnotationPtr>> m_pins;
    HandedSelection<LocationSearchResultPtr> m_chosenPlace;
};

} // namespace map
