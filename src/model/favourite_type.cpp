#include "model/favourite_type.h"

#include "model/raw_value_table.h"

#include <QJsonDocument>

#include <array>
#include <string>

namespace model {

namespace {

struct Entry {
    FavouriteType type;
    const char16_t* raw;
};

constexpr std::array<Entry, 5> entries{{
    {FavouriteType::home, u"home"},
    {FavouriteType::work, u"work"},
    {FavouriteType::education, u"education"},
    {FavouriteType::other, u"other"},
    {FavouriteType::public_transport, u"public-transport"},
}};
static_assert(RawValueTable<FavouriteType>::inOrder(entries));

} // namespace

QString rawValue(FavouriteType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<FavouriteType> favouriteTypeFromRawValue(QStringView text)
{
    return RawValueTable<FavouriteType>::find(entries, &Entry::raw, text);
}

FavouriteType favouriteTypeFromWire(const json::Object& entry)
{
    const auto text = entry.lenient<QString>("type");
    return text ? favouriteTypeFromRawValue(*text).value_or(FavouriteType::other) : FavouriteType::other;
}

QJsonValue wireType(FavouriteType type, const QJsonObject& asRead)
{
    const QJsonValue came = asRead.value(u"type");
    if (type == FavouriteType::other && !came.isUndefined() &&
        !(came.isString() && favouriteTypeFromRawValue(came.toString())))
        return came;
    return rawValue(type);
}

QJsonObject favouriteAsRead(json::Element entry)
{
    const std::string text = simdjson::minify(entry);
    return QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size()))).object();
}

} // namespace model
