/*
 * Draws one sample scene on the map engine in several styles and saves the frames as PNGs, then
 * puts the quick item in a window and checks its drawing, its input handling and its use from QML.
 * Style loading finishes only when the fixture's scheduler runs, so a test loads a style, runs the
 * scheduler until idle and only then adds to the style or reads from the frame. The scene is built
 * after each such load because a newly loaded style doesn't carry over sources, layers and images
 * added at runtime.
 */
#include "map_fixture.h"
#include "mapkit/map_item.h"
#include "support/qml_harness.h"

#include <QDir>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <memory>
#include <random>

using namespace mapkit;

namespace {

QString screenshotPath(const QString& name)
{
    // QImage::save makes no directories, so the folder has to exist before the path is used.
    // mkpath also succeeds when it is already there, so calling this for every picture is fine.
    QDir().mkpath(QStringLiteral(LUMRA_SCREENSHOT_DIR));
    return QStringLiteral(LUMRA_SCREENSHOT_DIR "/mapkit-%1.png").arg(name);
}

QImage marker(QColor color, int w = 26, int h = 26)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill the corners around the circle would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(color);
    // The inset leaves room for the outline. At 26 by 26 the ellipse spans 2 to 24, and the pen of
    // width 2 reaches one pixel further, 1 to 25, so it isn't clipped at the edge.
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    return image;
}

// The sample scene: stops as annotations, a clustered parking source with price labels, a walking and
// a tram journey line below the road labels, a dropped pin, the position marker.
void buildScene(MapEngine& engine, const LatLng& city)
{
    Style& style = engine.style();
    style.addImage("tram_stop", marker(QColor(0x78, 0xbe, 0x20)));
    style.addImage("bus_stop", marker(QColor(0xff, 0x82, 0x00)));
    style.addImage("rate", marker(QColor(0x00, 0x5e, 0xb8), 30, 30));

    auto stops = engine.makePointAnnotationManager("POIShapeSourceIdentifier");
    QList<PointAnnotation> stopList;
    // The fixed seed gives the same scene on each run with the same standard library. The stops
    // and the parking places draw from this one generator, so adding a draw or changing the order
    // moves everything that comes after it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> dLat(-0.006, 0.006), dLon(-0.004, 0.004);
    for (int i = 0; i < 14; ++i) {
        PointAnnotation a({city.latitude + dLat(rng), city.longitude + dLon(rng)}, QString("stop-%1").arg(i));
        a.iconImage = i % 2 ? "tram_stop" : "bus_stop";
        stopList.append(a);
    }
    stops->setAnnotations(stopList);

    FeatureList parks;
    for (int i = 0; i < 40; ++i) {
        // Shrunk and shifted so that the places crowd together and form clusters: latitude offsets
        // run from -0.0066 to 0.0006 and longitude offsets from -0.0004 to 0.0044, mostly south
        // and east of the city point.
        const LatLng at{city.latitude + dLat(rng) * 0.6 - 0.003, city.longitude + dLon(rng) * 0.6 + 0.002};
        // Text, colour and size travel with the feature and are read by the icon layer through
        // "get". The price goes from $4 at i = 0 to $12 at i = 8 and starts over at i = 9.
        parks.push_back(Feature{QString("%1,%2").arg(at.latitude).arg(at.longitude),
                                QJsonObject{{"type", "rate"},
                                            {"note", QString("$%1").arg(4 + i % 9)},
                                            {"noteColor", "#ffffff"},
                                            {"noteFontSize", 11}},
                                Geometry::point(at)});
    }
    style.addSource("POIShapeSourceParkingIdentifier", {true, 28, 13}, parks);
    // This filter is the opposite of the one on the next two layers. A single place has no
    // "cluster" property, so "get" yields null, which differs from true, and the place is drawn
    // here; a cluster is drawn by the other two.
    style.addLayerJson(
        QJsonObject{{"id", "POIUnclusteredIconParkingIdentifier"},
                    {"type", "symbol"},
                    {"source", "POIShapeSourceParkingIdentifier"},
                    {"filter", QJsonArray{"!=", QJsonArray{"get", "cluster"}, true}},
                    {"layout", QJsonObject{{"icon-image", QJsonArray{"match", QJsonArray{"get", "type"},
                                                                     "rate", "rate", "notprovided"}},
                                           {"icon-allow-overlap", true},
                                           {"text-field", QJsonArray{"get", "note"}},
                                           {"text-size", QJsonArray{"get", "noteFontSize"}},
                                           {"text-font", QJsonArray{"Inter Bold"}}}},
                    {"paint", QJsonObject{{"text-color", QJsonArray{"get", "noteColor"}}}}});
    // The step gives radius 14 below 20 points, 15.4 from 20 and 16.8 from 50. With 40 places in
    // the source, even a cluster of them all gets 15.4.
    style.addLayerJson(QJsonObject{
        {"id", "POIClusteredCircleParkingIdentifier"},
        {"type", "circle"},
        {"source", "POIShapeSourceParkingIdentifier"},
        {"filter", QJsonArray{"==", QJsonArray{"get", "cluster"}, true}},
        {"paint", QJsonObject{{"circle-color", "#5c6bc0"},
                              {"circle-opacity", 0.75},
                              {"circle-radius",
                               QJsonArray{"step", QJsonArray{"get", "point_count"}, 14, 20, 15.4, 50, 16.8}},
                              {"circle-stroke-color", "rgba(255,255,255,0.75)"},
                              {"circle-stroke-width", 2}}}});
    // Added after the circle layer so that the count is painted over the circle and not hidden by
    // it.
    style.addLayerJson(QJsonObject{
        {"id", "POIClusteredNumberParkingIdentifier"},
        {"type", "symbol"},
        {"source", "POIShapeSourceParkingIdentifier"},
        {"filter", QJsonArray{"==", QJsonArray{"get", "cluster"}, true}},
        {"layout", QJsonObject{{"text-field", QJsonArray{"get", "point_count"}}, {"text-size", 16}}},
        {"paint", QJsonObject{{"text-color", "#ffffff"}}}});

    // Layer ids are listed from the bottom up, so the first match is the lowest road label, and a
    // line placed below it lies under all of them. The result is empty when the style has no such
    // layer.
    const QString roadLabel = [&] {
        for (const QString& id : style.layerIds())
            if (id.startsWith("road-label"))
                return id;
        return QString();
    }();
    auto addRoute = [&](const QString& id, QList<LatLng> points, const QString& colour, bool walk) {
        style.addSource(id, {}, {Feature{id, {}, Geometry::lineString(points)}});
        // Widths grow with the zoom and hold still outside 14 to 18. At zoom 15 the walking line
        // is 3.75 wide and the other 9; at 12.5 they stay at 3 and 6.
        QJsonObject paint{
            {"line-color", colour},
            {"line-width",
             walk ? QJsonArray{"interpolate", QJsonArray{"linear"}, QJsonArray{"zoom"}, 14, 3, 18, 6}
                  : QJsonArray{"interpolate", QJsonArray{"linear"}, QJsonArray{"zoom"}, 14, 6, 18, 18}}};
        if (walk)
            paint.insert("line-dasharray", QJsonArray{3, 2.5});
        // Each route goes directly below the same label layer, so a later route lies above an
        // earlier one. Without a road label the line goes on top of everything.
        style.addLayerJson(QJsonObject{{"id", id},
                                       {"type", "line"},
                                       {"source", id},
                                       {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
                                       {"paint", paint}},
                           roadLabel.isEmpty() ? LayerPosition::top() : LayerPosition::below(roadLabel));
    };
    addRoute("polyline-1",
             {{city.latitude + 0.004, city.longitude - 0.003},
              {city.latitude + 0.004, city.longitude},
              {city.latitude + 0.0015, city.longitude}},
             "#6b6b6b", true);
    // Starts at the point where the walking line ends, so the two join into one journey.
    addRoute("polyline-2",
             {{city.latitude + 0.0015, city.longitude},
              {city.latitude - 0.002, city.longitude + 0.0004},
              {city.latitude - 0.0055, city.longitude + 0.003}},
             "#78be20", false);

    auto pins = engine.makePointAnnotationManager("pinOnMap");
    PointAnnotation pin({city.latitude - 0.001, city.longitude - 0.0025});
    // The pin brings its own picture, unlike the stops, which name images that were added to the
    // style beforehand.
    pin.setImage(marker(QColor(0xe5, 0x39, 0x35), 24, 34), "pin");
    // Puts the bottom edge of the 34 pixel high picture on the coordinate instead of its centre.
    pin.iconAnchor = IconAnchor::Bottom;
    pins->setAnnotations({pin});
}

// An empty subclass, so that these tests run under a suite name of their own while sharing the
// fixture's engine and scheduler.
class Screenshots : public MapFixture {};

TEST_F(Screenshots, EngineFramesOfTheSampleScene)
{
    struct Shot {
        StyleUri uri;
        double zoom, bearing, pitch;
        const char* name;
    };
    for (const Shot& shot : {Shot{StyleUri::standardLight(), 15, 0, 0, "standard-light"},
                             Shot{StyleUri::cyclingDark(), 15, 0, 0, "cycling-dark"},
                             Shot{StyleUri::cyclingLight(), 16, 30, 45, "cycling-light-pitched"},
                             Shot{StyleUri::standardLight(), 12.5, 0, 0, "standard-light-clusters"}}) {
        engine->loadStyle(shot.uri);
        scheduler.runUntilIdle();
        ASSERT_TRUE(engine->isStyleLoaded());
        buildScene(*engine, kCity);
        engine->location().setPuck(PuckOptions{true, {}, 1});
        Location here;
        // Off the camera's centre on purpose: a marker drawn simply in the middle of the frame
        // would miss the pixel checked below.
        here.coordinate = {kCity.latitude - 0.0005, kCity.longitude + 0.0012};
        engine->location().locationProviderDidUpdate({here});
        engine->setCamera(CameraOptions{kCity, {}, shot.zoom, shot.bearing, shot.pitch});
        const QImage image = engine->renderImage();
        ASSERT_TRUE(image.save(screenshotPath(shot.name)));
        // The position marker's blue is where the position is.
        const QColor puck = image.pixelColor(engine->pointFor(here.coordinate).toPoint());
        // Both bounds are needed: white passes the first with a blue of 255 and fails only the
        // second.
        EXPECT_GT(puck.blue(), 150) << shot.name;
        EXPECT_LT(puck.red(), 100) << shot.name;
    }
}

TEST_F(Screenshots, TheQuickItemDrawsTheSameScene)
{
    // The item has an engine of its own, so the fixture's scheduler has to be the main one before
    // the item is made; otherwise runUntilIdle would not finish that engine's loading.
    rx::ScopedMainScheduler main(scheduler);
    // Qt takes the graphics API into account only if it is set before the window's scene graph
    // starts. The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.resize(390, 844);
    // Declared after the window so that it is destroyed first and leaves its parent by itself; in
    // the other order the window would delete an object that lives on the stack.
    MapItem item(window.contentItem());
    item.setSize(QSizeF(390, 844));
    item.engine().loadStyle(StyleUri::standardDark());
    scheduler.runUntilIdle();
    buildScene(item.engine(), kCity);
    item.engine().setCamera(CameraOptions{kCity, {}, 15.5, 0.0, 0.0});
    window.show();
    const QImage grabbed = window.grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    ASSERT_TRUE(grabbed.save(screenshotPath("item-standard-dark")));
    // Holds at a device pixel ratio of 1; at 2 the grab would be 780 by 1688.
    EXPECT_EQ(grabbed.size(), QSize(390, 844));
}

TEST_F(Screenshots, TheQuickItemTurnsMouseTouchAndWheelIntoGestures)
{
    rx::ScopedMainScheduler main(scheduler);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.resize(390, 844);
    MapItem item(window.contentItem());
    item.setSize(QSizeF(390, 844));
    item.engine().loadStyle(StyleUri::standardLight());
    scheduler.runUntilIdle();
    item.engine().setCamera(CameraOptions{kCity, {}, 15.0, 0.0, 0.0});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Declared before the subscriptions, whose callbacks refer to it, so that it outlives them.
    std::vector<std::string> log;
    auto began = item.engine().onGestureBegan([&](const GestureEvent& e) {
        log.push_back(e.type == GestureType::SingleTap ? "began tap"
                      : e.type == GestureType::Pinch   ? "began pinch"
                                                       : "began other");
    });
    auto ended = item.engine().onGestureEnded([&](const GestureEvent& e) {
        log.push_back(e.type == GestureType::SingleTap ? "ended tap"
                      : e.type == GestureType::Pinch   ? "ended pinch"
                                                       : "ended other");
    });
    auto held = item.engine().onLongPress([&](LongPressState s, QPointF) {
        log.push_back(s == LongPressState::Began ? "long began" : "long ended");
    });

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"began tap", "ended tap"}));

    log.clear();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 100));
    // Moves the scheduler's time while the button is down, with no real waiting. The exact log
    // also shows that a press held this long isn't reported as a tap on release.
    scheduler.advance(600);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"long began", "long ended"}));

    log.clear();
    const double zoom = item.engine().cameraState().zoom;
    // The test owns the device it makes.
    const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    // Each statement sends one touch event when its temporary is destroyed. The fingers start 100
    // apart and end 200 apart, and doubling the distance is log2(200 / 100) = 1 zoom level.
    QTest::touchEvent(&window, touch.get()).press(0, QPoint(145, 422)).press(1, QPoint(245, 422));
    QTest::touchEvent(&window, touch.get()).stationary(0).move(1, QPoint(345, 422));
    QTest::touchEvent(&window, touch.get()).release(0, QPoint(145, 422)).release(1, QPoint(345, 422));
    EXPECT_NEAR(item.engine().cameraState().zoom, zoom + 1, 1e-6);
    EXPECT_EQ(log, (std::vector<std::string>{"began pinch", "ended pinch"}));

    log.clear();
    const QPointF at(60, 700);
    // Read before the wheel turns. The point is far from the centre, so a zoom about the centre
    // would move another coordinate under it and fail the checks below.
    const LatLng under = item.engine().coordinateFor(at);
    // A wheel notch is 120 units, so 480 is four notches, worth one zoom level here. The expected
    // zoom + 2 includes the level the pinch added.
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 480), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&window, &wheel);
    EXPECT_NEAR(item.engine().cameraState().zoom, zoom + 2, 1e-6);
    const LatLng now = item.engine().coordinateFor(at);
    EXPECT_NEAR(now.latitude, under.latitude, 1e-9);
    EXPECT_NEAR(now.longitude, under.longitude, 1e-9);
}

// The map screen's module registers the item under its own name; any registration must find in it what
// QML needs to make, place and size it.
TEST_F(Screenshots, QmlMakesAndLaysOutTheItemOnceItIsRegistered)
{
    rx::ScopedMainScheduler main(scheduler);
    // Has to come before the QML is loaded, as the import is resolved then.
    qmlRegisterType<MapItem>("Lumra.MapkitTest", 1, 0, "MapItem");
    testsupport::QmlHarness qml;
    ASSERT_TRUE(qml.loadData(R"(
import QtQuick
import Lumra.MapkitTest

Item {
    width: 390
    height: 844
    MapItem {
        objectName: "map"
        anchors.fill: parent
        anchors.topMargin: 44
    }
}
)")) << qml.errors().toStdString();
    auto* map = qobject_cast<MapItem*>(qml.find("map"));
    ASSERT_NE(map, nullptr);
    // The top margin of 44 comes off the height of 844, and the engine must have been told the
    // size that is left.
    EXPECT_EQ(map->engine().viewportSize(), QSizeF(390, 800));
    map->engine().loadStyleJson(
        R"({"layers": [{"id": "bg", "type": "background", "paint": {"background-color": "#204060"}}]})");
    scheduler.runUntilIdle();
    ASSERT_TRUE(map->engine().isStyleLoaded());
    // Hidden so that no ornament can cover the pixels compared below.
    map->engine().setOrnaments(Ornaments{{OrnamentVisibility::Hidden, OrnamentCorner::TopLeft, {}},
                                         {OrnamentVisibility::Hidden, OrnamentCorner::TopLeft, {}},
                                         {OrnamentVisibility::Hidden, OrnamentCorner::TopLeft, {}}});
    const QImage grabbed = qml.window()->grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    qml.saveScreenshot("mapkit-item-from-qml");
    EXPECT_EQ(grabbed.pixelColor(195, 500), QColor(0x20, 0x40, 0x60));
    // One pixel under the margin's edge at 44, so this and the check at 20 pin down where the map
    // begins.
    EXPECT_EQ(grabbed.pixelColor(195, 45), QColor(0x20, 0x40, 0x60));
    EXPECT_NE(grabbed.pixelColor(195, 20), QColor(0x20, 0x40, 0x60)) << "the map starts below the margin";
}

} // namespace
