/*
 * Holds the positions the sample backend serves against the street lines and water shapes of a
 * reference city file, edition by edition. ReferenceCity reads that file and answers two
 * questions: how far a point is from the nearest street, and whether it lies on water.
 * CityGeography fetches stops, journeys and parking over HTTP and puts their points to those
 * questions, after the tests have restarted the backend with the flags they need. Positions are
 * kept with latitude in x and longitude in y, while GeoJSON puts longitude first, so the code that
 * reads GeoJSON swaps the two.
 */
#include "backend_fixture.h"
#include "wire_checks.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <cmath>

// The map the bundled styles draw and the data the sample backend serves are one place: every stop,
// car park, kerbside stretch and journey line of each edition lies on a street of the styles'
// reference city, and the ferry on its water. Read from the styles' own data, not from the plan the
// backend serves from, so a drift between the two shows here.

using namespace wirecheck;

namespace {

constexpr double kOnStreet = 3.0;      // metres: polylines carry five decimals, about a metre
constexpr double kBesideStreet = 12.0; // a parking area lies along the kerb, up to 8 m off the centre line

struct Edition {
    QString name;
    QPointF centre; // latitude, longitude
};

// The names are passed to --edition as they stand. The dense-centre test takes the first entry and
// passes no edition, so that entry has to match what the backend serves by default.
const QList<Edition> kEditions = {
    {QStringLiteral("lumra"), {-37.8124517, 144.9595111}},
    {QStringLiteral("qorin"), {-33.8688, 151.2093}},
    {QStringLiteral("vesk"), {-37.8124517, 144.9595111}},
};

// The reference layers' streets and water, as (latitude, longitude) polylines and rings.
class ReferenceCity {
public:
    // A file that cannot be opened leaves both lists empty, which loaded() reports. The tests
    // assert that first, because without water no point would count as wet, and without streets
    // every distance would be the starting value of 1e12.
    ReferenceCity()
    {
        QFile file(QStringLiteral(LUMRA_REFERENCE_CITY));
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Swaps the GeoJSON order: [144.95951, -37.81245] becomes a point with x -37.81245 and y
        // 144.95951.
        const auto points = [](const QJsonArray& coordinates) {
            QList<QPointF> out;
            for (const QJsonValue& c : coordinates)
                out.append(QPointF(c.toArray()[1].toDouble(), c.toArray()[0].toDouble()));
            return out;
        };
        for (const QJsonValue& value :
             QJsonDocument::fromJson(file.readAll()).object().value(u"features").toArray()) {
            const QJsonObject feature = value.toObject();
            const QString klass = feature.value(u"properties").toObject().value(u"class").toString();
            const QJsonObject geometry = feature.value(u"geometry").toObject();
            // Streets are taken from LineString features and water from MultiPolygon ones; a
            // feature of another class or shape is passed over.
            if ((klass == u"major" || klass == u"minor") &&
                geometry.value(u"type").toString() == u"LineString")
                m_streets.append(points(geometry.value(u"coordinates").toArray()));
            // The first ring of a polygon is its outer edge, and that is the one kept.
            if ((klass == u"river" || klass == u"sea") &&
                geometry.value(u"type").toString() == u"MultiPolygon")
                for (const QJsonValue& polygon : geometry.value(u"coordinates").toArray())
                    m_water.append(points(polygon.toArray().first().toArray()));
        }
    }

    bool loaded() const { return !m_streets.isEmpty() && !m_water.isEmpty(); }

    // Lays a flat plane in metres around p, with p at the origin, and returns the shortest
    // distance from there to any street segment. The flat plane is accurate for the few metres the
    // tests allow; a street far away only has to come out as far.
    double metresToStreet(QPointF p) const
    {
        // Metres in one degree of latitude, about 111,195. A degree of longitude shrinks with the
        // cosine of the latitude, to about 87,850 at -37.81.
        const double north = 6371008.8 * M_PI / 180.0;
        const double east = north * std::cos(p.x() * M_PI / 180.0);
        const auto local = [&](QPointF q) {
            return QPointF((q.y() - p.y()) * east, (q.x() - p.x()) * north);
        };
        double best = 1e12;
        for (const QList<QPointF>& street : m_streets)
            for (qsizetype i = 1; i < street.size(); ++i) {
                const QPointF a = local(street[i - 1]);
                const QPointF b = local(street[i]);
                const QPointF d = b - a;
                const double length2 = QPointF::dotProduct(d, d);
                // How far along the segment the point nearest to the origin lies, from 0 at a to 1
                // at b. With a (-3, 4) and b (7, 4), d is (10, 0) and t is 30 / 100 = 0.3, so the
                // nearest point is (0, 4), 4 m away. Clamping keeps the point on the segment, and
                // two equal points in a row take 0 instead of dividing by zero.
                const double t =
                    length2 == 0 ? 0 : std::clamp(-QPointF::dotProduct(a, d) / length2, 0.0, 1.0);
                const QPointF nearest = a + d * t;
                best = std::min(best, std::hypot(nearest.x(), nearest.y()));
            }
        return best;
    }

    // Counts how often a line from p towards greater longitude crosses the edges of a ring; an odd
    // number means p is inside.
    bool onWater(QPointF p) const
    {
        for (const QList<QPointF>& ring : m_water) {
            // Starts afresh for each ring, so that where two water shapes overlap their crossings
            // do not cancel each other out.
            bool in = false;
            // j trails i by one and starts at the last point, which closes the ring even if its
            // first point is not repeated. An edge counts only when its ends lie on different
            // sides of p's latitude, so the division never meets two equal latitudes.
            for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].x() > p.x()) != (ring[j].x() > p.x()) &&
                    p.y() <
                        (ring[j].y() - ring[i].y()) * (p.x() - ring[i].x()) / (ring[j].x() - ring[i].x()) +
                            ring[i].y())
                    in = !in;
            if (in)
                return true;
        }
        return false;
    }

private:
    QList<QList<QPointF>> m_streets;
    QList<QList<QPointF>> m_water;
};

// The geometry has to be a Point, since its two coordinates are read by position and swapped.
QPointF pointOf(const QJsonValue& geometry)
{
    const QJsonArray c = geometry.toObject().value(u"coordinates").toArray();
    return QPointF(c[1].toDouble(), c[0].toDouble());
}

// Writes latitude first, as the query parameters expect, with five fixed decimals: -37.8124517 is
// sent as -37.81245.
QString text(QPointF p)
{
    return QString::number(p.x(), 'f', 5) + u',' + QString::number(p.y(), 'f', 5);
}

// The helpers check with EXPECT as they go and return what they came across, so a test can also
// demand that certain kinds turned up.
class CityGeography : public BackendFixture {
protected:
    struct Stop {
        QString name;
        QString type;
        QPointF at;
    };

    QList<Stop> stopsOf(const Edition& edition)
    {
        QList<Stop> stops;
        // Covers 20 km around the centre. The limit of 500 is also the count the dense-centre test
        // expects.
        const Reply reply = get(QStringLiteral("/api/points-of-interest?type=all&location=") +
                                text(edition.centre) + QStringLiteral("&radius=20000&zoom=14&limit=500"));
        EXPECT_EQ(reply.status, 200);
        for (const QJsonValue& value : reply.json().value(u"features").toArray()) {
            const QJsonObject properties = value.toObject().value(u"properties").toObject();
            stops.append({properties.value(u"name").toString(), properties.value(u"type").toString(),
                          pointOf(value.toObject().value(u"geometry"))});
        }
        return stops;
    }

    // Every leg of every journey between two points: street legs along the streets (their ends
    // aside, which are wherever the traveller asked), rides along the streets, ferries on the water.
    // Returns the kinds of leg seen.
    QSet<QString> checkJourneys(QPointF from, QPointF to, const QString& types)
    {
        // An answer without journeys has no points to check and leaves this empty, so the callers
        // test what comes back.
        QSet<QString> seen;
        const Reply reply =
            get(QStringLiteral("/api/journeys?from=") + text(from) + QStringLiteral("&to=") + text(to) +
                QStringLiteral("&departAt=2026-03-02T08:00:00%2B11:00") +
                QStringLiteral("&favourPaths=paths&profile=maas_fastest&transportTypes=") + types);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        for (const QJsonValue& value : reply.json().value(u"journeys").toArray()) {
            const QJsonArray legs = value.toObject().value(u"legs").toArray();
            for (qsizetype l = 0; l < legs.size(); ++l) {
                const QString type = legs[l].toObject().value(u"type").toString();
                seen.insert(type);
                const QList<QPointF> line = decodePolyline(legs[l].toObject().value(u"polyline").toString());
                // Leaves out the journey's own two ends and nothing else. A single leg of five
                // points is checked from 1 to 3; with two legs, the first is checked from 1 to its
                // last point and the second from 0 to its last but one. An empty line gives a last
                // below zero, and the loop does not run.
                const qsizetype first = l == 0 ? 1 : 0;
                const qsizetype last = l == legs.size() - 1 ? line.size() - 2 : line.size() - 1;
                // Told by the departure object: a leg that has one is ridden, a leg without one is
                // a street leg.
                const bool ride = legs[l].toObject().value(u"departure").isObject();
                for (qsizetype i = first; i <= last; ++i) {
                    const QString where = type + QStringLiteral(" leg %1 of a journey from ").arg(l) +
                                          text(from) + QStringLiteral(" to ") + text(to) +
                                          QStringLiteral(", point %1 at ").arg(i) + text(line[i]);
                    if (type == u"ferry") {
                        EXPECT_TRUE(m_city.onWater(line[i])) << where.toStdString();
                        // Two points on the water can have land between them, so the straight line
                        // from the previous point is tested at every tenth of its length as well.
                        if (i > first) {
                            for (double t = 0.1; t < 1; t += 0.1)
                                EXPECT_TRUE(m_city.onWater(line[i - 1] + (line[i] - line[i - 1]) * t))
                                    << where.toStdString() << " (before it)";
                        }
                    } else {
                        EXPECT_LE(m_city.metresToStreet(line[i]), kOnStreet) << where.toStdString();
                        // A street leg turns only at crossings: between two points it keeps to one street.
                        if (!ride && i > first) {
                            // The middle gives away a line that cuts a corner. Going from 100 m
                            // before a right-angled crossing to 100 m past it on the other street,
                            // the middle of the short cut is 50 m from both streets.
                            EXPECT_LE(m_city.metresToStreet((line[i - 1] + line[i]) / 2), kOnStreet)
                                << where.toStdString() << " (before it)";
                        }
                    }
                }
            }
        }
        return seen;
    }

    // Every car park and stretch of the parking answer of the square `span` degrees either side of a
    // point lies along a street and on land; the shapes they are drawn as.
    QSet<QString> checkParkingAround(QPointF c, double span)
    {
        // Latitude is in x, so x moves for north and south and y for east and west. Around
        // -37.81245, 144.95951 a span of 0.2 gives north -37.61245, east 145.15951, south
        // -38.01245 and west 144.75951.
        const Reply reply =
            get(QStringLiteral("/api/parking/locations?type=parking&location=") + text(c) +
                QStringLiteral("&bound.north=%1&bound.east=%2&bound.south=%3&bound.west=%4&zoom=14")
                    .arg(c.x() + span, 0, 'f', 5)
                    .arg(c.y() + span, 0, 'f', 5)
                    .arg(c.x() - span, 0, 'f', 5)
                    .arg(c.y() - span, 0, 'f', 5));
        EXPECT_EQ(reply.status, 200);
        QSet<QString> shapes;
        for (const QJsonValue& value : reply.json().value(u"features").toArray()) {
            const QJsonObject geometry = value.toObject().value(u"geometry").toObject();
            const QString shape = geometry.value(u"type").toString();
            const std::string where = value.toObject().value(u"id").toString().toStdString();
            shapes.insert(shape);
            // Whatever the shape, it is reduced to its points, and those are what is measured; the
            // edges between them are not.
            QList<QPointF> corners;
            const auto add = [&corners](const QJsonArray& coordinates) {
                for (const QJsonValue& p : coordinates)
                    corners.append(QPointF(p.toArray()[1].toDouble(), p.toArray()[0].toDouble()));
            };
            // Anything that is neither a point nor a line is read as a MultiPolygon: polygons,
            // then rings, then points.
            if (shape == u"Point")
                corners.append(pointOf(geometry));
            else if (shape == u"LineString")
                add(geometry.value(u"coordinates").toArray());
            else
                for (const QJsonValue& polygon : geometry.value(u"coordinates").toArray())
                    for (const QJsonValue& ring : polygon.toArray())
                        add(ring.toArray());
            // A shape that yields no points would otherwise pass, with nothing for the loop below
            // to check.
            EXPECT_FALSE(corners.isEmpty()) << where;
            for (const QPointF& p : corners) {
                EXPECT_LE(m_city.metresToStreet(p), shape == u"MultiPolygon" ? kBesideStreet : kOnStreet)
                    << where << " at " << text(p).toStdString();
                EXPECT_FALSE(m_city.onWater(p)) << where << " at " << text(p).toStdString();
            }
        }
        return shapes;
    }

    // GoogleTest builds a new fixture object for each test, so the file is read once per test and
    // kept while the backend is restarted.
    ReferenceCity m_city;
};

TEST_F(CityGeography, StopsLieOnTheMapsStreetsAndWharvesOnItsWater)
{
    ASSERT_TRUE(m_city.loaded());
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.name.toStdString());
        // SetUp has already started a backend without an edition; this one takes its place.
        startBackend({QStringLiteral("--edition"), edition.name});
        const QList<Stop> stops = stopsOf(edition);
        // Makes sure the loop below has a real network to judge, not an empty or nearly empty
        // answer.
        EXPECT_GT(stops.size(), 100);
        int wharves = 0;
        for (const Stop& stop : stops) {
            const std::string where = stop.name.toStdString() + " at " + text(stop.at).toStdString();
            // A wharf is the water end of a pier, so on both.
            EXPECT_LE(m_city.metresToStreet(stop.at), kOnStreet) << where;
            // An equality, so it works both ways: wharves have to be on water and every other stop
            // off it.
            EXPECT_EQ(m_city.onWater(stop.at), stop.type == u"ferry_stop") << where;
            wharves += stop.type == u"ferry_stop";
        }
        EXPECT_GE(wharves, 2);
    }
}

TEST_F(CityGeography, CarParksAndKerbsideStretchesLieAlongTheStreets)
{
    ASSERT_TRUE(m_city.loaded());
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.name.toStdString());
        startBackend({QStringLiteral("--edition"), edition.name});
        // The square reaches about 22 km north and south of the centre. Sets are compared whole,
        // so a missing shape fails, and so does an unexpected one.
        EXPECT_EQ(checkParkingAround(edition.centre, 0.2),
                  (QSet<QString>{QStringLiteral("Point"), QStringLiteral("LineString"),
                                 QStringLiteral("MultiPolygon")}));
    }
}

// A dense centre's stops, car parks and stretches, added to the plan's, lie on the same streets.
TEST_F(CityGeography, ADenseCentresStopsCarParksAndStretchesLieAlongTheStreets)
{
    ASSERT_TRUE(m_city.loaded());
    const Edition& edition = kEditions.first();
    startBackend({QStringLiteral("--density"), QStringLiteral("1")});
    const QList<Stop> stops = stopsOf(edition);
    EXPECT_EQ(stops.size(), 500); // the nearest, as many as an answer holds
    for (const Stop& stop : stops) {
        const std::string where = stop.name.toStdString() + " at " + text(stop.at).toStdString();
        EXPECT_LE(m_city.metresToStreet(stop.at), kOnStreet) << where;
        EXPECT_EQ(m_city.onWater(stop.at), stop.type == u"ferry_stop") << where;
    }
    // A much smaller square than for the plain editions, reaching about 1.7 km north and south of
    // the centre.
    EXPECT_EQ(checkParkingAround(edition.centre, 0.015),
              (QSet<QString>{QStringLiteral("Point"), QStringLiteral("LineString"),
                             QStringLiteral("MultiPolygon")}));
}

TEST_F(CityGeography, JourneyLinesFollowTheStreetsAndTheFerryTheWater)
{
    ASSERT_TRUE(m_city.loaded());
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.name.toStdString());
        startBackend({QStringLiteral("--edition"), edition.name});
        const QList<Stop> stops = stopsOf(edition);
        // Stops the test before the indexes below are taken modulo the number of stops, which must
        // not be zero.
        ASSERT_GT(stops.size(), 40);
        // Across town between stops of the whole network, and from points off the streets.
        QSet<QString> seen;
        // The multipliers spread the pairs over the whole list, yet pick the same ones on every
        // run with the same data. The first pair is stops 0 and 29; with 150 stops, k = 3 gives
        // 111 and 188 % 150 = 38.
        for (qsizetype k = 0; k < 12; ++k)
            seen += checkJourneys(stops[(k * 37) % stops.size()].at, stops[(k * 53 + 29) % stops.size()].at,
                                  QStringLiteral("public_transport,walk,bicycle,road"));
        // The offsets are in degrees, latitude first. At the first edition's latitude the start
        // lies about 1.4 km north and 1.5 km west of the centre. Subtracting the negative
        // longitude moves the end east, to about 2.1 km south and 2.5 km east.
        seen +=
            checkJourneys(edition.centre + QPointF(0.013, -0.017), edition.centre - QPointF(0.0189, -0.028),
                          QStringLiteral("public_transport,walk,bicycle,road"));
        EXPECT_TRUE(seen.contains(QStringLiteral("walk")) && seen.contains(QStringLiteral("bicycle")) &&
                    seen.contains(QStringLiteral("road")));
        // Intersects what was seen with the three kinds of ride and asks for two of them,
        // whichever they are, since not every edition's pairs need use all three.
        EXPECT_GE(
            (seen & QSet<QString>{QStringLiteral("train"), QStringLiteral("tram"), QStringLiteral("bus")})
                .size(),
            2);

        // From wharf to wharf the ferry is the way.
        QList<QPointF> wharves;
        for (const Stop& stop : stops)
            if (stop.type == u"ferry_stop")
                wharves.append(stop.at);
        ASSERT_GE(wharves.size(), 2);
        // Takes the first and last wharf in the order of the stops answer. With public transport
        // as the only type asked for, a ferry leg has to be among the legs returned.
        EXPECT_TRUE(checkJourneys(wharves.first(), wharves.last(), QStringLiteral("public_transport"))
                        .contains(QStringLiteral("ferry")));
    }
}

} // namespace
