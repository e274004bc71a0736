#pragma once

#include <QString>

#include <optional>

namespace favourites {

enum class FavouriteType { home, work, education, other, public_transport };

// "home", "work", "education", "other", "public-transport"
QString rawValue(FavouriteType type);
std::optional<FavouriteType> favouriteTypeFromRawValue(QStringView text);

} // namespace favourites
