#pragma once

#include "cards/stop_details_store.h"

namespace app {

// A stop card's store until the stop subsystem's is plugged in: it fetches nothing.
class PlaceholderStopDetailsStore final : public cards::StopDetailsStore {
public:
    void cancelFetchDetails() override {}
    void setFilteredRouteIds(const QStringList&) override {}
};

} // namespace app
