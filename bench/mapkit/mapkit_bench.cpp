/*
 * Times the map engine's clustering, frame rendering, hit queries and marker listing over
 * synthetic data around one city centre. The random generators are seeded with constants, so runs
 * built against the same standard library measure the same features. Scene and ParkingScene each
 * own a virtual scheduler and an engine, load the style, run the scheduler until idle and only
 * then add images, sources and layers. A benchmark builds its data or scene before its timed loop;
 * the loop then either repeats one query on an unchanged frame or changes the zoom so that the
 * frame has to be made again. main sets up an offscreen Qt application first, as the scenes paint
 * images.
 */
#include "mapkit/cluster_index.h"
#include "mapkit/map_engine.h"
#include "mapkit/projection.h"
#include "rx/virtual_scheduler.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

using namespace mapkit;

namespace {

const LatLng kCity{-37.8124517, 144.9595111};
// Shared by the projection, both engines and the target image, so that they agree on where a point
// falls.
const QSizeF kView(390, 844);

// 5,000 points in a box of about 22 km around the city centre.
std::vector<QPointF> cityPoints(int n)
{
    // The braces around each coordinate pair below fix the order of the draws, latitude before
    // longitude, so the sequence does not depend on the compiler.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> lat(-0.099, 0.099), lon(-0.125, 0.125);
    std::vector<QPointF> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(
            Projection::unitFromCoordinate({kCity.latitude + lat(rng), kCity.longitude + lon(rng)}));
    return out;
}

void BM_ClusterIndex5000(benchmark::State& state)
{
    const auto points = cityPoints(5000);
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time includes freeing the index as well
        // as clustering.
        ClusterIndex index(points, {28, 0, 13});
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_ClusterIndex5000)->Unit(benchmark::kMillisecond);

void BM_ClusterQueryViewport(benchmark::State& state)
{
    // Built once outside the loop, leaving only the query to be timed.
    const ClusterIndex index(cityPoints(5000), {28, 0, 13});
    const Projection p(CameraState{kCity, {}, 12, 0, 0}, kView);
    // The query box must be in the unit coordinates the index was filled with, so two opposite
    // screen corners are taken back through the plane to unit space.
    const QPointF tl = p.unitFromPlane(p.planeFromScreen({0, 0}));
    const QPointF br = p.unitFromPlane(p.planeFromScreen({kView.width(), kView.height()}));
    const QRectF box(tl, br);
    for (auto _ : state) {
        auto items = index.items(box, 12);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_ClusterQueryViewport)->Unit(benchmark::kMicrosecond);

// The bundled light style, 2,000 stop symbols (drawn even where they overlap) and 50 journey lines.
struct Scene {
    // Must stay declared before the engine, which is constructed with it: members are initialised
    // in this order and destroyed in reverse.
    rx::VirtualScheduler scheduler;
    MapEngine engine{scheduler, kView};

    Scene()
    {
        engine.loadStyle(StyleUri::standardLight());
        // Runs what the style load has queued before anything is added to the style.
        scheduler.runUntilIdle();
        QImage icon(24, 24, QImage::Format_ARGB32_Premultiplied);
        // A new QImage of a given size holds uninitialised pixels, and the circle leaves the
        // corners untouched.
        icon.fill(Qt::transparent);
        {
            // The inner block ends the painter before the icon is handed to the style.
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xff, 0x82, 0x00));
            p.setPen(QPen(Qt::white, 2));
            // The 2-wide pen reaches 1 beyond the rectangle, so the circle spans 1 to 23 and is
            // not cut off in the 24-pixel image.
            p.drawEllipse(QRectF(2, 2, 20, 20));
        }
        Style& style = engine.style();
        // The name has to equal the stops' "type" property, because the layer's icon-image looks
        // the image up by that value.
        style.addImage("bus_stop", icon);
        std::mt19937 rng(5);
        // About 945 m north and south but only 310 m east and west at this latitude: a tall box,
        // like the view.
        std::uniform_real_distribution<double> dLat(-0.0085, 0.0085), dLon(-0.0035, 0.0035);
        FeatureList stops;
        for (int i = 0; i < 2000; ++i)
            stops.push_back(
                Feature{QString::number(i), QJsonObject{{"type", "bus_stop"}},
                        Geometry::point({kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)})});
        style.addSource("stops", {}, std::move(stops));
        style.addLayerJson(QJsonObject{{"id", "stops"},
                                       {"type", "symbol"},
                                       {"source", "stops"},
                                       {"layout", QJsonObject{{"icon-image", QJsonArray{"get", "type"}},
                                                              {"icon-allow-overlap", true}}}});
        // Journey legs of ten points each, about 40 m apart: a few hundred metres of street.
        std::uniform_real_distribution<double> stepLat(-0.00035, 0.00035), stepLon(-0.00045, 0.00045);
        for (int l = 0; l < 50; ++l) {
            QList<LatLng> points;
            LatLng at{kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)};
            for (int k = 0; k < 10; ++k) {
                points.append(at);
                // The point is stored before the step is taken, so a line begins at its drawn
                // start and the tenth step goes unused.
                at = {at.latitude + stepLat(rng), at.longitude + stepLon(rng)};
            }
            const QString id = QString("polyline-%1").arg(l);
            style.addSource(id, {}, {Feature{id, {}, Geometry::lineString(points)}});
            // One source and one layer per journey, so the style gains 50 line layers, not one
            // layer with 50 features. The width runs linearly from 6 at zoom 14 to 18 at zoom 18,
            // so at zoom 15 it is 6 + 12 / 4 = 9.
            style.addLayerJson(
                QJsonObject{
                    {"id", id},
                    {"type", "line"},
                    {"source", id},
                    {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
                    {"paint", QJsonObject{{"line-color", "#78be20"},
                                          {"line-width", QJsonArray{"interpolate", QJsonArray{"linear"},
                                                                    QJsonArray{"zoom"}, 14, 6, 18, 18}}}}},
                LayerPosition::below("road-label-major"));
        }
        engine.setCamera(CameraOptions{kCity, {}, 15.0, 0.0, 0.0});
    }
};

void BM_RenderFrame2000(benchmark::State& state)
{
    Scene scene;
    QImage image(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    // Equal to the scene's zoom, so the first iteration already moves the camera, to 15.001.
    // Comparing doubles exactly works here because only these two literals are ever assigned.
    double zoom = 15;
    for (auto _ : state) {
        // A new camera each frame, so that the layout is made afresh as while panning.
        zoom = zoom == 15 ? 15.001 : 15;
        scene.engine.setCamera(CameraOptions{{}, {}, zoom, {}, {}});
        QPainter painter(&image);
        scene.engine.render(painter);
    }
}
BENCHMARK(BM_RenderFrame2000)->Unit(benchmark::kMillisecond);

void BM_HitQuery(benchmark::State& state)
{
    Scene scene;
    // One frame is made before timing and the camera then stays put, so the iterations all query
    // the same frame.
    scene.engine.frame();
    const QPointF at = scene.engine.pointFor(kCity);
    for (auto _ : state) {
        auto result = scene.engine.renderedFeaturesAt(at, 4);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_HitQuery)->Unit(benchmark::kMicrosecond);

// The parking view of a dense city centre as the map screen draws it, at street level: car parks (a
// pin with its price, clustered further out) and on-street stretches (short lines), three to five,
// spread over the view.
struct ParkingScene {
    rx::VirtualScheduler scheduler;
    MapEngine engine{scheduler, kView};

    explicit ParkingScene(int features)
    {
        engine.loadStyle(StyleUri::standardLight());
        scheduler.runUntilIdle();
        // Has to come before the corners are read below, since they depend on the camera.
        engine.setCamera(CameraOptions{kCity, {}, 15.0, 0.0, 0.0});
        QImage pin(36, 44, QImage::Format_ARGB32_Premultiplied);
        pin.fill(QColor(0x1c, 0x2f, 0x5e));
        Style& style = engine.style();
        style.addImage("rate", pin);
        // Corners of the view as places, so that every feature lies inside it.
        const LatLng topLeft = engine.coordinateFor({0, 0});
        const LatLng bottomRight = engine.coordinateFor({kView.width(), kView.height()});
        std::mt19937 rng(7);
        // Latitude falls towards the bottom of the screen, so the bottom corner gives the lower
        // bound; a distribution needs its bounds in ascending order.
        std::uniform_real_distribution<double> lat(bottomRight.latitude, topLeft.latitude),
            lon(topLeft.longitude, bottomRight.longitude), step(-0.0008, 0.0008);
        // Whole cents, shown with two decimals: 1250 becomes "$12.50", and prices run from $2.00
        // to $40.00.
        std::uniform_int_distribution<int> cents(200, 4000);
        // Multiplied before dividing, as 3 / 8 alone would be 0 in integers. For 500 features this
        // gives 187 car parks and leaves 313 streets.
        const int carParks = features * 3 / 8;
        FeatureList parks;
        for (int i = 0; i < carParks; ++i)
            parks.push_back(Feature{QString("P-%1").arg(i),
                                    QJsonObject{{"type", "rate"},
                                                {"note", QString("$%1").arg(cents(rng) / 100.0, 0, 'f', 2)},
                                                {"noteFontSize", 12}},
                                    Geometry::point({lat(rng), lon(rng)})});
        style.addSource("parking", {true, 28, 13}, std::move(parks));
        // The car parks above carry no "cluster" property, so for them this test fails and the
        // "!=" filter passes. A feature of the source therefore belongs either to the pins or to
        // the cluster layers, not to both.
        const QJsonArray clustered{"==", QJsonArray{"get", "cluster"}, true};
        style.addLayerJson(
            QJsonObject{{"id", "car-parks"},
                        {"type", "symbol"},
                        {"source", "parking"},
                        {"filter", QJsonArray{"!=", QJsonArray{"get", "cluster"}, true}},
                        {"layout", QJsonObject{{"icon-image", QJsonArray{"get", "type"}},
                                               {"icon-allow-overlap", true},
                                               {"text-allow-overlap", false},
                                               {"text-field", QJsonArray{"get", "note"}},
                                               {"text-size", QJsonArray{"get", "noteFontSize"}}}}});
        style.addLayerJson(
            QJsonObject{{"id", "clusters"},
                        {"type", "circle"},
                        {"source", "parking"},
                        {"filter", clustered},
                        {"paint", QJsonObject{{"circle-radius", 14}, {"circle-stroke-width", 2}}}});
        style.addLayerJson(
            QJsonObject{{"id", "cluster-counts"},
                        {"type", "symbol"},
                        {"source", "parking"},
                        {"filter", clustered},
                        {"layout", QJsonObject{{"text-field", QJsonArray{"get", "point_count"}}}}});
        FeatureList streets;
        // Goes on from the car park count, so the two kinds add up to exactly the number asked
        // for; with 500, the ids run from S-187 to S-499.
        for (int i = carParks; i < features; ++i) {
            QList<LatLng> points;
            LatLng at{lat(rng), lon(rng)};
            for (int k = 0; k < 5; ++k) {
                points.append(at);
                // Latitude moves by a quarter of a draw, at most about 22 m against 70 m in
                // longitude, so the stretches run mainly east and west.
                at = {at.latitude + step(rng) / 4, at.longitude + step(rng)};
            }
            streets.push_back(Feature{QString("S-%1").arg(i), {}, Geometry::lineString(points)});
        }
        style.addSource("streets", {}, std::move(streets));
        // Placed relative to "car-parks", so that layer has to be added first.
        style.addLayerJson(QJsonObject{{"id", "street-lines"},
                                       {"type", "line"},
                                       {"source", "streets"},
                                       {"paint", QJsonObject{{"line-width", 6}}}},
                           LayerPosition::below("car-parks"));
    }
    // A new camera, so that the next query meets a frame laid out afresh, as after an answer or a move.
    void newFrame()
    {
        m_zoom = m_zoom == 15 ? 15.001 : 15;
        engine.setCamera(CameraOptions{{}, {}, m_zoom, {}, {}});
        // Makes the frame here, while the callers have timing paused, so that its cost stays out
        // of their figures.
        engine.frame();
    }

private:
    // Starts at the constructor's zoom, so that even the first newFrame() changes the camera.
    double m_zoom = 15;
};

// The markers a frame draws, with where a tap reaches each, as the marker list reads them after each
// change of the frame; the layout itself is made beforehand.
void BM_DrawnMarkers(benchmark::State& state)
{
    ParkingScene scene(int(state.range(0)));
    std::size_t markers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.newFrame();
        state.ResumeTiming();
        // Limited to the "parking" source, so street lines are not counted; the size kept is that
        // of the last iteration.
        markers = scene.engine.drawnMarkers({"parking"}).size();
    }
    // An empty result would give a fast but meaningless time, so it is reported as an error.
    if (markers == 0)
        state.SkipWithError("no marker was drawn");
    state.counters["markers"] = double(markers);
    // Items are the features put into the scene, streets included, not the markers found.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DrawnMarkers)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
// A view full many times over: how it grows once nearly every marker lies under others.
BENCHMARK(BM_DrawnMarkers)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A tap on the same view: the features under a point of a frame laid out afresh.
void BM_TapOnAFreshFrame(benchmark::State& state)
{
    ParkingScene scene(int(state.range(0)));
    const QPointF middle(kView.width() / 2, kView.height() / 2);
    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.newFrame();
        state.ResumeTiming();
        hits = scene.engine.renderedFeaturesAt(middle, 4).features.size();
    }
    // Zero is a valid result here, as nothing need lie under the middle of the view; the counter
    // shows how much the timed query found.
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_TapOnAFreshFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment. It must precede the application
    // object, whose constructor picks the platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Qt has already taken its own options out of argv; this call removes the benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
