#pragma once

#include "model/location_search_result.h"

#include <QVariantMap>

namespace model {

// A place-search result. Two results are equal when their ids are.
class DestinationResult : public LocationSearchResult {
public:
    DestinationResult() = default;
    DestinationResult(QString id, Geometry geometry, QString name, std::optional<QString> address,
                      std::optional<QString> type);

    QString id() const override { return m_id; }
    Geometry geometry() const override { return m_geometry; }
    QString name() const override { return m_name; }
    std::optional<QString> address() const override { return m_address; }
    std::optional<QString> type() const { return m_type; }

    // Reads one GeoJSON feature: its point geometry and its properties' texts "id", "name",
    // "address", "type" ("" where not text). An empty name fails with badData.
    static DestinationResult fromJson(json::Element feature);

    // The stored form of a recent search: "id", "geometry" {"latitude", "longitude"}, "name",
    // "address", "type" ("" for what is absent).
    QVariantMap toJson() const;
    // Reads the stored form back; nothing when it is not one.
    static std::optional<DestinationResult> mapJson(const QVariantMap& stored);

    friend bool operator==(const DestinationResult& a, const DestinationResult& b)
    {
        return a.m_id == b.m_id;
    }

private:
    QString m_id;
    Geometry m_geometry;
    QString m_name;
    std::optional<QString> m_address;
    std::optional<QString> m_type;
};

} // namespace model
