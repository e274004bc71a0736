#include "backend_fixture.h"
#include "sample_city.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

// A dense city: the centre of the sample city filled with as many stops, car parks and kerbside
// stretches as a real centre holds, so that what grows faster than the work shows against it.

namespace {

const QTimeZone kZone("Australia/Melbourne");

sample::SampleCity city(double density, quint64 seed = 1)
{
    return {sample::CityPlan::builtIn(QStringLiteral("lumra")), kZone, seed, density};
}

} // namespace

TEST(DenseCity, HoldsARealCentresStopsAndParkingAtDensityOne)
{
    const sample::SampleCity plain(sample::CityPlan::builtIn(QStringLiteral("lumra")), kZone, 1);
    const sample::SampleCity dense(sample::CityPlan::builtIn(QStringLiteral("lumra")), kZone, 1, 1.0);
    EXPECT_EQ(dense.stops().size(), sample::SampleCity::centreStops);
    EXPECT_EQ(dense.carParks().size(), sample::SampleCity::centreParkingFeatures);
    const auto offStreet = std::count_if(dense.carParks().begin(), dense.carParks().end(),
                                         [](const sample::CarPark& park) { return !park.onStreet; });
    EXPECT_NEAR(double(offStreet) / double(dense.carParks().size()), 3.0 / 8, 0.01);

    // The plan's own come first and stay as they were; the added ones lie in the centre, on its streets.
    for (qsizetype i = 0; i < plain.stops().size(); ++i)
        ASSERT_EQ(dense.stops()[i].name, plain.stops()[i].name) << i;
    for (qsizetype i = 0; i < plain.carParks().size(); ++i)
        ASSERT_EQ(dense.carParks()[i].id, plain.carParks()[i].id) << i;
    const auto near = [&](sample::GeoPoint p, double beyond) {
        return sample::wire::distanceMeters(dense.centre(), p) <=
               sample::SampleCity::denseReachMetres + beyond;
    };
    for (qsizetype i = plain.stops().size(); i < dense.stops().size(); ++i) {
        const sample::TransitStop& stop = dense.stops()[i];
        EXPECT_TRUE(near(stop.position, 1)) << stop.id.toStdString();
        EXPECT_LT(dense.streets().nearest(stop.position, false).meters, 1) << stop.id.toStdString();
        EXPECT_FALSE(stop.name.isEmpty());
    }
    for (qsizetype i = plain.carParks().size(); i < dense.carParks().size(); ++i) {
        const sample::CarPark& park = dense.carParks()[i];
        // A stretch runs up to 60 m on from its spot.
        EXPECT_TRUE(near(park.position, park.onStreet ? 60 : 1)) << park.id.toStdString();
        QList<sample::GeoPoint> points{park.position};
        for (const auto& line : park.lines)
            points += line;
        for (const sample::GeoPoint& p : points)
            EXPECT_LT(dense.streets().nearest(p, false).meters, park.polygons.isEmpty() ? 1 : 9)
                << park.id.toStdString();
    }

    // Every id names one stop or one car park, as the details endpoints look them up.
    QSet<QString> ids;
    for (const sample::TransitStop& stop : dense.stops())
        ids.insert(stop.id);
    EXPECT_EQ(ids.size(), dense.stops().size());
    ids.clear();
    for (const sample::CarPark& park : dense.carParks())
        ids.insert(park.id);
    EXPECT_EQ(ids.size(), dense.carParks().size());

    // Each added route runs along its way from its first stop to its last, each stop a vertex of it.
    for (qsizetype r = plain.routes().size(); r < dense.routes().size(); ++r) {
        const sample::TransitRoute& route = dense.routes()[r];
        ASSERT_GE(route.stops.size(), 2) << route.id.toStdString();
        ASSERT_EQ(route.stopVertices.size(), route.stops.size());
        EXPECT_EQ(route.stopVertices.first(), 0);
        EXPECT_EQ(route.stopVertices.last(), route.path.size() - 1);
        EXPECT_TRUE(std::is_sorted(route.stopVertices.begin(), route.stopVertices.end(), [](int a, int b) {
            return a <= b;
        })) << route.id.toStdString();
        for (qsizetype k = 0; k < route.stops.size(); ++k) {
            const sample::GeoPoint at = route.path[route.stopVertices[k]];
            EXPECT_LT(sample::wire::distanceMeters(at, dense.stops()[route.stops[k]].position), 0.01);
        }
    }
}

// Below the plan's own numbers, or at none, the city is its plan's; the numbers grow with the density.
TEST(DenseCity, TheDensityScalesWhatTheCentreHolds)
{
    const sample::SampleCity plain = city(0);
    for (const double density : {0.0, 0.01}) {
        const sample::SampleCity same = city(density);
        EXPECT_EQ(same.stops().size(), plain.stops().size()) << density;
        EXPECT_EQ(same.carParks().size(), plain.carParks().size()) << density;
        EXPECT_EQ(same.routes().size(), plain.routes().size()) << density;
    }
    const sample::SampleCity tenth = city(0.1);
    EXPECT_EQ(tenth.carParks().size(), 500);
    EXPECT_EQ(tenth.stops().size(), std::max<qsizetype>(200, plain.stops().size()));
}

class DenseCityAnswers : public BackendFixture {
protected:
    QByteArray centreParking()
    {
        // About the view the map first shows around the centre.
        const Reply reply =
            get(QStringLiteral("/api/parking/locations?type=parking&location=-37.81245,144.95951"
                               "&bound.north=-37.80245&bound.east=144.97151&bound.south=-37.82245&bound.west="
                               "144.94751&zoom=14"));
        EXPECT_EQ(reply.status, 200);
        return reply.body;
    }
};

TEST_F(DenseCityAnswers, TheCentresAnswersHoldThousandsThatOpenAndRepeatFromTheSeed)
{
    startBackend({QStringLiteral("--density"), QStringLiteral("1")});
    const QByteArray first = centreParking();
    const QJsonArray features = QJsonDocument::fromJson(first).object().value(u"features").toArray();
    EXPECT_GT(features.size(), 4000);
    // Each kind's farthest one opens with its details.
    for (const char* kind : {"off_street", "on_street"}) {
        QString id;
        for (const QJsonValue& value : features) {
            const QJsonObject properties = value.toObject().value(u"properties").toObject();
            if (properties.value(u"type").toString() == QLatin1String(kind))
                id = properties.value(u"id").toString();
        }
        ASSERT_FALSE(id.isEmpty()) << kind;
        const Reply details =
            get(QStringLiteral("/api/parking/locations/") + QLatin1String(kind) + u'/' + id);
        EXPECT_EQ(details.status, 200) << kind;
        EXPECT_EQ(details.json().value(u"id").toString(), id);
    }

    // A stop of a local route has its departures, on that route.
    const Reply stops = get(QStringLiteral(
        "/api/points-of-interest?type=bus_stop&location=-37.81245,144.95951&radius=1000&zoom=16&limit=500"));
    ASSERT_EQ(stops.status, 200);
    const QJsonArray near = stops.json().value(u"features").toArray();
    EXPECT_EQ(near.size(), 500);
    QString local;
    for (const QJsonValue& stop : near) {
        const QJsonObject properties = stop.toObject().value(u"properties").toObject();
        const QJsonArray routes =
            properties.value(u"point-of-interest-details").toObject().value(u"routes").toArray();
        if (!routes.isEmpty() && routes[0].toObject().value(u"id").toString().startsWith(u"R-C")) {
            local = properties.value(u"id").toString();
            break;
        }
    }
    ASSERT_FALSE(local.isEmpty());
    const Reply departures =
        get(QStringLiteral("/api/points-of-interest/") + local + QStringLiteral("/departures?limit=5"));
    ASSERT_EQ(departures.status, 200) << departures.body.toStdString();
    EXPECT_FALSE(departures.json().value(u"departures").toArray().isEmpty());

    // The same seed, the same city; another seed, another.
    startBackend({QStringLiteral("--density"), QStringLiteral("1")});
    EXPECT_EQ(centreParking(), first);
    startBackend(
        {QStringLiteral("--density"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("2")});
    EXPECT_NE(centreParking(), first);
}

namespace {

// Every name, address and place of a city, as text: a draw made in a different order changes it.
std::string fingerprint(const sample::SampleCity& city)
{
    QByteArray text;
    const auto at = [](sample::GeoPoint p) {
        return QByteArray::number(p.lat, 'g', 17) + ',' + QByteArray::number(p.lon, 'g', 17);
    };
    for (const auto& stop : city.stops())
        text += stop.id.toUtf8() + '|' + stop.name.toUtf8() + '|' + at(stop.position) + '\n';
    for (const auto& place : city.places())
        text += place.id.toUtf8() + '|' + place.name.toUtf8() + '|' + place.address.toUtf8() + '|' +
                at(place.position) + '\n';
    for (const auto& park : city.carParks())
        text += park.id.toUtf8() + '|' + park.name.toUtf8() + '|' + park.address.toUtf8() + '|' +
                at(park.position) + '\n';
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().toStdString();
}

} // namespace

// The sample city is made from its seed alone: the same on every machine and whatever compiler built
// the backend (the tests name its places), plain and dense, in each city.
TEST(SampleCityFromItsSeed, IsTheSameWhateverBuiltIt)
{
    struct Case {
        const char* edition;
        double density;
        const char* expected;
    };
    const Case cases[] = {
        {"lumra", 0, "1adb50ea85d0af1c500bc4982485fe3fd22dfa9c"},
        {"qorin", 0, "cd18b4bf925ae659f0b30336bf8add69c542340c"},
        {"lumra", 0.1, "f62384e66c789cd0dc1dcd50499f62c3bb738c88"},
    };
    for (const Case& c : cases) {
        const sample::SampleCity made(sample::CityPlan::builtIn(QString::fromLatin1(c.edition)), kZone, 1,
                                      c.density);
        EXPECT_EQ(fingerprint(made), c.expected) << c.edition << " at density " << c.density;
    }
}
