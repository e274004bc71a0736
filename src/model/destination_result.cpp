/*
 * Converts a place-search result between three forms: the GeoJSON feature it arrives as, the
 * object in memory and the map kept for recent searches. Decoding a feature throws on a bad one,
 * while reading a stored map returns nothing, so a damaged entry can be dropped without handling
 * an exception.
 */
#include "model/destination_result.h"

namespace model {

namespace {

// Checks the type instead of converting, because QVariant would turn a number into text: an id
// sent as 12 reads as "", not "12".
QString textMember(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it != map.cend() && it->typeId() == QMetaType::QString ? it->toString() : QString();
}

bool isFloatingPoint(const QVariant& v)
{
    // A stored number may come back as a whole number when it has no fraction.
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
           v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

} // namespace

DestinationResult::DestinationResult(QString id, Geometry geometry, QString name,
                                     std::optional<QString> address, std::optional<QString> type)
    : m_id(std::move(id))
    , m_geometry(std::move(geometry))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_type(std::move(type))
{
}

DestinationResult DestinationResult::fromJson(json::Element feature)
{
    const auto object = json::readValue<json::Object>(feature);
    Geometry geometry = object.required<Geometry>("geometry");
    // Taken as a loose map, so that a member of another type reads as empty text and does not fail
    // the whole feature.
    const QVariantMap properties = object.required<json::Object>("properties").dynamic();
    QString name = textMember(properties, QStringLiteral("name"));
    // Covers a name that is absent, not text or "", since textMember returns an empty string for
    // each.
    if (name.isEmpty())
        throw DecodingError{DecodingError::Kind::badData, QStringLiteral("properties.name"),
                            QStringLiteral("empty or missing name")};
    // The address and type are set even when the feature lacks them: they then hold an empty
    // string, not nullopt.
    return DestinationResult(textMember(properties, QStringLiteral("id")), std::move(geometry),
                             std::move(name), textMember(properties, QStringLiteral("address")),
                             textMember(properties, QStringLiteral("type")));
}

QVariantMap DestinationResult::toJson() const
{
    // An absent address or type is written as "", so it comes back from mapJson as a set but empty
    // text.
    return QVariantMap{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("geometry"), QVariantMap{{QStringLiteral("latitude"), m_geometry.latitude},
                                                 {QStringLiteral("longitude"), m_geometry.longitude}}},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("address"), m_address.value_or(QString())},
        {QStringLiteral("type"), m_type.value_or(QString())},
    };
}

std::optional<DestinationResult> DestinationResult::mapJson(const QVariantMap& stored)
{
    const QVariant id = stored.value(QStringLiteral("id"));
    const QVariant name = stored.value(QStringLiteral("name"));
    const QVariant geometry = stored.value(QStringLiteral("geometry"));
    // The id, name and geometry must be there with exactly these types; a missing key gives an
    // invalid QVariant, which fails the same test.
    if (id.typeId() != QMetaType::QString || name.typeId() != QMetaType::QString ||
        geometry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap point = geometry.toMap();
    const QVariant latitude = point.value(QStringLiteral("latitude"));
    const QVariant longitude = point.value(QStringLiteral("longitude"));
    if (!isFloatingPoint(latitude) || !isFloatingPoint(longitude))
        return std::nullopt;
    // An address or type that is missing or not text becomes nullopt and does not reject the
    // entry.
    auto optionalText = [&](const QString& key) -> std::optional<QString> {
        const QVariant v = stored.value(key);
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return std::nullopt;
    };
    return DestinationResult(id.toString(), Geometry::point(latitude.toDouble(), longitude.toDouble()),
                             name.toString(), optionalText(QStringLiteral("address")),
                             optionalText(QStringLiteral("type")));
}

} // namespace model
