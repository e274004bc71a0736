#include "model/poi_parking_item.h"

#include "model/geojson_reading.h"
#include "model/json_reader.h"
#include "model/open_time_status.h"
#include "model/opening_hours_once.h"
#include "model/polygon_helper.h"
#include "platform/console.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace model {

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
Placing placeItem(POIParkingItem& item, const QString& id,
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
        item.point = mean(all);
        item.multiPolygonPoints3D = std::move(*areas);
    } else if (type == "LineString") {
        auto line = GeoJsonReading::positions(*coordinates);
        if (!line)
            return unreadable(id);
        if (offEarth(id, *line))
            return Placing::passedOver;
        item.isMultiline = false;
        item.point = mean(*line);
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
        item.point = *point;
    }
    return Placing::placed;
}

std::optional<ETAModel> estimate(const std::optional<GeoJsonReading::Element>& routes)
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
    const JourneyLegType legType = GeoJsonReading::withUtf16(*transportType, [](QStringView text) {
                                       return journeyLegTypeFromRawValue(text);
                                   }).value_or(JourneyLegType::drive);
    return GeoJsonReading::withUtf16(*arrivalTime,
                                     [&](QStringView text) { return ETAModel(legType, text, *durationSec); });
}

bool isAscii(std::string_view text)
{
    unsigned char bits = 0;
    for (const char c : text)
        bits |= static_cast<unsigned char>(c);
    return bits < 0x80;
}

// The texts an item keeps, made in one allocation where they can be: its id "<type>_<facility id>",
// its address, detail address and name, and, given a word for its kind, its spoken name ("<kind>, <name>").
// Texts that are not ASCII are made one by one. Every item of an answer makes these, and they are made and
// dropped together.
struct ItemTexts {
    QString pointID;
    std::optional<QString> address;
    std::optional<QString> detailUrl;
    std::optional<QString> name;
    std::optional<QString> label;

    ItemTexts(std::string_view type, std::string_view id, const std::optional<std::string_view> (&own)[3],
              const QString* kindLabel)
    {
        std::optional<QString>* const outs[] = {&address, &detailUrl, &name};
        // In UTF-16 units, each with its terminating zero, as QString's own allocations keep one.
        qsizetype units = 0;
        int shared = 0;
        const bool idTogether = isAscii(id);
        if (idTogether) {
            units += qsizetype(type.size() + 1 + id.size()) + 1;
            ++shared;
        } else {
            pointID = QString::fromUtf8(type.data(), qsizetype(type.size())) + QLatin1Char('_') +
                      json::toQString(id);
        }
        bool together[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            if (!own[i])
                continue;
            together[i] = !own[i]->empty() && isAscii(*own[i]);
            if (together[i]) {
                units += qsizetype(own[i]->size()) + 1;
                ++shared;
            } else {
                *outs[i] = json::toQString(*own[i]);
            }
        }
        const bool labelled = kindLabel && own[2];
        if (labelled) {
            units += kindLabel->size() + 2 + qsizetype(own[2]->size()) + 1;
            if (!together[2])
                units += name->size() - qsizetype(own[2]->size());
            ++shared;
        }
        if (shared == 0)
            return;
        auto [header, characters] = QTypedArrayData<char16_t>::allocate(units);
        Q_CHECK_PTR(header);
        // One reference for each text; the block goes with the last of them.
        header->ref_.storeRelaxed(shared);
        char16_t* p = characters;
        const auto made = [&header = header, &p](char16_t* start) {
            const qsizetype size = p - start;
            *p++ = 0;
            return QString(QString::DataPointer(header, start, size));
        };
        const auto latin = [&p](std::string_view text) {
            for (const char c : text)
                *p++ = char16_t(static_cast<unsigned char>(c));
        };
        const auto wide = [&p](QStringView text) {
            p = std::copy(text.utf16(), text.utf16() + text.size(), p);
        };
        if (idTogether) {
            char16_t* const start = p;
            latin(type);
            *p++ = u'_';
            latin(id);
            pointID = made(start);
        }
        for (size_t i = 0; i < 3; ++i) {
            if (!together[i])
                continue;
            char16_t* const start = p;
            latin(*own[i]);
            *outs[i] = made(start);
        }
        if (labelled) {
            char16_t* const start = p;
            wide(*kindLabel);
            latin(", ");
            if (together[2])
                latin(*own[2]);
            else
                wide(*name);
            label = made(start);
        }
        Q_ASSERT(p == characters + units);
    }
};

// The ids an answer has used, composed ("<kind>_<raw id>") and raw, as one set. It is kept as a flat
// table of the raw ids, each with the kinds composed with it, so that an item's two ids take one probe.
// A slot is 32 bits: the index of the id's entry and, in the bits the index leaves, a part of its hash; a
// probe reads an id's text only when that part matches. A raw id that itself reads "<kind>_..." may be
// another item's composed id: only such ids take further probes.
class IdSet {
public:
    using Kind = POIParkingType;

    struct Probe {
        std::size_t slot = 0; // the id's slot, else the empty one where it would go
        uint32_t tag = 0;
        qsizetype entry = -1;
    };

    explicit IdSet(qsizetype ids)
        : m_mask(std::bit_ceil(std::size_t(std::max<qsizetype>(ids, 1)) * 2) - 1)
        , m_indexBits(unsigned(std::bit_width(std::size_t(std::max<qsizetype>(ids, 1)) + 1)))
        , m_slots(m_mask + 1)
    {
        Q_ASSERT(m_indexBits <= 32);
        m_entries.reserve(std::size_t(std::max<qsizetype>(ids, 0)));
    }

    Probe find(QStringView raw) const
    {
        const uint32_t hash = uint32_t(qHash(raw));
        Probe probe{hash & m_mask, m_indexBits >= 32 ? 0 : uint32_t(uint64_t(hash) << m_indexBits), -1};
        const uint32_t indexMask = ~uint32_t(0) >> (32 - m_indexBits);
        for (; m_slots[probe.slot] != 0; probe.slot = (probe.slot + 1) & m_mask) {
            const uint32_t slot = m_slots[probe.slot];
            if ((slot & ~indexMask) == probe.tag && m_entries[(slot & indexMask) - 1].raw == raw) {
                probe.entry = qsizetype(slot & indexMask) - 1;
                break;
            }
        }
        return probe;
    }

    // Whether "<kind>_<raw>", found as raw, is in the set.
    bool containsComposed(Kind kind, QStringView composed, const Probe& raw) const
    {
        if (raw.entry >= 0 && (m_entries[std::size_t(raw.entry)].kinds & bit(kind)))
            return true;
        return (m_prefixedRaw && find(composed).entry >= 0) || composedOfAnotherKind(composed, kind);
    }

    // Whether the raw id, found as raw, is in the set.
    bool containsRaw(QStringView raw, const Probe& probe) const
    {
        return probe.entry >= 0 || composedOfAnotherKind(raw, std::nullopt);
    }

    // Adds "<kind>_<raw>" and raw, found as raw with nothing added since. The text must outlive the set.
    void insert(Kind kind, QStringView raw, const Probe& probe)
    {
        if (probe.entry >= 0) {
            m_entries[std::size_t(probe.entry)].kinds |= bit(kind);
            return;
        }
        Q_ASSERT(m_entries.size() + 1 < (uint64_t(1) << m_indexBits));
        m_entries.push_back({raw, bit(kind)});
        m_slots[probe.slot] = probe.tag | uint32_t(m_entries.size()); // the index plus one: never 0
        m_prefixedRaw = m_prefixedRaw || composedKind(raw, std::nullopt).has_value();
    }

private:
    struct Entry {
        QStringView raw;
        uint8_t kinds = 0;
    };

    static uint8_t bit(Kind kind) { return uint8_t(1u << unsigned(kind)); }

    static constexpr Kind kinds[] = {Kind::on_street, Kind::off_street};

    // "<kind>_", made once.
    static const QString& prefix(Kind kind)
    {
        static const std::array<QString, 2> prefixes{rawValue(Kind::on_street) + QLatin1Char('_'),
                                                     rawValue(Kind::off_street) + QLatin1Char('_')};
        return prefixes[std::size_t(kind)];
    }

    // The first kind other than the one given that the id begins with, followed by '_'.
    static std::optional<Kind> composedKind(QStringView id, std::optional<Kind> except)
    {
        for (const Kind kind : kinds) {
            if (kind != except && id.startsWith(prefix(kind)))
                return kind;
        }
        return std::nullopt;
    }

    // Whether the id reads "<kind>_<raw>" for a kind other than the one given and that raw id holds it.
    bool composedOfAnotherKind(QStringView id, std::optional<Kind> except) const
    {
        for (const Kind kind : kinds) {
            if (kind == except || !id.startsWith(prefix(kind)))
                continue;
            const Probe rest = find(id.sliced(prefix(kind).size()));
            if (rest.entry >= 0 && (m_entries[std::size_t(rest.entry)].kinds & bit(kind)))
                return true;
        }
        return false;
    }

    std::size_t m_mask;
    unsigned m_indexBits;
    std::vector<uint32_t> m_slots;
    std::vector<Entry> m_entries;
    bool m_prefixedRaw = false; // a raw id reads "<kind>_...": composed ids are looked up as raw too
};

// Room for every kind of day an "opening-hours" object can name.
constexpr std::size_t maxDays = 16;
using OpeningHours = std::array<OpeningHour, maxDays>;

// The days of an "opening-hours" object, in day order, that have text "openTime" and "closeTime", into
// days; returns how many. Car parks mostly keep one of a few sets of hours, which need no list made.
std::size_t readOpenHours(simdjson::dom::object hours, OpeningHours& days)
{
    // The days' keys, in day order, made once.
    static const std::vector<std::pair<OpeningHourType, QByteArray>> keys = [] {
        std::vector<std::pair<OpeningHourType, QByteArray>> out;
        for (const OpeningHourType day : allOpeningHourTypes())
            out.emplace_back(day, rawValue(day).toLatin1());
        return out;
    }();
    Q_ASSERT(keys.size() <= maxDays);
    // Each day's first entry, found in one pass over the object.
    std::array<std::optional<GeoJsonReading::Element>, maxDays> entries;
    for (auto field = hours.begin(); field != hours.end(); ++field) {
        const std::string_view key(field.key_c_str(), field.key_length());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (std::string_view(keys[i].second.constData(), std::size_t(keys[i].second.size())) == key) {
                if (!entries[i])
                    entries[i] = field.value();
                break;
            }
        }
    }
    static constexpr std::array<std::string_view, 2> timeKeys{"openTime", "closeTime"};
    std::size_t count = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto entry = GeoJsonReading::object(entries[i]);
        if (!entry)
            continue;
        const auto times = GeoJsonReading::members(*entry, timeKeys);
        const auto openTime = GeoJsonReading::text(times[0]);
        const auto closeTime = GeoJsonReading::text(times[1]);
        // "HH:mm" texts: a handful of distinct ones across all car parks.
        if (openTime && closeTime)
            days[count++] =
                OpeningHour{keys[i].first, Hour{json::sharedText(*openTime), json::sharedText(*closeTime)}};
    }
    return count;
}

} // namespace

POIParkingItem::POIParkingItem(POIParkingType type, const QString& pointID)
    : m_type(type)
    , m_pointID(pointID)
{
}

void POIParkingItem::printUnreadable(const DecodingError& error)
{
    platform::Console::print(parseErrorLine, error.description());
}

QList<POIParkingItem> POIParkingItem::pOIParkingFromData(const ParkingAnswer& answer,
                                                         const QList<QPointF>& visiblePolygon)
{
    QList<POIParkingItem> items;
    readItems(answer, visiblePolygon, nullptr,
              [&items](POIParkingItem&& item, QString&&) { items.append(std::move(item)); });
    return items;
}

void POIParkingItem::readItems(const ParkingAnswer& answer, const QList<QPointF>& visiblePolygon,
                               const std::array<QString, 2>* kindWords, const Take& take)
{
    QList<GeoJsonReading::Object> features;
    try {
        features = GeoJsonReading::features(answer.root());
    } catch (const DecodingError& error) {
        printUnreadable(error);
        return;
    }

    // Composed and raw ids in one set. The set holds views of the raw ids, the ends of the composed
    // ones; those of the items left out or passed over are kept here, the others by take.
    IdSet seen(features.size());
    QList<QString> leftOut;
    // The car parks that keep one set of hours share its list.
    OpeningHoursOnce<> knownHours;
    OpeningHours days;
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
                *type, [](QStringView text) { return poiParkingTypeFromRawValue(text); });
            if (!kind) {
                platform::Console::print(QStringLiteral("Unsupported Type : ") +
                                         platform::Console::escaped(json::toQString(*type)) +
                                         QStringLiteral(" - ") +
                                         platform::Console::escaped(json::toQString(*idText)));
                continue;
            }
            if (idText->empty()) {
                platform::Console::print("pOIParkingFromData invalid id");
                continue;
            }
            const QString* const kindWord = kindWords ? &(*kindWords)[std::size_t(*kind)] : nullptr;
            const std::optional<std::string_view> ownTexts[] = {GeoJsonReading::text(values[addressKey]),
                                                                GeoJsonReading::text(values[detailUrlKey]),
                                                                GeoJsonReading::text(values[nameKey])};
            ItemTexts texts(*type, *idText, ownTexts, kindWord);
            const QString& pointID = texts.pointID;
            // The set keeps a view of the id: it stays here or with its item while the set is in use.
            const QStringView id = QStringView(pointID).sliced(qsizetype(type->size()) + 1);
            const IdSet::Probe found = seen.find(id);
            if (seen.containsComposed(*kind, pointID, found)) {
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate composedId: ") +
                                         platform::Console::escaped(pointID));
                continue;
            }
            if (seen.containsRaw(id, found))
                platform::Console::print(QStringLiteral("pOIParkingFromData duplicate id: ") +
                                         platform::Console::escaped(id));
            seen.insert(*kind, id, found);

            POIParkingItem item(*kind, pointID);
            const Placing placing = placeItem(item, pointID, parts[0], visiblePolygon);
            if (placing != Placing::placed) {
                leftOut.append(pointID);
                continue;
            }

            const auto availabilityText = GeoJsonReading::text(values[availabilityKey]);
            const auto availability =
                availabilityText
                    ? GeoJsonReading::withUtf16(
                          *availabilityText,
                          [](QStringView text) { return parkingAvailabilityTypeFromRawValue(text); })
                    : std::nullopt;
            if (!availability)
                throw FeatureFailure{};
            item.parkingAvailabilityType = *availability;

            if (texts.address)
                item.address = std::move(*texts.address);
            if (texts.detailUrl)
                item.detailUrl = std::move(*texts.detailUrl);
            if (texts.name)
                item.name = std::move(*texts.name);
            // The same few words on every item of a kind.
            if (const auto text = GeoJsonReading::text(values[propertyIdentifierKey]))
                item.propertyIdentifier = json::sharedText(*text);
            if (const auto text = GeoJsonReading::text(values[suburbKey]))
                item.suburb = json::sharedText(*text);
            if (const auto cost = GeoJsonReading::number(values[costKey]))
                item.cost = single(*cost);
            item.freeBays = whole(GeoJsonReading::number(values[freeBaysKey]));
            item.numOfBays = whole(GeoJsonReading::number(values[numberOfBaysKey]));

            if (const auto hours = GeoJsonReading::object(values[openingHoursKey])) {
                const std::size_t dayCount = readOpenHours(*hours, days);
                item.openingHours = knownHours.shared(std::span<const OpeningHour>(days.data(), dayCount));
                item.hasOpeningHours = true;
            }
            item.eta = estimate(values[routesKey]);
            if (const auto distance = GeoJsonReading::number(values[distanceKey]); distance && item.eta)
                item.eta->distance = single(*distance);
            take(std::move(item), texts.label ? std::move(*texts.label) : QString());
        }
    } catch (const FeatureFailure&) {
        // The backend's name of an answer it cannot use.
        platform::Console::print(parseErrorLine, QStringLiteral("badResponse"));
    }
}

QList<OpeningHour> POIParkingItem::parseOpenHours(simdjson::dom::object hours)
{
    OpeningHours days;
    const std::size_t count = readOpenHours(hours, days);
    return QList<OpeningHour>(days.begin(), days.begin() + count);
}

OffStreetParking POIParkingItem::parseIconType(const QList<OpeningHour>& openingHours, float /*cost*/,
                                               const QDateTime& startDate, const QDateTime& endDate,
                                               const QDateTime& now)
{
    return openTimeStatus(startDate, endDate, openingHours, now) == OpenTimeStatus::open
               ? OffStreetParking::rate
               : OffStreetParking::closed;
}

} // namespace model
