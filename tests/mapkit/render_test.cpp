/*
 * Paints the engine into images and compares the pixels with a picture obtained another way. Icons
 * are compared with the frame's own pictures drawn one by one, areas off the view with the bare
 * map, and a small view with the middle of a larger one. The references rely on the same camera,
 * the same device scale and no ornaments, which the fixture hides. Random layouts use fixed seeds,
 * so a run can be repeated.
 */
#include "map_fixture.h"

#include <QPainter>
#include <random>

using namespace mapkit;

namespace {

// A marker picture made for a denser screen: odd sizes, soft edges and see-through parts, so that any
// difference in how it is scaled shows.
QImage denseIcon(int w, int h, double ratio, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is confined to this block so that it has finished with the image before the
        // image is changed further and returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 200), 3));
        QRadialGradient fill(QPointF(w / 3.0, h / 3.0), w / 2.0);
        fill.setColorAt(0, color);
        fill.setColorAt(1, QColor(0, 0, 0, 90));
        p.setBrush(fill);
        p.drawEllipse(QRectF(2, 2, w - 4.5, h - 3.5));
    }
    // Set after painting, so the drawing above is in raw pixels. A picture 53 pixels wide at ratio
    // 2 then covers 26.5 points, a size that does not fall on whole points.
    image.setDevicePixelRatio(ratio);
    return image;
}

class Rendering : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        // Ornaments would be painted over the map and upset the comparisons, which expect map
        // content only.
        Ornaments none;
        none.logo.visibility = none.compass.visibility = none.scaleBar.visibility =
            OrnamentVisibility::Hidden;
        engine->setOrnaments(none);
    }

    // The frame as drawn on a screen of this device scale.
    QImage rendered(double deviceScale) const
    {
        // The image has the view's size in device pixels, so scale 1.5 gives 585 by 1266. With the
        // ratio set before the painter opens, the engine still draws in points.
        QImage image(engine->viewportSize().toSize() * deviceScale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(deviceScale);
        // Black under a white map background makes any spot the engine leaves unpainted stand out.
        image.fill(Qt::black);
        QPainter painter(&image);
        engine->render(painter);
        return image;
    }
};

TEST_F(Rendering, IconsOfAnyDensityLookTheSameAsWhenDrawnOneByOneAtEveryDeviceScale)
{
    loadStyle();
    // Four densities, each with its own size, so one layer has to scale its icons by different
    // amounts in a single frame.
    const std::pair<const char*, QImage> icons[] = {
        {"double", denseIcon(53, 57, 2, QColor(0x78, 0xbe, 0x20))},
        {"triple", denseIcon(83, 79, 3, QColor(0xff, 0x82, 0x00))},
        {"plain", denseIcon(25, 27, 1, QColor(0x00, 0x5e, 0xb8))},
        {"half", denseIcon(41, 41, 1.5, QColor(0x9e, 0x1f, 0x63))},
    };
    FeatureList stops;
    std::mt19937 rng(11);
    // At zoom 15 these ranges are about 236 points up or down and 93 sideways, so every stop is
    // inside the view.
    std::uniform_real_distribution<double> dLat(-0.004, 0.004), dLon(-0.002, 0.002);
    for (int i = 0; i < 120; ++i)
        stops.push_back(point({kCity.latitude + dLat(rng), kCity.longitude + dLon(rng)}, i,
                              QJsonObject{{"icon", icons[i % 4].first}}));
    for (const auto& [name, image] : icons)
        engine->style().addImage(name, image);
    engine->style().addSource("stops", {}, std::move(stops));
    // Each stop names its own picture through its "icon" property. Overlap has to be allowed, or
    // collisions among 120 crowded stops would remove many of them.
    engine->style().addLayerJson(QJsonObject{
        {"id", "stops"},
        {"type", "symbol"},
        {"source", "stops"},
        {"layout", QJsonObject{{"icon-image", QJsonArray{"get", "icon"}}, {"icon-allow-overlap", true}}}});

    // Each scale after the others, so that a picture scaled for one scale would show at the next.
    for (double deviceScale : {1.0, 2.0, 3.0, 1.5, 1.0}) {
        SCOPED_TRACE(deviceScale);
        QImage expected(engine->viewportSize().toSize() * deviceScale, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(deviceScale);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            // Stands in for the style's white background layer, which the loop below does not
            // draw.
            painter.fillRect(QRectF(QPointF(), engine->viewportSize()), Qt::white);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            int drawn = 0;
            for (const FrameLayer& layer : engine->frame().layers)
                for (const FramePrimitive& p : layer.items)
                    if (p.iconShown) {
                        // Icons start on whole points, so the corner is rounded before drawing.
                        // The comparison is exact, and a fraction of a point here would blur the
                        // edges differently.
                        painter.drawImage(p.iconRect.topLeft().toPoint(), p.icon);
                        ++drawn;
                    }
            // Guards against a comparison that passes because hardly any icons were drawn.
            ASSERT_GT(drawn, 100);
        }
        // The images must match exactly, with no tolerance for rounding.
        EXPECT_TRUE(rendered(deviceScale) == expected);
        // Drawn again from the scaled pictures kept from the first time.
        EXPECT_TRUE(rendered(deviceScale) == expected);
    }
}

TEST_F(Rendering, AnAreaAroundTheViewThatLeavesItBareIsNotDrawnOrHit)
{
    loadStyle();
    // Taken before any area is added; the cases that must leave the view alone are compared with
    // it.
    const QImage bare = rendered(1);
    const QSizeF view = engine->viewportSize();
    // Takes fractions of the view: (0, 0) is the top left corner, (1, 1) the bottom right, and
    // values outside that range lie off the screen.
    auto at = [&](double x, double y) {
        return engine->coordinateFor(QPointF(x * view.width(), y * view.height()));
    };
    auto ring = [&](std::initializer_list<std::pair<double, double>> corners) {
        QList<LatLng> out;
        for (const auto& [x, y] : corners)
            out.append(at(x, y));
        // The first corner is repeated at the end to close the ring.
        out.append(out.first());
        return out;
    };
    // A hook of water whose box holds the view, a frame around it (the view in its hole), one far
    // beyond it, and water the view lies wholly inside.
    const QList<QList<LatLng>> hook = {ring({{-3, -3}, {4, -3}, {4, 4}, {1.3, 4}, {1.3, -1}, {-3, -1}})};
    // The second ring is a hole from -1 to 2 each way. The view runs from 0 to 1, so it lies
    // wholly within the hole although the outer ring surrounds it.
    const QList<QList<LatLng>> frame = {ring({{-3, -3}, {4, -3}, {4, 4}, {-3, 4}}),
                                        ring({{-1, -1}, {2, -1}, {2, 2}, {-1, 2}})};
    const QList<QList<LatLng>> beyond = {ring({{5, 5}, {9, 5}, {9, 9}})};
    const QList<QList<LatLng>> under = {ring({{-3, -3}, {4, -3}, {4, 4}, {-3, 4}})};
    // The last field tells whether the water should fill the view or leave it bare.
    struct Case {
        const char* name;
        QList<QList<QList<LatLng>>> polygons;
        bool covers;
    };
    // The hook is the subtle case: it spans -3 to 4 each way, yet its arms lie above -1 and to the
    // right of 1.3. A test of its bounding box alone would wrongly count it as covering the view.
    const Case cases[] = {{"hook", {{hook}}, false},
                          {"frame", {frame}, false},
                          {"beyond", {beyond}, false},
                          {"under", {under}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->style().addSource("areas", {}, {Feature{"sea", {}, Geometry::multiPolygon(c.polygons)}});
        engine->style().addLayerJson(QJsonObject{{"id", "sea"},
                                                 {"type", "fill"},
                                                 {"source", "areas"},
                                                 {"paint", QJsonObject{{"fill-color", "#a9d3f0"}}}});
        const QImage image = rendered(1);
        const auto hits = engine->renderedFeaturesAt(QPointF(view.width() / 2, view.height() / 2), 0);
        if (c.covers) {
            // Two points near opposite corners, to show that the water fills the view and not just
            // its middle.
            EXPECT_EQ(image.pixelColor(10, 10), QColor("#a9d3f0"));
            EXPECT_EQ(image.pixelColor(380, 830), QColor("#a9d3f0"));
            EXPECT_EQ(hits.features.size(), 1u);
        } else {
            EXPECT_TRUE(image == bare);
            EXPECT_TRUE(hits.features.empty());
        }
        // Each case adds the same names again, so both are removed here. The layer goes first
        // because it draws from the source.
        engine->style().removeLayer("sea");
        engine->style().removeSource("areas");
    }
}

// A view inside a larger one at the same camera shows exactly the middle of it: whatever is left out
// of the smaller view's frame as lying away from it reaches none of its pixels. Streets and discs of
// every width and size lie all around and across its edges, at a few cameras.
TEST_F(Rendering, WhatLiesAroundTheViewIsDrawnInItAsInAViewThatHoldsItAll)
{
    // Added on every side, so the larger view is 990 by 1444 points. It is well beyond the widest
    // disc, whose radius of 70 and stroke reach about 72 points.
    constexpr int margin = 300;
    const QSizeF view = engine->viewportSize();
    std::mt19937 random(7);
    // In fractions of the view, so features start up to 1.2 views before it and 1.2 views past it,
    // with many near its edges.
    std::uniform_real_distribution<double> across(-1.2, 2.2);
    std::uniform_int_distribution<int> pick(0, 3);
    const double widths[] = {1, 2.5, 9, 40};
    const double radii[] = {3, 8, 20, 70};
    // Positions are fixed on the ground with the camera as it stands now. The cases below move the
    // camera but leave the features where they are, which brings different ones to the edges.
    auto at = [&](double x, double y) {
        return engine->coordinateFor(QPointF(x * view.width(), y * view.height()));
    };
    FeatureList streets;
    FeatureList discs;
    for (int i = 0; i < 300; ++i) {
        const double x = across(random), y = across(random);
        // Short stretches, and now and then a street that crosses the whole view.
        const double length = i % 10 == 0 ? 3 : 0.08;
        // Short streets advance 0.08 of the width, about 31 points, before they bend; every tenth
        // advances 3 widths, about 1170 points, and may cross the view with both ends outside it.
        // The width is kept as a property for the layer's expression to read.
        streets.push_back(Feature{i,
                                  {{"width", widths[pick(random)]}},
                                  Geometry::lineString({at(x, y), at(x + length, y + length / 3),
                                                        at(x + length * 1.2, y + length)})});
        discs.push_back(point(at(across(random), across(random)), i, {{"radius", radii[pick(random)]}}));
    }
    loadStyle();
    const QJsonArray layers{
        QJsonObject{
            {"id", "streets"},
            {"type", "line"},
            {"source", "streets"},
            {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
            {"paint", QJsonObject{{"line-color", "#3060c0"}, {"line-width", QJsonArray{"get", "width"}}}}},
        QJsonObject{{"id", "discs"},
                    {"type", "circle"},
                    {"source", "discs"},
                    {"paint", QJsonObject{{"circle-color", "#e04010"},
                                          {"circle-radius", QJsonArray{"get", "radius"}},
                                          {"circle-stroke-width", 2},
                                          {"circle-stroke-color", "#202020"}}}}};
    // The sources go in before the layers that refer to them.
    ASSERT_TRUE(engine->style().addSource("streets", {}, streets).ok());
    ASSERT_TRUE(engine->style().addSource("discs", {}, discs).ok());
    for (const QJsonValue& layer : layers)
        ASSERT_TRUE(engine->style().addLayerJson(layer.toObject()).ok());

    // Shares the scheduler with the first engine, so one drain finishes its style load too.
    MapEngine whole(scheduler, view + QSizeF(2 * margin, 2 * margin));
    whole.setOrnaments(engine->ornaments());
    whole.loadStyleJson(
        QJsonDocument(QJsonObject{{"version", 8}, {"sources", QJsonObject{}}, {"layers", QJsonArray{}}})
            .toJson());
    scheduler.runUntilIdle();
    ASSERT_TRUE(whole.style().addLayer(*engine->style().layer("background")).ok());
    // Copies features and layers from the first engine so that both draw the same content. Streets
    // come before discs to keep the same drawing order.
    for (const char* layer : {"streets", "discs"}) {
        ASSERT_TRUE(
            whole.style()
                .addSource(QLatin1String(layer), {}, engine->style().source(QLatin1String(layer))->features())
                .ok());
        ASSERT_TRUE(whole.style().addLayer(*engine->style().layer(QLatin1String(layer))).ok());
    }
    struct Case {
        const char* name;
        double zoom;
        double bearing;
    };
    // Turning swings other features across the edges. A zoom step of 1.5 scales distances by about
    // 2.8, so "nearer" pushes features out of the view and "farther" draws outlying ones in.
    const Case cases[] = {
        {"as placed", 15, 0}, {"turned", 15, 30}, {"nearer", 16.5, 0}, {"farther", 13.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraOptions camera{kCity, {}, c.zoom, c.bearing, 0.0};
        engine->setCamera(camera);
        // Both views put the same coordinate at their middle at the same scale, so the smaller one
        // corresponds to the larger one's area starting at (300, 300).
        whole.setCamera(camera);
        const QImage part = rendered(1);
        QImage all(whole.viewportSize().toSize(), QImage::Format_ARGB32_Premultiplied);
        all.fill(Qt::black);
        {
            QPainter painter(&all);
            whole.render(painter);
        }
        // Cuts out that area, 390 by 844, leaving 300 on each side.
        const QImage middle = all.copy(QRect(QPoint(margin, margin), view.toSize()));
        // Counts pixels in which some colour channel differs by more than 8 out of 255. Up to 8
        // such pixels are accepted among 329,160, while a missing street or disc would normally
        // change far more.
        int differing = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QColor a = part.pixelColor(x, y), b = middle.pixelColor(x, y);
                // Edges may be smoothed a shade apart where the sums round apart.
                if (std::abs(a.red() - b.red()) > 8 || std::abs(a.green() - b.green()) > 8 ||
                    std::abs(a.blue() - b.blue()) > 8)
                    ++differing;
            }
        // A feature left out shows as a run of pixels; the sums of a few edge pixels round apart.
        EXPECT_LE(differing, 8);
    }
}

} // namespace
