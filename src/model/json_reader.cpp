/*
 * Turns parsed JSON elements into Qt values and throws DecodingError where a value does not have
 * the expected form. The scalar readers serve the record decoders through Object, whose lookup
 * continues in scan when the member at the cursor does not match. A second route, dynamic(),
 * builds variants without any schema. Timestamps take their zone from a thread-local state that
 * ZoneScope sets up and deviceZone() reads, so the scope must be alive while the dates are read.
 */
#include "model/json_reader.h"

#include "model/wire_date.h"

#include "platform/console.h"

#include <cfloat>
#include <cmath>

namespace model::json {

namespace {

// While resolved is false, zone is not to be used; deviceZone() fills it at the first need.
struct ZoneState {
    QTimeZone zone;
    bool resolved = false;
};

// Null when no ZoneScope is alive on this thread. The outermost scope owns the object.
thread_local ZoneState* t_zone = nullptr;

} // namespace

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void printPassedOver(const DecodingError& error)
{
    platform::Console::print(QStringLiteral("Passed over a feature placed off the earth:"),
                             error.description());
}

void fail(DecodingError::Kind kind, QString detail)
{
    throw DecodingError::make(kind, std::move(detail));
}

QString typeName(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY:
        return QStringLiteral("array");
    case simdjson::dom::element_type::OBJECT:
        return QStringLiteral("object");
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
        return QStringLiteral("integer");
    case simdjson::dom::element_type::DOUBLE:
        return QStringLiteral("number");
    case simdjson::dom::element_type::STRING:
        return QStringLiteral("string");
    case simdjson::dom::element_type::BOOL:
        return QStringLiteral("boolean");
    case simdjson::dom::element_type::NULL_VALUE:
        return QStringLiteral("null");
    }
    return {};
}

// Null gets its own kind, so an absent value can be told from one of the wrong type. An integer
// where a text belongs gives "expected string, got integer".
void failType(Element value, const char* expected)
{
    if (value.is_null())
        throw DecodingError::make(DecodingError::Kind::nullValue, QStringLiteral("expected ") + expected);
    throw DecodingError::make(DecodingError::Kind::wrongType, QStringLiteral("expected ") + expected +
                                                                  QStringLiteral(", got ") + typeName(value));
}

QString Reader<QString>::read(Element value)
{
    std::string_view text;
    // get() returns an error code that is true on failure. As failType() never returns, text is
    // set beyond this point.
    if (value.get_string().get(text))
        failType(value, "string");
    return toQString(text);
}

bool Reader<bool>::read(Element value)
{
    bool b;
    if (value.get_bool().get(b))
        failType(value, "boolean");
    return b;
}

qint64 Reader<qint64>::read(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return value.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64:
        return -1; // beyond the signed range
    case simdjson::dom::element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        // 3.0 is accepted as 3, while 3.5 fails.
        if (d != std::trunc(d))
            failType(value, "whole number");
        // 2^63 itself is out of range; -2^63 is not.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            return -1;
        // The range check has to come first: casting a double outside the qint64 range is
        // undefined behaviour.
        return static_cast<qint64>(d);
    }
    default:
        failType(value, "whole number");
    }
}

// get_double() also converts integers, so 5 reads as 5.0; integers beyond 2^53 may be rounded.
double Reader<double>::read(Element value)
{
    double d;
    if (value.get_double().get(d))
        failType(value, "number");
    return d;
}

// Clamps before the cast, because converting a double beyond the float range is undefined. 1e39
// gives FLT_MAX.
float Reader<float>::read(Element value)
{
    const double d = Reader<double>::read(value);
    if (d > double(FLT_MAX))
        return FLT_MAX;
    if (d < -double(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(d);
}

// The error carries the text but no key; readMember() or the list reader adds the path on the way
// up.
DateTimeZone Reader<DateTimeZone>::read(Element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        failType(value, "string");
    const QString string = toQString(text);
    auto date = WireDate::parse(string);
    if (!date)
        fail(DecodingError::Kind::badDate, string);
    return {std::move(*date), deviceZone()};
}

// Here no readMember() surrounds the parsing, as the text was taken earlier, so the key goes into
// the error directly.
DateTimeZone wireDate(const QString& text, std::string_view key)
{
    auto date = WireDate::parse(text);
    if (!date)
        throw DecodingError{DecodingError::Kind::badDate, toQString(key), text};
    return {std::move(*date), deviceZone()};
}

Object Reader<Object>::read(Element value)
{
    simdjson::dom::object object;
    if (value.get_object().get(object))
        failType(value, "object");
    return Object(object);
}

Array Reader<Array>::read(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(value, "array");
    return Array(array);
}

// Runs after find() missed at the cursor, and wraps around so that a member is compared only once
// per lookup. With members a, b, c, d and the cursor at c, it tries d, then a and b. If a key
// occurs twice, the cursor decides which one is found.
std::optional<Element> Object::scan(std::string_view key) const
{
    // The member at the cursor was tried already.
    if (m_cursor != m_end) {
        for (auto field = std::next(m_cursor); field != m_end; ++field) {
            if (keyIs(field, key))
                return take(field);
        }
    }
    // With the cursor at the end this loop covers the whole object. A miss leaves the cursor where
    // it was, since only take() moves it.
    for (auto field = m_object.begin(); field != m_cursor; ++field) {
        if (keyIs(field, key))
            return take(field);
    }
    return std::nullopt;
}

void Object::failText(const Member& member)
{
    if (!member.value)
        throw DecodingError{DecodingError::Kind::missingKey, member.name(), {}};
    // failType() knows no key, so its error is caught just to put the member's name in front of
    // the path.
    try {
        failType(*member.value, "string");
    } catch (DecodingError& error) {
        error.prependKey(member.name());
        throw;
    }
}

QString Object::requiredShared(const Member& member)
{
    return sharedText(requiredText(member));
}

namespace {

// Declared ahead because objects and lists nest: dynamicMember() calls dynamicObject() and
// dynamicArray(), which call back into these two.
QVariant dynamicMember(Element value);
QVariant dynamicElement(Element value);

QVariantMap dynamicObject(simdjson::dom::object object)
{
    QVariantMap map;
    for (auto field : object) {
        QVariant v = dynamicMember(field.value);
        // An invalid variant stands for null, so {"a":null,"b":1} yields only b. When a key
        // repeats, the later non-null value replaces the earlier.
        if (v.isValid())
            map.insert(toQString(field.key), std::move(v));
    }
    return map;
}

QVariantList dynamicArray(simdjson::dom::array array)
{
    QVariantList list;
    list.reserve(qsizetype(array.size()));
    for (Element element : array) {
        QVariant v = dynamicElement(element);
        // Dropped nulls close the gap: [1,null,2] gives two entries, so positions can differ from
        // the JSON.
        if (v.isValid())
            list.append(std::move(v));
    }
    return list;
}

// Members try boolean, text, whole number, number, object, list in this order.
QVariant dynamicMember(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe();
    case simdjson::dom::element_type::STRING:
        return toQString(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return qint64(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        // Beyond a signed whole number: the number attempt reads it.
        return double(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        // 2.0 becomes the whole number 2; 2.5 and 1e19 stay doubles, the latter because it exceeds
        // the qint64 range that the cast needs.
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        return d;
    }
    case simdjson::dom::element_type::OBJECT:
        return dynamicObject(value.get_object().value_unsafe());
    case simdjson::dom::element_type::ARRAY:
        return dynamicArray(value.get_array().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return {};
}

// Elements try boolean, number, text, object, list: a number in a list is always a double.
QVariant dynamicElement(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value_unsafe();
    default:
        // The list rule for numbers does not reach into nested objects: in [{"n":1}] the member n
        // is still a qint64.
        return dynamicMember(value);
    }
}

} // namespace

QVariantMap Object::dynamic() const
{
    return dynamicObject(m_object);
}

QVariantList Array::dynamic() const
{
    return dynamicArray(m_array);
}

// Without a scope the system zone is looked up on every call. Within one it is looked up at most
// once and then kept, so the timestamps of one answer share a zone.
QTimeZone deviceZone()
{
    if (!t_zone)
        return QTimeZone::systemTimeZone();
    if (!t_zone->resolved) {
        t_zone->zone = QTimeZone::systemTimeZone();
        t_zone->resolved = true;
    }
    return t_zone->zone;
}

// Scopes may nest: the outermost allocates the state, an inner one saves the outer zone and
// overwrites it.
ZoneScope::ZoneScope(const QTimeZone& zone)
    : m_hadPrevious(t_zone != nullptr)
{
    // An unresolved outer zone is saved as an invalid one, from which the destructor restores
    // resolved to false.
    if (m_hadPrevious)
        m_previous = t_zone->resolved ? t_zone->zone : QTimeZone();
    else
        t_zone = new ZoneState;
    t_zone->zone = zone;
    t_zone->resolved = zone.isValid();
}

// Scopes must end in reverse order on the thread that made them, which local variables ensure,
// also when an exception unwinds the stack.
ZoneScope::~ZoneScope()
{
    if (m_hadPrevious) {
        t_zone->zone = m_previous;
        t_zone->resolved = m_previous.isValid();
    } else {
        delete t_zone;
        t_zone = nullptr;
    }
}

} // namespace model::json
