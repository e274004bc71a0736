#pragma once

#include "model/geometry.h"

namespace model {

// A GeoJSON feature whose properties are read as P; "type", "id" and other members are ignored.
template <class P>
struct GeoJSONFeature {
    P properties;
    Geometry geometry;

    static GeoJSONFeature fromJson(json::Element value)
    {
        const auto object = json::readValue<json::Object>(value);
        // Found in the order the backend writes them, read properties first so that their failure shows.
        const json::Member geometry = object.member("geometry");
        const json::Member properties = object.member("properties");
        return {json::Object::required<P>(properties), json::Object::required<Geometry>(geometry)};
    }
};

// A feature collection read strictly: one feature that fails fails the collection.
template <class P>
struct GeoJSONFeatureCollection {
    QList<GeoJSONFeature<P>> features;

    static GeoJSONFeatureCollection fromJson(json::Element value)
    {
        return {json::readValue<json::Object>(value).required<QList<GeoJSONFeature<P>>>("features")};
    }
};

} // namespace model
