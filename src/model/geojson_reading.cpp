/*
 * Reads GeoJSON out of a parsed simdjson document for callers that pick members by hand.
 * features() is the strict entry point and throws with the path of what failed, while the smaller
 * readers answer std::nullopt (or an empty text) and leave the decision to the caller. Positions
 * are read without a range check; firstOffEarth() is the separate step for that, and the print
 * functions report what a caller then skips.
 */
#include "model/geojson_reading.h"

#include "model/coordinate.h"
#include "model/decoding_error.h"
#include "platform/console.h"

namespace model {

QList<GeoJsonReading::Object> GeoJsonReading::features(Element root)
{
    Object collection;
    if (root.get_object().get(collection))
        model::json::failType(root, "object");
    const auto list = member(collection, "features");
    // Only an absent key counts as missing; a "features" that is null is found here and fails
    // below as a wrong type.
    if (!list)
        throw model::DecodingError{model::DecodingError::Kind::missingKey, QStringLiteral("features"), {}};
    simdjson::dom::array array;
    if (list->get_array().get(array)) {
        model::DecodingError error{model::DecodingError::Kind::wrongType,
                                   {},
                                   QStringLiteral("expected array, found ") + model::json::typeName(*list)};
        error.prependKey(u"features");
        throw error;
    }
    QList<Object> out;
    out.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (Element feature : array) {
        Object object;
        if (feature.get_object().get(object)) {
            model::DecodingError error{model::DecodingError::Kind::wrongType,
                                       {},
                                       QStringLiteral("expected object, found ") +
                                           model::json::typeName(feature)};
            // Each prepend goes in front of the path, so the index is added before the key. For a
            // bad second entry the index 1 goes in first, then "features" ahead of it.
            error.prependIndex(index);
            error.prependKey(u"features");
            throw error;
        }
        out.append(object);
        ++index;
    }
    return out;
}

// The view points into the parsed document, so it must not outlive that document.
std::optional<std::string_view> GeoJsonReading::text(const std::optional<Element>& value)
{
    std::string_view out;
    if (!value || value->get_string().get(out))
        return std::nullopt;
    return out;
}

std::optional<GeoJsonReading::Object> GeoJsonReading::object(const std::optional<Element>& value)
{
    Object out;
    if (!value || value->get_object().get(out))
        return std::nullopt;
    return out;
}

std::optional<double> GeoJsonReading::number(const std::optional<Element>& value)
{
    double out = 0;
    // Integers pass too: a JSON 5 reads as 5.0, while the text "5" reads as nothing.
    if (!value || !value->is_number() || value->get_double().get(out))
        return std::nullopt;
    return out;
}

std::optional<GeoJsonReading::Element> GeoJsonReading::member(Object object, std::string_view key)
{
    Element value;
    // A key whose value is null still yields an element; the typed readers then turn it down by
    // its kind.
    if (object.at_key(key).get(value))
        return std::nullopt;
    return value;
}

std::optional<GeoJsonReading::Object> GeoJsonReading::object(Object parent, std::string_view key)
{
    Object value;
    const auto found = member(parent, key);
    if (!found || found->get_object().get(value))
        return std::nullopt;
    return value;
}

std::optional<QString> GeoJsonReading::string(Object object, std::string_view key)
{
    std::string_view text;
    const auto found = member(object, key);
    if (!found || found->get_string().get(text))
        return std::nullopt;
    return model::json::toQString(text);
}

std::optional<double> GeoJsonReading::number(Object object, std::string_view key)
{
    const auto found = member(object, key);
    double value = 0;
    if (!found || !found->is_number() || found->get_double().get(value))
        return std::nullopt;
    return value;
}

// A missing geometry and a "type" that is no text both give the empty string, so callers can't
// tell the two apart.
QString GeoJsonReading::geometryType(Object feature)
{
    const auto geometry = object(feature, "geometry");
    if (!geometry)
        return {};
    return string(*geometry, "type").value_or(QString());
}

// Swaps the order on the way in: [4.5, 52.0] becomes latitude 52.0, longitude 4.5. Numbers after
// the second are ignored.
std::optional<mapkit::LatLng> GeoJsonReading::position(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) || array.size() < 2)
        return std::nullopt;
    double longitude = 0;
    double latitude = 0;
    // The size test above guarantees both entries exist, which value_unsafe needs.
    const Element first = array.at(0).value_unsafe();
    const Element second = array.at(1).value_unsafe();
    if (!first.is_number() || !second.is_number() || first.get_double().get(longitude) ||
        second.get_double().get(latitude))
        return std::nullopt;
    return mapkit::LatLng{latitude, longitude};
}

// Gives back the position itself so that the caller can name it in the console line. An empty list
// has none to report.
std::optional<mapkit::LatLng> GeoJsonReading::firstOffEarth(const QList<mapkit::LatLng>& positions)
{
    for (const mapkit::LatLng& p : positions) {
        if (!model::Coordinate::isOnEarth(p.latitude, p.longitude))
            return p;
    }
    return std::nullopt;
}

void GeoJsonReading::printPassedOver(QStringView id, const mapkit::LatLng& position)
{
    platform::Console::print("Passed over a feature placed off the earth:", platform::Console::escaped(id),
                             position.latitude, position.longitude);
}

void GeoJsonReading::printUnreadablePosition(QStringView id)
{
    platform::Console::print("Passed over a feature without a readable position:",
                             platform::Console::escaped(id));
}

// One unreadable entry discards the whole list, so a line is never returned with points missing.
// An empty array is still a list and gives an empty result, not std::nullopt.
std::optional<QList<mapkit::LatLng>> GeoJsonReading::positions(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        return std::nullopt;
    QList<mapkit::LatLng> out;
    out.reserve(qsizetype(array.size()));
    for (Element entry : array) {
        const auto p = position(entry);
        if (!p)
            return std::nullopt;
        out.append(*p);
    }
    return out;
}

} // namespace model
