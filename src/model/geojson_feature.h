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
        GeoJSONFeature feature{object.required<P>("properties"), object.required<Geometry>("geometry")};
        return feature;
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
