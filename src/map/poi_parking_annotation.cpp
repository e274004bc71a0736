#include "map/poi_parking_annotation.h"

#include "backend/api_error.h"
#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_ui_color.h"
#include "map/geojson_reading.h"
#include "map/polygon_helper.h"
#include "model/decoding_error.h"
#include "model/localized_text.h"
#include "model/open_time_status.h"
#include "platform/console.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace map {

namespace {

const char* const parseErrorLine = "parse pOIParkingFromData error";

// A feature that ends the reading.
struct FeatureFailure {};

float single(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// Whole numbers toward zero; one beyond the 64-bit range counts as not given.
qint64 whole(std::optional<double> value)
{
    if (!value || !(std::fabs(*value) < 9.2e18))
        return -1;
    return static_cast<qint64>(*value);
}

mapkit::LatLng mean(const QList<mapkit::LatLng>& positions)
{
    if (positions.isEmpty())
        return {0, 0};
    double latitude = 0;
    double longitude = 0;
    for (const mapkit::LatLng& p : positions) {
        latitude += p.latitude;
        longitude += p.longitude;
    }
    return {latitude / double(positions.size()), longitude / double(positions.size())};
}

std::optional<QList<QList<QList<mapkit::LatLng>>>> polygons(GeoJsonReading::Element coordinates)
{
    simdjson::dom::array list;
    if (coordinates.get_array().get(list))
        return std::nullopt;
    QList<QList<QList<mapkit::LatLng>>> out;
    for (GeoJsonReading::Element polygon : list) {
        simdjson::dom::array rings;
        if (polygon.get_array().get(rings))
            return std::nullopt;
        QList<QList<mapkit::LatLng>> ringList;
        for (GeoJsonReading::Element ring : rings) {
            auto positions = GeoJsonReading::positions(ring);
            if (!positions)
                return std::nullopt;
            ringList.append(std::move(*positions));
        }
        out.append(std::move(ringList));
    }
    return out;
}

// Sets the item's geometry and place; false when a point lies outside the visible polygon.
bool placeItem(POIParkingAnnotation& item, GeoJsonReading::Object feature,
               const QList<QPointF>& visiblePolygon)
{
    const QString type = GeoJsonReading::geometryType(feature);
    const auto geometry = GeoJsonReading::object(feature, "geometry");
    const auto coordinates = geometry ? GeoJsonReading::member(*geometry, "coordinates") : std::nullopt;
    if (!coordinates)
        return true;
    if (type == QLatin1String("MultiPolygon")) {
        auto areas = polygons(*coordinates);
        if (!areas)
            return true;
        QList<mapkit::LatLng> all;
        for (const auto& polygon : *areas) {
            for (const auto& ring : polygon)
                all.append(ring);
        }
        item.isMultiline = true;
        item.updatePointCoordinate(mean(all));
        item.multiPolygonPoints3D = std::move(*areas);
    } else if (type == QLatin1String("LineString")) {
        auto line = GeoJsonReading::positions(*coordinates);
        if (!line)
            return true;
        item.isMultiline = false;
        item.updatePointCoordinate(mean(*line));
        item.multiPolygonPoints = QList<QList<mapkit::LatLng>>{std::move(*line)};
    } else if (type == QLatin1String("Point")) {
        const auto point = GeoJsonReading::position(*coordinates);
        if (!point)
            return true;
        if (visiblePolygon.size() > 3 && !PolygonHelper::isInside(visiblePolygon, visiblePolygon.size(),
                                                                  QPointF(point->latitude, point->longitude)))
            return false;
        item.updatePointCoordinate(*point);
    }
    return true;
}

std::optional<model::ETAModel> estimate(GeoJsonReading::Object properties)
{
    const auto routes = GeoJsonReading::member(properties, "routes");
    simdjson::dom::array list;
    if (!routes || routes->get_array().get(list) || list.size() == 0)
        return std::nullopt;
    simdjson::dom::object first;
    if (list.at(0).get_object().get(first))
        return std::nullopt;
    const auto transportType = GeoJsonReading::string(first, "transportType");
    const auto arrivalTime = GeoJsonReading::string(first, "arrivalTime");
    const auto durationSec = GeoJsonReading::number(first, "durationSec");
    if (!transportType || !arrivalTime || !durationSec)
        return std::nullopt;
    return model::ETAModel(
        model::journeyLegTypeFromRawValue(*transportType).value_or(model::JourneyLegType::drive),
        *arrivalTime, *durationSec);
}

// Text colour of a marker feature; empty without its colour set.
QString hexText(const std::optional<kit::DynamicColor>& color, kit::Appearance appearance)
{
    return color ? kit::ColorConversion::hexValue(color->resolved(appearance)) : QString();
}

} // namespace

POIParkingAnnotation::POIParkingAnnotation(model::POIParkingType type, const QString& pointID)
    : BasePointAnnotation(pointID, mapkit::LatLng{0, 0})
    , m_type(type)
    , m_pointID(pointID)
{
}

qsizetype POIParkingAnnotation::noteCharacterCount(const QString& note)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, note);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<POIParkingAnnotationPtr> POIParkingAnnotation::pOIParkingFromData(QByteArrayView bytes,
                                                                        const QList<QPointF>& visiblePolygon,
                                                                        const QDateTime& startDate,
                                                                        const QDateTime& endDate)
{
    QList<POIParkingAnnotationPtr> items;
    QList<GeoJsonReading::Object> features;
    try {
        features = GeoJsonReading::features(bytes);
    } catch (const model::DecodingError& error) {
        platform::Console::print(parseErrorLine, error.description());
        return items;
    }

    // Composed and raw ids in one set.
    QSet<QString> seen;
    // Each kind's label, made on first use: every item of an answer carries one.
    std::optional<QString> kindLabels[2];
    // Car parks mostly keep one of a few sets of hours: each set's state for the stay is worked out once.
    constexpr std::size_t maxKnownHours = 16;
    std::vector<std::pair<QList<model::OpeningHour>, model::OffStreetParking>> iconTypes;
    try {
        for (const GeoJsonReading::Object feature : features) {
            const auto properties = GeoJsonReading::object(feature, "properties");
            if (!properties || properties->size() == 0)
                throw FeatureFailure{};
            const auto type = GeoJsonReading::string(*properties, "type");
            const auto id = GeoJsonReading::string(*properties, "id");
            if (!type || !id)
                throw FeatureFailure{};
            const auto kind = model::poiParkingTypeFromRawValue(*type);
            if (!kind) {
                platform::Console::print(QStringLiteral("Unsupported Type : ") + *type +
                                         QStringLiteral(" - ") + *id);
                continue;
            }
            if (id->isEmpty()) {
                platform::Console::print("pOIParkingFromData invalid id");
                continue;
            }
            const QString composedId = *type + QLatin1Char('_') + *id;
            if (seen.contains(composedId)) {
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate composedId: ") +
                                         composedId);
                continue;
            }
            if (seen.contains(*id))
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate id: ") + *id);
            seen.insert(composedId);
            seen.insert(*id);

            auto item = std::make_shared<POIParkingAnnotation>(*kind, composedId);
            if (!placeItem(*item, feature, visiblePolygon))
                continue;

            const auto availabilityText = GeoJsonReading::string(*properties, "parking-availability");
            const auto availability = availabilityText
                                          ? model::parkingAvailabilityTypeFromRawValue(*availabilityText)
                                          : std::nullopt;
            if (!availability)
                throw FeatureFailure{};
            item->parkingAvailabilityType = *availability;

            item->address = GeoJsonReading::string(*properties, "address").value_or(QString());
            item->detailUrl = GeoJsonReading::string(*properties, "detail-url").value_or(QString());
            item->propertyIdentifier =
                GeoJsonReading::string(*properties, "property-identifier").value_or(QString());
            item->suburb = GeoJsonReading::string(*properties, "suburb").value_or(QString());
            if (const auto cost = GeoJsonReading::number(*properties, "cost"))
                item->cost = single(*cost);
            item->freeBays = whole(GeoJsonReading::number(*properties, "free-bays"));
            item->numOfBays = whole(GeoJsonReading::number(*properties, "number-of-bays"));

            const bool offStreet = *kind == model::POIParkingType::off_street;
            std::optional<QString>& label = kindLabels[offStreet ? 1 : 0];
            if (!label)
                label = model::LocalizedText::capitalized(
                    offStreet ? kit::LocalizedString::TransportType::accessibility_off_street()
                              : kit::LocalizedString::TransportType::accessibility_on_street());
            const QString& kindLabel = *label;
            QVariantMap userInfo;
            if (const auto name = GeoJsonReading::string(*properties, "name")) {
                item->name = *name;
                userInfo.insert(QStringLiteral("name"), kindLabel + QStringLiteral(", ") + *name);
            } else {
                userInfo.insert(QStringLiteral("name"), kindLabel);
            }
            item->pointAnnotation().userInfo = userInfo;

            if (const auto hours = GeoJsonReading::object(*properties, "opening-hours")) {
                item->openingHours = parseOpenHours(*hours);
                const auto known = std::find_if(iconTypes.cbegin(), iconTypes.cend(), [&](const auto& entry) {
                    return entry.first == item->openingHours;
                });
                if (known != iconTypes.cend()) {
                    item->parkingAvailabilityTypeV2 = known->second;
                } else {
                    item->parkingAvailabilityTypeV2 =
                        parseIconType(item->openingHours, item->cost, startDate, endDate);
                    if (iconTypes.size() < maxKnownHours)
                        iconTypes.emplace_back(item->openingHours, item->parkingAvailabilityTypeV2);
                }
            }
            item->eta = estimate(*properties);
            if (const auto distance = GeoJsonReading::number(*properties, "distance"); distance && item->eta)
                item->eta->distance = single(*distance);
            items.append(std::move(item));
        }
    } catch (const FeatureFailure&) {
        platform::Console::print(parseErrorLine, backend::APIError::badResponse().debugDescription());
    }
    return items;
}

QList<model::OpeningHour> POIParkingAnnotation::parseOpenHours(simdjson::dom::object hours)
{
    // The days' keys, in day order, made once.
    static const std::vector<std::pair<model::OpeningHourType, QByteArray>> days = [] {
        std::vector<std::pair<model::OpeningHourType, QByteArray>> out;
        for (const model::OpeningHourType day : model::allOpeningHourTypes())
            out.emplace_back(day, model::rawValue(day).toLatin1());
        return out;
    }();
    QList<model::OpeningHour> out;
    for (const auto& [day, key] : days) {
        const auto entry =
            GeoJsonReading::object(hours, std::string_view(key.constData(), size_t(key.size())));
        if (!entry)
            continue;
        const auto openTime = GeoJsonReading::string(*entry, "openTime");
        const auto closeTime = GeoJsonReading::string(*entry, "closeTime");
        if (openTime && closeTime)
            out.append(model::OpeningHour{day, model::Hour{*openTime, *closeTime}});
    }
    return out;
}

model::OffStreetParking POIParkingAnnotation::parseIconType(const QList<model::OpeningHour>& openingHours,
                                                            float /*cost*/, const QDateTime& startDate,
                                                            const QDateTime& endDate)
{
    return model::openTimeStatus(startDate, endDate, openingHours) == model::OpenTimeStatus::open
               ? model::OffStreetParking::rate
               : model::OffStreetParking::closed;
}

mapkit::Feature POIParkingAnnotation::featureFromPointAnnotation(
    const QString& propIdentifier, const QString& type, const QString& pointID, const QString& note,
    const QString& freebaysNote, FeatureType featureType, kit::Appearance appearance) const
{
    using Colors = kit::LumraUIColor::Map::POI::UnClusteredColor;
    // The car parks of an answer share all but four of these: the shared ones are made once per kind
    // of drawing and copied, which costs a fraction of making them for each car park.
    struct Shared {
        QString propIdentifier;
        QString freebaysNote;
        FeatureType featureType;
        std::optional<QColor> cost;
        std::optional<QColor> freeBay;
        QJsonObject properties;
        // The shared ones with each icon and note size; answers hold a few of each.
        QHash<std::pair<QString, int>, QJsonObject> byLook;
    };
    thread_local std::optional<Shared> shared;
    auto resolved = [appearance](const std::optional<kit::DynamicColor>& color) {
        return color ? std::optional(color->resolved(appearance)) : std::nullopt;
    };
    const std::optional<QColor> cost = resolved(Colors::cost());
    const std::optional<QColor> freeBay = resolved(Colors::freeBay());
    if (!shared || shared->propIdentifier != propIdentifier || shared->freebaysNote != freebaysNote ||
        shared->featureType != featureType || shared->cost != cost || shared->freeBay != freeBay) {
        QJsonObject common;
        common.insert(QStringLiteral("property-identifier"), propIdentifier);
        common.insert(QStringLiteral("noteColor"), hexText(Colors::cost(), appearance));
        common.insert(QStringLiteral("noteFontType"), QStringLiteral("Arial Unicode MS Bold"));
        common.insert(QStringLiteral("freebaysFont"), 12);
        common.insert(QStringLiteral("freebaysNote"),
                      freebaysNote.isEmpty() ? QString() : freebaysNote + QStringLiteral("\n\n\n\n"));
        common.insert(QStringLiteral("freebaysColor"), hexText(Colors::freeBay(), appearance));
        common.insert(QStringLiteral("feature_type"), rawValue(featureType));
        // Placeholders, so that the car park's own values replace rather than insert.
        for (const char* key : {"type", "id", "note", "noteFontSize"})
            common.insert(QLatin1String(key), QJsonValue());
        shared = Shared{propIdentifier, freebaysNote, featureType, cost, freeBay, std::move(common), {}};
    }
    const int noteFontSize = noteCharacterCount(note) < 4 ? 12 : 8;
    auto look = shared->byLook.find({type, noteFontSize});
    if (look == shared->byLook.end()) {
        QJsonObject withLook = shared->properties;
        withLook[QLatin1String("type")] = type;
        withLook[QLatin1String("noteFontSize")] = noteFontSize;
        look = shared->byLook.insert({type, noteFontSize}, withLook);
    }
    QJsonObject properties = *look;
    properties[QLatin1String("id")] = pointID;
    properties[QLatin1String("note")] = note;
    return mapkit::Feature{QJsonValue(), properties, mapkit::Geometry::point(pointAnnotation().point)};
}

bool POIParkingAnnotation::drawsLike(const POIParkingAnnotation& other) const
{
    return m_pointID == other.m_pointID && parkingAvailabilityType == other.parkingAvailabilityType &&
           parkingAvailabilityTypeV2 == other.parkingAvailabilityTypeV2 && cost == other.cost &&
           pointAnnotation().point == other.pointAnnotation().point && isMultiline == other.isMultiline &&
           multiPolygonPoints == other.multiPolygonPoints &&
           multiPolygonPoints3D == other.multiPolygonPoints3D;
}

bool POIParkingAnnotation::sameDrawnContent(const QList<POIParkingAnnotationPtr>& previous,
                                            const QList<POIParkingAnnotationPtr>& next)
{
    if (previous.size() != next.size())
        return false;
    QHash<QString, const POIParkingAnnotation*> byId;
    byId.reserve(next.size());
    for (const auto& item : next)
        byId.insert(item->pointID(), item.get());
    for (const auto& item : previous) {
        const auto found = byId.constFind(item->pointID());
        if (found == byId.constEnd() || !item->drawsLike(**found))
            return false;
    }
    return true;
}

} // namespace map
