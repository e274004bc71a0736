/*
 * Turns a stop answer into markers in one pass over its features. Failures have three outcomes: an
 * unreadable collection gives an empty list, a feature lacking its basic properties stops the pass
 * but keeps the markers made so far, and an unsupported or unplaceable stop is skipped alone.
 * Positions met on the way are remembered, so that later stops at the same place are shifted
 * apart.
 */
#include "map/point_of_interest_annotation.h"

#include "model/coordinate.h"
#include "model/decoding_error.h"
#include "model/geojson_reading.h"
#include "platform/console.h"

#include <QHash>

#include <bit>
#include <utility>

namespace map {

using model::GeoJsonReading;

namespace {

// In degrees of latitude, roughly 22 metres on the ground.
constexpr double stackStep = 0.0002;

const char* const parseErrorLine = "parse pointAnnotationsFromData error";

// Each prepend puts its part in front, so the path is built from the innermost key outwards: index
// 3 with key "id" reads features, 3, properties, id. An empty key ends the path at properties.
model::DecodingError featureError(qsizetype index, model::DecodingError::Kind kind, std::u16string_view key,
                                  QString detail = {})
{
    model::DecodingError error{kind, {}, std::move(detail)};
    if (!key.empty())
        error.prependKey(key);
    error.prependKey(u"properties");
    error.prependIndex(index);
    error.prependKey(u"features");
    return error;
}

} // namespace

PointOfInterestAnnotation::PointOfInterestAnnotation(model::PointOfInterestType type, const QString& pointID)
    : BasePointAnnotation(pointID, mapkit::LatLng{0, 0})
    , m_type(type)
    , m_pointID(pointID)
{
}

QList<PointOfInterestAnnotationPtr>
PointOfInterestAnnotation::unreadableAnswer(const model::DecodingError& error)
{
    platform::Console::print(parseErrorLine, error.description());
    return {};
}

QList<PointOfInterestAnnotationPtr>
PointOfInterestAnnotation::pointAnnotationsFromData(const model::StopsAnswer& answer)
{
    QList<PointOfInterestAnnotationPtr> markers;
    QList<GeoJsonReading::Object> features;
    try {
        features = GeoJsonReading::features(answer.root());
    } catch (const model::DecodingError& error) {
        // A failure to read the feature list is reported the same way as an answer that did not
        // parse.
        return unreadableAnswer(error);
    }

    // Positions already used in this answer, with the last place given. Keyed by the numbers' bits:
    // two positions read alike exactly when their shortest texts do, without making the texts.
    QHash<std::pair<quint64, quint64>, mapkit::LatLng> placed;
    markers.reserve(features.size());
    for (qsizetype index = 0; index < features.size(); ++index) {
        const GeoJsonReading::Object feature = features[index];
        const auto properties = GeoJsonReading::object(feature, "properties");
        if (!properties || properties->size() == 0) {
            platform::Console::print(
                parseErrorLine,
                featureError(index, model::DecodingError::Kind::missingKey, {}, QStringLiteral("empty"))
                    .description());
            // Returns the markers of the features before this one; those after it are not read.
            return markers;
        }
        const auto type = GeoJsonReading::string(*properties, "type");
        const auto id = GeoJsonReading::string(*properties, "id");
        // When both texts are missing, the console line names "type".
        if (!type || !id) {
            platform::Console::print(parseErrorLine,
                                     featureError(index, model::DecodingError::Kind::wrongType,
                                                  type ? u"id" : u"type", QStringLiteral("expected string"))
                                         .description());
            return markers;
        }
        const auto kind = model::pointOfInterestTypeFromRawValue(*type);
        if (!kind) {
            platform::Console::print(QStringLiteral("Unsupported Type : ") +
                                     platform::Console::escaped(*type) + QStringLiteral(" - ") +
                                     platform::Console::escaped(*id));
            continue;
        }
        auto marker = std::make_shared<PointOfInterestAnnotation>(*kind, *id);
        if (GeoJsonReading::geometryType(feature) != QLatin1String("Point"))
            continue;
        // Reached only for a geometry reported as "Point"; the dereference on the next line relies
        // on that.
        const auto geometry = GeoJsonReading::object(feature, "geometry");
        const auto coordinates = GeoJsonReading::member(*geometry, "coordinates");
        const auto point = coordinates ? GeoJsonReading::position(*coordinates) : std::nullopt;
        if (!point) {
            // A point without a place would sit at the map's origin, or nowhere.
            GeoJsonReading::printUnreadablePosition(*id);
            continue;
        }
        if (!model::Coordinate::isOnEarth(point->latitude, point->longitude)) {
            GeoJsonReading::printPassedOver(*id, *point);
            continue;
        }

        // The key is the position as read, before any shift. Comparing bits also keeps 0.0 and
        // -0.0 apart, though they are equal as numbers.
        const std::pair<quint64, quint64> key{std::bit_cast<quint64>(point->latitude),
                                              std::bit_cast<quint64>(point->longitude)};
        mapkit::LatLng coordinate = *point;
        if (const auto previous = placed.constFind(key); previous != placed.constEnd())
            coordinate = mapkit::LatLng{previous->latitude + stackStep, previous->longitude};
        // Stores the shifted place under the unshifted key, so the next stop there moves on from
        // the last one: three stops at latitude -38.0 land at -38.0, -37.9998 and -37.9996.
        placed.insert(key, coordinate);

        marker->pointAnnotation().point = coordinate;
        marker->pointAnnotation().iconImage = *type;
        // A stop without a name is kept, with its name left empty.
        if (const auto name = GeoJsonReading::string(*properties, "name"))
            marker->setName(*name);
        markers.append(std::move(marker));
    }
    return markers;
}

} // namespace map
