/*
 * Builds a row of the recent places, either from separately given parts or from a place alone.
 */
#include "cards/search_destination_list_item.h"

namespace cards {

SearchDestinationListItem::SearchDestinationListItem(model::DestinationResult destinationResult,
                                                     OptionalCoordinate usersLocation, QString name,
                                                     OptionalText address, OptionalText type, QObject* parent)
    : QObject(parent)
    , m_destinationResult(std::move(destinationResult))
    , m_usersLocation(std::move(usersLocation))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_type(std::move(type))
{
}

// Delegates to the constructor above with no position, so the row has none until setUsersLocation
// is called with one.
SearchDestinationListItem::SearchDestinationListItem(const model::DestinationResult& destinationResult)
    : SearchDestinationListItem(destinationResult, std::nullopt, destinationResult.name(),
                                destinationResult.address(), destinationResult.type())
{
}

} // namespace cards
