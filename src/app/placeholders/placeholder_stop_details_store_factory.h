#pragma once

#include "cards/stop_details_store_factory.h"

namespace app {

// Stands in for the stop subsystem until its stores are plugged in: each stop card gets a store that
// fetches nothing, so the card's slot opens.
class PlaceholderStopDetailsStoreFactory final : public cards::StopDetailsStoreFactory {
public:
    std::shared_ptr<cards::StopDetailsStore> makeStore(const QString& pointOfInterestId,
                                                       const QList<model::Route>& selectedRoutesFilters,
                                                       const QList<model::Route>& favouriteRoutes) override;
};

} // namespace app
