/*
 * Turns a place's raw kind and distance into the icon, colour names and texts that a search row
 * draws. The three badge helpers all read the kind through kindOf with the same fallback, so they
 * agree on how an unknown kind looks. The distance lives in the shared item, and the row passes on
 * the item's change signal.
 */
#include "search/search_destination_list_item_row.h"

#include "kit/localized_string.h"
#include "model/location_type.h"
#include "search/search_destination_rows.h"

namespace search {

namespace {

std::optional<model::LocationType> kindOf(const std::optional<QString>& type)
{
    return type ? model::locationTypeFromRawValue(*type) : std::nullopt;
}

} // namespace

SearchDestinationListItemRow::SearchDestinationListItemRow(
    cards::SearchDestinationListItemPtr item, const std::optional<model::Coordinate>& currentLocation,
    const QLocale& deviceLocale, QObject* parent)
    : QObject(parent)
    , m_item(std::move(item))
{
    // The assertion is compiled out of release builds, so callers must pass an item there too; the
    // lines below use it unchecked.
    Q_ASSERT(m_item);
    connect(m_item.get(), &cards::SearchDestinationListItem::distanceFromUserChanged, this,
            &SearchDestinationListItemRow::distanceChanged);
    // This writes into the shared item, not into the row, so the new distance is seen by whoever
    // else holds the item.
    SearchDestinationRows::refreshDistance(*m_item, currentLocation, deviceLocale);
}

SearchDestinationListItemRow::~SearchDestinationListItemRow() = default;

QString SearchDestinationListItemRow::locationIcon(const std::optional<QString>& type)
{
    switch (kindOf(type).value_or(model::LocationType::location)) {
    case model::LocationType::airport:
        return QStringLiteral("Airport_Icon");
    case model::LocationType::station:
    case model::LocationType::transit_hub:
        return QStringLiteral("Train_Icon");
    case model::LocationType::location:
        break;
    }
    return QStringLiteral("ic_location_search");
}

QString SearchDestinationListItemRow::fgIconColor(const std::optional<QString>& type)
{
    // White goes with the kinds that have a badge colour of their own: "transit_hub" gives
    // Train_Icon in white on train_station, while a missing kind gives ic_location_search in blue
    // on CircleBg.
    return kindOf(type).value_or(model::LocationType::location) == model::LocationType::location
               ? QStringLiteral("blue")
               : QStringLiteral("white");
}

QString SearchDestinationListItemRow::bgIconColor(const std::optional<QString>& type)
{
    switch (kindOf(type).value_or(model::LocationType::location)) {
    case model::LocationType::airport:
        return QStringLiteral("airport");
    case model::LocationType::station:
    case model::LocationType::transit_hub:
        return QStringLiteral("train_station");
    case model::LocationType::location:
        break;
    }
    return QStringLiteral("CircleBg");
}

QString SearchDestinationListItemRow::distanceAccessibleName() const
{
    const auto& distance = m_item->distanceFromUser();
    // Without a distance the whole name is empty, so the "away" text is not read out alone.
    if (!distance)
        return QString();
    return *distance + QLatin1Char(' ') + kit::LocalizedString::Accessibility::distance_away();
}

} // namespace search
