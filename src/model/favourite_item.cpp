#include "model/favourite_item.h"

#include "model/favourite_address.h"

#include <utility>

namespace model {

FavouriteItem::FavouriteItem(QString id, QString name, std::optional<QString> address, Geometry geometry,
                             FavouriteType type)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_geometry(std::move(geometry))
    , m_type(type)
{
}

std::shared_ptr<const FavouriteItem> FavouriteItem::draftItem(const LocationSearchResult& pinItem,
                                                              FavouriteType type)
{
    const Geometry geometry = pinItem.geometry();
    QString id = pinItem.id();
    if (id.isEmpty())
        id = FavouriteAddress::coordinateId(geometry.latitude, geometry.longitude);
    return std::make_shared<const FavouriteItem>(std::move(id), pinItem.name(), pinItem.address(), geometry,
                                                 type);
}

} // namespace model
