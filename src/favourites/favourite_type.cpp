/*
 * Maps favourite types to their text and back through one shared table, so both directions agree.
 * A miss gives an empty string or nullopt; only favouriteTypeFromWire replaces it.
 */
#include "favourites/favourite_type.h"

#include <array>

namespace favourites {

namespace {

struct Entry {
    FavouriteType type;
    const char16_t* raw;
};

// A new enumerator needs a row here and a larger array size, or rawValue returns a null string for
// it.
constexpr std::array<Entry, 5> entries{{
    {FavouriteType::home, u"home"},
    {FavouriteType::work, u"work"},
    {FavouriteType::education, u"education"},
    {FavouriteType::other, u"other"},
    {FavouriteType::public_transport, u"public-transport"},
}};

} // namespace

QString rawValue(FavouriteType type)
{
    for (const auto& e : entries) {
        if (e.type == type)
            return QString::fromUtf16(e.raw);
    }
    return {};
}

std::optional<FavouriteType> favouriteTypeFromRawValue(QStringView text)
{
    for (const auto& e : entries) {
        if (text == QStringView(e.raw))
            return e.type;
    }
    return std::nullopt;
}

// Absent text and text outside the table, such as "gym", both become other.
FavouriteType favouriteTypeFromWire(const model::json::Object& entry)
{
    const auto text = entry.lenient<QString>("type");
    return text ? favouriteTypeFromRawValue(*text).value_or(FavouriteType::other) : FavouriteType::other;
}

} // namespace favourites
