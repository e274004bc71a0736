#pragma once

#include "map/filter_poi_type.h"
#include "map/map_area.h"
#include "map/pin_on_map_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "map/polyline_route.h"

#include <QList>

#include <memory>
#include <optional>

class QObject;

namespace model {
struct JourneyDetailItem;
}

namespace map {

// What the card flows reach of the map under the cards: the stop, place and pins the cards show on it,
// the favourite pins, the long press that drops a pin, the layer shown and the one the user chose, the
// stops it shows, and the open journey's ends, lines and style. The map store implements it.
class CardMap {
public:
    using OptionalStopList = std::optional<MapArea::StopList>;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;

    virtual ~CardMap() = default;

    // The object the map lives in; a rule that outlives a turn holds it weakly.
    virtual QObject& mapObject() = 0;
    // The area the map shows, and where a search made now is centred.
    virtual MapArea& area() = 0;

    // The stop whose card is open.
    virtual const PointOfInterestAnnotationPtr& selectedStop() const = 0;
    virtual void selectStop(const PointOfInterestAnnotationPtr& stop) = 0;
    // The place chosen in destination search; the parking query's centre when set.
    virtual MapArea::LocationSearchResultPtr selectedPlace() const = 0;
    virtual void choosePlace(const MapArea::LocationSearchResultPtr& place) = 0;

    // The dropped pin and the search results shown on the map.
    virtual const QList<PinOnMapAnnotationPtr>& pins() const = 0;
    virtual void setPins(const QList<PinOnMapAnnotationPtr>& pins) = 0;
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
    // The filter the user chose; the layer the home card brings back.
    virtual FilterPOIType chosenFilter() const = 0;
    virtual void setChosenFilter(FilterPOIType filter) = 0;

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
};

} // namespace map
