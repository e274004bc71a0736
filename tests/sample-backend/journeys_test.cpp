/*
 * Sends planner queries to /api/journeys and checks the JSON answers. journeysQuery builds the
 * request path, and checkJourney verifies one journey in depth and hands back its leg types, which
 * the first test compares with its table of cases. The other tests cover arrival deadlines, street
 * profiles and refused queries. The expected coordinates inside checkJourney repeat kFrom and kTo
 * as numbers, so both places must change together.
 */
#include "backend_fixture.h"
#include "wire_checks.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <cmath>

using namespace wirecheck;

namespace {

// Latitude comes first, then longitude. checkJourney expects the first and last path points to
// match these two places.
const QString kFrom = QStringLiteral("-37.80000,144.94000");
const QString kTo = QStringLiteral("-37.83000,144.99000");

// The time argument is a whole name=value pair, so a caller can swap departAt for arriveBy.
// Arguments go in unescaped, which is why the zone offset is already written as %2B: a bare plus
// sign in a query can be read as a space.
QString journeysQuery(const QString& types, const QString& profile = QStringLiteral("maas_fastest"),
                      const QString& time = QStringLiteral("departAt=2026-03-02T08:00:00%2B11:00"))
{
    return QStringLiteral("/api/journeys?from=") + kFrom + QStringLiteral("&to=") + kTo + u'&' + time +
           QStringLiteral("&favourPaths=paths&profile=") + profile + QStringLiteral("&transportTypes=") +
           types;
}

// Checks one journey against the planner's wire form; returns its leg types.
QStringList checkJourney(const QJsonObject& journey, const QSet<QString>& routeIds)
{
    // Closed word lists: an action or leg type outside them fails the check, so a new one in the
    // planner has to be added here too.
    static const QStringList actions = {"start",          "switch-mode", "exit",       "finish",
                                        "slightly-left",  "left",        "hard-left",  "uturn-left",
                                        "slightly-right", "right",       "hard-right", "uturn-right",
                                        "continue",       "elevator",    "roundabout", "unknown"};
    static const QStringList legTypes = {"walk", "bicycle", "road", "train", "tram", "bus", "ferry"};
    static const QRegularExpression clock(QStringLiteral(R"(^\d\d:\d\d:\d\d$)"));
    // The checks are EXPECT rather than ASSERT because GoogleTest's fatal assertions need a void
    // function, and this one returns a list. A failure is recorded and the remaining checks still
    // run.
    EXPECT_TRUE(journey.value(u"orderIndex").isDouble());
    EXPECT_TRUE(journey.value(u"routeId").isString());
    EXPECT_TRUE(isWireDate(journey.value(u"departureTime")));
    EXPECT_TRUE(isWireDate(journey.value(u"arrivalTime")));
    const QDateTime departure =
        QDateTime::fromString(journey.value(u"departureTime").toString(), Qt::ISODate);
    const QDateTime arrival = QDateTime::fromString(journey.value(u"arrivalTime").toString(), Qt::ISODate);
    // The duration must equal the gap between the two timestamps to the second: 08:00:00 to
    // 08:12:30 requires 750.
    EXPECT_EQ(journey.value(u"durationSec").toInteger(), departure.secsTo(arrival));
    EXPECT_GT(journey.value(u"distanceMeters").toDouble(), 0);

    QStringList types;
    const QJsonArray legs = journey.value(u"legs").toArray();
    EXPECT_FALSE(legs.isEmpty());
    for (const QJsonValue& value : legs) {
        const QJsonObject leg = value.toObject();
        types.append(leg.value(u"type").toString());
        EXPECT_TRUE(legTypes.contains(types.last()));
        EXPECT_TRUE(isWireDate(leg.value(u"departureTime")) && isWireDate(leg.value(u"arrivalTime")));
        EXPECT_TRUE(leg.value(u"durationSec").isDouble());
        // The key has to be present even for a leg without boarding, where its value is an
        // explicit null.
        EXPECT_TRUE(leg.contains(u"departure"));
        EXPECT_TRUE(leg.value(u"steps").isArray());
        EXPECT_GE(decodePolyline(leg.value(u"polyline").toString()).size(), 2);
        if (leg.value(u"departure").isObject()) {
            const QJsonObject boarding = leg.value(u"departure").toObject();
            // A boarded leg refers to its route by id, and that id must be among the routes sent
            // in the same answer.
            EXPECT_TRUE(routeIds.contains(boarding.value(u"routeId").toString()));
            EXPECT_TRUE(boarding.value(u"disruptionIds").isArray());
            EXPECT_TRUE(boarding.value(u"departureDescription").isString());
            EXPECT_GE(leg.value(u"steps").toArray().size(), 2);
            for (const QJsonValue& step : leg.value(u"steps").toArray())
                EXPECT_TRUE(step.toObject().value(u"name").isString() &&
                            step.toObject().value(u"lat").isDouble() &&
                            step.toObject().value(u"long").isDouble());
        } else {
            EXPECT_TRUE(leg.value(u"departure").isNull());
        }
    }
    // The path runs from the origin to the destination.
    const QList<QPointF> start = decodePolyline(legs.first().toObject().value(u"polyline").toString());
    const QList<QPointF> end = decodePolyline(legs.last().toObject().value(u"polyline").toString());
    EXPECT_NEAR(start.first().x(), -37.8, 1e-5);
    EXPECT_NEAR(start.first().y(), 144.94, 1e-5);
    EXPECT_NEAR(end.last().x(), -37.83, 1e-5);
    EXPECT_NEAR(end.last().y(), 144.99, 1e-5);

    const QJsonArray directions = journey.value(u"directions").toArray();
    EXPECT_GE(directions.size(), 2);
    // Starts above any real distance so the first direction passes. After that the remaining
    // distance may stay equal or shrink, but not grow.
    double previousRemaining = 1e12;
    for (const QJsonValue& value : directions) {
        const QJsonObject direction = value.toObject();
        EXPECT_TRUE(direction.value(u"instruction").isString());
        EXPECT_TRUE(actions.contains(direction.value(u"action").toString()));
        EXPECT_TRUE(direction.value(u"lat").isDouble() && direction.value(u"long").isDouble());
        EXPECT_TRUE(direction.value(u"transportType").isString());
        const QJsonObject remaining = direction.value(u"remaining").toObject();
        bool isNumber = false;
        // toString() gives an empty text for a JSON number, and the conversion then clears
        // isNumber. So "1520" passes while a bare 1520 fails.
        const double metres = remaining.value(u"distanceMeters").toString().toDouble(&isNumber);
        EXPECT_TRUE(isNumber) << "remaining distance is a text holding a number";
        EXPECT_LE(metres, previousRemaining);
        previousRemaining = metres;
        EXPECT_TRUE(clock.match(remaining.value(u"time").toString()).hasMatch());
        // Elevation is optional here: a missing or empty list skips the loop, but a point that is
        // present must be a pair.
        for (const QJsonValue& point : direction.value(u"elevation").toArray())
            EXPECT_EQ(point.toArray().size(), 2);
    }
    EXPECT_EQ(directions.first().toObject().value(u"action"), QStringLiteral("start"));
    EXPECT_EQ(directions.last().toObject().value(u"action"), QStringLiteral("finish"));
    EXPECT_EQ(directions.last().toObject().value(u"remaining").toObject().value(u"time"),
              QStringLiteral("00:00:00"));
    return types;
}

} // namespace

using Journeys = BackendFixture;

// Each case is planned with the default profile and departure time, then compared on the kind,
// number and order of journeys and on their legs.
TEST_F(Journeys, EveryTransportTypeStringPlansItsKindOfJourney)
{
    struct Case {
        QString types;
        QStringList journeyTypes; // in answer order
        QString accessLeg;        // of the public-transport journeys
    };
    // Walking is the access leg unless bicycle is listed without walk. Adding walk to
    // public_transport yields no separate walking journey, whereas the full list returns walk,
    // bicycle and road journeys after the two public-transport ones.
    const QList<Case> cases = {
        {QStringLiteral("public_transport"),
         {"public_transport", "public_transport"},
         QStringLiteral("walk")},
        {QStringLiteral("walk"), {"walk"}, {}},
        {QStringLiteral("road"), {"road"}, {}},
        {QStringLiteral("bicycle"), {"bicycle"}, {}},
        {QStringLiteral("public_transport,bicycle"),
         {"public_transport", "public_transport"},
         QStringLiteral("bicycle")},
        {QStringLiteral("public_transport,walk"),
         {"public_transport", "public_transport"},
         QStringLiteral("walk")},
        {QStringLiteral("public_transport,walk,bicycle,road"),
         {"public_transport", "public_transport", "walk", "bicycle", "road"},
         QStringLiteral("walk")},
    };
    for (const Case& c : cases) {
        // Adds the case to failures reported inside checkJourney, which does not know which query
        // it is checking.
        SCOPED_TRACE(c.types.toStdString());
        const Reply reply = get(journeysQuery(c.types));
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonObject answer = reply.json();
        // Filled before the journeys are visited, because checkJourney looks up boarded routes in
        // it.
        QSet<QString> routeIds;
        for (const QJsonValue& route : answer.value(u"routes").toArray()) {
            EXPECT_TRUE(isRoute(route));
            routeIds.insert(route.toObject().value(u"id").toString());
        }
        for (const QJsonValue& disruption : answer.value(u"disruptions").toArray())
            EXPECT_TRUE(isDisruption(disruption));
        QStringList journeyTypes;
        int index = 0;
        for (const QJsonValue& value : answer.value(u"journeys").toArray()) {
            const QJsonObject journey = value.toObject();
            // orderIndex counts from 0 without gaps, in array order.
            EXPECT_EQ(journey.value(u"orderIndex").toInt(), index++);
            journeyTypes.append(journey.value(u"transportType").toString());
            const QStringList legs = checkJourney(journey, routeIds);
            if (journeyTypes.last() == u"public_transport") {
                // Three legs: access, ride, access again. For "public_transport,bicycle" the first
                // and last are both bicycle.
                EXPECT_EQ(legs.first(), c.accessLeg);
                EXPECT_EQ(legs.last(), c.accessLeg);
                EXPECT_EQ(legs.size(), 3);
            } else {
                // A direct journey is a single leg of its own type, so road gives just {"road"}.
                EXPECT_EQ(legs, QStringList{journeyTypes.last()});
            }
        }
        EXPECT_EQ(journeyTypes, c.journeyTypes);
    }
}

TEST_F(Journeys, ArriveByEndsInTimeAndProfilesChooseOtherStreets)
{
    const Reply reply = get(journeysQuery(QStringLiteral("public_transport,walk,bicycle,road"),
                                          QStringLiteral("maas_fastest"),
                                          QStringLiteral("arriveBy=2026-03-02T09:00:00%2B11:00")));
    ASSERT_EQ(reply.status, 200);
    const QDateTime deadline =
        QDateTime::fromString(QStringLiteral("2026-03-02T09:00:00+11:00"), Qt::ISODate);
    const QJsonArray journeys = reply.json().value(u"journeys").toArray();
    // Without this, an empty answer would pass the deadline loop unchecked.
    ASSERT_FALSE(journeys.isEmpty());
    // QDateTime compares instants, so an arrival written with another zone offset is still judged
    // correctly.
    for (const QJsonValue& journey : journeys)
        EXPECT_LE(QDateTime::fromString(journey.toObject().value(u"arrivalTime").toString(), Qt::ISODate),
                  deadline);

    // Equal polylines collapse in the set, so the size reaches 3 only if the three profiles give
    // three different paths. Two profiles sharing a path would leave 2.
    QSet<QString> paths;
    for (const QString& profile :
         {QStringLiteral("maas_fastest"), QStringLiteral("maas_quietest"), QStringLiteral("maas_flattest")}) {
        const QJsonObject journey = get(journeysQuery(QStringLiteral("bicycle"), profile))
                                        .json()
                                        .value(u"journeys")
                                        .toArray()
                                        .first()
                                        .toObject();
        // A bicycle journey has one leg, as the first test requires, so this polyline covers the
        // whole path.
        paths.insert(journey.value(u"legs").toArray().first().toObject().value(u"polyline").toString());
    }
    EXPECT_EQ(paths.size(), 3);
}

TEST_F(Journeys, BadPlannerQueriesAreRefused)
{
    // One unknown word spoils a list, even beside a valid one, as in "walk,unicycle". The last two
    // paths are written out because journeysQuery always uses kFrom: one has a latitude beyond 90,
    // the other lacks a longitude.
    const QStringList bad = {
        QStringLiteral("/api/journeys?from=") + kFrom + QStringLiteral("&to=") + kTo +
            QStringLiteral("&favourPaths=paths&profile=maas_fastest&transportTypes=walk"), // no time
        journeysQuery(QStringLiteral("walk"), QStringLiteral("maas_fastest"),
                      QStringLiteral("departAt=yesterday")),
        journeysQuery(QStringLiteral("walk"), QStringLiteral("maas_fastest"),
                      QStringLiteral("departAt=2026-03-02T08:00:00%2B99:99")), // no such zone
        journeysQuery(QStringLiteral("walk"), QStringLiteral("maas_shortest")),
        journeysQuery(QStringLiteral("walk,unicycle")),
        journeysQuery(QString()),
        QStringLiteral("/api/journeys?from=91.00000,144.94000&to=") + kTo +
            QStringLiteral("&departAt=2026-03-02T08:00:00%2B11:00&profile=maas_fastest&transportTypes=walk"),
        QStringLiteral("/api/journeys?from=-37.8&to=") + kTo +
            QStringLiteral("&departAt=2026-03-02T08:00:00%2B11:00&profile=maas_fastest&transportTypes=walk"),
    };
    for (const QString& path : bad) {
        const Reply reply = get(path);
        // The path is printed because the loop has no other sign of which query failed.
        EXPECT_EQ(reply.status, 400) << path.toStdString();
        EXPECT_TRUE(isErrorBody(reply.body)) << path.toStdString();
    }
}
