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
const QSizeF kView(390, 844);

// 5,000 points in a box of about 22 km around the city centre.
std::vector<QPointF> cityPoints(int n)
{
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
        ClusterIndex index(points, {28, 0, 13});
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_ClusterIndex5000)->Unit(benchmark::kMillisecond);

void BM_ClusterQueryViewport(benchmark::State& state)
{
    const ClusterIndex index(cityPoints(5000), {28, 0, 13});
    const Projection p(CameraState{kCity, {}, 12, 0, 0}, kView);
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
    rx::VirtualScheduler scheduler;
    MapEngine engine{scheduler, kView};

    Scene()
    {
        engine.loadStyle(StyleUri::standardLight());
        scheduler.runUntilIdle();
        QImage icon(24, 24, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xff, 0x82, 0x00));
            p.setPen(QPen(Qt::white, 2));
            p.drawEllipse(QRectF(2, 2, 20, 20));
        }
        Style& style = engine.style();
        style.addImage("bus_stop", icon);
        std::mt19937 rng(5);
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
                at = {at.latitude + stepLat(rng), at.longitude + stepLon(rng)};
            }
            const QString id = QString("polyline-%1").arg(l);
            style.addSource(id, {}, {Feature{id, {}, Geometry::lineString(points)}});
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
    scene.engine.frame();
    const QPointF at = scene.engine.pointFor(kCity);
    for (auto _ : state) {
        auto result = scene.engine.renderedFeaturesAt(at, 4);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_HitQuery)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
