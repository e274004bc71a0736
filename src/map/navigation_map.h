#pragma once

#include "kit/dynamic_color.h"
#include "map/map_area.h"
#include "mapkit/style_uri.h"
#include "model/coordinate.h"
#include "rx/publisher.h"

#include <QList>

#include <optional>

class QObject;

namespace map {

class FavouritesSource;

// What a guidance run reaches of the map store it is made with and owns: the journey's ends, the
// requests to move the camera to the user, the style it is drawn in, the north mark of its buttons and
// the object its views are handed. The map store implements it.
class NavigationMap {
public:
    // A request to move the camera to the user while keeping the points in view.
    struct Reposition {
        model::Coordinate user;
        QList<model::Coordinate> points;
    };

    virtual ~NavigationMap() = default;

    // The map as QML reads it.
    virtual QObject& mapObject() = 0;

    // The ends of the guided journey.
    virtual void setJourneyEnds(const MapArea::LocationSearchResultPtr& from,
                                const MapArea::LocationSearchResultPtr& to) = 0;
    // Moves the map to the user: a reposition request, with a known position.
    virtual void recentre() = 0;
    // The requests recentre() sends.
    virtual const rx::Publisher<Reposition>& repositionRequests() const = 0;
    // Whether the camera faces north; the side buttons outline the re-centre button when not.
    virtual void setNorthUp(bool northUp) = 0;

    // The style for the appearance.
    virtual std::optional<mapkit::StyleUri> styleFor(kit::Appearance appearance) const = 0;
    // The journey's lines are drawn in the cycling style.
    virtual bool drawsCyclingStyle() const = 0;
    // The favourites the destination marker looks up.
    virtual const FavouritesSource& favouriteSource() const = 0;

    // Stops every subscription: the map no longer follows the region or the position.
    virtual void stopFollowing() = 0;
};

} // namespace map
