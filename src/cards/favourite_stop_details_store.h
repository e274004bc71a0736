#pragma once

#include <QString>
#include <QStringList>

namespace cards {

// What the card coordinator reads of the details store of one of the user's favourite stops. The
// favourites subsystem's stores implement it.
class FavouriteStopDetailsStore {
public:
    virtual ~FavouriteStopDetailsStore() = default;

    virtual QString pointOfInterestId() const = 0;
    // The route ids its departures store polls.
    virtual QStringList filteredRouteIds() const = 0;
    // Stops its running details request, if any; its departures are left alone.
    virtual void cancelFetchDetails() {}
};

} // namespace cards
