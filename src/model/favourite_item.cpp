#include "model/favourite_item.h"

#include "model/favourite_address.h"
#include "platform/console.h"

namespace model {

FavouriteItem::FavouriteItem(QString id, QString name, QString originName, std::optional<QString> address,
                             double lat, double lng, FavouriteType type)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_originName(std::move(originName))
    , m_address(std::move(address))
    , m_lat(lat)
    , m_lng(lng)
    , m_type(type)
{
    // Ids read from the backend are in the coordinate form; anything else is flagged for a developer.
    if (!m_id.contains(QLatin1Char('_')))
        platform::Console::print(QStringLiteral("invalid initalization"));
}

FavouriteItem FavouriteItem::draftItem(const LocationSearchResult& pinItem, FavouriteType type)
{
    const Geometry geometry = pinItem.geometry();
    QString id = pinItem.id();
    if (id.isEmpty())
        id = FavouriteAddress::coordinateId(geometry.latitude, geometry.longitude);
    // Editing an existing favourite must not lose the place's own name behind the user's nickname.
    const auto* favourite = dynamic_cast<const FavouriteItem*>(&pinItem);
    return FavouriteItem(std::move(id), pinItem.name(), favourite ? favourite->originName() : pinItem.name(),
                         pinItem.address().value_or(QString()), geometry.latitude, geometry.longitude, type);
}

} // namespace model
