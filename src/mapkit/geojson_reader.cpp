/*
 * Reads GeoJSON into a flat list of features, with positions converted to the projection's unit
 * coordinates on the way in. Bytes are parsed to an object, whose type decides whether it is read
 * as a collection, a single feature or a bare geometry; all three end in the same list. The first
 * invalid geometry fails the whole read: the innermost reader writes the message and the callers
 * pass on an empty optional.
 */
#include "mapkit/geojson_reader.h"

#include "mapkit/projection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace mapkit {

namespace {

bool fail(QString* error, const QString& message)
{
    // The caller may pass null when it does not want the message.
    if (error)
        *error = message;
    return false;
}

bool readPosition(const QJsonValue& v, QPointF& out)
{
    const QJsonArray a = v.toArray();
    // Values after the first two, such as an altitude, are ignored.
    if (a.size() < 2 || !a[0].isDouble() || !a[1].isDouble())
        return false;
    const double lon = a[0].toDouble();
    const double lat = a[1].toDouble();
    if (!std::isfinite(lon) || !std::isfinite(lat))
        return false;
    // GeoJSON puts longitude first, LatLng latitude, hence the swap.
    out = Projection::unitFromCoordinate({lat, lon});
    return true;
}

// An empty array is accepted and gives an empty line. On failure out may hold the points read so
// far, so callers must heed the result.
bool readLine(const QJsonValue& v, std::vector<QPointF>& out)
{
    if (!v.isArray())
        return false;
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue& p : a) {
        QPointF q;
        if (!readPosition(p, q))
            return false;
        out.push_back(q);
    }
    return true;
}

// Appends to what out already holds, which lets a MultiPolygon gather its polygons through
// repeated calls.
bool readLines(const QJsonValue& v, std::vector<std::vector<QPointF>>& out)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue& line : v.toArray()) {
        std::vector<QPointF> part;
        if (!readLine(line, part))
            return false;
        out.push_back(std::move(part));
    }
    return true;
}

} // namespace

std::optional<Geometry> GeoJsonReader::readGeometry(const QJsonObject& o, QString* error)
{
    const QString type = o.value(QLatin1String("type")).toString();
    const QJsonValue coords = o.value(QLatin1String("coordinates"));
    Geometry g;
    bool ok = false;
    if (type == QLatin1String("Point")) {
        QPointF p;
        ok = readPosition(coords, p);
        // One part with one point: the layout reads points as parts[0][0]. A failed read also gets
        // this far and is turned away by the check on ok below.
        g = {GeometryType::Point, {{p}}};
    } else if (type == QLatin1String("LineString")) {
        std::vector<QPointF> line;
        ok = readLine(coords, line);
        g = {GeometryType::LineString, {std::move(line)}};
    } else if (type == QLatin1String("MultiLineString")) {
        g.type = GeometryType::MultiLineString;
        ok = readLines(coords, g.parts);
    } else if (type == QLatin1String("Polygon")) {
        g.type = GeometryType::Polygon;
        ok = readLines(coords, g.parts);
    } else if (type == QLatin1String("MultiPolygon")) {
        g.type = GeometryType::MultiPolygon;
        ok = coords.isArray();
        // The rings of all polygons land in one list: polygons of one and two rings give three
        // parts, with no mark of where one ends. After a failure the rest are not read.
        for (const QJsonValue& polygon : coords.toArray())
            ok = ok && readLines(polygon, g.parts);
    } else {
        // GeoJSON's MultiPoint and GeometryCollection end here as well.
        fail(error, QStringLiteral("unsupported geometry type \"%1\"").arg(type));
        return std::nullopt;
    }
    if (!ok) {
        fail(error, QStringLiteral("invalid coordinates in a %1").arg(type));
        return std::nullopt;
    }
    return g;
}

std::optional<Feature> GeoJsonReader::readFeature(const QJsonObject& o, QString* error)
{
    Feature f;
    const QJsonValue id = o.value(QLatin1String("id"));
    // Any other kind of id is ignored and the identifier keeps its default.
    if (id.isString() || id.isDouble())
        f.identifier = id;
    f.properties = o.value(QLatin1String("properties")).toObject();
    const QJsonValue geometry = o.value(QLatin1String("geometry"));
    // A null or missing geometry is no error: the feature is kept without parts, and the layout
    // passes over it.
    if (geometry.isObject()) {
        auto g = readGeometry(geometry.toObject(), error);
        if (!g)
            return std::nullopt;
        f.geometry = std::move(*g);
    }
    return f;
}

std::optional<FeatureList> GeoJsonReader::read(const QJsonObject& o, QString* error)
{
    const QString type = o.value(QLatin1String("type")).toString();
    FeatureList out;
    if (type == QLatin1String("FeatureCollection")) {
        const QJsonValue features = o.value(QLatin1String("features"));
        if (!features.isArray()) {
            fail(error, QStringLiteral("a feature collection without features"));
            return std::nullopt;
        }
        const QJsonArray a = features.toArray();
        out.reserve(a.size());
        for (const QJsonValue& v : a) {
            auto f = readFeature(v.toObject(), error);
            if (!f)
                return std::nullopt;
            out.push_back(std::move(*f));
        }
    } else if (type == QLatin1String("Feature")) {
        auto f = readFeature(o, error);
        if (!f)
            return std::nullopt;
        out.push_back(std::move(*f));
    } else {
        // An object with a missing or unknown type also comes here, and readGeometry reports it as
        // unsupported.
        auto g = readGeometry(o, error);
        if (!g)
            return std::nullopt;
        out.push_back(Feature{QJsonValue(), QJsonObject(), std::move(*g)});
    }
    return out;
}

std::optional<FeatureList> GeoJsonReader::read(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Covers both a failed parse, which leaves the document empty, and valid JSON whose top level
    // is an array; the message tells them apart.
    if (!doc.isObject()) {
        fail(error, parseError.error != QJsonParseError::NoError
                        ? parseError.errorString()
                        : QStringLiteral("GeoJSON must be an object"));
        return std::nullopt;
    }
    return read(doc.object(), error);
}

} // namespace mapkit
