#pragma once

#include "mapkit/feature.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace mapkit {

// Reads GeoJSON: a feature collection, one feature, or a bare geometry.
class GeoJsonReader {
public:
    static std::optional<FeatureList> read(const QByteArray& json, QString* error = nullptr);
    static std::optional<FeatureList> read(const QJsonObject& object, QString* error = nullptr);
    static std::optional<Feature> readFeature(const QJsonObject& object, QString* error = nullptr);
    static std::optional<Geometry> readGeometry(const QJsonObject& object, QString* error = nullptr);
};

} // namespace mapkit
