/*
 * Turns a favourite place into the JSON object the backend takes, writing its kind as the raw
 * value, nesting the coordinate, and putting a constant in place of the order field.
 */
#include "favourites/favourite_address.h"

namespace favourites {

QJsonObject FavouriteAddress::toJson() const
{
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("type"), rawValue(type)},
                       {QStringLiteral("address"), address},
                       {QStringLiteral("coordinate"),
                        QJsonObject{{QStringLiteral("latitude"), coordinate.latitude},
                                    {QStringLiteral("longitude"), coordinate.longitude}}},
                       {QStringLiteral("order"), 1}};
}

} // namespace favourites
