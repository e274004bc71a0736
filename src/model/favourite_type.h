#pragma once

#include "model/json_reader.h"

#include <QString>

#include <optional>

namespace model {

enum class FavouriteType { home, work, education, other, public_transport };

// "home", "work", "education", "other", "public-transport"
QString rawValue(FavouriteType type);
std::optional<FavouriteType> favouriteTypeFromRawValue(QStringView text);
// The "type" of a favourite entry: missing, null, not a text or no kind's text reads as `other`.
FavouriteType favouriteTypeFromWire(const json::Object& entry);

} // namespace model
