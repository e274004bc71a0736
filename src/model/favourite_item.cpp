#include "model/favourite_item.h"

#include "model/favourite_address.h"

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
}

FavouriteItem FavouriteItem::draftItem(const LocationSearchResult& pinItem, FavouriteType type)
{
    const Geometry geometry = pinItem.geometry();
    QString id = pinItem.id();
    if (id.isEmpty())
        id = FavouriteAddress::coordinateId(geometry.latitude, geometry.longitude);
    return FavouriteItem(std::move(id), pinItem.name(), pinItem.name(), pinItem.address(), geometry.latitude,
                         geometry.longitude, type);
}

} // namespace model
