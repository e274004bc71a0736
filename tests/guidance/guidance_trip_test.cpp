/*
 * Checks that a route turned into timed positions and NMEA sentences keeps its place, time and
 * speed, and that guidance can follow such positions to arrival. Some writer tests parse the text
 * back with Qt's NMEA parser, while others inspect the list of positions directly. The long ride
 * skips the text: it feeds the positions to the guidance store as device locations, moving the
 * scheduler one second per fix, then examines what was spoken. Most places are given as north and
 * east offsets in metres, so expected distances follow from the numbers in each test.
 */
#include "guidance/guidance_geometry.h"
#include "guidance/nmea_trip_writer.h"
#include "guidance_fixture.h"

#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>
#include <QRegularExpression>

using namespace guidance_test;

namespace {

// Reads single sentences back the way the replay does.
class SentenceReader final : public QNmeaPositionInfoSource {
public:
    SentenceReader()
        : QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode)
    {
    }
    // The parser reports a readable sentence and a valid fix separately, so both must hold;
    // otherwise the result is empty and the callers' assertions stop the test.
    std::optional<QGeoPositionInfo> read(const QByteArray& sentence)
    {
        QGeoPositionInfo info;
        bool hasFix = false;
        if (!parsePosInfoFromNmeaData(sentence.constData(), int(sentence.size()), &info, &hasFix) || !hasFix)
            return std::nullopt;
        return info;
    }
};

model::Coordinate coord(double north, double east)
{
    const auto l = at(north, east);
    return model::Coordinate{l.latitude, l.longitude, -1, -1};
}

TEST(NmeaTripWriterTest, LogReadsBackAsTheTripOneFixASecond)
{
    const QList<model::Coordinate> line{coord(0, 0), coord(100, 0)};
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc());
    const QString log = guidance::NmeaTripWriter::log(line, 10, start);
    const QStringList sentences = log.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(sentences.size(), 22); // 11 fixes, RMC and GGA each
    SentenceReader reader;
    // Each fix takes two sentences, so index 10 is the RMC of the fix at index 5: five seconds
    // after the start and 50 m along at 10 m a second. The split removed the line ending, so it is
    // put back before parsing.
    const auto fifth = reader.read(sentences[10].toLatin1() + "\r\n");
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->timestamp(), start.addSecs(5));
    EXPECT_NEAR(guidance::GuidanceGeometry::distance(
                    coord(50, 0), {fifth->coordinate().latitude(), fifth->coordinate().longitude(), -1, -1}),
                0, 0.5);
    EXPECT_NEAR(fifth->attribute(QGeoPositionInfo::GroundSpeed), 10, 0.1);
}

TEST(NmeaTripWriterTest, DetourLeavesTheLineAndComesBack)
{
    const QList<model::Coordinate> line{coord(0, 0), coord(400, 0)};
    const auto fixes =
        guidance::NmeaTripWriter::positions(line, 10, guidance::NmeaTripWriter::Detour{100, 200, 80});
    // The line is a single segment, so the distance to that segment is how far a fix has strayed
    // from the whole route.
    double farthest = 0;
    for (const auto& p : fixes)
        farthest =
            std::max(farthest, guidance::GuidanceGeometry::snapToRoad(p, line[0], line[1]).shortestDistance);
    EXPECT_NEAR(farthest, 80, 1);
    // The last fix must land within a centimetre of the route's end, which shows the detour
    // rejoined the line.
    EXPECT_LT(guidance::GuidanceGeometry::distance(fixes.last(), line.last()), 0.01);
}

TEST(NmeaTripWriterTest, AnglesRoundWholeBeforeSplittingIntoDegreesAndMinutes)
{
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        const char* lat; // as written
        const char* lon;
    };
    // Minutes carry four decimals, so 9.99999999 becomes 10.0000 and 59.99999999 has to carry into
    // the next degree: 37 turns into 38, never 37 with 60.0000 minutes. Latitude degrees are
    // padded to two digits, longitude degrees to three. In the plain case, 0.8568 of a degree
    // times 60 gives 51.4080 minutes.
    const QList<Case> cases = {
        {"minutes just under 10", -(37 + 9.99999999 / 60), 144 + 9.99999999 / 60, "3710.0000,S",
         "14410.0000,E"},
        {"minutes just under 60", -(37 + 59.99999999 / 60), 144 + 59.99999999 / 60, "3800.0000,S",
         "14500.0000,E"},
        {"just under the meridian", 0.5, 179 + 59.99999999 / 60, "0030.0000,N", "18000.0000,E"},
        {"single-digit minutes", 5 + 1.25 / 60, -(7 + 0.00004 / 60), "0501.2500,N", "00700.0000,W"},
        {"a plain angle", -33.8568, 151.2153, "3351.4080,S", "15112.9180,E"},
    };
    const QDateTime at(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc());
    SentenceReader reader;
    for (const Case& c : cases) {
        const QString text =
            guidance::NmeaTripWriter::sentences({c.latitude, c.longitude, -1, -1}, at, 5, 90);
        const QString rmc = text.split("\r\n").first();
        EXPECT_TRUE(
            rmc.contains(QLatin1String(",A,") + QLatin1String(c.lat) + u',' + QLatin1String(c.lon) + u','))
            << c.name << ": " << rmc.toStdString();
        const auto fix = reader.read(rmc.toLatin1() + "\r\n");
        ASSERT_TRUE(fix) << c.name;
        // Rounding to four decimals of a minute moves an angle by at most 0.00005 / 60, about
        // 8.3e-7 degrees, just inside this tolerance.
        EXPECT_NEAR(fix->coordinate().latitude(), c.latitude, 1e-6) << c.name;
        EXPECT_NEAR(fix->coordinate().longitude(), c.longitude, 1e-6) << c.name;
    }
}

TEST(NmeaTripWriterTest, ATripAcrossTheMeridianTakesTheShortSide)
{
    for (const bool eastward : {true, false}) {
        // The ends lie 0.001 degrees apart across the meridian, but 359.999 degrees apart if the
        // longitudes are simply subtracted.
        QList<model::Coordinate> line{{-17, 179.9995, -1, -1}, {-17, -179.9995, -1, -1}};
        if (!eastward)
            std::reverse(line.begin(), line.end());
        const auto fixes = guidance::NmeaTripWriter::positions(line, 10);
        ASSERT_GE(fixes.size(), 2) << eastward;
        EXPECT_LE(fixes.size(), 13) << eastward; // about 106 m at 10 m a second
        for (qsizetype i = 0; i < fixes.size(); ++i) {
            // A fix interpolated the long way round would have a longitude near zero and fail
            // here; the next check requires longitudes past 180 to be wrapped.
            EXPECT_GT(std::abs(fixes[i].longitude), 179.999) << eastward << ", fix " << i;
            EXPECT_LE(std::abs(fixes[i].longitude), 180) << eastward << ", fix " << i;
            if (i > 0) {
                EXPECT_LE(guidance::GuidanceGeometry::distance(fixes[i - 1], fixes[i]), 10.01)
                    << eastward << ", fix " << i;
            }
        }
    }
}

class TripTest : public GuidanceFixture {};

// A 30-minute ride: 60 instructions at the corners of a zig-zag of 150 m legs, one fix a second.
TEST_F(TripTest, ThirtyMinuteReplayArrivesSpeakingEveryPromptOnceInOrder)
{
    QList<model::Direction> directions;
    QList<model::Coordinate> line;
    double north = 0, east = 0;
    const int steps = 60;
    const double leg = 150;
    for (int i = 0; i < steps; ++i) {
        const auto l = at(north, east);
        // The distance left counts the legs still ahead: 59 x 150 = 8850 m at the first
        // instruction, 0 at the last. At 5 m a second that makes 1770 seconds.
        model::Direction d = step(QStringLiteral("Instruction %1").arg(i), 0, leg * (steps - 1 - i), 0);
        d.lat = l.latitude;
        d.lon = l.longitude;
        d.location = model::Coordinate{d.lat, d.lon, -1, -1};
        d.remaining.timeInSec = qint64(leg * (steps - 1 - i) / 5);
        directions.append(d);
        line.append(d.location);
        (i % 2 == 0 ? north : east) += leg;
    }
    auto item = journey(directions);
    const auto end = line.last();
    item->toDestination = std::make_shared<Place>(end.latitude, end.longitude);
    start(item);

    const auto fixes = guidance::NmeaTripWriter::positions(line, 5);
    // 8850 m at 5 m a second needs about 1770 fixes; the looser bound only guards against a ride
    // cut short.
    EXPECT_GE(fixes.size(), 1700);
    int fixCount = 0;
    for (const auto& p : fixes) {
        platform::DeviceLocation l;
        l.latitude = p.latitude;
        l.longitude = p.longitude;
        l.horizontalAccuracy = 5;
        l.speed = 5;
        fix(l);
        scheduler.advance(1s);
        finishSpeaking();
        ++fixCount;
        if (store->isFinished())
            break;
    }
    EXPECT_TRUE(store->isFinished());
    EXPECT_EQ(store->rerouteRequests().value(), 0);

    // Each step: its distance prompt soon after the step before (120 to 140 m ahead at 5 m a fix), then
    // its instruction; the last instruction is the arrival's.
    ASSERT_EQ(speech->spoken.size(), 1 + 2 * (steps - 1)) << speech->spoken.join(" | ").toStdString();
    EXPECT_EQ(speech->spoken[0], "Instruction 0");
    // The anchored pattern accepts 120, 130 or 140 meters only, and captures the instruction
    // number to compare with the step.
    const QRegularExpression leaving(QStringLiteral("^In 1[234]0 meters Instruction (\\d+)$"));
    // After the opening instruction, step i owns entries 2i - 1 (distance prompt) and 2i
    // (instruction), so step 59 ends at index 118 of 119. With the exact count checked above, a
    // repeated, missing or swapped prompt fails.
    for (int i = 1; i < steps; ++i) {
        SCOPED_TRACE(i);
        const auto match = leaving.match(speech->spoken[2 * i - 1]);
        ASSERT_TRUE(match.hasMatch()) << speech->spoken[2 * i - 1].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i);
        EXPECT_EQ(speech->spoken[2 * i], QStringLiteral("Instruction %1").arg(i));
    }
}

} // namespace
