#include "model/favouritable.h"

namespace model {

namespace {

bool isStopEntry(const json::Object& entry)
{
    const auto stopId = entry.find("stopId");
    std::string_view text;
    return stopId && !stopId->get_string().get(text) && !text.empty();
}

QList<Favouritable> readEntries(json::Element root)
{
    json::Element list = root;
    simdjson::dom::object top;
    if (!root.get_object().get(top)) {
        if (const auto favourites = json::Object(top).find("favourites"))
            list = *favourites;
    }
    simdjson::dom::array array;
    if (list.get_array().get(array))
        return {};
    for (json::Element element : array) {
        if (!element.is_object())
            return {};
    }
    QList<Favouritable> entries;
    entries.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (json::Element element : array) {
        try {
            if (isStopEntry(json::Object(element.get_object().value_unsafe())))
                entries.append(FavouriteTransport::fromJson(element));
            else
                entries.append(FavouriteAddress::fromJson(element));
        } catch (DecodingError& error) {
            error.prependIndex(index);
            if (error.kind != DecodingError::Kind::positionOffEarth)
                throw;
            json::printPassedOver(error);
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
    error.detail = DecodingError::kindName(error.kind) +
                   (error.detail.isEmpty() ? QString() : QStringLiteral(": ") + error.detail);
    error.kind = DecodingError::Kind::badData;
    return error;
}

} // namespace model
