/*
 * Works out the list of recent picks and turns it into the records kept in the user defaults.
 * recording only returns the changed list, so its result has to be passed to write for a pick to
 * be stored.
 */
#include "search/recent_searches.h"

#include "cards/card_presentation_store.h"
#include "platform/user_defaults.h"

#include <algorithm>

namespace search {

RecentSearches::Items RecentSearches::recording(Items items,
                                                const cards::SearchDestinationListItemPtr& picked)
{
    if (!picked)
        return items;
    const QString id = picked->destinationResult().id();
    // Places are compared by id. With A, B, C in the list, picking D gives D, A, B, while picking
    // C again leaves A, B, C.
    const bool known =
        std::any_of(items.begin(), items.end(), [&id](const cards::SearchDestinationListItemPtr& item) {
            return item && item->destinationResult().id() == id;
        });
    if (!known)
        items.prepend(picked);
    // The cut also applies when nothing was added, and it drops entries from the end, where the
    // oldest are.
    if (items.size() > maximumCount)
        items.resize(maximumCount);
    return items;
}

QVariantMap RecentSearches::toJson(const cards::SearchDestinationListItem& item)
{
    QVariantMap record{{QStringLiteral("destinationResult"), item.destinationResult().toJson()}};
    if (const auto& location = item.usersLocation())
        record.insert(QStringLiteral("usersLocation"),
                      QVariantMap{{QStringLiteral("latitude"), location->latitude},
                                  {QStringLiteral("longitude"), location->longitude}});
    return record;
}

QVariantList RecentSearches::records(const Items& items)
{
    QVariantList list;
    for (const auto& item : items) {
        // Null entries are left out, so the stored list can be shorter than items.
        if (item)
            list.append(toJson(*item));
    }
    return list;
}

void RecentSearches::write(const Items& items, platform::UserDefaults& defaults)
{
    defaults.setRecords(QString::fromLatin1(cards::CardPresentationStore::recentSearchItemsKey),
                        records(items));
}

} // namespace search
