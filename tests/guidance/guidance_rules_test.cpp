/*
 * Pins down the limits, wording and geometry that guidance decides by, calling the functions
 * directly with plain numbers and no map, store or controller. The rules are tested on both sides
 * of each limit, so that a switch between a strict and an inclusive comparison fails a row. The
 * texts are tested where rounding and the choice of unit meet, with a fixed clock for the arrival
 * time. The geometry uses short segments whose results can be worked out by hand, with coordinates
 * in degrees and distances in metres.
 */
#include "guidance/guidance_geometry.h"
#include "guidance/guidance_rules.h"
#include "guidance/guidance_texts.h"
#include "guidance_fakes.h"
#include "platform/manual_clock.h"

using guidance::GuidanceGeometry;
using guidance::GuidanceRules;
using guidance::GuidanceTexts;

namespace {

TEST(GuidanceRulesTest, LimitsHoldExactlyAtTheirValue)
{
    // The call is made while the table is built and its result stored, so a row needs only its
    // name and two booleans, whatever arguments its rule takes.
    struct Case {
        const char* name;
        bool actual;
        bool expected;
    };
    // The off-route rows need both distances to be too long: one above the 30 m deviation and the
    // other above the segment's 100 m. So 30.1 with 100.1 is off in either order, while 30.1 with
    // 100.0 is still on. Leaving takes at least 10.0 m covered and more than 20 m between, the sum
    // of the last two arguments. Points are apart strictly between 100 and 270 degrees.
    const Case cases[] = {
        {"fix 4.9 m from the last is dropped", GuidanceRules::isTooCloseToLast(4.9, 5), true},
        {"fix 5.0 m from the last is taken", GuidanceRules::isTooCloseToLast(5.0, 5), false},
        {"a filter of 0 takes every fix", GuidanceRules::isTooCloseToLast(0, 0), false},
        {"22.0 m with 20 recorded is not passed", GuidanceRules::isStepPassed(22.0, 20), false},
        {"22.01 m with 20 recorded is passed", GuidanceRules::isStepPassed(22.01, 20), true},
        {"dPrev 30.0, dNext 120, 100 m segment: on the route", GuidanceRules::isOffRoute(30.0, 120, 100, 30),
         false},
        {"dPrev 30.1, dNext 100.1: off the route", GuidanceRules::isOffRoute(30.1, 100.1, 100, 30), true},
        {"dPrev 30.1, dNext 100.0: on the route", GuidanceRules::isOffRoute(30.1, 100.0, 100, 30), false},
        {"dNext 30.1, dPrev 100.1: off the route", GuidanceRules::isOffRoute(100.1, 30.1, 100, 30), true},
        {"leaving at 10.0 m with 20.1 m between", GuidanceRules::shouldAnnounceLeaving(10.0, 20.1, 10, 10),
         true},
        {"leaving with 20.0 m between", GuidanceRules::shouldAnnounceLeaving(10.0, 20.0, 10, 10), false},
        {"leaving at 9.99 m", GuidanceRules::shouldAnnounceLeaving(9.99, 50, 10, 10), false},
        {"entering at 10.0 m", GuidanceRules::shouldAnnounceEntering(10.0, 10), true},
        {"entering at 10.01 m", GuidanceRules::shouldAnnounceEntering(10.01, 10), false},
        {"arrived at 29.99 m", GuidanceRules::isArrived(29.99, 30), true},
        {"not arrived at 30.0 m", GuidanceRules::isArrived(30.0, 30), false},
        {"2.9 degrees keeps the camera", GuidanceRules::isWithinDeadBand(92.9, 90), true},
        {"3.0 degrees turns the camera", GuidanceRules::isWithinDeadBand(93.0, 90), false},
        {"3.0 degrees the other way turns it", GuidanceRules::isWithinDeadBand(87.0, 90), false},
        {"100 degrees is not apart", GuidanceRules::pointsApart(100), false},
        {"100.01 degrees is apart", GuidanceRules::pointsApart(100.01), true},
        {"269.99 degrees is apart", GuidanceRules::pointsApart(269.99), true},
        {"270 degrees is not apart", GuidanceRules::pointsApart(270), false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, which would otherwise show just two booleans.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(GuidanceTextsTest, SpokenDistancePhrase)
{
    // Metres go to the nearest ten with halves up, so 14 gives 10 and 15 gives 20. Unit and plural
    // follow the distance before rounding: 995 reads as 1000 meters and not as a kilometre, and
    // 1999 reads as 2.0 but keeps the singular that ends at 2000.
    const std::pair<double, const char*> cases[] = {
        {4, "0 meter"},           {5, "10 meters"},     {14, "10 meters"},       {15, "20 meters"},
        {994, "990 meters"},      {995, "1000 meters"}, {1000, "1.0 kilometer"}, {1999, "2.0 kilometer"},
        {2000, "2.0 kilometers"}, {25, "30 meters"},
    };
    for (const auto& [meters, text] : cases) {
        SCOPED_TRACE(meters);
        EXPECT_EQ(GuidanceTexts::roundUpAnnoumentDistance(meters), QString::fromLatin1(text));
    }
    EXPECT_EQ(GuidanceTexts::leavingPrompt(94, "Turn left"), "In 90 meters Turn left");
}

TEST(GuidanceTextsTest, RemainingTimeAndDistance)
{
    // Less than a minute still shows as one minute, never as zero.
    EXPECT_EQ(GuidanceTexts::remainTime(59.9), "1min");
    EXPECT_EQ(GuidanceTexts::remainTime(60), "1min");
    // 3725 s is one hour, two minutes and five seconds; the seconds are dropped.
    EXPECT_EQ(GuidanceTexts::remainTime(3725), "1h 2min");
    // The unit is chosen before rounding, so 999.9 shows as 1000 m and only a full 1000 changes to
    // kilometres.
    const auto metres = GuidanceTexts::remainDistance(999.9);
    EXPECT_EQ(metres.number, "1000");
    EXPECT_EQ(metres.unit, "m");
    const auto km = GuidanceTexts::remainDistance(1000);
    EXPECT_EQ(km.number, "1.0");
    EXPECT_EQ(km.unit, "km");
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 5), QTimeZone::utc());
    // A negative remaining time shows the clock's own minute, not the 9:04 that half a minute
    // earlier would fall in.
    EXPECT_EQ(GuidanceTexts::arrivalTime(-30, platform::ManualClock(now, QTimeZone::utc())), "9:05am");
    // The zone is 36000 s, or ten hours, ahead of UTC: 9:05 becomes 19:05, and the hour still to
    // go makes it 20:05.
    EXPECT_EQ(GuidanceTexts::arrivalTime(3600, platform::ManualClock(now, QTimeZone(36000))), "8:05pm");
}

TEST(GuidanceGeometryTest, BearingPointsAlongTheTravel)
{
    const model::Coordinate a{-37.8, 144.96, -1, -1};
    const model::Coordinate north{-37.79, 144.96, -1, -1};
    const model::Coordinate south{-37.81, 144.96, -1, -1};
    // The heading is the bearing from the new point back to the old, turned half round.
    EXPECT_DOUBLE_EQ(GuidanceGeometry::bearing(north, a) + 180, 360);
    EXPECT_DOUBLE_EQ(GuidanceGeometry::bearing(south, a) + 180, 180);
    // Along a parallel the first bearing of a great circle is not exactly 90 degrees. Over 0.01
    // degrees of longitude at this latitude it is off by about 0.003, hence the tolerance.
    EXPECT_NEAR(GuidanceGeometry::bearing(a, model::Coordinate{-37.8, 144.97, -1, -1}), 90, 0.01);
}

TEST(GuidanceGeometryTest, SnapToRoadOnEndsBetweenAndBeyond)
{
    // A segment along the equator, about 111 m long.
    const model::Coordinate a{0, 0, -1, -1};
    const model::Coordinate b{0, 0.001, -1, -1};
    EXPECT_EQ(GuidanceGeometry::snapToRoad(a, a, b).shortestDistance, 0);
    EXPECT_EQ(GuidanceGeometry::snapToRoad(b, a, b).shortestDistance, 0);

    const model::Coordinate above{0.0001, 0.0005, -1, -1};
    const auto between = GuidanceGeometry::snapToRoad(above, a, b);
    EXPECT_DOUBLE_EQ(between.nearestCoordinate.longitude, 0.0005);
    // 0.0001 degrees of latitude at the equator is 11.06 m on the WGS 84 ellipsoid. A sphere of
    // mean earth radius would give 11.12 m, outside the tolerance.
    EXPECT_NEAR(between.shortestDistance, 11.06, 0.05);

    // On the same line as the segment but past its end. An endless line would give distance 0, so
    // this shows that the nearest point is held at the end.
    const model::Coordinate beyond{0, 0.002, -1, -1};
    const auto end = GuidanceGeometry::snapToRoad(beyond, a, b);
    EXPECT_EQ(end.nearestCoordinate, b);
    EXPECT_DOUBLE_EQ(end.shortestDistance, GuidanceGeometry::distance(beyond, b));
}

TEST(GuidanceGeometryTest, WrongDirectionOnlyBehindAndNeverOnPointsUnderTwoMetresApart)
{
    // The position is kept both as separate numbers and as a location; the test sets both alike,
    // so they cannot contradict each other.
    model::Direction first;
    first.lat = 0;
    first.lon = 0;
    first.location = {0, 0, -1, -1};
    model::Direction next = first;
    next.lat = 0.001;
    next.location = {0.001, 0, -1, -1};
    // The user is about 55 m south of the first point while the route goes north. Ahead of that
    // point, or without a next point, the answer is no.
    EXPECT_TRUE(GuidanceGeometry::isWrongDirection({-0.0005, 0, -1, -1}, &first, &next));
    EXPECT_FALSE(GuidanceGeometry::isWrongDirection({0.0005, 0, -1, -1}, &first, &next));
    EXPECT_FALSE(GuidanceGeometry::isWrongDirection({-0.0005, 0, -1, -1}, &first, nullptr));

    model::Direction close = first;
    close.lat = 0.000017; // about 1.9 m north
    close.location = {0.000017, 0, -1, -1};
    ASSERT_LT(GuidanceGeometry::distance(first.location, close.location), 2);
    // The same user position gave true above, so only the short gap between the points can make
    // the answer false.
    EXPECT_FALSE(GuidanceGeometry::isWrongDirection({-0.0005, 0, -1, -1}, &first, &close));
}

} // namespace
