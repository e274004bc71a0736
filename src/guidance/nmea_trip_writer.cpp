/*
 * Turns a line of coordinates and a speed into the text of an NMEA log. positions() walks the
 * segments and sets a fix every speed metres, which is one a second; log() gives each fix a time
 * and a course, and sentences() writes it as an RMC and GGA pair closed by checksummed().
 */
#include "guidance/nmea_trip_writer.h"

#include "guidance/guidance_geometry.h"
#include "model/number_text.h"

#include <cmath>
#include <numbers>

namespace guidance {

namespace {

constexpr double metersPerDegree = 111'320.0;

// The checksum is the XOR of the characters between "$" and "*", as two upper-case hex digits:
// "AB" gives 0x41 ^ 0x42 = 0x03, so "$AB*03". The body must come without those two marks.
QString checksummed(const QString& body)
{
    quint8 sum = 0;
    for (QChar c : body)
        sum ^= quint8(c.toLatin1());
    return QLatin1Char('$') + body + QLatin1Char('*') +
           QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral("\r\n");
}

// ddmm.mmmm and its hemisphere letter. Rounded as a whole first: rounding the minutes alone turns
// 9.99999 into "10.0000" beside a stale degree, or 59.99999 into "60.0000".
QString angle(double degrees, int degreeDigits, char positive, char negative)
{
    // Counts ten-thousandths of a minute, 600,000 to the degree. For -33.8688 that is 20,321,280:
    // 33 degrees and a rest of 521,280, which reads 52.1280 minutes, so "3352.1280,S".
    const qint64 tenThousandths = std::llround(std::abs(degrees) * 60 * 10'000);
    const qint64 whole = tenThousandths / 600'000;
    const qint64 minutes = tenThousandths % 600'000;
    const QLatin1Char zero('0');
    // A negative angle that rounds to zero takes the positive letter.
    return QStringLiteral("%1%2.%3,")
               .arg(whole, degreeDigits, 10, zero)
               .arg(minutes / 10'000, 2, 10, zero)
               .arg(minutes % 10'000, 4, 10, zero) +
           QLatin1Char(degrees < 0 && tenThousandths > 0 ? negative : positive);
}

// Into [-180, 180].
double wrappedLongitude(double longitude)
{
    // Corrects by one turn at most, so the input must lie within [-540, 540]; 190 becomes -170.
    return longitude > 180 ? longitude - 360 : longitude < -180 ? longitude + 360 : longitude;
}

model::Coordinate offset(const model::Coordinate& p, double north, double east)
{
    // A degree of longitude shrinks with the cosine of the latitude, to 55,660 m at 60 degrees, so
    // the same metres east need more degrees there. The divisor nears zero towards the poles.
    return model::Coordinate{
        p.latitude + north / metersPerDegree,
        wrappedLongitude(p.longitude +
                         east / (metersPerDegree * std::cos(p.latitude * std::numbers::pi / 180))),
        -1, -1};
}

} // namespace

QList<model::Coordinate> NmeaTripWriter::positions(const QList<model::Coordinate>& line, double speed,
                                                   const std::optional<Detour>& detour)
{
    QList<model::Coordinate> out;
    // A speed of zero would never move the next fix on, and the loop below would not end.
    if (line.isEmpty() || speed <= 0)
        return out;
    double travelled = 0; // along the line, at the start of the current segment
    double next = 0;      // the distance of the next fix
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const auto& a = line[i];
        const auto& b = line[i + 1];
        const double length = GuidanceGeometry::distance(a, b);
        // Distances run on across the corners, so the spacing does not restart there. At speed 10
        // over segments of 25 and 15 m the first takes the fixes at 0, 10 and 20; the one at 30
        // lies (30 - 25) / 15, a third, into the second. Repeated points have no length and are
        // passed over before the division.
        while (length > 0 && next <= travelled + length) {
            const double t = (next - travelled) / length;
            // Across the 180th meridian the short way, not round the world.
            const double eastward = wrappedLongitude(b.longitude - a.longitude);
            model::Coordinate p{a.latitude + t * (b.latitude - a.latitude),
                                wrappedLongitude(a.longitude + t * eastward), -1, -1};
            if (detour && next >= detour->startMeters && next <= detour->startMeters + detour->lengthMeters) {
                // Sideways to the right of the travel direction, ramping out and back in.
                const double along = (next - detour->startMeters) / std::max(detour->lengthMeters, 1.0);
                // Half a sine wave: 0 at both ends and 1 in the middle. With an offset of 30 m the
                // trip is about 21 m out after a quarter of the stretch and 30 m at half.
                const double share = std::sin(along * std::numbers::pi);
                const double heading = GuidanceGeometry::bearing(a, b) * std::numbers::pi / 180;
                const double side = detour->offsetMeters * share;
                // Right of the heading is -sin north and cos east: travelling east (90 degrees)
                // moves the fix south. A negative offset goes left.
                p = offset(p, -std::sin(heading) * side, std::cos(heading) * side);
            }
            out.append(p);
            next += speed;
        }
        travelled += length;
    }
    // The end itself, unless the last fix already stands on it.
    if (out.isEmpty() || GuidanceGeometry::distance(out.last(), line.last()) > 0.01)
        out.append(model::Coordinate{line.last().latitude, line.last().longitude, -1, -1});
    return out;
}

QString NmeaTripWriter::sentences(const model::Coordinate& p, const QDateTime& at, double speed,
                                  double course)
{
    const QDateTime utc = at.toUTC();
    const QString time = utc.toString(QStringLiteral("HHmmss")) + QStringLiteral(".00");
    const QString date = utc.toString(QStringLiteral("ddMMyy"));
    const QString lat = angle(p.latitude, 2, 'N', 'S');
    const QString lon = angle(p.longitude, 3, 'E', 'W');
    // Metres a second to knots, with 1852 m to the nautical mile: 10 becomes 19.4.
    const QString knots = model::NumberText::fixed(speed * 3600 / 1852, 1);
    const QString rmc = QStringLiteral("GPRMC,") + time + QStringLiteral(",A,") + lat + QLatin1Char(',') +
                        lon + QLatin1Char(',') + knots + QLatin1Char(',') +
                        model::NumberText::fixed(course, 1) + QLatin1Char(',') + date +
                        QStringLiteral(",,,A");
    const QString gga = QStringLiteral("GPGGA,") + time + QLatin1Char(',') + lat + QLatin1Char(',') + lon +
                        QStringLiteral(",1,08,1.0,10.0,M,0.0,M,,");
    return checksummed(rmc) + checksummed(gga);
}

QString NmeaTripWriter::log(const QList<model::Coordinate>& line, double speed, const QDateTime& start,
                            const std::optional<Detour>& detour)
{
    const auto fixes = positions(line, speed, detour);
    QString text;
    for (qsizetype i = 0; i < fixes.size(); ++i) {
        // The course comes from the fixes, not the line, so a detour shows in it. The last fix
        // keeps the course of the step that led to it, and a lone fix gets 0.
        const double course = i + 1 < fixes.size()
                                  ? GuidanceGeometry::bearing(fixes[i], fixes[i + 1])
                                  : (i > 0 ? GuidanceGeometry::bearing(fixes[i - 1], fixes[i]) : 0);
        text += sentences(fixes[i], start.addSecs(i), speed, course);
    }
    return text;
}

} // namespace guidance
