/*
 * Builds the rows of a search answer and works out the distance text each one shows. New rows and
 * refreshed rows go through the same metre calculation and the same formatter, so a place reads
 * alike either way. No state is kept here: a row carries its own position and place, and a refresh
 * reads both back from it.
 */
#include "search/search_destination_rows.h"

#include "kit/distance_formatter.h"
#include "platform/geodesic.h"

#include <cmath>
#include <limits>
#include <memory>

namespace search {

SearchDestinationRows::Rows
SearchDestinationRows::makeRows(const QList<model::DestinationResult>& results,
                                const std::optional<model::Coordinate>& usersLocation,
                                const QLocale& deviceLocale)
{
    Rows rows;
    rows.reserve(results.size());
    for (const model::DestinationResult& result : results) {
        auto row = std::make_shared<cards::SearchDestinationListItem>(result, usersLocation, result.name(),
                                                                      result.address(), result.type());
        // Without a distance the row is still listed; its distance is just not set here.
        if (const auto metres = distanceInMeters(usersLocation, result.geometry()))
            row->setDistanceFromUser(kit::DistanceFormatter::formatCleanDistance(*metres, deviceLocale));
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<int> SearchDestinationRows::distanceInMeters(const std::optional<model::Coordinate>& from,
                                                           const model::Geometry& to)
{
    if (!from)
        return std::nullopt;
    const double metres =
        platform::geodesicDistance(from->latitude, from->longitude, to.latitude, to.longitude);
    // This test must come before the conversion: NaN would fail both comparisons below and reach
    // int(), which is undefined for it.
    if (!std::isfinite(metres))
        return std::nullopt;
    // 1234.9 becomes 1234, and 0.6 becomes 0.
    const double whole = std::trunc(metres);
    if (whole <= 0)
        return 0;
    // Converting a double beyond the int range is undefined, so larger values stop at the largest
    // int.
    const double largest = std::numeric_limits<int>::max();
    return whole >= largest ? std::numeric_limits<int>::max() : int(whole);
}

std::optional<int>
SearchDestinationRows::calculateDistanceFromUserInMeters(const cards::SearchDestinationListItem& item)
{
    return distanceInMeters(item.usersLocation(), item.destinationResult().geometry());
}

void SearchDestinationRows::refreshDistance(cards::SearchDestinationListItem& item,
                                            const std::optional<model::Coordinate>& currentLocation,
                                            const QLocale& deviceLocale)
{
    // The position goes in first, because the calculation below reads it back from the row.
    if (currentLocation)
        item.setUsersLocation(currentLocation);
    const auto metres = calculateDistanceFromUserInMeters(item);
    item.setDistanceFromUser(
        metres ? std::optional(kit::DistanceFormatter::formatCleanDistance(*metres, deviceLocale))
               : std::nullopt);
}

} // namespace search
