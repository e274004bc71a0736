#pragma once

#include "mapkit/map_types.h"
#include "model/json_reader.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace model {

// The few GeoJSON reading steps the marker parsers share. Every member is read only with the JSON kind
// asked for; another kind reads as missing. The values live while their answer is held.
class GeoJsonReading {
public:
    using Element = model::json::Element;
    using Object = simdjson::dom::object;

    // The feature objects of a feature collection, valid while its answer is held. Throws
    // model::DecodingError when the answer is no JSON object with a "features" list of objects.
    static QList<Object> features(Element root);

    // The values of a fixed set of keys, found in one pass over the object: slot i holds the first
    // member named keys[i], or nothing. Cheaper than a lookup per key once an object is read for more
    // than a couple of members. Keys listed in the order the backend writes them are found at the
    // first try.
    template <std::size_t N>
    static std::array<std::optional<Element>, N> members(Object object,
                                                         const std::array<std::string_view, N>& keys)
    {
        std::array<std::optional<Element>, N> out;
        std::size_t next = 0; // the key expected next
        for (auto field = object.begin(); field != object.end(); ++field) {
            const std::string_view key(field.key_c_str(), field.key_length());
            std::size_t i = next;
            if (keys[i] != key) {
                i = 0;
                while (i < N && keys[i] != key)
                    ++i;
                if (i == N)
                    continue;
            }
            if (!out[i])
                out[i] = field.value();
            next = i + 1 < N ? i + 1 : 0;
        }
        return out;
    }
    // A value read with the kind asked for; nothing for a missing value or another kind.
    static std::optional<std::string_view> text(const std::optional<Element>& value);
    static std::optional<Object> object(const std::optional<Element>& value);
    static std::optional<double> number(const std::optional<Element>& value);
    // Runs fn on the text as UTF-16: without a copy on the heap when it is short ASCII, the common
    // case for the words and dates of an answer.
    template <class Fn>
    static auto withUtf16(std::string_view text, Fn&& fn)
    {
        char16_t buffer[64];
        if (text.size() <= std::size(buffer)) {
            unsigned char bits = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                bits |= c;
                buffer[i] = c;
            }
            if (bits < 0x80)
                return fn(QStringView(buffer, qsizetype(text.size())));
        }
        const QString converted = model::json::toQString(text);
        return fn(QStringView(converted));
    }

    static std::optional<Element> member(Object object, std::string_view key);
    static std::optional<Object> object(Object object, std::string_view key);
    static std::optional<QString> string(Object object, std::string_view key);
    static std::optional<double> number(Object object, std::string_view key);

    // The "type" text of a feature's "geometry" object; empty without one.
    static QString geometryType(Object feature);
    // A GeoJSON position [longitude, latitude, ...]; nothing unless it starts with two numbers.
    static std::optional<mapkit::LatLng> position(Element value);
    // A list of positions; nothing when it is no list or one entry is no position.
    static std::optional<QList<mapkit::LatLng>> positions(Element value);
    // The first position that cannot be on the earth, if any.
    static std::optional<mapkit::LatLng> firstOffEarth(const QList<mapkit::LatLng>& positions);
    // The console line for a feature passed over because it lies off the earth.
    static void printPassedOver(QStringView id, const mapkit::LatLng& position);
    // The console line for a feature passed over because its coordinates are no numbers.
    static void printUnreadablePosition(QStringView id);
};

} // namespace model
