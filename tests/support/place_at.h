/*
 * A fixed search result for tests that need a chosen place without running a search. Its values
 * are set at construction and only read afterwards; placeAt() wraps one in the shared, const form.
 */
#pragma once

#include "model/geometry.h"
#include "model/location_search_result.h"

#include <QString>

#include <memory>
#include <optional>

namespace testsupport {

// A chosen place at its own position, named after its id.
class PlaceAt final : public model::LocationSearchResult {
public:
    PlaceAt(QString id, double latitude, double longitude, std::optional<QString> address = std::nullopt)
        : m_id(std::move(id))
        , m_latitude(latitude)
        , m_longitude(longitude)
        , m_address(std::move(address))
    {
    }
    QString id() const override { return m_id; }
    // Latitude comes first here, as in the constructor.
    model::Geometry geometry() const override { return model::Geometry::point(m_latitude, m_longitude); }
    // An id of "7" gives "Place 7", so distinct ids give distinct names.
    QString name() const override { return QStringLiteral("Place ") + m_id; }
    std::optional<QString> address() const override { return m_address; }

private:
    QString m_id;
    double m_latitude;
    double m_longitude;
    std::optional<QString> m_address;
};

inline std::shared_ptr<const model::LocationSearchResult>
placeAt(const QString& id, double latitude, double longitude, std::optional<QString> address = std::nullopt)
{
    return std::make_shared<PlaceAt>(id, latitude, longitude, std::move(address));
}

} // namespace testsupport
