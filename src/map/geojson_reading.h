#pragma once

#include "mapkit/map_types.h"
#include "model/json_reader.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace map {

// The few GeoJSON reading steps the marker parsers share. Every member is read only with the JSON kind
// asked for; another kind reads as missing. The values live until the next parse on this thread.
class GeoJsonReading {
public:
    using Element = model::json::Element;
    using Object = simdjson::dom::object;

    // The feature objects of a feature collection. Throws model::DecodingError when the bytes are no
    // JSON object with a "features" list of objects.
    static QList<Object> features(QByteArrayView bytes);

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
};

} // namespace map
