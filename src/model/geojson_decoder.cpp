/*
 * Turns the bytes of three backend answers into model values. Each reader gives json::run a lambda
 * that receives the parsed root and either returns the value or throws a DecodingError. They
 * differ in strictness: the stop reader fails with its one feature, the search reader drops the
 * features that fail, and the car-park reader checks only the root's kind before handing over to
 * POIParking.
 */
#include "model/geojson_decoder.h"

#include "platform/console.h"

namespace model {

namespace {

[[noreturn]] void badData(QString detail)
{
    json::fail(DecodingError::Kind::badData, std::move(detail));
}

} // namespace

Decoded<GeoJSONFeature<PointOfInterest>> GeoJSONDecoder::decodePointOfInterest(QByteArrayView bytes)
{
    return json::run<GeoJSONFeature<PointOfInterest>>(bytes, QTimeZone(), [](json::Element root) {
        simdjson::dom::object top, feature, properties;
        simdjson::dom::array features;
        std::string_view identifier;
        // A simdjson get returns an error code that is non-zero on failure, so the chain stops at
        // the first read that fails and later reads use only filled variables. The size test has
        // to come before at(0).
        if (root.get_object().get(top) || top["features"].get_array().get(features) || features.size() == 0 ||
            features.at(0).get_object().get(feature) || feature["properties"].get_object().get(properties) ||
            properties["property-identifier"].get_string().get(identifier) ||
            identifier != "point_of_interest")
            badData(QStringLiteral("not a stop feature collection"));
        try {
            // Skipping the error check on at(0) is sound because the condition above already read
            // that element as an object.
            return GeoJSONFeature<PointOfInterest>::fromJson(features.at(0).value_unsafe());
        } catch (DecodingError& error) {
            error.prependKey(u"features[0]");
            throw;
        }
    });
}

Decoded<QList<DestinationResult>> GeoJSONDecoder::decodeSearchDestinationResults(QByteArrayView bytes)
{
    return json::run<QList<DestinationResult>>(bytes, QTimeZone(), [](json::Element root) {
        simdjson::dom::object top;
        simdjson::dom::array features;
        if (root.get_object().get(top) || top["features"].get_array().get(features))
            badData(QStringLiteral("no features"));
        QList<DestinationResult> results;
        results.reserve(qsizetype(features.size()));
        for (json::Element feature : features) {
            // The try sits inside the loop so that a DecodingError costs one entry; an empty list
            // is therefore a valid result.
            try {
                results.append(DestinationResult::fromJson(feature));
            } catch (const DecodingError&) {
                // One line per result left out, whatever made it fail (a place off the earth too).
                platform::Console::print(
                    QStringLiteral("Failed to decode feature : ") +
                    platform::Console::escaped(json::toQString(simdjson::minify(feature))));
            }
        }
        return results;
    });
}

Decoded<POIParking> GeoJSONDecoder::decodePOIParking(QByteArrayView bytes)
{
    return json::run<POIParking>(bytes, QTimeZone(), [](json::Element root) {
        if (!root.is_object())
            badData(QStringLiteral("not an object"));
        return POIParking::fromJson(root);
    });
}

} // namespace model
