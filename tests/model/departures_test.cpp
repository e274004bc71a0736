/*
 * Tests the reading of departure answers and run timetables. Whole fixtures are decoded and
 * compared with golden files, while single rules are tried on inline JSON that differs from a
 * readable departure in one member. The zone given to decode is part of the input: it must show up
 * on the decoded times without moving the instant they stand for.
 */
#include "canonical.h"
#include "model/departure_timetable.h"
#include "model/scheduled_departures.h"

#include <gtest/gtest.h>

using namespace model;
using Kind = DecodingError::Kind;

namespace {

const QTimeZone plusTen(10 * 3600);

// All three lists are present because an answer without one of them can fail for that reason
// alone, as the case without disruptions below does.
QByteArray answerWith(const QByteArray& departure)
{
    return R"({"departures": [)" + departure + R"(], "routes": [], "disruptions": []})";
}

// To replace a member, name it in without and give its new text in overrides; naming it only in
// overrides would leave it in the object twice. The text in overrides must be empty or end in a
// comma, since another member follows it.
QByteArray departure(const QByteArray& overrides, const QByteArray& without = {})
{
    QByteArray members[][2] = {
        {"routeId", R"("R")"},
        {"disruptionIds", "[]"},
        {"departureId", R"("d")"},
        {"departureArea", R"("Platform 1")"},
        {"direction", R"("City")"},
        {"scheduledDepartureTime", R"("2023-04-05T17:30:00+10:00")"},
        {"estimatedDepartureTime", R"("2023-04-05T17:30:00+10:00")"},
        {"departingInSec", "60"},
    };
    QByteArray out = "{";
    for (auto& m : members) {
        if (m[0] == without)
            continue;
        out += "\"" + m[0] + "\": " + m[1] + ", ";
    }
    // The closing member takes no comma, so the object stays valid JSON whatever was left out or
    // added before it.
    return out + overrides + R"("unused": 0})";
}

TEST(ScheduledDepartures, DecodesTheGoldenAnswerInEitherDeviceZone)
{
    const QByteArray bytes = canonical::readFixture("departures/flinders_street.json");
    const auto utc = decode<ScheduledDepartures>(bytes, QTimeZone::utc());
    ASSERT_TRUE(utc.ok()) << utc.error().description().toStdString();
    canonical::expectGolden(canonical::of(utc.value()), "departures/flinders_street.expected.json");

    // The same bytes in another zone: the zone on the time changes, the instant does not, and the
    // first departure stays estimated 120 seconds after its schedule.
    const auto local = decode<ScheduledDepartures>(bytes, plusTen);
    ASSERT_TRUE(local.ok());
    const auto& first = local->departures[0];
    EXPECT_EQ(first.scheduledDepartureTime.timeZone, plusTen);
    EXPECT_EQ(first.scheduledDepartureTime.date, utc->departures[0].scheduledDepartureTime.date);
    EXPECT_EQ(first.scheduledDepartureTime.date.secsTo(first.estimatedDepartureTime.date), 120);
}

TEST(ScheduledDepartures, MemberRulesTable)
{
    // A missing member and a null one are different cases: departureArea, direction and
    // disruptionIds may be null but must be there. A fraction such as 1.5 is not rounded for
    // departingInSec.
    struct Case {
        const char* label;
        QByteArray json;
        bool ok;
    };
    const Case cases[] = {
        {"runId a number", departure(R"("runId": 42, )"), true},
        {"no runUri", departure(""), true},
        {"no departureArea", departure("", "departureArea"), false},
        {"departureArea null", departure(R"("departureArea": null, )", "departureArea"), true},
        {"no direction", departure("", "direction"), false},
        {"direction null", departure(R"("direction": null, )", "direction"), true},
        {"no disruptionIds", departure("", "disruptionIds"), false},
        {"disruptionIds null", departure(R"("disruptionIds": null, )", "disruptionIds"), true},
        {"departingInSec fraction", departure(R"("departingInSec": 1.5, )", "departingInSec"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = decode<ScheduledDepartures>(answerWith(c.json), QTimeZone::utc());
        EXPECT_EQ(result.ok(), c.ok) << (result.ok() ? "" : result.error().description().toStdString());
    }
}

TEST(ScheduledDepartures, WholeAnswerFailsOnOneBadPart)
{
    // The time lacks its seconds, and that one text fails the whole answer, with the index of the
    // departure in the path.
    const auto noSeconds = decode<ScheduledDepartures>(
        answerWith(
            departure(R"("scheduledDepartureTime": "2023-04-05T17:30+10:00", )", "scheduledDepartureTime")),
        QTimeZone::utc());
    ASSERT_FALSE(noSeconds.ok());
    EXPECT_EQ(noSeconds.error().kind, Kind::badDate);
    EXPECT_EQ(noSeconds.error().path, "departures[0].scheduledDepartureTime");

    EXPECT_FALSE(decode<ScheduledDepartures>(QByteArray(R"({"departures": [], "routes": []})")).ok());
    const auto empty =
        decode<ScheduledDepartures>(QByteArray(R"({"departures": [], "routes": [], "disruptions": []})"));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->departures.isEmpty());
}

TEST(DepartureTimetable, DecodesStepsWithLongitudeFirstGeometry)
{
    const auto timetable =
        decode<DepartureTimetable>(canonical::readFixture("timetable/run_951.json"), plusTen);
    ASSERT_TRUE(timetable.ok()) << timetable.error().description().toStdString();
    canonical::expectGolden(canonical::of(timetable.value()), "timetable/run_951.expected.json");
    const auto& first = timetable->stops[0];
    EXPECT_EQ(first.geometry.coordinates, (QList<double>{144.96716, -37.81831}));
    EXPECT_FALSE(first.geometry.altitude);
    EXPECT_EQ(timetable->stops[2].departureTime.timeZone, plusTen);

    // The step gives a lat and no longitude, so the timetable does not read.
    EXPECT_FALSE(
        decode<DepartureTimetable>(QByteArray(R"({"steps": [{"stopId": "1", "stopName": "A", "lat": 1,
        "departureTime": "2023-04-05T17:30:00Z"}]})"))
            .ok());
}

} // namespace
