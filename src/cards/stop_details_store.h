#pragma once

#include "model/point_of_interest.h"

#include <QString>
#include <QStringList>

namespace cards {

// What the card coordinator does with the store of an open stop card. The stop subsystem's details
// store implements it; the card store holds it for as long as the card is open.
class StopDetailsStore {
public:
    virtual ~StopDetailsStore() = default;

    // Stops the running details request, if any; the departures go on polling.
    virtual void cancelFetchDetails() = 0;
    // The route ids the departures store polls, written without telling its observers.
    virtual void setFilteredRouteIds(const QStringList& routeIds) = 0;
    // The stop the card was made for; empty for a store that cannot tell.
    virtual QString stopId() const { return {}; }
    // The stop as the favourite editor saved or deleted it, with its new favourite mark.
    virtual void showEditedPointOfInterest(const model::PointOfInterest&) {}
};

} // namespace cards
