/*
 * Turns the backend's favourites answer into a list of stops, places and entries kept unread. The
 * parsed root goes to readEntries, which finds the array, picks a reader for each element by its
 * members and keeps the order of the input. An error that ends the reading comes back in the
 * result, where decodeFavouritableResults recasts it as badData.
 */
#include "model/favouritable.h"

#include "platform/console.h"

namespace model {

namespace {

bool isStopEntry(const json::Object& entry)
{
    // simdjson's get returns an error code, zero on success, hence the negation; a stopId that is
    // a number, null or "" makes the entry a place.
    const auto stopId = entry.find("stopId");
    std::string_view text;
    return stopId && !stopId->get_string().get(text) && !text.empty();
}

// The member of a place's coordinate that holds no number ("NaN" as text, say), if one does.
std::optional<std::string_view> unreadablePosition(const json::Object& entry)
{
    const auto coordinate = entry.find("coordinate");
    simdjson::dom::object object;
    // A coordinate that is missing or no object is not passed over here: the entry goes on to
    // FavouriteAddress::fromJson, which requires one.
    if (!coordinate || coordinate->get_object().get(object))
        return std::nullopt;
    const json::Object members(object);
    for (const std::string_view key : {std::string_view("latitude"), std::string_view("longitude")}) {
        const auto value = members.find(key);
        if (!value || !value->is_number())
            return key;
    }
    return std::nullopt;
}

QList<Favouritable> readEntries(json::Element root)
{
    json::Element list = root;
    simdjson::dom::object top;
    if (!root.get_object().get(top)) {
        // An object without "favourites" stays the candidate itself, fails the array test below
        // and so reads as an empty list.
        if (const auto favourites = json::Object(top).find("favourites"))
            list = *favourites;
    }
    simdjson::dom::array array;
    if (list.get_array().get(array))
        return {};
    // Runs over the whole array first, so one element that is no object empties the result
    // whatever stands before it; the value_unsafe call below relies on this check.
    for (json::Element element : array) {
        if (!element.is_object())
            return {};
    }
    QList<Favouritable> entries;
    entries.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (json::Element element : array) {
        try {
            const json::Object entry(element.get_object().value_unsafe());
            if (isStopEntry(entry)) {
                entries.append(FavouriteTransport::fromJson(element));
            } else if (const auto member = unreadablePosition(entry)) {
                // As the map passes over a feature without a readable position: the rest still reads.
                platform::Console::print(
                    QStringLiteral("Passed over a favourite without a readable position:"),
                    QLatin1Char('[') + QString::number(index) + QStringLiteral("].coordinate.") +
                        json::toQString(*member));
                entries.append(UnreadFavourite{favouriteAsRead(element)});
            } else {
                entries.append(FavouriteAddress::fromJson(element));
            }
        } catch (DecodingError& error) {
            error.prependIndex(index);
            // Only a position off the earth is survivable. The bare throw passes on the same error
            // object, with the index just added.
            if (error.kind != DecodingError::Kind::positionOffEarth)
                throw;
            json::printPassedOver(error);
            entries.append(UnreadFavourite{favouriteAsRead(element)});
        }
        ++index;
    }
    return entries;
}

} // namespace

Decoded<QList<Favouritable>> decodeFavouritableResults(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QList<Favouritable>();
    auto result = json::run<QList<Favouritable>>(bytes, QTimeZone::utc(), readEntries);
    if (result.ok())
        return result;
    // Whatever went wrong, the answer as a whole is bad data; the error keeps where it failed.
    DecodingError error = result.error();
    // The old kind's name goes into the detail, so this must run before the kind is overwritten.
    error.detail = DecodingError::kindName(error.kind) +
                   (error.detail.isEmpty() ? QString() : QStringLiteral(": ") + error.detail);
    error.kind = DecodingError::Kind::badData;
    return error;
}

} // namespace model
