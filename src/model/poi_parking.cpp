/*
 * Decodes one parking facility's details from a JSON object. Required members are read strictly,
 * while the helpers and lenient reads turn absent or mismatched optional members into defaults.
 * Opening hours and clearance first become a variant map, so their checks go by QMetaType rather
 * than by JSON element. openingHoursFrom takes such a map directly and needs no JSON element.
 */
#include "model/poi_parking.h"

#include "model/coordinate.h"
#include "model/number_text.h"

namespace model {

namespace {

// A text, "" for null, nothing when missing or of another kind.
std::optional<QString> textOrEmpty(const json::Object& object, std::string_view key)
{
    const auto value = object.find(key);
    if (!value)
        return std::nullopt;
    if (value->is_null())
        return QString();
    std::string_view text;
    // simdjson's get returns an error code, so a true condition means the value is not a string.
    if (value->get_string().get(text))
        return std::nullopt;
    return json::toQString(text);
}

QVariantMap dynamicObjectMember(const json::Object& object, std::string_view key)
{
    const auto value = object.find(key);
    simdjson::dom::object inner;
    // Absent and non-object members both give an empty map, so the callers' lookups find nothing
    // and need no separate check.
    if (!value || value->get_object().get(inner))
        return {};
    return json::Object(inner).dynamic();
}

std::optional<Clearance> readClearance(const json::Object& object)
{
    const QVariantMap map = dynamicObjectMember(object, "clearance");
    const auto type = map.constFind(QStringLiteral("type"));
    const auto height = map.constFind(QStringLiteral("height"));
    // Type must be text, but height need only be present; its kind is sorted out below.
    if (type == map.cend() || type->typeId() != QMetaType::QString || height == map.cend())
        return std::nullopt;
    Clearance c;
    c.type = type->toString();
    // A JSON height of 2 takes the LongLong case and 2.1 the Double case; text that does not parse
    // as a number gives 0.
    switch (height->typeId()) {
    case QMetaType::LongLong:
        c.height = double(height->toLongLong());
        break;
    case QMetaType::Double:
        // The shortest text of a double reads back as the same double.
        c.height = height->toDouble();
        break;
    case QMetaType::QString:
        c.height = NumberText::parseDouble(height->toString()).value_or(0);
        break;
    // A boolean height, for example, still yields a clearance, with height 0; an absent height
    // yields none.
    default:
        c.height = 0;
        break;
    }
    return c;
}

QStringList readFacilities(const json::Object& object)
{
    const auto value = object.find("facilities");
    simdjson::dom::array array;
    if (!value || value->get_array().get(array))
        return {};
    const QVariantList list = json::Array(array).dynamic();
    QStringList names;
    names.reserve(list.size());
    for (const QVariant& element : list) {
        // One element that is not an object discards the whole list, including names already
        // gathered.
        if (element.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariant name = element.toMap().value(QStringLiteral("name"));
        // An object without a text name adds an empty string, so the result has one entry per
        // element.
        names.append(name.typeId() == QMetaType::QString ? name.toString() : QString());
    }
    return names;
}

} // namespace

QList<OpeningHour> POIParking::openingHoursFrom(const QVariantMap& days)
{
    QList<OpeningHour> hours;
    // Walking the day kinds rather than the map sets the result's order, since QVariantMap sorts
    // by key.
    for (OpeningHourType type : allOpeningHourTypes()) {
        const auto day = days.constFind(rawValue(type));
        if (day == days.cend() || day->typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap members = day->toMap();
        bool allTexts = true;
        // Every member counts, not just the two times: a null closeTime drops the day, whereas an
        // absent one passes and becomes an empty string.
        for (const QVariant& member : members)
            allTexts = allTexts && member.typeId() == QMetaType::QString;
        if (!allTexts)
            continue;
        hours.append({type,
                      {members.value(QStringLiteral("openTime")).toString(),
                       members.value(QStringLiteral("closeTime")).toString()}});
    }
    return hours;
}

POIParking POIParking::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    POIParking p;
    p.id = object.required<QString>("id");
    p.name = object.required<QString>("description");
    p.type = object.requiredEnum<POIParkingType>("type", poiParkingTypeFromRawValue);
    // Unlike the lenient reads below, these three keep null apart from missing.
    p.address = textOrEmpty(object, "address");
    p.suburb = textOrEmpty(object, "suburb");
    p.phoneNumber = textOrEmpty(object, "phoneNumber");
    // Absent availability leaves the member's initial not_provided, the same result as unknown
    // text.
    if (const auto availability = object.lenient<QString>("parkingAvailability"))
        p.parkingAvailabilityType = parkingAvailabilityTypeFromRawValue(*availability)
                                        .value_or(ParkingAvailabilityType::not_provided);
    p.cost = object.lenient<float>("cost");
    p.freeBays = object.lenient<qint64>("freeBays");
    p.numOfBays = object.lenient<qint64>("numberOfBays");
    p.lat = object.required<double>("latitude");
    p.lng = object.required<double>("longitude");
    Coordinate::requireOnEarth(p.lat, p.lng);
    p.parkingOptions = object.required<QList<ParkingOption>>("parkingOptions");
    p.openingHours = openingHoursFrom(dynamicObjectMember(object, "openingHours"));
    p.clearance = readClearance(object);
    p.bookingUrl = object.lenient<QString>("bookingUrl");
    p.websiteUrl = object.lenient<QString>("websiteUrl");
    p.goodToKnow = readFacilities(object);
    return p;
}

} // namespace model
