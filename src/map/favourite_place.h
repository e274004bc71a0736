#pragma once

#include "model/favourite_type.h"

#include <QString>

#include <optional>

namespace map {

using FavouriteType = model::FavouriteType;

// What the map reads of one of the user's favourite places.
struct FavouritePlace {
    QString id;
    QString name;
    std::optional<QString> address;
    double lat = 0;
    double lng = 0;
    FavouriteType type = FavouriteType::other;

    friend bool operator==(const FavouritePlace&, const FavouritePlace&) = default;
};

} // namespace map
