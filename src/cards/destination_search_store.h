#pragma once

#include "cards/search_destination_list_item.h"

#include <QList>
#include <QString>

namespace cards {

// The destination search's store as the card store holds it; the search subsystem's store implements it
// and adds here what the coordinator asks of it.
class DestinationSearchStore {
public:
    virtual ~DestinationSearchStore() = default;

    // Stops the running place search, if any.
    virtual void cancelSearch() = 0;
    virtual void setSearchText(const QString& text) = 0;
    virtual void setSearchResults(const QList<SearchDestinationListItemPtr>& results) = 0;
    // The journey planner clears it before it reopens the search for one of its ends. Taken by reference,
    // as the search store's generated setter takes it, so that setter overrides this one.
    virtual void setHasPerformedSearch(const bool&) {}
    // Stops all of the store's work for good: the running search and its own subscriptions.
    virtual void forceReset() { cancelSearch(); }
};

} // namespace cards
