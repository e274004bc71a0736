#pragma once

#include "cards/destination_search_store.h"

namespace app {

// The destination search's store until the search subsystem's is plugged in: it searches nothing.
class PlaceholderDestinationSearchStore final : public cards::DestinationSearchStore {
public:
    void cancelSearch() override {}
    void setSearchText(const QString&) override {}
    void setSearchResults(const QList<cards::SearchDestinationListItemPtr>&) override {}
};

} // namespace app
