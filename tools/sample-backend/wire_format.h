#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTimeZone>
#include <optional>

// The small vocabulary shared by every answer of the sample backend: dates in the backend's
// forms, error bodies, coordinates in queries and polylines.
namespace sample {

struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

namespace wire {

// "yyyy-MM-dd'T'HH:mm:ssZZZZZ" in the given zone ("Z" for a zero offset).
QString dateText(const QDateTime& instant, const QTimeZone& zone);
// "yyyy-MM-dd'T'HH:mm:ss.SZ" (one fraction digit, offset as +hhmm), the form parking features carry.
QString parkingFeatureDateText(const QDateTime& instant, const QTimeZone& zone);
// Reads the request forms "yyyy-MM-dd'T'HH:mm[:ss]" with an offset or Z; a blank in place of
// "+" is accepted because some clients leave "+" unescaped in queries.
std::optional<QDateTime> parseDate(QString text);

// {"errors": [{"title", "detail"}]}
QByteArray errorBody(const QString& title, const QString& detail);

// "lat,lon" as the app writes it; nothing when malformed or out of range.
std::optional<GeoPoint> parseLocation(const QString& text);
std::optional<double> parseNumber(const QString& text);
std::optional<qint64> parseInteger(const QString& text);

// Encoded polyline with five decimals.
QString encodePolyline(const QList<GeoPoint>& points);

// Haversine distance on a sphere of the mean earth radius; good enough for sample data.
double distanceMeters(GeoPoint a, GeoPoint b);
GeoPoint offsetMeters(GeoPoint origin, double north, double east);
GeoPoint interpolate(GeoPoint a, GeoPoint b, double fraction);

// The text with every character that could break or disguise a console line written as an escape:
// controls (so "\n" and ESC), line and paragraph separators, direction overrides, lone surrogates,
// and the backslash itself so that escapes stay unambiguous.
QString escapedForLog(const QString& text);

// "HH:mm:ss" of a duration (hours may pass 23 for very long journeys).
QString durationClock(qint64 seconds);
QString decimalText(double value, int decimals);

} // namespace wire
} // namespace sample
