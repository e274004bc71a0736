#pragma once

#include "map/favourites_source.h"
#include "map/filter_poi_type.h"
#include "map/map_area.h"
#include "map/marker_selection.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "map/polyline_route.h"
#include "model/map_region.h"
#include "rx/publisher.h"

#include <QList>

#include <memory>
#include <optional>

class QObject;

namespace model {
struct JourneyDetailItem;
}

namespace platform {
class Clock;
}

namespace map {

// The stop whose card is open, kept by the stop family.
using StopSelection = MarkerSelection<PointOfInterestAnnotationPtr>;
// The car park whose card is open, kept by the parking family.
using ParkingSelection = MarkerSelection<POIParkingAnnotationPtr>;
// The dropped pin and the search results shown on the map, kept by the search family; letting go
// removes them all.
using ShownPins = MarkerSelection<QList<PinOnMapAnnotationPtr>>;
// The place chosen in destination search, kept by the search family.
using ChosenPlace = MarkerSelection<MapArea::LocationSearchResultPtr>;

// What the card flows reach of the map under the cards: the stop, car park, place and pins the cards show
// on it, the favourite pins, the long press that drops a pin, the layer shown and the one the user chose,
// the stops it shows, and the open journey's ends, lines and style. The map store implements it.
class CardMap {
public:
    using OptionalStopList = std::optional<MapArea::StopList>;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;

    virtual ~CardMap() = default;

    // The object the map lives in, as QML reads it; a rule that outlives a turn holds it weakly.
    virtual QObject& mapObject() = 0;
    // Fires before each change of the map's state: what is worked out from the map follows it.
    virtual const rx::Publisher<rx::Unit>& stateWillChangePublisher() const = 0;
    // The area the map shows, and where a search made now is centred.
    virtual MapArea& area() = 0;

    // The stop family's selection, handed as its flow is made: the map draws the stop, keeps it in view
    // and lets it go under the cycling and parking layers. Until then no stop is selected; handing the
    // selection held again changes nothing.
    virtual void showStopSelection(const std::shared_ptr<StopSelection>& selection) = 0;
    // The search family's chosen place, handed as its flow is made: the map draws its marker, keeps it in
    // view and centres the parking query on it. Until then there is none; handing the place held again
    // changes nothing.
    virtual void showChosenPlace(const std::shared_ptr<ChosenPlace>& place) = 0;
    // The parking family's selection, handed as its flow is made: the map draws the car park, keeps it in
    // view, lets it go under every layer but parking's, and swaps in the fresh marker of the same car park
    // after each answer. Until then no car park is selected; handing the selection held again changes
    // nothing.
    virtual void showParkingSelection(const std::shared_ptr<ParkingSelection>& selection) = 0;

    // The search family's pins, handed as its flow is made: the map draws them and brings them into view,
    // and the chosen place's marker waits while there are any. Until then there are none; handing the
    // pins held again changes nothing.
    virtual void showPins(const std::shared_ptr<ShownPins>& pins) = 0;
    // Publishes the favourite pins again so that they are redrawn.
    virtual void reloadFavouritePins() = 0;
    // One new favourite pin per favourite place, as one change.
    virtual void rebuildFavouritePins() = 0;
    // Whether a long press drops a pin.
    virtual bool allowsLongPress() const = 0;
    virtual void allowLongPress(bool allowed) = 0;

    // The layer shown now (the chips, or a card or a journey).
    virtual FilterPOIType activeFilter() const = 0;
    virtual void showFilter(FilterPOIType filter) = 0;
    virtual const rx::Publisher<FilterPOIType>& activeFilterPublisher() const = 0;
    // The filter the user chose; the layer the home card brings back.
    virtual FilterPOIType chosenFilter() const = 0;
    virtual void setChosenFilter(FilterPOIType filter) = 0;

    // At this zoom and below, the area's car-park list asks the user to zoom in instead.
    static constexpr double parkingListZoomLevel = 14.0;
    // The visible region, once the map has settled on one, and each change.
    virtual const rx::Publisher<std::optional<model::MapRegion>>& visibleRegionPublisher() const = 0;
    // Whether the last parking answer was refused for its size; replays, then tells each change.
    virtual const rx::Publisher<bool>& parkingTooLargePublisher() const = 0;
    // The home card's zoom-in hint for parking.
    virtual bool showsZoomInForParking() const = 0;
    virtual void showZoomInForParking(bool show) = 0;
    // Moves the map to the user, keeping the selected stop, else the chosen place, else the journey's ends
    // in view.
    virtual void recentre() = 0;
    // The query of the user's layer again for the region shown now: the load-error retry.
    virtual void retryAreaQuery() = 0;

    // The stops of the last stop answer.
    virtual const OptionalStopList& shownStops() const = 0;
    // The user's favourite stops changed: the stop markers are drawn again with their marks.
    virtual void markFavouriteStopsChanged() = 0;

    // The journey whose details card is open, its ends and its lines.
    virtual void showJourney(const JourneyDetailItemPtr& journey) = 0;
    virtual void setJourneyEnds(const MapArea::LocationSearchResultPtr& from,
                                const MapArea::LocationSearchResultPtr& to) = 0;
    virtual void clearJourneyEnds() = 0;
    virtual void setJourneyLines(const std::optional<QList<PolylineRoute>>& lines) = 0;
    // Show the cycling style even on a public-transport map (a cycling journey's details).
    virtual void preferCyclingStyle(bool prefer) = 0;

    // The favourites the map's markers look up.
    virtual const FavouritesSource& favouriteSource() const = 0;
    // The device's clock.
    virtual const platform::Clock& clock() const = 0;
};

} // namespace map
