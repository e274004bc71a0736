#include "map/poi_parking_annotation.h"

#include "backend/api_error.h"
#include "kit/color_conversion.h"
#include "kit/localized_string.h"
#include "kit/lumra_ui_color.h"
#include "map/geojson_reading.h"
#include "map/polygon_helper.h"
#include "model/answer_reading.h"
#include "model/decoding_error.h"
#include "model/localized_text.h"
#include "model/open_time_status.h"
#include "platform/console.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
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

enum class Placing { placed, outsideView, passedOver };

// The feature is passed over, with its console line, when a position is off the earth.
bool offEarth(const QString& id, const QList<mapkit::LatLng>& positions)
{
    const auto off = GeoJsonReading::firstOffEarth(positions);
    if (off)
        GeoJsonReading::printPassedOver(id, *off);
    return off.has_value();
}

Placing unreadable(const QString& id)
{
    GeoJsonReading::printUnreadablePosition(id);
    return Placing::passedOver;
}

// Sets the item's geometry and place. A point outside the visible polygon leaves it unplaced; a position
// off the earth or coordinates that are no numbers pass it over, with a console line.
Placing placeItem(POIParkingAnnotation& item, const QString& id,
                  const std::optional<GeoJsonReading::Element>& geometryValue,
                  const QList<QPointF>& visiblePolygon)
{
    const auto geometry = GeoJsonReading::object(geometryValue);
    if (!geometry)
        return Placing::placed;
    static constexpr std::array<std::string_view, 2> keys{"type", "coordinates"};
    const auto members = GeoJsonReading::members(*geometry, keys);
    const auto& coordinates = members[1];
    if (!coordinates)
        return Placing::placed;
    const std::string_view type = GeoJsonReading::text(members[0]).value_or(std::string_view());
    if (type == "MultiPolygon") {
        auto areas = polygons(*coordinates);
        if (!areas)
            return unreadable(id);
        QList<mapkit::LatLng> all;
        for (const auto& polygon : *areas) {
            for (const auto& ring : polygon)
                all.append(ring);
        }
        if (offEarth(id, all))
            return Placing::passedOver;
        item.isMultiline = true;
        item.updatePointCoordinate(mean(all));
        item.multiPolygonPoints3D = std::move(*areas);
    } else if (type == "LineString") {
        auto line = GeoJsonReading::positions(*coordinates);
        if (!line)
            return unreadable(id);
        if (offEarth(id, *line))
            return Placing::passedOver;
        item.isMultiline = false;
        item.updatePointCoordinate(mean(*line));
        item.multiPolygonPoints = QList<QList<mapkit::LatLng>>{std::move(*line)};
    } else if (type == "Point") {
        const auto point = GeoJsonReading::position(*coordinates);
        if (!point)
            return unreadable(id);
        if (offEarth(id, {*point}))
            return Placing::passedOver;
        if (visiblePolygon.size() > 3 && !PolygonHelper::isInside(visiblePolygon, visiblePolygon.size(),
                                                                  QPointF(point->latitude, point->longitude)))
            return Placing::outsideView;
        item.updatePointCoordinate(*point);
    }
    return Placing::placed;
}

std::optional<model::ETAModel> estimate(const std::optional<GeoJsonReading::Element>& routes)
{
    simdjson::dom::array list;
    if (!routes || routes->get_array().get(list) || list.size() == 0)
        return std::nullopt;
    simdjson::dom::object first;
    if (list.at(0).get_object().get(first))
        return std::nullopt;
    static constexpr std::array<std::string_view, 3> keys{"transportType", "arrivalTime", "durationSec"};
    const auto members = GeoJsonReading::members(first, keys);
    const auto transportType = GeoJsonReading::text(members[0]);
    const auto arrivalTime = GeoJsonReading::text(members[1]);
    const auto durationSec = GeoJsonReading::number(members[2]);
    if (!transportType || !arrivalTime || !durationSec)
        return std::nullopt;
    const model::JourneyLegType legType = GeoJsonReading::withUtf16(*transportType, [](QStringView text) {
                                              return model::journeyLegTypeFromRawValue(text);
                                          }).value_or(model::JourneyLegType::drive);
    return GeoJsonReading::withUtf16(
        *arrivalTime, [&](QStringView text) { return model::ETAModel(legType, text, *durationSec); });
}

// The item's id: "<type>_<facility id>", made in one allocation. The type is a known kind, so ASCII.
QString composedId(std::string_view type, std::string_view id)
{
    if (!std::all_of(id.cbegin(), id.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromUtf8(type.data(), qsizetype(type.size())) + QLatin1Char('_') +
               model::json::toQString(id);
    QString out(qsizetype(type.size() + 1 + id.size()), Qt::Uninitialized);
    QChar* p = out.data();
    for (const char c : type)
        *p++ = QLatin1Char(c);
    *p++ = QLatin1Char('_');
    for (const char c : id)
        *p++ = QLatin1Char(c);
    return out;
}

// The ids of one answer, composed and raw: a flat table of hashes and views of texts kept elsewhere.
// A probe compares hashes and reads a text only when they match; a hash set of strings reads the text
// of each entry it passes, each in its own allocation, which at thousands of items is mostly waiting
// for memory.
class IdSet {
public:
    explicit IdSet(qsizetype ids)
        : m_mask(std::bit_ceil(std::size_t(std::max<qsizetype>(ids, 1)) * 2) - 1)
        , m_slots(m_mask + 1)
    {
    }

    bool contains(QStringView id) const { return m_slots[find(id, hashOf(id))].hash != 0; }
    void insert(QStringView id)
    {
        const uint32_t hash = hashOf(id);
        Slot& slot = m_slots[find(id, hash)];
        if (slot.hash == 0)
            slot = {hash, uint32_t(id.size()), id.data()};
    }

private:
    struct Slot {
        uint32_t hash = 0; // 0: empty
        uint32_t size = 0;
        const QChar* text = nullptr;
    };

    static uint32_t hashOf(QStringView id) { return uint32_t(qHash(id)) | 1; }
    // The slot holding the id, else the empty slot where it would go.
    std::size_t find(QStringView id, uint32_t hash) const
    {
        std::size_t at = hash & m_mask;
        while (m_slots[at].hash != 0 &&
               (m_slots[at].hash != hash || QStringView(m_slots[at].text, m_slots[at].size) != id))
            at = (at + 1) & m_mask;
        return at;
    }

    std::size_t m_mask;
    std::vector<Slot> m_slots;
};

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
    // Printable ASCII is one character per code unit; the boundary finder allocates.
    if (std::all_of(note.cbegin(), note.cend(),
                    [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return note.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, note);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<POIParkingAnnotationPtr> POIParkingAnnotation::unreadableAnswer(const model::DecodingError& error)
{
    platform::Console::print(parseErrorLine, error.description());
    return {};
}

QList<POIParkingAnnotationPtr> POIParkingAnnotation::pOIParkingFromData(const model::ParkingAnswer& answer,
                                                                        const QList<QPointF>& visiblePolygon,
                                                                        const QDateTime& startDate,
                                                                        const QDateTime& endDate,
                                                                        const QDateTime& now)
{
    QList<POIParkingAnnotationPtr> items;
    QList<GeoJsonReading::Object> features;
    try {
        features = GeoJsonReading::features(answer.root());
    } catch (const model::DecodingError& error) {
        return unreadableAnswer(error);
    }

    // Composed and raw ids in one set. A raw id is the end of its composed one, so the set holds views
    // of the composed ids; those of the items left out are kept here while the set is in use.
    IdSet seen(2 * features.size());
    QList<QString> leftOut;
    // Each kind's label, made on first use: every item of an answer carries one.
    std::optional<QString> kindLabels[2];
    std::optional<QVariantMap> unnamedInfos[2];
    // Car parks mostly keep one of a few sets of hours: each set's state for the stay is worked out
    // once, and the car parks that keep it share one list.
    constexpr std::size_t maxKnownHours = 16;
    std::vector<std::pair<QList<model::OpeningHour>, model::OffStreetParking>> iconTypes;
    // In the order the backend writes them.
    enum Property {
        propertyIdentifierKey,
        idKey,
        typeKey,
        nameKey,
        addressKey,
        suburbKey,
        detailUrlKey,
        availabilityKey,
        costKey,
        freeBaysKey,
        numberOfBaysKey,
        distanceKey,
        openingHoursKey,
        routesKey,
        propertyCount
    };
    static constexpr std::array<std::string_view, propertyCount> propertyKeys{"property-identifier",
                                                                              "id",
                                                                              "type",
                                                                              "name",
                                                                              "address",
                                                                              "suburb",
                                                                              "detail-url",
                                                                              "parking-availability",
                                                                              "cost",
                                                                              "free-bays",
                                                                              "number-of-bays",
                                                                              "distance",
                                                                              "opening-hours",
                                                                              "routes"};
    static constexpr std::array<std::string_view, 2> featureKeys{"geometry", "properties"};
    try {
        for (const GeoJsonReading::Object feature : features) {
            const auto parts = GeoJsonReading::members(feature, featureKeys);
            const auto properties = GeoJsonReading::object(parts[1]);
            if (!properties || properties->size() == 0)
                throw FeatureFailure{};
            const auto values = GeoJsonReading::members(*properties, propertyKeys);
            const auto type = GeoJsonReading::text(values[typeKey]);
            const auto idText = GeoJsonReading::text(values[idKey]);
            if (!type || !idText)
                throw FeatureFailure{};
            const auto kind = GeoJsonReading::withUtf16(
                *type, [](QStringView text) { return model::poiParkingTypeFromRawValue(text); });
            if (!kind) {
                platform::Console::print(QStringLiteral("Unsupported Type : ") +
                                         platform::Console::escaped(model::json::toQString(*type)) +
                                         QStringLiteral(" - ") +
                                         platform::Console::escaped(model::json::toQString(*idText)));
                continue;
            }
            if (idText->empty()) {
                platform::Console::print("pOIParkingFromData invalid id");
                continue;
            }
            const QString pointID = composedId(*type, *idText);
            if (seen.contains(pointID)) {
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate composedId: ") +
                                         platform::Console::escaped(pointID));
                continue;
            }
            const QStringView id = QStringView(pointID).sliced(qsizetype(type->size()) + 1);
            if (seen.contains(id))
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate id: ") +
                                         platform::Console::escaped(id));
            seen.insert(pointID);
            seen.insert(id);

            auto item = std::make_shared<POIParkingAnnotation>(*kind, pointID);
            const Placing placing = placeItem(*item, pointID, parts[0], visiblePolygon);
            if (placing == Placing::passedOver)
                continue;
            if (placing == Placing::outsideView) {
                leftOut.append(pointID);
                continue;
            }

            const auto availabilityText = GeoJsonReading::text(values[availabilityKey]);
            const auto availability =
                availabilityText
                    ? GeoJsonReading::withUtf16(
                          *availabilityText,
                          [](QStringView text) { return model::parkingAvailabilityTypeFromRawValue(text); })
                    : std::nullopt;
            if (!availability)
                throw FeatureFailure{};
            item->parkingAvailabilityType = *availability;

            // The item's own texts in one allocation where they are plain.
            const std::optional<std::string_view> ownTexts[] = {GeoJsonReading::text(values[addressKey]),
                                                                GeoJsonReading::text(values[detailUrlKey]),
                                                                GeoJsonReading::text(values[nameKey])};
            std::string_view present[3];
            QString made[3];
            size_t count = 0;
            for (const auto& text : ownTexts) {
                if (text)
                    present[count++] = *text;
            }
            model::json::textsTogether(present, made, count);
            QString* next = made;
            QString* const own[] = {&item->address, &item->detailUrl, &item->name};
            for (size_t i = 0; i < 3; ++i) {
                if (ownTexts[i])
                    *own[i] = std::move(*next++);
            }
            // The same few words on every item of a kind.
            if (const auto text = GeoJsonReading::text(values[propertyIdentifierKey]))
                item->propertyIdentifier = model::json::sharedText(*text);
            if (const auto text = GeoJsonReading::text(values[suburbKey]))
                item->suburb = model::json::sharedText(*text);
            if (const auto cost = GeoJsonReading::number(values[costKey]))
                item->cost = single(*cost);
            item->freeBays = whole(GeoJsonReading::number(values[freeBaysKey]));
            item->numOfBays = whole(GeoJsonReading::number(values[numberOfBaysKey]));

            const bool offStreet = *kind == model::POIParkingType::off_street;
            std::optional<QString>& label = kindLabels[offStreet ? 1 : 0];
            if (!label)
                label = model::LocalizedText::capitalized(
                    offStreet ? kit::LocalizedString::TransportType::accessibility_off_street()
                              : kit::LocalizedString::TransportType::accessibility_on_street());
            const QString& kindLabel = *label;
            if (ownTexts[2]) {
                // In one allocation: every car park has one.
                QString label;
                label.reserve(kindLabel.size() + 2 + item->name.size());
                label.append(kindLabel).append(QLatin1String(", ")).append(item->name);
                item->pointAnnotation().userInfo.insert(QStringLiteral("name"), std::move(label));
            } else {
                // The unnamed ones of a kind (most on-street stretches) share one map.
                std::optional<QVariantMap>& unnamed = unnamedInfos[offStreet ? 1 : 0];
                if (!unnamed)
                    unnamed = QVariantMap{{QStringLiteral("name"), kindLabel}};
                item->pointAnnotation().userInfo = *unnamed;
            }

            if (const auto hours = GeoJsonReading::object(values[openingHoursKey])) {
                QList<model::OpeningHour> openingHours = parseOpenHours(*hours);
                const auto known = std::find_if(iconTypes.cbegin(), iconTypes.cend(), [&](const auto& entry) {
                    return entry.first == openingHours;
                });
                if (known != iconTypes.cend()) {
                    item->openingHours = known->first;
                    item->parkingAvailabilityTypeV2 = known->second;
                } else {
                    item->openingHours = std::move(openingHours);
                    item->parkingAvailabilityTypeV2 =
                        parseIconType(item->openingHours, item->cost, startDate, endDate, now);
                    if (iconTypes.size() < maxKnownHours)
                        iconTypes.emplace_back(item->openingHours, item->parkingAvailabilityTypeV2);
                }
            }
            item->eta = estimate(values[routesKey]);
            if (const auto distance = GeoJsonReading::number(values[distanceKey]); distance && item->eta)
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
    constexpr std::size_t maxDays = 16;
    Q_ASSERT(days.size() <= maxDays);
    // Each day's first entry, found in one pass over the object.
    std::array<std::optional<GeoJsonReading::Element>, maxDays> entries;
    for (auto field = hours.begin(); field != hours.end(); ++field) {
        const std::string_view key(field.key_c_str(), field.key_length());
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (std::string_view(days[i].second.constData(), std::size_t(days[i].second.size())) == key) {
                if (!entries[i])
                    entries[i] = field.value();
                break;
            }
        }
    }
    static constexpr std::array<std::string_view, 2> timeKeys{"openTime", "closeTime"};
    QList<model::OpeningHour> out;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto entry = GeoJsonReading::object(entries[i]);
        if (!entry)
            continue;
        const auto times = GeoJsonReading::members(*entry, timeKeys);
        const auto openTime = GeoJsonReading::text(times[0]);
        const auto closeTime = GeoJsonReading::text(times[1]);
        // "HH:mm" texts: a handful of distinct ones across all car parks.
        if (openTime && closeTime)
            out.append(model::OpeningHour{days[i].first, model::Hour{model::json::sharedText(*openTime),
                                                                     model::json::sharedText(*closeTime)}});
    }
    return out;
}

model::OffStreetParking POIParkingAnnotation::parseIconType(const QList<model::OpeningHour>& openingHours,
                                                            float /*cost*/, const QDateTime& startDate,
                                                            const QDateTime& endDate, const QDateTime& now)
{
    return model::openTimeStatus(startDate, endDate, openingHours, now) == model::OpenTimeStatus::open
               ? model::OffStreetParking::rate
               : model::OffStreetParking::closed;
}

mapkit::Feature POIParkingAnnotation::featureFromPointAnnotation(
    const QString& propIdentifier, const QString& type, const QString& pointID, const QString& note,
    const QString& freebaysNote, FeatureType featureType, kit::Appearance appearance) const
{
    return featureFromPointAnnotation(propIdentifier, type, QJsonValue(pointID), note,
                                      note.isEmpty() ? QJsonValue() : QJsonValue(note), freebaysNote,
                                      featureType, appearance);
}

mapkit::Feature
POIParkingAnnotation::featureFromPointAnnotation(const QString& propIdentifier, const QString& type,
                                                 const QJsonValue& pointID, const QString& note,
                                                 const QJsonValue& noteValue, const QString& freebaysNote,
                                                 FeatureType featureType, kit::Appearance appearance) const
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
    auto look = shared->byLook.constFind({type, noteFontSize});
    if (look == shared->byLook.cend()) {
        QJsonObject withLook = shared->properties;
        withLook[QLatin1String("type")] = type;
        withLook[QLatin1String("noteFontSize")] = noteFontSize;
        // Car parks without a price leave it so; each text set into a QJsonObject costs several
        // allocations.
        withLook[QLatin1String("note")] = QString(QLatin1String(""));
        look = shared->byLook.insert({type, noteFontSize}, std::move(withLook));
    }
    QJsonObject properties = *look;
    properties[QLatin1String("id")] = pointID;
    if (!note.isEmpty())
        properties[QLatin1String("note")] = noteValue;
    return mapkit::Feature{QJsonValue(), std::move(properties),
                           mapkit::Geometry::point(pointAnnotation().point)};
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
    // Answers for one place mostly come in one order: pair by pair, a change shows at once, with no
    // table of a whole answer made to find it. A list holds each identifier once (the reader passes
    // over a repeat), so two of one identifier are the pair the table would make.
    qsizetype same = 0;
    for (; same < next.size() && previous[same]->pointID() == next[same]->pointID(); ++same) {
        if (!previous[same]->drawsLike(*next[same]))
            return false;
    }
    if (same == next.size())
        return true;
    QHash<QString, const POIParkingAnnotation*> byId;
    byId.reserve(next.size() - same);
    for (qsizetype i = same; i < next.size(); ++i)
        byId.insert(next[i]->pointID(), next[i].get());
    for (qsizetype i = same; i < previous.size(); ++i) {
        const auto found = byId.constFind(previous[i]->pointID());
        if (found == byId.constEnd() || !previous[i]->drawsLike(**found))
            return false;
    }
    return true;
}

} // namespace map
