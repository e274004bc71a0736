#pragma once

#include "cards/stop_details_store.h"
#include "model/route.h"

#include <QList>
#include <QString>

#include <memory>

namespace cards {

// Makes the store of a stop card; the stop subsystem implements it over the backend client, and the
// composition root hands it to the card coordinator.
class StopDetailsStoreFactory {
public:
    virtual ~StopDetailsStoreFactory() = default;

    // A store that starts fetching the stop's details at once, its route filter set to
    // selectedRoutesFilters, with the favourite stop's chosen routes (both empty for other stops).
    virtual std::shared_ptr<StopDetailsStore> makeStore(const QString& pointOfInterestId,
                                                        const QList<model::Route>& selectedRoutesFilters,
                                                        const QList<model::Route>& favouriteRoutes) = 0;
};

} // namespace cards
