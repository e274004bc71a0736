/*
 * Checks a painter that keeps a picture of the map and reuses it while the camera moves. The
 * fixture builds a dense map and paints it two ways into images: through the kept picture, and
 * afresh from the engine as the reference. Tests move the camera, paint a frame and compare the
 * two, then let scheduled time pass until the map counts as at rest. While moving, small
 * differences of smoothing are allowed; at rest the images must be identical. Counters for
 * repaints and for pictures made show whether the picture was really reused.
 */
#include "map_fixture.h"
#include "mapkit/kept_frame.h"

#include <QPainter>
#include <cstdlib>
#include <functional>
#include <random>

using namespace mapkit;

namespace {

// A dense centre: areas, streets of every width with round ends, dashed paths, car parks as circles,
// stop icons that may overlap and prices that may not, spread well past the view and its margin.
class KeptFrames : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        loadStyle();
        // With the ornaments hidden, the images compared hold only the map itself.
        Ornaments none;
        none.logo.visibility = none.compass.visibility = none.scaleBar.visibility =
            OrnamentVisibility::Hidden;
        engine->setOrnaments(none);
        // The callback is how a repaint is asked for; here it merely counts, so a test has to call
        // frame() itself to paint.
        kept = std::make_unique<KeptFrame>(*engine, scheduler, [this] { ++repaints; });
    }

    void addShapes()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> dLat(-0.03, 0.03), dLon(-0.03, 0.03), step(-0.002, 0.002);
        FeatureList areas, streets;
        for (int i = 0; i < 60; ++i) {
            const LatLng c{kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)};
            QList<LatLng> ring{c,
                               {c.latitude + 0.002, c.longitude + step(rng)},
                               {c.latitude + step(rng), c.longitude + 0.003},
                               c};
            // Kinds run 0, 1, 2. The fill colour matches 0 and 1 by name, and 2 takes the fallback
            // at the end.
            areas.push_back(Feature{i, QJsonObject{{"kind", i % 3}}, Geometry::multiPolygon({{ring}})});
        }
        for (int i = 0; i < 400; ++i) {
            QList<LatLng> line{{kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)}};
            for (int v = 0; v < 5; ++v)
                line.append({line.last().latitude + step(rng), line.last().longitude + step(rng)});
            // Widths go from 0.5 to 4.5 in steps of a half, repeating every nine streets. Every
            // seventh street is a path, 58 of the 400, and is left to the dashed layer.
            streets.push_back(Feature{i, QJsonObject{{"width", 0.5 + (i % 9) * 0.5}, {"path", i % 7 == 0}},
                                      Geometry::lineString(line)});
        }
        engine->style().addSource("areas", {}, std::move(areas));
        engine->style().addSource("streets", {}, std::move(streets));
        engine->style().addLayerJson(
            QJsonObject{{"id", "areas"},
                        {"type", "fill"},
                        {"source", "areas"},
                        {"paint", QJsonObject{{"fill-color", QJsonArray{"match", QJsonArray{"get", "kind"}, 0,
                                                                        "#c8e6c9", 1, "#bbdefb", "#eeeeee"}},
                                              {"fill-outline-color", "#9e9e9e"}}}});
        // This layer and the next share one source; their opposite filters put each street in
        // exactly one of them.
        engine->style().addLayerJson(QJsonObject{
            {"id", "streets"},
            {"type", "line"},
            {"source", "streets"},
            {"filter", QJsonArray{"!=", QJsonArray{"get", "path"}, true}},
            {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
            {"paint", QJsonObject{{"line-color", "#607d8b"}, {"line-width", QJsonArray{"get", "width"}}}}});
        engine->style().addLayerJson(
            QJsonObject{{"id", "paths"},
                        {"type", "line"},
                        {"source", "streets"},
                        {"filter", QJsonArray{"==", QJsonArray{"get", "path"}, true}},
                        {"paint", QJsonObject{{"line-color", "#8d6e63"},
                                              {"line-width", 1.5},
                                              {"line-dasharray", QJsonArray{2, 1}}}}});
    }

    void addMarkers(bool prices)
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> dLat(-0.02, 0.02), dLon(-0.02, 0.02);
        FeatureList parks, stops;
        // Prices run from $2 to $14 and repeat every 13 car parks.
        for (int i = 0; i < 1500; ++i)
            parks.push_back(point({kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)}, i,
                                  QJsonObject{{"price", QString("$%1").arg(2 + i % 13)}}));
        for (int i = 0; i < 300; ++i)
            stops.push_back(point({kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)}, i));
        engine->style().addImage("stop", icon(14, 14, QColor(0xff, 0x82, 0x00)));
        engine->style().addSource("parking", {}, std::move(parks));
        engine->style().addSource("stops", {}, std::move(stops));
        engine->style().addLayerJson(QJsonObject{{"id", "car-parks"},
                                                 {"type", "circle"},
                                                 {"source", "parking"},
                                                 {"paint", QJsonObject{{"circle-radius", 4},
                                                                       {"circle-color", "#005eb8"},
                                                                       {"circle-stroke-width", 1},
                                                                       {"circle-stroke-color", "#ffffff"}}}});
        // Price labels may not overlap, so which ones show depends on their neighbours, and that
        // can change with where the view is cut. Tests that compare frames in mid-move therefore
        // leave them out.
        if (prices)
            engine->style().addLayerJson(QJsonObject{
                {"id", "prices"},
                {"type", "symbol"},
                {"source", "parking"},
                {"layout", QJsonObject{{"text-field", QJsonArray{"get", "price"}}, {"text-size", 11}}},
                {"paint", QJsonObject{{"text-color", "#1a237e"}}}});
        engine->style().addLayerJson(
            QJsonObject{{"id", "stops"},
                        {"type", "symbol"},
                        {"source", "stops"},
                        {"layout", QJsonObject{{"icon-image", "stop"}, {"icon-allow-overlap", true}}}});
    }

    QImage painted(const std::function<void(QPainter&)>& paint, double deviceScale = 1) const
    {
        // The image is sized in device pixels: a 390 by 844 view at scale 2 needs 780 by 1688.
        // Setting the ratio before the painter opens lets painting go on in view points.
        QImage image(engine->viewportSize().toSize() * deviceScale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(deviceScale);
        // A new QImage holds undefined pixels, so without the fill any spot left unpainted could
        // differ between two images at random.
        image.fill(Qt::black);
        QPainter painter(&image);
        paint(painter);
        return image;
    }
    QImage frame(double deviceScale = 1)
    {
        // Painting this way changes what the kept frame remembers, such as drewKept() and keeps(),
        // so checks of those speak of the latest call.
        return painted([this](QPainter& p) { kept->paint(p); }, deviceScale);
    }
    QImage fresh(double deviceScale = 1) const
    {
        // Goes straight to the engine and leaves the kept frame's state alone, so it can be called
        // between frames without disturbing a test.
        return painted([this](QPainter& p) { engine->render(p); }, deviceScale);
    }

    void settle()
    {
        // Lets exactly the resting time pass, then runs the work that has come due, the repaint
        // included.
        scheduler.advance(KeptFrame::kSettle);
        scheduler.runUntilIdle();
    }

    std::unique_ptr<KeptFrame> kept;
    int repaints = 0;
};

// A location source that reports nothing by itself: starting and stopping do nothing, and a
// position arrives when a test calls tell(). Register it with the engine first, since tell() goes
// straight through the delegate pointer, which is null until then and is not owned here.
class StillProvider : public LocationProvider {
public:
    void setDelegate(LocationProviderDelegate* d) override { delegate = d; }
    LocationOptions options() const override { return {}; }
    void setOptions(const LocationOptions&) override {}
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
    void tell(LatLng at)
    {
        Location location;
        location.coordinate = at;
        delegate->locationProviderDidUpdate({location});
    }

    LocationProviderDelegate* delegate = nullptr;
};

// Pixels that differ by more than a step of smoothing, away from the view's edges: where an edge cuts a
// thin line, the line's smoothed steps start from the cut, so a line the view cuts elsewhere may come
// out a pixel apart beside the edge.
int differing(const QImage& a, const QImage& b)
{
    // Images of different size give more than any real count could. A check for no difference then
    // fails and a check for some difference passes, which the change of the view's size relies on.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    constexpr int edge = 24;
    int count = 0;
    for (int y = edge; y < a.height() - edge; ++y) {
        // Both images are made by painted() in a 32-bit format, so a row can be read as one QRgb
        // for each pixel.
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // One channel is enough to count a pixel, and the limit itself is allowed: a difference of
        // 12 passes, 13 counts.
        for (int x = edge; x < a.width() - edge; ++x)
            if (std::abs(qRed(pa[x]) - qRed(pb[x])) > 12 || std::abs(qGreen(pa[x]) - qGreen(pb[x])) > 12 ||
                std::abs(qBlue(pa[x]) - qBlue(pb[x])) > 12 || std::abs(qAlpha(pa[x]) - qAlpha(pb[x])) > 12)
                ++count;
    }
    return count;
}

struct Move {
    const char* name;
    std::function<void(MapEngine&)> apply;
    // Whether the frames drawn while it lasts come from the kept picture.
    bool kept;
};

// Off the middle of the view, so a zoom about it also shifts the map.
const QPointF kFinger(195, 260);

TEST_F(KeptFrames, OnceAMoveRestsTheFrameIsTheMapDrawnAfreshAtEveryDeviceScale)
{
    // The moves run in this order and each starts where the last one rested; the pan after the
    // turn needs the turned map. The final move returns to the city at zoom 15, unturned and flat,
    // so the second device scale begins from a known camera.
    const Move kMoves[] = {
        {"a short pan",
         [](MapEngine& e) {
             e.panBy({-36, -12});
         },
         true},
        {"a pan back",
         [](MapEngine& e) {
             e.panBy({48, 16});
         },
         true},
        {"a pan past the margin",
         [](MapEngine& e) {
             e.panBy({-700, 900});
         },
         true},
        {"a wheel step in", [](MapEngine& e) { e.zoomBy(std::exp2(0.25), kFinger); }, true},
        {"a wheel step out", [](MapEngine& e) { e.zoomBy(std::exp2(-0.25), kFinger); }, true},
        {"a zoom out past the picture", [](MapEngine& e) { e.zoomBy(0.55, kFinger); }, true},
        {"a zoom in of three levels", [](MapEngine& e) { e.zoomBy(8, kFinger); }, true},
        {"a turn", [](MapEngine& e) { e.rotateBy(20); }, false},
        {"a pan of the turned map",
         [](MapEngine& e) {
             e.panBy({30, 30});
         },
         true},
        {"a tilt",
         [](MapEngine& e) {
             e.setCamera(CameraOptions{{}, {}, {}, {}, 40.0});
         },
         false},
        {"an eased move back",
         [](MapEngine& e) {
             e.easeTo(CameraOptions{kCity, {}, 15.0, 0.0, 0.0}, std::chrono::milliseconds(300));
         },
         false},
    };
    addShapes();
    addMarkers(true);
    for (double deviceScale : {1.0, 2.0}) {
        SCOPED_TRACE(deviceScale);
        (void)frame(deviceScale);
        for (const Move& move : kMoves) {
            SCOPED_TRACE(move.name);
            // Each step of a move is a frame drawn while it lasts, then the camera rests.
            for (int step = 0; step < 3; ++step) {
                // Applied three times, so effects add up: the quarter-level wheel steps come to
                // 0.75 of a level, and zooming by 0.55 leaves about a sixth of the scale.
                move.apply(*engine);
                scheduler.advance(20);
                (void)frame(deviceScale);
                // The flag is checked on a move's first frame only. The eased move is left out, so
                // its flag is never read.
                if (step == 0 && std::string(move.name) != "an eased move back") {
                    EXPECT_EQ(kept->drewKept(), move.kept);
                }
            }
            const int before = repaints;
            // Must be read before time passes and the next frame is painted, as it tells whether
            // the last moving frame came from the kept picture.
            const bool drewKept = kept->drewKept();
            scheduler.advance(600);
            scheduler.runUntilIdle();
            EXPECT_FALSE(kept->moving());
            // A last frame already drawn afresh needs no repaint; one drawn from the picture needs
            // exactly one, to replace it with the sharp map.
            EXPECT_EQ(repaints - before, drewKept ? 1 : 0)
                << "a repaint once it rests, when it drew the kept picture";
            const QImage rested = frame(deviceScale);
            EXPECT_FALSE(kept->drewKept());
            // Compared exactly, without the allowance differing() makes: at rest no trace of the
            // scaled or shifted picture may remain.
            EXPECT_TRUE(rested == fresh(deviceScale));
        }
    }
}

TEST_F(KeptFrames, APanDrawsTheKeptPictureShiftedAsTheMapWouldBeDrawn)
{
    // Shapes and markers that may all overlap are drawn the same wherever the view's edges lie.
    addShapes();
    addMarkers(false);
    (void)frame();
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        // Steps go back and forth, by -12 or 7 across and -4 or 9 down. After twelve the map has
        // moved only -30 and 4, and never more than 37 across, so one picture can serve the whole
        // pan.
        engine->panBy(QPointF(step % 2 ? -12 : 7, step % 3 ? -4 : 9));
        const QImage moving = frame();
        ASSERT_TRUE(kept->drewKept());
        EXPECT_EQ(differing(moving, fresh()), 0);
    }
    // Counts every picture made since the set-up, so the frame before the pan is included.
    EXPECT_EQ(kept->keeps(), 1) << "one picture for the whole pan";
    const int repaintsBefore = repaints;
    settle();
    EXPECT_EQ(repaints, repaintsBefore + 1);
    EXPECT_TRUE(frame() == fresh());

    // A map left at rest lets its picture go, and the next move makes one again.
    scheduler.advance(KeptFrame::kKeepAtRest - KeptFrame::kSettle);
    scheduler.runUntilIdle();
    EXPECT_TRUE(kept->holdsPicture()) << "kept while the next move may still come";
    scheduler.advance(KeptFrame::kSettle);
    scheduler.runUntilIdle();
    EXPECT_FALSE(kept->holdsPicture());
    const int keepsAtRest = kept->keeps();
    engine->panBy(QPointF(-10, 5));
    const QImage moving = frame();
    EXPECT_TRUE(kept->drewKept());
    // Exactly one more: the dropped picture is made again once for the new move.
    EXPECT_EQ(kept->keeps(), keepsAtRest + 1);
    EXPECT_EQ(differing(moving, fresh()), 0);
}

// A change of what the map draws shows in the very next frame, while the camera still moves, and in
// the frames after it.
TEST_F(KeptFrames, NoChangeOfWhatIsDrawnIsHiddenByTheKeptPicture)
{
    addShapes();
    addMarkers(false);
    // Builds a short diagonal row of 40 car parks to replace the 1500 random ones. The shift moves
    // the whole row, so the second answer differs from the first in place, not in number or
    // identifiers.
    const auto answer = [](double latitudeShift) {
        FeatureList parks;
        for (int i = 0; i < 40; ++i)
            parks.push_back(
                point({kCity.latitude + latitudeShift + i * 0.0002, kCity.longitude - 0.003 + i * 0.00015},
                      1000 + i));
        return parks;
    };
    // The changes pile up on one map in this order, and none is undone. Each must alter visible
    // pixels on top of those before it.
    const std::pair<const char*, std::function<void(MapEngine&)>> changes[] = {
        {"a new parking answer", [&](MapEngine& e) { e.style().setSourceData("parking", answer(0)); }},
        {"another parking answer", [&](MapEngine& e) { e.style().setSourceData("parking", answer(-0.002)); }},
        {"the dark appearance",
         [](MapEngine& e) {
             e.style().setLayerProperty("background", "background-color", "#202124");
             e.style().setLayerProperty("streets", "line-color", "#9aa0a6");
         }},
        {"a filter",
         [](MapEngine& e) {
             // Replaces the layer's earlier filter, so paths 1.5 wide are now drawn as streets
             // too. That width belongs to every ninth street.
             e.style().setLayerFilter("streets", QJsonArray{"==", QJsonArray{"get", "width"}, 1.5});
         }},
        {"a layer gone", [](MapEngine& e) { e.style().removeLayer("areas"); }},
        {"a layer added",
         [](MapEngine& e) {
             e.style().addLayerJson(
                 QJsonObject{{"id", "wide"},
                             {"type", "line"},
                             {"source", "streets"},
                             {"paint", QJsonObject{{"line-color", "#e53935"}, {"line-width", 6}}}});
         }},
        {"a picture replaced",
         [](MapEngine& e) {
             // The same image name with another colour: the layer's own settings stay as they
             // were, so the change has to be noticed through the image.
             e.style().addImage("stop", MapFixture::icon(14, 14, QColor(0x78, 0xbe, 0x20)));
         }},
        {"the view's size", [](MapEngine& e) { e.setViewportSize(QSizeF(430, 700)); }},
    };
    (void)frame();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Puts the kept picture to use first; without that, the check that it hides nothing would
        // prove nothing.
        engine->panBy({-20, -8});
        const QImage before = frame();
        ASSERT_TRUE(kept->drewKept());
        change(*engine);
        // No time has passed since the pan, so this frame still belongs to the move, as the check
        // below confirms.
        const QImage changed = frame();
        EXPECT_TRUE(kept->moving());
        EXPECT_EQ(differing(changed, fresh()), 0);
        // Guards the test itself: had the change altered nothing visible, matching the fresh map
        // would be no evidence.
        EXPECT_GT(differing(changed, before), 0);
        // The next step must draw from a kept picture again, and that picture must already contain
        // the change.
        engine->panBy({16, 6});
        EXPECT_EQ(differing(frame(), fresh()), 0);
        EXPECT_TRUE(kept->drewKept());
    }
    settle();
    EXPECT_TRUE(frame() == fresh());
}

// A walker's position comes every second while the map moves under a finger: the marker on top is drawn
// on each frame over the kept picture, which is not made again for it; a marker with layers over it is
// in the picture, which is made again when it moves.
TEST_F(KeptFrames, ThePositionMarkerMovesOverAMovingMapOnEveryFrame)
{
    addShapes();
    addMarkers(false);
    // Held here as well as given to the engine, so the test can go on sending positions through
    // it.
    auto provider = std::make_shared<StillProvider>();
    engine->location().overrideLocationProvider(provider);
    engine->location().setPuck(PuckOptions{true, {}, 1});
    // A first position before the first frame, so the marker is already on the map when a picture
    // is made.
    provider->tell(kCity);
    (void)frame();
    for (const bool markerOnTop : {true, false}) {
        SCOPED_TRACE(markerOnTop);
        // The new layer goes on top of the marker and stays, which is why the case with the marker
        // on top has to run first.
        if (!markerOnTop)
            engine->style().addLayerJson(QJsonObject{{"id", "over"},
                                                     {"type", "line"},
                                                     {"source", "streets"},
                                                     {"paint", QJsonObject{{"line-color", "#e53935"}}}});
        engine->panBy({-10, -4});
        (void)frame();
        // Counted only after a moving frame has been drawn, so the picture needed for the added
        // layer or the new move is not charged to the marker.
        const int keeps = kept->keeps();
        for (int second = 1; second <= 4; ++second) {
            provider->tell({kCity.latitude + 0.0004 * second, kCity.longitude - 0.0003 * second});
            // Position and camera change together, so a marker left behind in the picture or
            // shifted twice would show as differing pixels.
            engine->panBy({-12, -4});
            EXPECT_EQ(differing(frame(), fresh()), 0);
            EXPECT_TRUE(kept->drewKept());
        }
        // Four positions cost no new picture when the marker is drawn over it, and one each, 4 in
        // all, when it lies beneath a layer.
        EXPECT_EQ(kept->keeps() - keeps, markerOnTop ? 0 : 4);
    }
}

} // namespace
