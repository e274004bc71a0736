#include "model/favourite_type.h"

#include "model/raw_value_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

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

namespace {

// A text as it came, a byte-order mark that opens it included (QString::fromUtf8 and QJsonDocument's
// reader drop one, and an entry kept for another device would go back changed).
QString keptText(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

// The value as read, member by member.
QJsonValue asRead(json::Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::OBJECT: {
        QJsonObject object;
        const simdjson::dom::object members = value.get_object().value_unsafe();
        // A name given twice keeps its first value, as the decoders read it: a later one would turn an
        // entry passed over into another favourite once it came back.
        for (const auto member : members) {
            const QString name = keptText(member.key);
            if (!object.contains(name))
                object.insert(name, asRead(member.value));
        }
        return object;
    }
    case simdjson::dom::element_type::ARRAY: {
        QJsonArray array;
        const simdjson::dom::array items = value.get_array().value_unsafe();
        for (const json::Element item : items)
            array.append(asRead(item));
        return array;
    }
    case simdjson::dom::element_type::STRING:
        return keptText(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return QJsonValue(qint64(value.get_int64().value_unsafe()));
    case simdjson::dom::element_type::UINT64:
        return QJsonValue(double(value.get_uint64().value_unsafe()));
    case simdjson::dom::element_type::DOUBLE:
        return QJsonValue(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return QJsonValue(value.get_bool().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
        return QJsonValue(QJsonValue::Null);
    }
    return {};
}

} // namespace

QJsonObject favouriteAsRead(json::Element entry)
{
    return asRead(entry).toObject();
}

std::optional<QJsonValue> jsonAsRead(QByteArrayView text)
{
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text.data(), size_t(text.size()));
    simdjson::dom::element root;
    if (!parser.parse(padded).get(root))
        return asRead(root);
    // An escaped lone surrogate stops this reader but not Qt's, which leaves the entry that holds it to
    // the caller's check, so that the other entries are kept.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace model
