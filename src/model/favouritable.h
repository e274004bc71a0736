#pragma once

#include "model/decoded.h"
#include "model/favourite_address.h"
#include "model/favourite_transport.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>

#include <concepts>
#include <variant>

namespace model {

// A value with a JSON writer.
template <class T>
concept Jsonable = requires(const T& value)
{
    {
        value.toJson()
        } -> std::convertible_to<QJsonObject>;
};

// An entry passed over on reading (a place without a readable position, say): the app does not show it,
// and sends it back as it came so that no save of its list loses it.
struct UnreadFavourite {
    QJsonObject entry;

    QJsonObject toJson() const { return entry; }
};

// A favourite in the form sent to the backend: a place or a stop, or an entry kept as it came.
using Favouritable = std::variant<FavouriteAddress, FavouriteTransport, UnreadFavourite>;

inline QJsonObject toJson(const Favouritable& favourite)
{
    return std::visit([](const auto& f) { return f.toJson(); }, favourite);
}

// The whole-list body: one object per favourite, in list order.
inline QJsonArray toJsonArray(const QList<Favouritable>& favourites)
{
    QJsonArray array;
    for (const auto& f : favourites)
        array.append(toJson(f));
    return array;
}

// Reads the favourites answer: {"favourites": [...]} or a bare list, no bytes for none. An entry with
// a non-empty text "stopId" is a stop, any other a place. A value that is no list of objects reads as
// an empty list; bytes that are not JSON, or one entry that does not read, fail the whole answer with
// badData. A place whose position is off the earth or not numbers is passed over with a console line,
// and kept in the list as an UnreadFavourite.
Decoded<QList<Favouritable>> decodeFavouritableResults(QByteArrayView bytes);

} // namespace model
