#pragma once

#include "model/coordinate.h"
#include "model/location_search_result.h"

namespace model {

// The user's own position offered as a place, recognised by its id.
class UserLocationResult : public LocationSearchResult {
public:
    static constexpr const char* resultId = "USER_LOCATION_RESULT_ID";

    // Nothing without a coordinate; named by the capitalised "search_your_location" text.
    static std::optional<UserLocationResult>
    fromUsersLocation(const std::optional<Coordinate>& usersLocation);

    QString id() const override { return QString::fromLatin1(resultId); }
    Geometry geometry() const override { return m_geometry; }
    QString name() const override { return m_name; }
    std::optional<QString> address() const override { return std::nullopt; }

private:
    UserLocationResult(Geometry geometry, QString name);

    Geometry m_geometry;
    QString m_name;
};

} // namespace model
