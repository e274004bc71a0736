/*
 * Builds and writes point geometries. The coordinates list keeps the wire order, longitude first,
 * while the named fields hold the same numbers separately; fromJson() and point() fill both so
 * that they agree. Reading checks the type, then the count of numbers, then the range, and throws
 * at the first that fails.
 */
#include "model/geometry.h"

#include "model/coordinate.h"
#include "model/number_text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace model {

const QList<double>& Geometry::zeroPoint()
{
    // Copies share these two numbers without a reference count, as string literals do: most stops
    // carry the default point, and counting every copy of it showed in decoding time.
    static constexpr double numbers[2] = {0.0, 0.0};
    // The list refers to the static array instead of owning it, so the array must live as long as
    // any copy. Writing to a copy detaches it first.
    static const QList<double> zero(QArrayDataPointer<double>::fromRawData(numbers, 2));
    return zero;
}

Geometry Geometry::point(double latitude, double longitude)
{
    Geometry g;
    g.coordinates = {longitude, latitude};
    g.latitude = latitude;
    g.longitude = longitude;
    return g;
}

Geometry Geometry::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    const std::string_view type = object.requiredText("type");
    if (type != "Point")
        throw DecodingError{DecodingError::Kind::invalidGeometryType, QStringLiteral("type"),
                            json::toQString(type)};
    Geometry g;
    g.coordinates = object.required<QList<double>>("coordinates");
    // Must precede the indexing below. The error carries the numbers found, so an empty list is
    // reported as "[]".
    if (g.coordinates.size() < 2) {
        QStringList numbers;
        for (double d : g.coordinates)
            numbers.append(NumberText::shortest(d));
        throw DecodingError{DecodingError::Kind::invalidGeometryCoordinates, QStringLiteral("coordinates"),
                            QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']')};
    }
    g.longitude = g.coordinates[0];
    g.latitude = g.coordinates[1];
    try {
        Coordinate::requireOnEarth(g.latitude, g.longitude);
    } catch (DecodingError& error) {
        error.prependKey(u"coordinates");
        throw;
    }
    // Only the third number becomes the altitude; further ones stay in the coordinates list alone.
    if (g.coordinates.size() >= 3)
        g.altitude = g.coordinates[2];
    return g;
}

// The altitude isn't written, so a point that has one doesn't compare equal after a round trip.
QJsonObject Geometry::toJson() const
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Point")},
                       {QStringLiteral("coordinates"), QJsonArray{longitude, latitude}}};
}

} // namespace model
