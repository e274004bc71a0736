#pragma once

#include "model/json_reader.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace model {

enum class FavouriteType { home, work, education, other, public_transport };

// "home", "work", "education", "other", "public-transport"
QString rawValue(FavouriteType type);
std::optional<FavouriteType> favouriteTypeFromRawValue(QStringView text);
// The "type" of a favourite entry: missing, null, not a text or no kind's text reads as `other`.
FavouriteType favouriteTypeFromWire(const json::Object& entry);
// The "type" to write for an entry read as `asRead`: a kind the app does not know, read as `other`,
// goes back as it came while the entry is still `other`.
QJsonValue wireType(FavouriteType type, const QJsonObject& asRead);
// A favourite entry as it came, to send back what the app does not use of it.
QJsonObject favouriteAsRead(json::Element entry);
// A JSON text kept on this device, read as favouriteAsRead reads an entry, every text as it was written
// (QJsonDocument's reader drops a byte-order mark that opens one); nothing when it is not JSON.
std::optional<QJsonValue> jsonAsRead(QByteArrayView text);

} // namespace model
