/*
 * Renders the map at phone size in light and dark styles, saves each picture as a PNG, then asks
 * the engine which layers were drawn at chosen places. The first test fetches stops, parking and a
 * journey from the backend once and lays the same data over both appearances. The second needs no
 * backend and takes its places from the reference city file. Within each round the order matters:
 * load the style, run the scheduler until idle, add content, set the camera, render, and only then
 * query.
 */
#include "backend_fixture.h"
#include "mapkit/geojson_reader.h"
#include "mapkit/map_engine.h"
#include "mapkit/style_uri.h"
#include "rx/virtual_scheduler.h"
#include "wire_checks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>

// The sample city as the map screen shows it: the bundled style's reference city with the sample
// backend's stops, kerbside parking and a tram journey on top, in both appearances, saved for review.

using namespace mapkit;
using namespace wirecheck;

namespace {

// Latitude comes first. Both cameras centre here, and the bike lanes are picked by their distance
// from it. The backend requests use the same place rounded to five decimals.
const LatLng kCentre{-37.8124517, 144.9595111};

// The name becomes part of the file name: "lumra-light" gives sample-city-lumra-light.png.
QString screenshotPath(const QString& name)
{
    // QImage::save does not create missing directories, so the directory is made before the path
    // is handed out. mkpath also succeeds when it already exists, so repeated calls do no harm.
    QDir().mkpath(QStringLiteral(LUMRA_SCREENSHOT_DIR));
    return QStringLiteral(LUMRA_SCREENSHOT_DIR "/sample-city-%1.png").arg(name);
}

// The app's own stop pictures, by the stop type the backend sends.
QImage stopIcon(const QString& type)
{
    // Built once, on the first call. A new stop type needs an entry here, since value() gives an
    // empty string for an unlisted one and the path then names no picture.
    static const QHash<QString, QString> files = {
        {QStringLiteral("train_station"), QStringLiteral("POI_Map_Icon_Train")},
        {QStringLiteral("vline_station"), QStringLiteral("POI_Map_IconRegional_Train")},
        {QStringLiteral("tram_stop"), QStringLiteral("POI_Map_Icon_Tram")},
        {QStringLiteral("bus_stop"), QStringLiteral("POI_Map_Icon_Bus")},
        {QStringLiteral("night_bus_stop"), QStringLiteral("POI_Map_Night_Bus")},
        {QStringLiteral("ferry_stop"), QStringLiteral("POI_Map_Icon_Ferry_Stop")},
    };
    return QImage(QStringLiteral(LUMRA_IMAGES_DIR "/") + files.value(type) + QStringLiteral(".svg"));
}

class CityScreenshots : public BackendFixture {};

TEST_F(CityScreenshots, TheSampleStopsOnTheReferenceCityInBothAppearances)
{
    // Written latitude,longitude as the query expects, the reverse of the order in the GeoJSON
    // that comes back.
    const QString at = QStringLiteral("-37.81245,144.95951");
    const QJsonArray stops = get(QStringLiteral("/api/points-of-interest?type=all&location=") + at +
                                 QStringLiteral("&radius=4000&zoom=14"))
                                 .json()
                                 .value(u"features")
                                 .toArray();
    // A failed or empty answer becomes an empty array through toArray(), so it stops the test here
    // and not later as a puzzling count of stops in view.
    ASSERT_GT(stops.size(), 30);
    const QJsonArray parking =
        get(QStringLiteral("/api/parking/locations?type=parking&location=") + at +
            QStringLiteral(
                "&bound.north=-37.79&bound.east=144.98&bound.south=-37.83&bound.west=144.94&zoom=15"))
            .json()
            .value(u"features")
            .toArray();
    // The departure time is fixed in the request. The plus sign of its offset is written %2B
    // because a bare plus in a query can be read as a space.
    const QJsonArray journeys =
        get(QStringLiteral("/api/journeys?from=-37.80657,144.95160&to=-37.80594,144.96660"
                           "&departAt=2026-03-02T08:00:00%2B11:00&favourPaths=paths&profile=maas_fastest"
                           "&transportTypes=public_transport"))
            .json()
            .value(u"journeys")
            .toArray();
    // Without this, first() on the empty array would give an undefined value, no legs would be
    // drawn and the picture would still be saved.
    ASSERT_FALSE(journeys.isEmpty());

    for (const auto& [uri, name] : {std::pair{StyleUri::standardLight(), QStringLiteral("lumra-light")},
                                    std::pair{StyleUri::standardDark(), QStringLiteral("lumra-dark")}}) {
        SCOPED_TRACE(name.toStdString());
        // Declared before the engine built on it, so it is destroyed after the engine. Each
        // appearance gets a fresh pair, and no source or layer carries over.
        rx::VirtualScheduler scheduler;
        MapEngine engine(scheduler, QSizeF(390, 844));
        engine.loadStyle(uri);
        scheduler.runUntilIdle();
        ASSERT_TRUE(engine.isStyleLoaded());
        Style& style = engine.style();

        // Kerbside parking and the journey go below the street names, as the app places its lines.
        FeatureList kerbs;
        // Points are left out because a line layer has nothing to draw for them. A feature the
        // reader cannot turn into a value is skipped too.
        for (const QJsonValue& value : parking) {
            const QJsonObject feature = value.toObject();
            if (feature.value(u"geometry").toObject().value(u"type").toString() == u"Point")
                continue;
            if (const auto read = GeoJsonReader::readFeature(feature))
                kerbs.push_back(*read);
        }
        style.addSource(QStringLiteral("kerbs"), {}, kerbs);
        style.addLayerJson(QJsonObject{{"id", "ONStreet"},
                                       {"type", "line"},
                                       {"source", "kerbs"},
                                       {"paint", QJsonObject{{"line-color", "#005eb8"}, {"line-width", 4}}}},
                           LayerPosition::below(QStringLiteral("road-label-major")));
        const QJsonArray legs = journeys.first().toObject().value(u"legs").toArray();
        // Each leg has its own source and layer, polyline-0, polyline-1 and so on, because the
        // paint differs between walks and rides.
        for (qsizetype l = 0; l < legs.size(); ++l) {
            const QJsonObject leg = legs[l].toObject();
            const bool walk = leg.value(u"type").toString() == u"walk";
            const QString id = QStringLiteral("polyline-%1").arg(l);
            // The lambda runs at once to build the line. Decoded points carry latitude in x and
            // longitude in y.
            style.addSource(id, {}, {Feature{id, {}, Geometry::lineString([&] {
                                                 QList<LatLng> points;
                                                 for (const QPointF& p :
                                                      decodePolyline(leg.value(u"polyline").toString()))
                                                     points.append({p.x(), p.y()});
                                                 return points;
                                             }())}});
            QJsonObject paint{{"line-color", walk ? "#6b6b6b" : "#78be20"}, {"line-width", walk ? 3 : 6}};
            if (walk)
                paint.insert("line-dasharray", QJsonArray{3, 2.5});
            style.addLayerJson(
                QJsonObject{{"id", id},
                            {"type", "line"},
                            {"source", id},
                            {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
                            {"paint", paint}},
                LayerPosition::below(QStringLiteral("road-label-major")));
        }

        auto markers = engine.makePointAnnotationManager(QStringLiteral("POIShapeSourceIdentifier"));
        QList<PointAnnotation> annotations;
        // Keeps the true coordinates while the markers may be shifted. The street check below
        // needs these, as a shifted marker can stand off its street.
        QList<LatLng> positions;
        QSet<QString> placed;
        for (const QJsonValue& value : stops) {
            const QJsonObject feature = value.toObject();
            const QString type = feature.value(u"properties").toObject().value(u"type").toString();
            const QJsonArray c = feature.value(u"geometry").toObject().value(u"coordinates").toArray();
            positions.append({c[1].toDouble(), c[0].toDouble()});
            // Stops at one place stacked northwards, as the map screen shows them.
            LatLng point = positions.last();
            // QString::number keeps six significant digits, so kCentre's key is -37.8125_144.96
            // and close neighbours can share one. A step of 0.0002 is two units of the latitude's
            // last digit, so each step changes the key: the next is -37.8123.
            while (placed.contains(QString::number(point.latitude) + u'_' + QString::number(point.longitude)))
                point.latitude += 0.0002;
            // Records the shifted place, so a third stop with the same key moves past the second.
            placed.insert(QString::number(point.latitude) + u'_' + QString::number(point.longitude));
            PointAnnotation marker(point, feature.value(u"id").toString());
            marker.setImage(stopIcon(type), type);
            annotations.append(marker);
        }
        markers->setAnnotations(annotations);
        // Set before rendering and before pointFor, as screen positions depend on the camera. The
        // zoom matches the one in the stops request.
        engine.setCamera(CameraOptions{kCentre, {}, 14.0, 0.0, 0.0});
        const QImage image = engine.renderImage();
        ASSERT_TRUE(image.save(screenshotPath(name)));

        // Every stop in view stands on a street the style draws.
        int inView = 0;
        for (const LatLng& p : positions) {
            const QPointF point = engine.pointFor(p);
            // The rectangle must match the engine's size above. Stops outside it are not in the
            // picture and cannot be checked.
            if (!QRectF(QPointF(0, 0), QSizeF(390, 844)).contains(point))
                continue;
            ++inView;
            const FeatureQueryResult hits = engine.renderedFeaturesAt(point, 1);
            // The prefix keeps this test's own layers, ONStreet and polyline-N, from passing as
            // streets.
            EXPECT_TRUE(std::any_of(hits.features.begin(), hits.features.end(),
                                    [](const QueriedFeature& f) { return f.layerId.startsWith(u"road-"); }))
                << p.latitude << "," << p.longitude;
        }
        // With no stop in view the loop above would check nothing and pass.
        EXPECT_GT(inView, 20);
    }
}

TEST(CityCyclingMap, TheBikeLanesOfTheTownAreDrawn)
{
    QFile file(QStringLiteral(LUMRA_REFERENCE_CITY));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Middles of the town's bike lanes (the features near its centre).
    QList<LatLng> middles;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(u"features").toArray()) {
        const QJsonObject feature = value.toObject();
        if (feature.value(u"properties").toObject().value(u"class") != QStringLiteral("bike-lane"))
            continue;
        const QJsonArray line = feature.value(u"geometry").toObject().value(u"coordinates").toArray();
        const QJsonArray a = line.first().toArray();
        const QJsonArray b = line.last().toArray();
        // Halfway between the two ends, with GeoJSON's longitude-first pairs swapped: longitudes
        // 144.95 and 144.97 give 144.96. The point is sure to lie on the lane only if the lane
        // runs straight.
        const LatLng middle{(a[1].toDouble() + b[1].toDouble()) / 2, (a[0].toDouble() + b[0].toDouble()) / 2};
        if (std::abs(middle.latitude - kCentre.latitude) < 0.03 &&
            std::abs(middle.longitude - kCentre.longitude) < 0.03)
            middles.append(middle);
    }
    // An unreadable document or a renamed class would leave the list empty and the checks below
    // with nothing to test. A change to the lanes near the centre of the reference city needs a
    // new count here.
    ASSERT_EQ(middles.size(), 2);
    for (const auto& [uri, name] :
         {std::pair{StyleUri::cyclingLight(), QStringLiteral("lumra-cycling-light")},
          std::pair{StyleUri::cyclingDark(), QStringLiteral("lumra-cycling-dark")}}) {
        SCOPED_TRACE(name.toStdString());
        rx::VirtualScheduler scheduler;
        MapEngine engine(scheduler, QSizeF(390, 844));
        engine.loadStyle(uri);
        scheduler.runUntilIdle();
        ASSERT_TRUE(engine.isStyleLoaded());
        engine.setCamera(CameraOptions{kCentre, {}, 14.0, 0.0, 0.0});
        ASSERT_TRUE(engine.renderImage().save(screenshotPath(name)));
        for (const LatLng& middle : middles) {
            const FeatureQueryResult hits = engine.renderedFeaturesAt(engine.pointFor(middle), 2);
            // The exact layer id is required, so the street beneath a lane does not count as the
            // lane.
            EXPECT_TRUE(
                std::any_of(hits.features.begin(), hits.features.end(),
                            [](const QueriedFeature& f) { return f.layerId == u"bike-safety-lanes"; }))
                << middle.latitude << "," << middle.longitude;
        }
    }
}

} // namespace
