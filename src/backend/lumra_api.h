#pragma once

#include "model/coordinate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace backend {

// Every address of the backend API, as text. The builders are pure and never fail; the operations
// parse the text and fail with APIError::invalidURL when it is not an address.
class LumraApi {
public:
    struct Bounds {
        model::Coordinate ne;
        model::Coordinate sw;
    };

    LumraApi() = delete;

    static QString scheme() { return QStringLiteral("https://"); }
    // The backend host of this build.
    static QString host();
    static QString rootPath() { return QStringLiteral("/api"); }
    static QString apiVersion() { return QString(); }
    // scheme + host + rootPath + apiVersion, unless the build (or a test) sets the whole base.
    static QString baseUrl();
    // Sets the whole base address (a loopback server); nothing goes back to the build's value.
    static void setBaseUrlOverride(std::optional<QString> base);

    static QString appConfigUrl();
    static QString pointsOfInterestUrl(const std::optional<QString>& type, double latitude, double longitude,
                                       qint64 radius, double zoom,
                                       std::optional<double> limit = std::nullopt);
    static QString pOIParkingUrl(const std::optional<QString>& startTime,
                                 const std::optional<QString>& endTime, double latitude, double longitude,
                                 qint64 radius, const Bounds& bounds, double zoom,
                                 std::optional<double> limit, double vehicleHeight);
    static QString pointOfInterestDetailsUrl(const QString& id);
    static QString pOIParkingDetailsUrl(const QString& parkingId, const QString& type,
                                        const std::optional<QString>& startTime,
                                        const std::optional<QString>& endTime, std::optional<double> latitude,
                                        std::optional<double> longitude);
    static QString pointOfInterestDeparturesUrl(const QString& id, const QStringList& routes, qint64 limit);
    static QString locationSearch(const QString& location,
                                  const std::optional<model::Coordinate>& proximityCoordinate);
    static QString placeSearch(const model::Coordinate& from);
    static QString journeySearch(const model::Coordinate& from, const model::Coordinate& to,
                                 const QString& transportTypes, const std::optional<QString>& departAt,
                                 const std::optional<QString>& arriveBy, const QString& optimise);
    static QString locationTracking(const QString& routeId);
    static QString feedback(const QString& routeId);
    static QString authenticateUrl();
    static QString favouritesUrl();

    // "lat,lon" with five decimals each.
    static QString coordinatePair(double latitude, double longitude);
    // Percent-encoding of a query value: the search text, whose "&", "=", "+" and "#" must not
    // split or add query items, and a time, whose "+" must not read as a blank.
    static QString escapeSearchText(const QString& text);
    static QString escapeTime(const QString& text);
    // An id as one segment of a path: everything but letters, digits and "-._~" is percent-encoded,
    // and a "." or ".." id is too, so no id can add a segment, climb one, or start a query.
    static QString pathSegment(const QString& id);
    // Whether an id can stand as a path segment at all: "", "." and ".." cannot, however escaped, since
    // the address parser reads "%2E" as "." and drops or climbs such a segment before sending.
    static bool isPathSegmentId(const QString& id);
};

} // namespace backend
