#pragma once

#include "cards/search_destination_list_item.h"
#include "model/coordinate.h"
#include "model/destination_result.h"
#include "model/geometry.h"

#include <QLocale>

#include <QList>
#include <QString>

#include <optional>

namespace search {

// Turns found places into result rows, each with its distance from the user: whole metres (the
// fraction dropped) between the user's position and the place, written by the distance formatter.
class SearchDestinationRows {
public:
    using Rows = QList<cards::SearchDestinationListItemPtr>;

    // One row per place, in order; without a position the rows have no distance. Distances are written
    // in the device's locale.
    static Rows makeRows(const QList<model::DestinationResult>& results,
                         const std::optional<model::Coordinate>& usersLocation, const QLocale& deviceLocale);

    // The whole metres between the two, or none without a position (or for positions off the globe).
    static std::optional<int> distanceInMeters(const std::optional<model::Coordinate>& from,
                                               const model::Geometry& to);
    // The row's distance from its own position, or none when it has no position.
    static std::optional<int> calculateDistanceFromUserInMeters(const cards::SearchDestinationListItem& item);
    // Takes the newer position when there is one (else the row keeps its own) and sets the row's
    // distance text from it; the text is set, and published, every time.
    static void refreshDistance(cards::SearchDestinationListItem& item,
                                const std::optional<model::Coordinate>& currentLocation,
                                const QLocale& deviceLocale);
};

} // namespace search
