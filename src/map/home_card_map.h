#pragma once

#include "map/filter_poi_type.h"
#include "rx/publisher.h"

#include <QtGlobal>

#include <memory>

class QObject;

namespace map {

class MapArea;
class OfferDiscountSource;

// What the home card reaches of the map under it: the filter shown, the zoom-in hint for parking, the
// lift that keeps the map's logo above the resting card, the area whose car parks it lists, the partner
// offers, and the map its floating controls are handed. The map store implements it.
class HomeCardMap {
public:
    virtual ~HomeCardMap() = default;

    // The map the card's floating controls are handed, as QML reads it.
    virtual QObject& mapObject() = 0;
    // The area whose car parks the card lists.
    virtual MapArea& area() = 0;

    // The layer shown now; the publisher replays it, then tells each change.
    virtual FilterPOIType activeFilter() const = 0;
    virtual const rx::Publisher<FilterPOIType>& activeFilterPublisher() const = 0;
    // Whether the card asks the user to zoom in to see parking; replays, then tells each change.
    virtual const rx::Publisher<bool>& zoomingToViewParkingsHintPublisher() const = 0;
    // How far the resting card is lifted above its lowest rest.
    virtual void liftHomeCard(qreal lift) = 0;
    // The partner offers the card lists; none without a source.
    virtual const std::shared_ptr<OfferDiscountSource>& partnerOffers() const = 0;
};

} // namespace map
