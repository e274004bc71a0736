#pragma once

#include "cards/search_destination_list_item.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

namespace platform {
class UserDefaults;
}

namespace search {

// The last places picked from search results, newest first, at most three after each pick, and their
// stored form under "RECENT_SEACH_ITEMS" (read back by the card store).
class RecentSearches {
public:
    using Items = QList<cards::SearchDestinationListItemPtr>;

    static constexpr qsizetype maximumCount = 3;

    // A place not in the list yet goes to the front; one already there stays where it is. Cut to three.
    static Items recording(Items items, const cards::SearchDestinationListItemPtr& picked);
    // The stored record of one item: "destinationResult", and "usersLocation" {"latitude",
    // "longitude"} only when the item has a position.
    static QVariantMap toJson(const cards::SearchDestinationListItem& item);
    static QVariantList records(const Items& items);
    // Replaces the stored list.
    static void write(const Items& items, platform::UserDefaults& defaults);
};

} // namespace search
