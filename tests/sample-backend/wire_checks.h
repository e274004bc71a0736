/*
 * Predicates over JSON values, and a polyline decoder, for checking answers in the app's wire
 * format. The predicates return false on a missing field or a wrong type instead of failing: Qt
 * turns a value that is no object into an empty one, whose fields then fail their type checks.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

// Checks of the wire forms the app reads, written from the formats, not from the server.
namespace wirecheck {

// Takes whole seconds followed by Z or a numeric offset; fractions of a second or a missing zone
// fail.
inline bool isWireDate(const QJsonValue& value)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$)"));
    return value.isString() && pattern.match(value.toString()).hasMatch();
}

// The key must be there: an explicit null passes, an absent key does not.
inline bool isTextOrNull(const QJsonObject& object, const char* key)
{
    return object.contains(QLatin1String(key)) &&
           (object.value(QLatin1String(key)).isString() || object.value(QLatin1String(key)).isNull());
}

inline bool isRoute(const QJsonValue& value)
{
    // Six digits with no leading #.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QJsonObject route = value.toObject();
    return route.value(u"id").isString() && route.value(u"name").isString() &&
           route.value(u"nightService").isBool() && hex.match(route.value(u"color").toString()).hasMatch();
}

inline bool isDisruption(const QJsonValue& value)
{
    const QJsonObject d = value.toObject();
    return d.value(u"id").isString() && isTextOrNull(d, "title") && isTextOrNull(d, "description");
}

inline bool isPoint(const QJsonValue& value)
{
    const QJsonObject geometry = value.toObject();
    const QJsonArray coordinates = geometry.value(u"coordinates").toArray();
    return geometry.value(u"type").toString() == u"Point" && coordinates.size() == 2 &&
           coordinates[0].isDouble() && coordinates[1].isDouble();
}

// Points as (latitude, longitude).
inline QList<QPointF> decodePolyline(const QString& text)
{
    QList<QPointF> points;
    qint64 lat = 0;
    qint64 lon = 0;
    qsizetype i = 0;
    // Each character carries five bits, lowest group first, and 0x20 marks that more follow. The
    // lowest bit of the result is the sign: "A" gives 2, so 1; "@" gives 1, so -1; "_A" gives 0
    // and then 2 << 5 = 64, so 32.
    const auto next = [&]() {
        qint64 result = 0;
        int shift = 0;
        int b = 0;
        do {
            b = text[i++].toLatin1() - 63;
            result |= qint64(b & 0x1f) << shift;
            shift += 5;
        } while (b >= 0x20 && i < text.size());
        return (result & 1) ? ~(result >> 1) : (result >> 1);
    };
    while (i < text.size()) {
        // Each pair is the difference from the point before, in units of 1e-5 degrees, so the sums
        // must run across the whole text.
        lat += next();
        lon += next();
        points.append(QPointF(lat / 1e5, lon / 1e5));
    }
    return points;
}

} // namespace wirecheck
