#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/card_map.h"
#include "map/filter_poi_type.h"
#include "map/map_area.h"
#include "map/poi_parking_annotation.h"

#include <memory>

namespace parking {

// The car-park card, the stay and sort pickers' effects on the parking query, and the zoom hint of
// the parking layer. The selected car park is the family's own: its flow hands it to the map as it is
// made and offers it to the other families through the coordinator's steps.
class ParkingCardFlow : public cards::CardFlow {
public:
    // The selection is made with it unless one is given (one the car-park card's slot shares).
    static cards::CardFamily family(std::shared_ptr<map::ParkingSelection> selection = nullptr);

    ParkingCardFlow(const Shared& shared, std::shared_ptr<map::ParkingSelection> selection);

    QList<Rule> rules() override;

private:
    void setupSelectedParkingSubscribers();
    void setupParkingTimeChangedSubscriber();
    void setupSortByParkingTimeChangedSubscriber();
    void setupZoomInToViewDetailSubscriber();
    void presentPOIParkingDetailsCard(const map::POIParkingAnnotationPtr& annotation);
    void pOIParkingDetailsCardClosed();
    void filterActiveChanged(map::FilterPOIType previous, map::FilterPOIType filter);
    void parkingTimePickerPresentedChanged(bool presented);
    void mapSearchResultChanged(const map::MapArea::LocationSearchResultPtr& previous,
                                const map::MapArea::LocationSearchResultPtr& place);
    // The parking of the region the map shows now, on the next turn, when the change that asks for it
    // has been made.
    void fetchParkingOnNextTurn(bool shouldUseUserPosition, bool forceReload);
    void retryParking(bool shouldUseUserPosition, bool forceReload);
    void resortParking();
    // The stops of the region the map shows now, on the next turn, while they are still the layer.
    void fetchStopsOnNextTurn();

    const std::shared_ptr<map::ParkingSelection> m_selection;
};

} // namespace parking
