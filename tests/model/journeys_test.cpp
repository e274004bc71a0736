/*
 * Checks how journey answers and their directions are decoded, what is derived from them, and how
 * a direction is written out again. The inputs are mainly JSON texts built from a valid base with
 * one member changed; the tests then compare the decoded fields or the error's kind and path. One
 * helper wraps members into a whole journey answer and another reads a single direction alone, so
 * a bad direction is seen both failing by itself and being absorbed by its journey. Tests that
 * compare localised texts install their own string table first.
 */
#include "canonical.h"
#include "model/encoded_polyline.h"
#include "model/journey_routes.h"
#include "platform/string_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace model;
using Kind = DecodingError::Kind;

namespace {

// Differs from UTC so that a decoder ignoring the zone it is handed would be noticed.
const QTimeZone plusTen(10 * 3600);

// The argument is spliced in right after the legs member, so it must be empty or start with a
// comma. Anything else breaks the JSON and hides the case being tested.
QByteArray journeyAnswer(const QByteArray& journeyMembers)
{
    return R"({"journeys": [{"orderIndex": 0, "routeId": "J", "transportType": "bicycle", "departureTime": "2023-04-05T07:20:00Z",
        "arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800, "distanceMeters": 8000, "legs": [])" +
           journeyMembers + R"(}], "routes": [], "disruptions": []})";
}

// Takes the elevation as raw JSON text; the other members are valid, so the elevation alone
// varies.
QByteArray directionWithElevation(const char* elevation)
{
    return QByteArray(R"({"instruction": "Go", "action": "left", "lat": 1, "long": 2, "transportType": "walk",
        "remaining": {"distanceMeters": "10", "time": "00:00:10"}, "elevation": )") +
           elevation + "}";
}

// Passes a decoding error on unchanged for the caller to assert on. value(0) gives a default
// Journey for an empty list, where an index would be out of range.
Decoded<Journey> firstJourney(const QByteArray& bytes)
{
    auto routes = decode<JourneyRoutes>(bytes, QTimeZone::utc());
    if (!routes.ok())
        return routes.error();
    return routes->journeys.value(0);
}

TEST(JourneyRoutes, DecodesTheGoldenAnswer)
{
    // An empty table replaces whatever another test installed, so the golden comparison does not
    // depend on test order.
    platform::StringTable::install({});
    const auto routes =
        decode<JourneyRoutes>(canonical::readFixture("journeys/public_transport.json"), plusTen);
    ASSERT_TRUE(routes.ok()) << routes.error().description().toStdString();
    canonical::expectGolden(canonical::of(routes.value()), "journeys/public_transport.expected.json");
    EXPECT_EQ(routes->journeys[0].departingTime.timeZone, plusTen);
}

// Climbs and drops are summed over the directions joined end to end. With two directions, 10 to 12
// climbs 2, the step from 12 to 11 between them drops 1, and 11 to 11 adds nothing: 2 and 1 over 4
// points. Summing within each direction would miss the drop.
TEST(Journey, ElevationSumsAcrossDirectionBoundaries)
{
    struct Case {
        const char* label;
        QByteArray directions;
        int points;
        double ascent, descent;
    };
    // No points give -1 for both sums, while a single point gives 0, so missing data and flat
    // ground stay distinct. Points without a height still count towards the 5, but the sum steps
    // from 10 straight to 12. In the last case the journey still decodes, yet the good direction
    // is dropped along with the bad one.
    const Case cases[] = {
        {"no directions", "", 0, -1, -1},
        {"directions null", R"(, "directions": null)", 0, -1, -1},
        {"two directions",
         ", \"directions\": [" + directionWithElevation("[[0, 10], [5, 12]]") + ", " +
             directionWithElevation("[[9, 11], [12, 11]]") + "]",
         4, 2, 1},
        {"empty elevations", ", \"directions\": [" + directionWithElevation("[]") + "]", 0, -1, -1},
        {"one point", ", \"directions\": [" + directionWithElevation("[[0, 10]]") + "]", 1, 0, 0},
        // A point without a height is passed over rather than read past its end.
        {"a point without a height",
         ", \"directions\": [" + directionWithElevation("[[0, 10], [5], []]") + ", " +
             directionWithElevation("[[9, 12], [12, 11]]") + "]",
         5, 2, 1},
        {"one bad direction empties all",
         ", \"directions\": [" + directionWithElevation("[[0, 10], [1, 20]]") + R"(, {"instruction": "x"}])",
         0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto journey = firstJourney(journeyAnswer(c.directions));
        ASSERT_TRUE(journey.ok()) << journey.error().description().toStdString();
        EXPECT_EQ(journey->elevationFlatData.size(), c.points);
        EXPECT_EQ(journey->ascent, c.ascent);
        EXPECT_EQ(journey->descent, c.descent);
    }
}

TEST(Journey, StrictMembersFailTheWholeAnswer)
{
    // Lacks the departure key, so the leg is refused until a replacement below adds one. Its
    // polyline stops inside a number, yet that does not fail the leg.
    const QByteArray leg =
        R"({"type": "walk", "departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00Z",
        "durationSec": 60, "steps": [], "polyline": "x"})";
    struct Case {
        const char* label;
        QByteArray bytes;
        bool ok;
    };
    const QByteArray full = R"({"journeys": [{"orderIndex": 0, "routeId": null, "transportType": "unknown",
        "departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800,
        "distanceMeters": 8000, "legs": []}], "routes": [], "disruptions": []})";
    // QByteArray::replace changes nothing when the text is not found, so these patterns must match
    // the base exactly, spaces included. The comma goes too, to keep the JSON valid.
    QByteArray noRouteId = full;
    noRouteId.replace(R"("routeId": null, )", "");
    // The word unknown is itself an accepted value; an unrecognised word is not mapped to it but
    // fails.
    QByteArray otherType = full;
    otherType.replace(R"("unknown")", R"("scooter")");
    QByteArray legWithoutDeparture = full;
    legWithoutDeparture.replace(R"("legs": [])", "\"legs\": [" + leg + "]");
    // The pattern below matches the leg alone, because the journey's duration is 1800.
    QByteArray legWithNullDeparture = legWithoutDeparture;
    legWithNullDeparture.replace(R"("durationSec": 60)", R"("durationSec": 60, "departure": null)");
    QByteArray noAreaOrDirection = legWithoutDeparture;
    noAreaOrDirection.replace(R"("durationSec": 60)", R"("durationSec": 60, "departure": {"routeId": "R",
        "disruptionIds": [], "departureDescription": "Board"})");
    QByteArray noDescription = legWithoutDeparture;
    noDescription.replace(R"("durationSec": 60)",
                          R"("durationSec": 60, "departure": {"routeId": "R", "disruptionIds": []})");
    // Being nullable does not make a key optional: routeId and departure pass as null but fail
    // when left out. Inside a departure, area and direction may be missing, departureDescription
    // may not.
    const Case cases[] = {
        {"routeId null", full, true},
        {"no routeId", noRouteId, false},
        {"unknown transport type", otherType, false},
        {"leg without departure key", legWithoutDeparture, false},
        {"leg with null departure", legWithNullDeparture, true},
        {"departure without area or direction", noAreaOrDirection, true},
        {"departure without departureDescription", noDescription, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decode<JourneyRoutes>(c.bytes).ok(), c.ok);
    }
    const auto absent = decode<JourneyRoutes>(noAreaOrDirection);
    ASSERT_TRUE(absent.ok());
    const auto& boarding = absent->journeys[0].legs[0].departure;
    ASSERT_TRUE(boarding);
    EXPECT_FALSE(boarding->departureArea);
    EXPECT_FALSE(boarding->routeDescription);

    // Both time texts are taken before either is read, the departure first; an unreadable one
    // fails the whole answer as a bad date at its path.
    struct DateCase {
        const char* label;
        QByteArray from, to;
        Kind kind;
        const char* path;
    };
    // The neighbouring members in the patterns pick the object: "durationSec": 1800 belongs to the
    // journey, "type": "walk" to the leg. Text that cannot be read as a date gives badDate, while
    // a number in its place gives wrongType.
    const DateCase dates[] = {
        {"journey departure without seconds",
         R"("departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800)",
         R"("departureTime": "2023-04-05T07:20Z", "arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800)",
         Kind::badDate, "journeys[0].departureTime"},
        {"journey arrival unreadable", R"("arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800)",
         R"("arrivalTime": "later", "durationSec": 1800)", Kind::badDate, "journeys[0].arrivalTime"},
        {"leg arrival without offset",
         R"("type": "walk", "departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00Z")",
         R"("type": "walk", "departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00")",
         Kind::badDate, "journeys[0].legs[0].arrivalTime"},
        {"leg departure time a number", R"("type": "walk", "departureTime": "2023-04-05T07:20:00Z")",
         R"("type": "walk", "departureTime": 0)", Kind::wrongType, "journeys[0].legs[0].departureTime"},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.label);
        QByteArray bytes = legWithNullDeparture;
        // Without this, a pattern that matched nothing would leave the answer valid and the
        // decoder would get the blame.
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        const auto failed = decode<JourneyRoutes>(bytes);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().kind, c.kind);
        EXPECT_EQ(failed.error().path, c.path);
    }
    // With the departure unreadable too, the departure is the one reported.
    QByteArray both = legWithNullDeparture;
    both.replace(
        R"("departureTime": "2023-04-05T07:20:00Z", "arrivalTime": "2023-04-05T07:50:00Z", "durationSec": 1800)",
        R"("departureTime": "soon", "arrivalTime": "later", "durationSec": 1800)");
    const auto bothBad = decode<JourneyRoutes>(both);
    ASSERT_FALSE(bothBad.ok());
    EXPECT_EQ(bothBad.error().path, "journeys[0].departureTime");
}

TEST(Journey, DerivedFlagsAndQueryParameter)
{
    auto journey = [](JourneyTransportType type, QList<JourneyLegType> legTypes) {
        Journey j;
        j.transportType = type;
        for (auto t : legTypes) {
            JourneyLeg leg;
            leg.type = t;
            j.legs.append(leg);
        }
        return j;
    };
    using T = JourneyTransportType;
    using L = JourneyLegType;
    // The journey's own type must be cycle, and walk legs do not spoil it but a train leg does. A
    // journey without legs still counts, while a public transport journey does not even when its
    // one leg is cycled.
    EXPECT_TRUE(journey(T::cycle, {L::walk, L::cycle, L::walk}).isOnlyCycle());
    EXPECT_FALSE(journey(T::cycle, {L::walk, L::train}).isOnlyCycle());
    EXPECT_TRUE(journey(T::cycle, {}).isOnlyCycle());
    EXPECT_FALSE(journey(T::publicTransport, {L::cycle}).isOnlyCycle());
    EXPECT_TRUE(journey(T::unknown, {}).isViewNativeMapOnly());
    EXPECT_FALSE(journey(T::cycle, {}).isViewNativeMapOnly());
    EXPECT_EQ(allTypesQueryParameter(), "public_transport,walk,bicycle,road");
}

TEST(JourneyLegType, TitlesUseTheSingularOfPluralEntries)
{
    // The trams entry carries a plural and a singular pattern; the title fills the singular with
    // 1, giving "1 tram".
    platform::StringTable::install({
        {"journey_type_walk", {"Walk", {}, false}},
        {"trams", {"%d trams", "%d tram", true}},
    });
    EXPECT_EQ(title(JourneyLegType::walk), "Walk");
    EXPECT_EQ(title(JourneyLegType::tram), "1 tram");
    // A key missing from the table does not fail: the title shows a marker followed by the key.
    EXPECT_EQ(title(JourneyLegType::ferry), "[LOC_ERR] ferries");
}

// Reads a lone object, so a failure reaches the test. Inside a journey the same failure would just
// empty the list of directions.
Decoded<Direction> direction(const QByteArray& members)
{
    return json::run<Direction>(QByteArray("{") + members + "}", QTimeZone::utc(),
                                [](json::Element e) { return Direction::fromJson(e); });
}

// Ends without a comma, so added members must start with one. The tests supply action and
// remaining themselves.
const QByteArray baseDirection =
    R"("instruction": "Turn", "lat": -37.8, "long": 144.9, "transportType": "walk")";

TEST(Direction, ActionsRemainingAndTolerantMembers)
{
    struct Case {
        const char* action;
        DirectionAction expected;
    };
    for (const Case c :
         {Case{"slightly-right", DirectionAction::slightlyRight},
          Case{"continue", DirectionAction::continueDirection}, Case{"teleport", DirectionAction::unknown}}) {
        const auto d = direction(baseDirection + R"(, "action": ")" + c.action +
                                 R"(", "remaining": {"distanceMeters": "1", "time": "00:00:01"})");
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->action, c.expected);
    }

    // The number given for direction is dropped because text is expected there, and the rest is
    // kept. The time becomes 25 * 60 + 10 = 1510 seconds.
    const auto full = direction(baseDirection + R"(, "action": "left", "direction": 12,
        "remaining": {"distanceMeters": "1520.5", "time": "00:25:10"})");
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(full->direction);
    EXPECT_TRUE(full->elevation.isEmpty());
    EXPECT_EQ(full->remaining.distanceMeters, 1520.5);
    EXPECT_EQ(full->remaining.timeInSec, 1510);
    EXPECT_EQ(full->nextDistance, 0);
    EXPECT_EQ(full->distanceForward, 0);
    EXPECT_TRUE(full->distanceForwardString.isEmpty());

    // Text with unreadable content is tolerated: the distance becomes absent and the time becomes
    // 0 seconds.
    const auto loose = direction(baseDirection + R"(, "action": "left",
        "remaining": {"distanceMeters": "", "time": "25 min"})");
    ASSERT_TRUE(loose.ok());
    EXPECT_FALSE(loose->remaining.distanceMeters);
    EXPECT_EQ(loose->remaining.timeInSec, 0);

    // Tolerance stops at the type and the key: a distance given as a number, or left out, fails
    // the direction.
    EXPECT_FALSE(direction(baseDirection + R"(, "action": "left",
        "remaining": {"distanceMeters": 1520.5, "time": "00:25:10"})")
                     .ok());
    EXPECT_FALSE(direction(baseDirection + R"(, "action": "left", "remaining": {"time": "00:25:10"})").ok());
}

// Three parts are needed, with the hour below 24 and the minute below 60. A one-digit hour is
// accepted: 1:02:03 gives 3600 + 120 + 3 = 3723. A refused text gives nullopt here; decoding a
// direction turns that into 0.
TEST(Direction, TimeOfDayTextTable)
{
    struct Case {
        const char* text;
        std::optional<qint64> seconds;
    };
    for (const Case c : {Case{"00:25:10", 1510}, Case{"23:59:59", 86399}, Case{"24:00:00", std::nullopt},
                         Case{"00:60:00", std::nullopt}, Case{"1:02:03", 3723}, Case{"00:25", std::nullopt},
                         Case{" 00:25:10", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Remaining::secondsOfTime(QString::fromLatin1(c.text)), c.seconds);
    }
}

TEST(Direction, EncodedFormForRecordedPositions)
{
    const auto d = direction(baseDirection + R"(, "action": "teleport",
        "remaining": {"distanceMeters": "1520.5", "time": "00:25:10"}, "elevation": [[0, 10.5]])");
    ASSERT_TRUE(d.ok());
    const QJsonObject written = d->toJson();
    // The unrecognised word is not kept, so the written form cannot give it back.
    EXPECT_EQ(written.value("action"), "unknown");
    EXPECT_FALSE(written.contains("direction"));
    EXPECT_EQ(written.value("long").toDouble(), 144.9);
    const QJsonObject remaining = written.value("remaining").toObject();
    // The distance arrived as text but is written as a number, while the time keeps its text and
    // gains timeInSec beside it.
    EXPECT_TRUE(remaining.value("distanceMeters").isDouble());
    EXPECT_EQ(remaining.value("distanceMeters").toDouble(), 1520.5);
    EXPECT_EQ(remaining.value("time"), "00:25:10");
    EXPECT_EQ(remaining.value("timeInSec").toInteger(), 1510);
    EXPECT_EQ(QJsonDocument(written.value("elevation").toArray()).toJson(QJsonDocument::Compact),
              "[[0,10.5]]");

    const auto loose =
        direction(baseDirection + R"(, "action": "left", "remaining": {"distanceMeters": "", "time": "x"})");
    const QJsonObject looseRemaining = loose->toJson().value("remaining").toObject();
    // An unreadable distance is left out, so it cannot be mistaken for a distance of 0.
    EXPECT_FALSE(looseRemaining.contains("distanceMeters"));
    EXPECT_EQ(looseRemaining.value("timeInSec").toInteger(), 0);
    EXPECT_EQ(loose->toJson().value("elevation").toArray(), QJsonArray());
}

TEST(Direction, RecordedFormReadsBackThroughTheJsonReader)
{
    // The form kept with each recorded position is written by Qt's writer and read back as plain
    // values: whole numbers stay whole, the distance is a number now, and what was absent stays out.
    const auto d = direction(baseDirection + R"(, "action": "left", "direction": "north",
        "remaining": {"distanceMeters": "1520.5", "time": "00:25:10"}, "elevation": [[0, 10.5], [1, 12]])");
    ASSERT_TRUE(d.ok());
    const QByteArray stored = QJsonDocument(d->toJson()).toJson(QJsonDocument::Compact);
    const auto back = json::run<QVariantMap>(
        stored, QTimeZone::utc(), [](json::Element e) { return json::readValue<json::Object>(e).dynamic(); });
    ASSERT_TRUE(back.ok()) << stored.toStdString();
    EXPECT_EQ(back->value("instruction"), "Turn");
    EXPECT_EQ(back->value("direction"), "north");
    EXPECT_EQ(back->value("action"), "left");
    EXPECT_EQ(back->value("lat").toDouble(), -37.8);
    EXPECT_EQ(back->value("long").toDouble(), 144.9);
    const QVariantMap remaining = back->value("remaining").toMap();
    EXPECT_EQ(remaining.value("distanceMeters"), QVariant(1520.5));
    EXPECT_EQ(remaining.value("time"), "00:25:10");
    EXPECT_EQ(remaining.value("timeInSec"), QVariant(qint64(1510)));
    // Numbers inside arrays come back as doubles, even the whole ones, while a whole number that
    // is a direct member, such as timeInSec, stays an integer.
    EXPECT_EQ(back->value("elevation"),
              QVariant(QVariantList{QVariantList{0.0, 10.5}, QVariantList{1.0, 12.0}}));
    EXPECT_FALSE(back->contains("nextDistance"));
    EXPECT_FALSE(back->contains("distanceForwardString"));
}

TEST(Direction, DistanceForwardTexts)
{
    platform::StringTable::install({{"unit_km", {"km", {}, false}}, {"unit_m", {"m", {}, false}}});
    struct Case {
        double distance;
        const char* text;
    };
    // The unit is chosen before rounding: 999.6 is under 1000, so it stays in metres and shows as
    // 1000 m, while 1000 becomes 1.00 km. Halves go to the even neighbour, so 12.5 shows as 12 and
    // 2.5 as 2.
    for (const Case c : {Case{1234, "1.23 km"}, Case{1000, "1.00 km"}, Case{999.6, "1000 m"}, Case{0, "0 m"},
                         Case{12.5, "12 m"}, Case{2.5, "2 m"}}) {
        Direction d;
        d.setDistanceForward(c.distance);
        EXPECT_EQ(d.distanceForward, c.distance);
        EXPECT_EQ(d.distanceForwardString, c.text);
    }
}

TEST(EncodedPolyline, DecodesPointsAndRefusesBrokenTexts)
{
    const auto points = EncodedPolyline::decode(u"_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 3);
    // After the first point the text holds differences. The second pair decodes to 2.2 and -0.75,
    // which added to 38.5 and -120.2 gives 40.7 and -120.95.
    const QList<std::pair<double, double>> expected{{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(points->at(i).latitude, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(points->at(i).longitude, expected[i].second) << i;
    }
    // An empty text is valid and yields an empty list, not the nullopt of a broken one.
    EXPECT_EQ(EncodedPolyline::decode(u""), QList<Coordinate>{});
    // Ends inside a number, a latitude without its longitude, a character outside the format, a number
    // too long for the format.
    for (const char16_t* broken : {u"_p~iF~ps|", u"_p~iF", u"_p~iF~ps|U_ ulL", u"~~~~~~~~??"})
        EXPECT_EQ(EncodedPolyline::decode(broken), std::nullopt) << QString::fromUtf16(broken).toStdString();
}

} // namespace
