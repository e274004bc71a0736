/*
 * Converts between plain values and the texts used in requests and answers, and does the small
 * amount of spherical geometry that goes with coordinates. The parsers return nullopt for input
 * they can't accept, so callers must check before use; the formatters always give a text. The
 * functions keep no state between calls, apart from one constant date pattern that is compiled on
 * first use.
 */
#include "wire_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace sample::wire {

namespace {

constexpr double kEarthRadius = 6371008.8;

// Splits the absolute value, because dividing a negative offset would put a minus sign into both
// fields. For example, -12600 seconds gives 3 hours and 30 minutes, so "-03:30", or "-0330"
// without the colon.
QString offsetText(int seconds, bool withColon)
{
    const QChar sign = seconds < 0 ? u'-' : u'+';
    const int abs = std::abs(seconds);
    const QString hours = QString::number(abs / 3600).rightJustified(2, u'0');
    const QString minutes = QString::number((abs % 3600) / 60).rightJustified(2, u'0');
    return sign + hours + (withColon ? QStringLiteral(":") : QString()) + minutes;
}

} // namespace

QString dateText(const QDateTime& instant, const QTimeZone& zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    // The offset is taken at this very instant, so a zone with summer time gives different offsets
    // over the year.
    const int offset = local.offsetFromUtc();
    const QString base = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    return base + (offset == 0 ? QStringLiteral("Z") : offsetText(offset, true));
}

// Milliseconds are dropped: the fraction is a constant ".0". Unlike dateText, a zero offset is
// written "+0000", not "Z".
QString parkingFeatureDateText(const QDateTime& instant, const QTimeZone& zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral(".0") +
           offsetText(local.offsetFromUtc(), false);
}

std::optional<QDateTime> parseDate(QString text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?(Z|[+-]\d{2}:?\d{2})$)"));
    text = text.trimmed();
    // A "+" left unescaped in a query reads back as a blank.
    const qsizetype blank = text.lastIndexOf(u' ');
    // Only the last blank is replaced, and only after trimming, so "2024-05-01T10:00 02:00" is
    // read with "+02:00". A blank elsewhere also becomes "+" and then fails the pattern.
    if (blank > 0)
        text[blank] = u'+';
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
    // The pattern checks only the number of digits; month 13, 30 February or hour 25 are turned
    // away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    const QString zone = match.captured(7);
    if (zone != u"Z") {
        QString digits = zone.mid(1);
        digits.remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2).toInt();
        // No zone lies beyond fourteen hours; "+99:99" is a typo, not a time.
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // "-0330" gives -(3 * 3600 + 30 * 60) = -12600, so 10:00 at that offset is returned as
        // 13:30 UTC.
        offset = (hours * 3600 + minutes * 60) * (zone[0] == u'-' ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

QByteArray errorBody(const QString& title, const QString& detail)
{
    const QJsonObject error{{QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}};
    return QJsonDocument(QJsonObject{{QStringLiteral("errors"), QJsonArray{error}}})
        .toJson(QJsonDocument::Compact);
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<GeoPoint> parseLocation(const QString& text)
{
    const QStringList parts = text.split(u',');
    // Exactly one comma is allowed, so numbers with decimal commas, as in "52,5,13,4", are
    // refused.
    if (parts.size() != 2)
        return std::nullopt;
    const auto lat = parseNumber(parts[0]);
    const auto lon = parseNumber(parts[1]);
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180)
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

// Each point is written as its difference from the one before, latitude first; the first point is
// relative to 0,0. An empty list gives an empty text.
QString encodePolyline(const QList<GeoPoint>& points)
{
    QString out;
    qint64 lastLat = 0;
    qint64 lastLon = 0;
    const auto encode = [&out](qint64 delta) {
        // Moves the sign into the lowest bit, so small differences stay short either way: 1
        // becomes 2 and -1 becomes 1.
        quint64 value = delta < 0 ? ~(quint64(delta) << 1) : quint64(delta) << 1;
        while (value >= 0x20) {
            // Five bits go out at a time, lowest first, with 0x20 marking that more follow. A
            // difference of 16 becomes 32, written as "_" (0 + 32 + 63) and then "@" (1 + 63).
            out.append(QChar(char((0x20 | (value & 0x1f)) + 63)));
            value >>= 5;
        }
        out.append(QChar(char(value + 63)));
    };
    for (const GeoPoint& p : points) {
        // Rounding comes before subtracting, so a decoder adding up the differences gets each
        // rounded coordinate back and errors don't build up along the line.
        const qint64 lat = std::llround(p.lat * 1e5);
        const qint64 lon = std::llround(p.lon * 1e5);
        encode(lat - lastLat);
        encode(lon - lastLon);
        lastLat = lat;
        lastLon = lon;
    }
    return out;
}

double distanceMeters(GeoPoint a, GeoPoint b)
{
    const double toRad = M_PI / 180.0;
    const double dLat = (b.lat - a.lat) * toRad;
    const double dLon = (b.lon - a.lon) * toRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.lat * toRad) *
                                                                   std::cos(b.lat * toRad) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // For nearly opposite points rounding can push the root just above 1, where asin would return
    // NaN; hence the cap.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

GeoPoint offsetMeters(GeoPoint origin, double north, double east)
{
    const double toDeg = 180.0 / M_PI;
    const double lat = origin.lat + north / kEarthRadius * toDeg;
    // Degrees of longitude shrink with the cosine of the latitude: 1000 m is about 0.009 degrees
    // at the equator but 0.018 at 60 degrees north.
    const double lon = origin.lon + east / (kEarthRadius * std::cos(origin.lat * M_PI / 180.0)) * toDeg;
    return {lat, lon};
}

// Linear in degrees, not along a great circle. The fraction isn't clamped: 0 gives a, 1 gives b,
// and values outside that range extend the line.
GeoPoint interpolate(GeoPoint a, GeoPoint b, double fraction)
{
    return {a.lat + (b.lat - a.lat) * fraction, a.lon + (b.lon - a.lon) * fraction};
}

QString durationClock(qint64 seconds)
{
    // Negative durations show as "00:00:00". Hours are not wrapped into days: 90061 seconds gives
    // "25:01:01".
    seconds = std::max<qint64>(0, seconds);
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    return two(seconds / 3600) + u':' + two((seconds % 3600) / 60) + u':' + two(seconds % 60);
}

QString decimalText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString escapedForLog(const QString& text)
{
    const auto hex = [](uint value, int digits) {
        return QString::number(value, 16).rightJustified(digits, u'0');
    };
    const auto isDirectionControl = [](char16_t c) {
        return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
               (c >= 0x2066 && c <= 0x2069);
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Must come first: a valid pair is copied whole and its second half skipped, so only lone
        // surrogates reach the escape further down.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c == u'\\') {
            // Without the doubling, a typed backslash followed by "n" would look the same as an
            // escaped line break.
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c.unicode() < 0x100 && c.category() == QChar::Other_Control) {
            // Tested after the named escapes, which would otherwise come out as "\x0a" and the
            // like. Two digits suffice below 0x100; ESC becomes "\x1b".
            out += QStringLiteral("\\x") + hex(c.unicode(), 2);
        } else if (c.isSurrogate() || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph || isDirectionControl(c.unicode())) {
            out += QStringLiteral("\\u") + hex(c.unicode(), 4);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace sample::wire
