#pragma once

#include "model/answer_memory.h"
#include "model/date_time_zone.h"
#include "model/decoded.h"
#include "model/shared_text.h"
#include "model/short_bytes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string_view>

// The reading primitives every record decoder stands on. Record readers (`T::fromJson`) throw
// model::DecodingError; model::decode() and the readers of GeoJSONDecoder turn that into a Decoded<T>,
// so nothing outside the model sees an exception.
namespace model::json {

QString toQString(std::string_view text);
[[noreturn]] void fail(DecodingError::Kind kind, QString detail = {});
QString typeName(Element value);
[[noreturn]] void failType(Element value, const char* expected);

template <class T>
struct Reader {
    // A record: reads itself from a JSON value.
    static T read(Element value) { return T::fromJson(value); }
};

class Object;
class Array;

template <>
struct Reader<QString> {
    static QString read(Element value);
};
template <>
struct Reader<bool> {
    static bool read(Element value);
};
// A whole number; a fraction fails. One beyond 64 bits reads as -1 rather than wrapping.
template <>
struct Reader<qint64> {
    static qint64 read(Element value);
};
// Any JSON number.
template <>
struct Reader<double> {
    static double read(Element value);
};
// Any JSON number, saturated to the single-precision range.
template <>
struct Reader<float> {
    static float read(Element value);
};
// A wire timestamp paired with the device's zone of this decoding.
template <>
struct Reader<DateTimeZone> {
    static DateTimeZone read(Element value);
};
template <>
struct Reader<Object> {
    static Object read(Element value);
};
template <>
struct Reader<Array> {
    static Array read(Element value);
};
// A plain list: the first element that fails fails the list.
template <class T>
struct Reader<QList<T>> {
    static QList<T> read(Element value);
};

// A list of features with a place: an entry whose position is not on the earth is passed over with a
// console line, and the others read; any other failure of an entry fails the list.
template <class T>
struct Placed {
    QList<T> list;
};
template <class T>
struct Reader<Placed<T>> {
    static Placed<T> read(Element value);
};
// The console line for an entry passed over, its error as it reads at the list.
void printPassedOver(const DecodingError& error);

template <class T>
T readValue(Element value)
{
    return Reader<T>::read(value);
}

// Reads a value, putting the key in front of the error path when it fails.
template <class T>
T readMember(std::string_view key, Element value)
{
    try {
        return Reader<T>::read(value);
    } catch (DecodingError& error) {
        error.prependKey(QString::fromUtf8(key.data(), qsizetype(key.size())));
        throw;
    }
}

// A member looked up ahead of reading it: a record may find its members in the order the backend
// writes them and still read them, and fail, in its own order.
struct Member {
    std::string_view key;
    std::optional<Element> value; // nothing when the key is missing

    QString name() const { return QString::fromUtf8(key.data(), qsizetype(key.size())); }
};

class Object {
public:
    Object() = default;
    explicit Object(simdjson::dom::object object)
        : m_object(object)
        , m_cursor(object.begin())
        , m_end(object.end())
    {
    }

    // The member's value, or nothing when the key is missing (null is a value here).
    Q_ALWAYS_INLINE std::optional<Element> find(std::string_view key) const
    {
        // Inline, so that the key's length is known where it is compared, for the common case: the
        // member the backend writes next.
        if (m_cursor != m_end && keyIs(m_cursor, key))
            return take(m_cursor);
        return scan(key);
    }
    bool contains(std::string_view key) const { return find(key).has_value(); }
    Q_ALWAYS_INLINE Member member(std::string_view key) const { return {key, find(key)}; }

    // The rules for one member; each takes a key or a member looked up before.
    // Required and non-null.
    template <class T>
    T required(std::string_view key) const
    {
        return required<T>(member(key));
    }
    template <class T>
    static T required(const Member& member);
    // The key is required; null means absent.
    template <class T>
    std::optional<T> nullable(std::string_view key) const
    {
        return nullable<T>(member(key));
    }
    template <class T>
    static std::optional<T> nullable(const Member& member);
    // The key may be missing; missing or null means absent; another type fails.
    template <class T>
    std::optional<T> optional(std::string_view key) const
    {
        return optional<T>(member(key));
    }
    template <class T>
    static std::optional<T> optional(const Member& member);
    // Anything that does not read (missing, null, another type, a bad element) means absent.
    template <class T>
    std::optional<T> lenient(std::string_view key) const
    {
        return lenient<T>(member(key));
    }
    template <class T>
    static std::optional<T> lenient(const Member& member);
    // The key is required; null means the fallback.
    template <class T>
    T nullOr(std::string_view key, T fallback) const
    {
        return nullOr<T>(member(key), std::move(fallback));
    }
    template <class T>
    static T nullOr(const Member& member, T fallback);
    // A list whose failing elements are dropped; absent when the member is missing, null or no list.
    template <class T>
    std::optional<QList<T>> failableArray(std::string_view key) const;

    // A required, non-null text, as the parser holds it (valid until the next parse on this thread).
    std::string_view requiredText(std::string_view key) const { return requiredText(member(key)); }
    static std::string_view requiredText(const Member& member)
    {
        std::string_view text;
        if (!member.value || member.value->get_string().get(text))
            failText(member);
        return text;
    }
    // A required text for the short texts that repeat across answers (route ids, names, colours):
    // equal texts share one copy of their characters.
    QString requiredShared(std::string_view key) const { return requiredShared(member(key)); }
    static QString requiredShared(const Member& member);
    // A required text that must name a case; another text fails with badValue.
    template <class E, class FromRaw>
    E requiredEnum(std::string_view key, FromRaw fromRaw) const
    {
        return requiredEnum<E>(member(key), fromRaw);
    }
    template <class E, class FromRaw>
    static E requiredEnum(const Member& member, FromRaw fromRaw);

    // The dynamic form: every member that is not null, booleans, texts, whole numbers (qint64),
    // other numbers (double), objects and lists.
    QVariantMap dynamic() const;

    simdjson::dom::object raw() const { return m_object; }

private:
    using Field = simdjson::dom::object::iterator;

    Q_ALWAYS_INLINE static bool keyIs(const Field& field, std::string_view key)
    {
        return field.key_length() == key.size() && bytes::same(field.key_c_str(), key.data(), key.size());
    }
    // The field's value; the next lookup starts after it.
    Element take(Field field) const
    {
        m_cursor = field;
        ++m_cursor;
        return field.value();
    }
    [[noreturn]] static void failText(const Member& member);
    // The other members, after the cursor and then from the first.
    std::optional<Element> scan(std::string_view key) const;

    simdjson::dom::object m_object;
    // Where the next lookup starts. Records read their members mostly in the order the backend
    // writes them, so a lookup usually takes one step rather than a scan from the first member.
    mutable simdjson::dom::object::iterator m_cursor;
    simdjson::dom::object::iterator m_end;
};

class Array {
public:
    Array() = default;
    explicit Array(simdjson::dom::array array)
        : m_array(array)
    {
    }

    size_t size() const { return m_array.size(); }
    auto begin() const { return m_array.begin(); }
    auto end() const { return m_array.end(); }

    // The dynamic form: nulls are passed over and every number is a double.
    QVariantList dynamic() const;

    simdjson::dom::array raw() const { return m_array; }

private:
    simdjson::dom::array m_array;
};

// Reads a wire timestamp that was taken as text, failing with badDate under the key's path.
DateTimeZone wireDate(const QString& text, std::string_view key);

// The device's zone for the decoding running on this thread.
QTimeZone deviceZone();

// Sets the device zone for the decodings of one answer on this thread; an invalid zone means the
// system's zone, looked up when the first timestamp needs it.
class ZoneScope {
public:
    explicit ZoneScope(const QTimeZone& zone);
    ~ZoneScope();
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    QTimeZone m_previous;
    bool m_hadPrevious;
};

// Parses the bytes and runs the reader on the top-level value, catching its failure.
template <class T, class Fn>
Decoded<T> run(QByteArrayView bytes, const QTimeZone& zone, Fn&& reader)
{
    ZoneScope scope(zone);
    try {
        const ParsedAnswer answer(bytes);
        // Made before the answer goes: the result holds its own copies of everything it read.
        return Decoded<T>(reader(answer.root()));
    } catch (DecodingError& error) {
        return Decoded<T>(std::move(error));
    }
}

// ---- template definitions

template <class T>
QList<T> Reader<QList<T>>::read(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(value, "array");
    QList<T> list;
    if (const size_t size = array.size()) // reserving nothing would still allocate
        list.reserve(qsizetype(size));
    qsizetype index = 0;
    for (Element element : array) {
        try {
            list.append(Reader<T>::read(element));
        } catch (DecodingError& error) {
            error.prependIndex(index);
            throw;
        }
        ++index;
    }
    return list;
}

template <class T>
Placed<T> Reader<Placed<T>>::read(Element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(value, "array");
    Placed<T> placed;
    if (const size_t size = array.size())
        placed.list.reserve(qsizetype(size));
    qsizetype index = 0;
    for (Element element : array) {
        try {
            placed.list.append(Reader<T>::read(element));
        } catch (DecodingError& error) {
            error.prependIndex(index);
            if (error.kind != DecodingError::Kind::positionOffEarth)
                throw;
            printPassedOver(error);
        }
        ++index;
    }
    return placed;
}

template <class T>
T Object::required(const Member& member)
{
    if (!member.value)
        throw DecodingError{DecodingError::Kind::missingKey, member.name(), {}};
    if (member.value->is_null())
        throw DecodingError{DecodingError::Kind::nullValue, member.name(), {}};
    return readMember<T>(member.key, *member.value);
}

template <class T>
std::optional<T> Object::nullable(const Member& member)
{
    if (!member.value)
        throw DecodingError{DecodingError::Kind::missingKey, member.name(), {}};
    if (member.value->is_null())
        return std::nullopt;
    return readMember<T>(member.key, *member.value);
}

template <class T>
std::optional<T> Object::optional(const Member& member)
{
    if (!member.value || member.value->is_null())
        return std::nullopt;
    return readMember<T>(member.key, *member.value);
}

template <class T>
std::optional<T> Object::lenient(const Member& member)
{
    if (!member.value || member.value->is_null())
        return std::nullopt;
    try {
        return Reader<T>::read(*member.value);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class T>
T Object::nullOr(const Member& member, T fallback)
{
    auto value = nullable<T>(member);
    return value ? std::move(*value) : std::move(fallback);
}

template <class E, class FromRaw>
E Object::requiredEnum(const Member& member, FromRaw fromRaw)
{
    const std::string_view text = requiredText(member);
    // Wire texts are short ASCII words: look them up without building a QString.
    char16_t buffer[64];
    if (text.size() <= std::size(buffer)) {
        unsigned char bits = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            bits |= c;
            buffer[i] = c;
        }
        if (bits < 0x80) {
            if (const auto value = fromRaw(QStringView(buffer, qsizetype(text.size()))))
                return *value;
        }
    }
    throw DecodingError{DecodingError::Kind::badValue, member.name(), toQString(text)};
}

template <class T>
std::optional<QList<T>> Object::failableArray(std::string_view key) const
{
    const auto value = find(key);
    simdjson::dom::array array;
    if (!value || value->get_array().get(array))
        return std::nullopt;
    QList<T> list;
    if (const size_t size = array.size())
        list.reserve(qsizetype(size));
    for (Element element : array) {
        try {
            list.append(Reader<T>::read(element));
        } catch (const DecodingError&) {
        }
    }
    return list;
}

} // namespace model::json

namespace model {

// Decodes a whole answer whose top level is a T. The zone is the device's current zone, stamped on
// every timestamp; an invalid zone means the system's.
template <class T>
Decoded<T> decode(QByteArrayView bytes, const QTimeZone& deviceZone = QTimeZone())
{
    return json::run<T>(bytes, deviceZone, [](json::Element root) { return T::fromJson(root); });
}

} // namespace model
