#pragma once

#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "model/location_search_result.h"
#include "model/map_region.h"
#include "rx/passthrough_subject.h"
#include "rx/publisher.h"

#include <QList>

#include <memory>
#include <optional>

namespace backend {
class BackendError;
class FeaturesConfiguration;
class POIQueryToleranceConfiguration;
} // namespace backend

namespace platform {
class Clock;
}

namespace map {

// What the stop and parking sides reach of the map whose area they query: the regions it settles on and
// its recentring, what it shows and knows now, the loading and failure its overlay shows, and its layers,
// to which they hand the markers of each answer. The map store implements it.
class MapArea {
public:
    using StopList = QList<PointOfInterestAnnotationPtr>;
    using ParkingList = QList<POIParkingAnnotationPtr>;
    using OptionalParkingList = std::optional<ParkingList>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;

    virtual ~MapArea() = default;

    // The object the area lives in; a side's answers that arrive after it went do nothing.
    virtual QObject& areaObject() = 0;

    // The regions the map settles on under public transport, and the load-error retry there.
    virtual rx::PassthroughSubject<model::MapRegion>& stopRegionPublisher() = 0;
    // The same under parking.
    virtual rx::PassthroughSubject<model::MapRegion>& parkingRegionPublisher() = 0;
    // Fires as the map moves to the user.
    virtual rx::PassthroughSubject<rx::Unit>& recentredPublisher() = 0;
    // The visible region, once the map has settled on one.
    virtual std::optional<model::MapRegion> visibleMapRegion() const = 0;
    // The region of the last stop or parking query.
    virtual const std::optional<model::MapRegion>& lastQueriedMapRegion() const = 0;

    virtual const backend::POIQueryToleranceConfiguration& queryTolerance() const = 0;
    virtual const backend::FeaturesConfiguration& features() const = 0;
    // The device's clock.
    virtual const platform::Clock& clock() const = 0;
    // Whether the location source knows the user's position.
    virtual bool knowsUserLocation() const = 0;
    // The place chosen in destination search, as the search family's place handed to the map holds it;
    // none until one is handed. The publisher replays it, then tells each change.
    virtual LocationSearchResultPtr selectedPlace() const = 0;
    virtual rx::Publisher<LocationSearchResultPtr> selectedPlacePublisher() const = 0;
    // The car park whose card is open, as the parking family's selection handed to the map holds it; none
    // until one is handed.
    virtual POIParkingAnnotationPtr selectedParking() const = 0;

    // A stop or parking query for the region starts: loading, no error.
    virtual void beginRegionQuery(const model::MapRegion& region) = 0;
    // A stop or parking query failed: the error alert and the error state; no answer is too large then.
    virtual void receiveFailure(const backend::BackendError& error) = 0;
    // The stops of an answer: drawn, and the area loaded.
    virtual void receiveStops(const StopList& stops) = 0;
    // The parking of an answer: drawn (the nearest brought into view when the answer is around the
    // user), the open car park replaced by its fresh marker, and the area loaded.
    virtual void receiveParking(const ParkingList& parking, bool nearby) = 0;
    // A parking answer refused for its size: the markers kept, no alert, the area loaded.
    virtual void receiveParkingTooLarge() = 0;
};

} // namespace map
