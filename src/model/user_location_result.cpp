/*
 * Offers the user's coordinate as a point with a display name.
 */
#include "model/user_location_result.h"

#include "model/localized_text.h"
#include "platform/string_table.h"

namespace model {

UserLocationResult::UserLocationResult(Geometry geometry, QString name)
    : m_geometry(std::move(geometry))
    , m_name(std::move(name))
{
}

std::optional<UserLocationResult>
UserLocationResult::fromUsersLocation(const std::optional<Coordinate>& usersLocation)
{
    if (!usersLocation)
        return std::nullopt;
    // The name is looked up now and stored, so a result already made keeps its text if the string
    // table later answers differently.
    return UserLocationResult(
        Geometry::point(usersLocation->latitude, usersLocation->longitude),
        LocalizedText::capitalized(platform::StringTable::text(QStringLiteral("search_your_location"))));
}

} // namespace model
