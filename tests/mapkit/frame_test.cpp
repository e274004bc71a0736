/*
 * Checks what the engine draws, both as the frame's list of layers and primitives and as pixels of
 * the rendered image. Each test loads a style, adds sources and layers, moves the camera where
 * needed, then inspects the frame, queries hits at a point or scans the image. It covers line
 * widths and dashes, areas with holes, ornaments, label sizes and filters. Several tests repeat
 * the inspection after a change of camera, data, font or layer, so that results kept from an
 * earlier frame would show up as failures.
 */
#include "map_fixture.h"
#include "mapkit/geojson_reader.h"

#include <QFontMetricsF>
#include <QGuiApplication>

using namespace mapkit;

namespace {

using Frames = MapFixture;

// Finds a layer of the current frame by its id and refers to it without copying.
const FrameLayer& drawnLayer(const MapEngine& engine, const QString& id)
{
    for (const FrameLayer& l : engine.frame().layers)
        if (l.layerId == id)
            return l;
    // Static, so that the returned reference stays valid. A layer that is not in the frame looks
    // like one without items, and a size check in the caller then fails cleanly.
    static const FrameLayer none;
    return none;
}

FeatureList read(const char* json)
{
    QString error;
    auto features = GeoJsonReader::read(QByteArray(json), &error);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller goes on with an empty list.
    EXPECT_TRUE(features) << error.toStdString();
    return features.value_or(FeatureList{});
}

TEST_F(Frames, RouteLinesTakeTheirWidthOverZoomWithRoundEndsAndDashes)
{
    loadStyle();
    const LatLng west{kCity.latitude, kCity.longitude - 0.003};
    const LatLng east{kCity.latitude, kCity.longitude + 0.003};
    ASSERT_TRUE(
        engine->style()
            .addSource("polyline-1", {}, {Feature{"polyline-1", {}, Geometry::lineString({west, east})}})
            .ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{
                        {"id", "polyline-1"},
                        {"type", "line"},
                        {"source", "polyline-1"},
                        {"layout", QJsonObject{{"line-cap", "round"}, {"line-join", "round"}}},
                        {"paint", QJsonObject{{"line-color", "#ff0000"},
                                              {"line-width", QJsonArray{"interpolate", QJsonArray{"linear"},
                                                                        QJsonArray{"zoom"}, 14, 3, 18, 6}},
                                              {"line-dasharray", QJsonArray{3, 2.5}}}}})
                    .ok());
    // Stops are 3 at zoom 14 and 6 at zoom 18: zoom 16 is halfway, so 3 + 0.5 * 3 = 4.5, while 12
    // and 20 lie outside and take the nearest stop's width.
    for (const auto& [zoom, width] : {std::pair{12.0, 3.0}, {16.0, 4.5}, {20.0, 6.0}}) {
        engine->setCamera(CameraOptions{kCity, {}, zoom, 0.0, 0.0});
        const FrameLayer& layer = drawnLayer(*engine, "polyline-1");
        ASSERT_EQ(layer.items.size(), 1u) << zoom;
        const FramePrimitive& line = layer.items[0];
        EXPECT_DOUBLE_EQ(line.width, width) << zoom;
        EXPECT_EQ(line.cap, Qt::RoundCap);
        EXPECT_EQ(line.join, Qt::RoundJoin);
        // Dashes stay in units of the line width in the frame, so they are the same at each zoom.
        EXPECT_EQ(line.dash, (QList<qreal>{3, 2.5}));
    }

    // Drawn, the dashes leave gaps along the line.
    engine->setCamera(CameraOptions{kCity, {}, 16.0, 0.0, 0.0});
    const QImage image = engine->renderImage();
    const int y = int(std::lround(engine->pointFor(kCity).y()));
    int red = 0, white = 0;
    // At width 4.5 a dash is 13.5 long and a gap 11.25, so 200 pixels hold about 109 of line and
    // 91 of background. The limits below leave room for caps and for blended edge pixels, which
    // count as neither colour.
    for (int x = 100; x < 300; ++x) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() > 200 && c.green() < 60;
        white += c.red() > 240 && c.green() > 240;
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 30);
}

TEST_F(Frames, DashesAreDrawnAtTheLengthsTheStyleGivesWhateverTheCap)
{
    // A horizontal line 6 points wide across the view; dash lengths count in line widths.
    struct Case {
        const char* cap;
        QJsonArray dash;
        // Lengths are the dash array times the width of 6: 3 gives 18 and 2.5 gives 15. Caps must
        // fit within the dash and not lengthen it. A dash of 0.5 would be 3 long, less than its
        // round cap of 6, so it becomes a dot of 6; the period stays (0.5 + 2) * 6 = 15, which
        // leaves a gap of 9.
        double on, off; // points, as drawn
    };
    for (const Case& c : {Case{"round", {3, 2.5}, 18, 15}, Case{"butt", {3, 2.5}, 18, 15},
                          Case{"square", {3, 2.5}, 18, 15}, Case{"round", {4, 1}, 24, 6},
                          // Shorter than its caps: a round dot, the gap keeping the period.
                          Case{"round", {0.5, 2}, 6, 9}}) {
        loadStyle(); // afresh, without the last case's line
        const LatLng west{kCity.latitude, kCity.longitude - 0.01};
        const LatLng east{kCity.latitude, kCity.longitude + 0.01};
        ASSERT_TRUE(engine->style()
                        .addSource("walk", {}, {Feature{"walk", {}, Geometry::lineString({west, east})}})
                        .ok());
        ASSERT_TRUE(engine->style()
                        .addLayerJson(QJsonObject{{"id", "walk"},
                                                  {"type", "line"},
                                                  {"source", "walk"},
                                                  {"layout", QJsonObject{{"line-cap", c.cap}}},
                                                  {"paint", QJsonObject{{"line-color", "#ff0000"},
                                                                        {"line-width", 6},
                                                                        {"line-dasharray", c.dash}}}})
                        .ok());
        const QImage image = engine->renderImage();
        // The pixel row that contains the middle of the line, well inside its width of 6, so its
        // upper and lower edges do not blur the colours.
        const int y = int(std::floor(engine->pointFor(kCity).y()));
        // Runs of line and of background along the middle of the line; the first and the last are cut
        // by the view's edges.
        std::vector<std::pair<bool, int>> runs;
        for (int x = 0; x < image.width(); ++x) {
            // Just pure red counts as line. Blended pixels at the ends of a dash fall to the gap,
            // which is part of why the lengths are given a tolerance.
            const bool on = image.pixelColor(x, y) == QColor(Qt::red);
            // A new run starts at zero whenever the colour changes, and the pixel is then counted
            // below, so no run is empty.
            if (runs.empty() || runs.back().first != on)
                runs.push_back({on, 0});
            ++runs.back().second;
        }
        // Without enough runs the loop below would check little or nothing and still pass.
        ASSERT_GT(runs.size(), 6u) << c.cap;
        for (std::size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i].second, runs[i].first ? c.on : c.off, 1.5)
                << c.cap << " dash " << c.dash[0].toDouble() << " run " << i;
    }
}

TEST_F(Frames, AreasAndMultiLinesAreDrawnAndHitPartByPart)
{
    // Two squares, the first with a hole, and two parallel streets, as the on-street parking draws them.
    const auto c = [](double dLat, double dLon) {
        return QString("[%1, %2]")
            .arg(kCity.longitude + dLon, 0, 'f', 7)
            .arg(kCity.latitude + dLat, 0, 'f', 7);
    };
    // Each arg call fills the lowest four numbers still open, so the calls must keep this order:
    // the outer ring, its hole, then the second square. The first corner is repeated at the end of
    // each ring because GeoJSON rings have to be closed.
    const QString areas =
        QString(R"({"type": "Feature", "id": "onstreet_area",
            "geometry": {"type": "MultiPolygon", "coordinates": [
            [[%1, %2, %3, %4, %1], [%5, %6, %7, %8, %5]],
            [[%9, %10, %11, %12, %9]]]}})")
            .arg(c(0.001, -0.001), c(0.001, 0.001), c(-0.001, 0.001), c(-0.001, -0.001))
            .arg(c(0.0005, -0.0005), c(0.0005, 0.0005), c(-0.0005, 0.0005), c(-0.0005, -0.0005))
            .arg(c(-0.003, -0.001), c(-0.003, 0.001), c(-0.004, 0.001), c(-0.004, -0.001));
    const QString streets =
        QString(R"({"type": "Feature", "id": "onstreet_lines", "geometry": {"type": "MultiLineString",
            "coordinates": [[%1, %2], [%3, %4]]}})")
            .arg(c(0.003, -0.001), c(0.003, 0.001), c(0.004, -0.001), c(0.004, 0.001));
    loadStyle();
    Style& style = engine->style();
    ASSERT_TRUE(style.addSource("areas", {}, read(areas.toUtf8().constData())).ok());
    ASSERT_TRUE(style.addSource("streets", {}, read(streets.toUtf8().constData())).ok());
    ASSERT_TRUE(
        style.addLayerJson(QJsonObject{{"id", "area-fill"}, {"type", "fill"}, {"source", "areas"}}).ok());
    // Added after the fill, so the edge is drawn over it and comes first in the hits along the
    // border.
    ASSERT_TRUE(style
                    .addLayerJson(QJsonObject{{"id", "area-edge"},
                                              {"type", "line"},
                                              {"source", "areas"},
                                              {"paint", QJsonObject{{"line-width", 4}}}})
                    .ok());
    ASSERT_TRUE(style
                    .addLayerJson(QJsonObject{{"id", "street-lines"},
                                              {"type", "line"},
                                              {"source", "streets"},
                                              {"paint", QJsonObject{{"line-width", 4}}}})
                    .ok());
    // Lists the layers hit at an offset in degrees from the city, topmost first.
    auto layersAt = [&](double dLat, double dLon) {
        QStringList ids;
        const QPointF at = engine->pointFor({kCity.latitude + dLat, kCity.longitude + dLon});
        for (const QueriedFeature& f : engine->renderedFeaturesAt(at, 0).features)
            ids.append(f.layerId);
        return ids;
    };
    // 0.00075 lies between the hole's edge at 0.0005 and the outer edge at 0.001. The camera must
    // be near enough that this 0.00025 is more than half the edge line's width, or the edge would
    // be hit too.
    EXPECT_EQ(layersAt(0.00075, 0), QStringList{"area-fill"}) << "inside the first square";
    EXPECT_TRUE(layersAt(0, 0).isEmpty()) << "in its hole";
    // On an edge the fill may be hit as well, so only the topmost layer is compared. Reading it
    // with value(0) also copes with an empty list.
    EXPECT_EQ(layersAt(0.0005, 0).value(0), "area-edge") << "on the hole's edge";
    EXPECT_EQ(layersAt(-0.0035, 0), QStringList{"area-fill"}) << "inside the second square";
    EXPECT_EQ(layersAt(-0.003, 0).value(0), "area-edge") << "on its edge";
    EXPECT_EQ(layersAt(0.004, 0), QStringList{"street-lines"}) << "on the second street";
    // Halfway between the streets at 0.003 and 0.004: a line made of several parts must not be
    // joined across them.
    EXPECT_TRUE(layersAt(0.0035, 0).isEmpty()) << "between the streets";
}

TEST_F(Frames, OrnamentsSitInTheirCornerAtTheirMargins)
{
    loadStyle();
    // A plain colour over the whole view, so that a pixel of another colour belongs to an
    // ornament.
    ASSERT_TRUE(engine->style().setLayerProperty("background", "background-color", "#204060").ok());
    const QRgb background = qRgb(0x20, 0x40, 0x60);
    const OrnamentOptions hidden{OrnamentVisibility::Hidden, OrnamentCorner::TopLeft, {0, 0}};
    // Sets all three ornaments, renders, and returns the box around the pixels that differ from
    // the background. The box is null if nothing was drawn.
    auto drawnBox = [&](const Ornaments& o) {
        engine->setOrnaments(o);
        const QImage image = engine->renderImage();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    };
    // Proves that the background alone leaves no stray pixels, which the boxes measured below
    // depend on.
    EXPECT_TRUE(drawnBox(Ornaments{hidden, hidden, hidden}).isNull());

    const OrnamentOptions compass{OrnamentVisibility::Visible, OrnamentCorner::TopRight, {10, 238}};
    QRect box = drawnBox(Ornaments{hidden, compass, hidden});
    // Margins run inwards from the chosen corner: the compass ends at 390 - 10 = 380 and starts at
    // y = 238. QRect's right() is the last pixel inside the box, so one is added to get the edge;
    // bottom() works the same way.
    EXPECT_NEAR(box.right() + 1, 390 - 10, 2);
    EXPECT_NEAR(box.top(), 238, 2);

    const OrnamentOptions logo{OrnamentVisibility::Visible, OrnamentCorner::BottomLeft, {8, 120}};
    box = drawnBox(Ornaments{logo, hidden, hidden});
    EXPECT_NEAR(box.left(), 8, 2);
    // For a bottom corner the second margin counts upwards: 844 - 120 = 724.
    EXPECT_NEAR(box.bottom() + 1, 844 - 120, 2);

    const OrnamentOptions scaleBar{OrnamentVisibility::Visible, OrnamentCorner::BottomRight, {12, 30}};
    box = drawnBox(Ornaments{hidden, hidden, scaleBar});
    EXPECT_NEAR(box.right() + 1, 390 - 12, 2);
    EXPECT_NEAR(box.bottom() + 1, 844 - 30, 2);

    // An adaptive compass shows only while the map is turned away from north.
    const OrnamentOptions adaptive{OrnamentVisibility::Adaptive, OrnamentCorner::TopRight, {10, 10}};
    EXPECT_TRUE(drawnBox(Ornaments{hidden, adaptive, hidden}).isNull());
    // The fourth field turns the map by 30 degrees; with the same ornaments, the compass must now
    // appear.
    engine->setCamera(CameraOptions{{}, {}, {}, 30.0, {}});
    EXPECT_FALSE(drawnBox(Ornaments{hidden, adaptive, hidden}).isNull());
}

} // namespace

namespace {

// Labels are measured in the font they are drawn in, whatever was measured before: the same text at
// other sizes and weights, in frames before and after the application's font changes.
TEST_F(Frames, LabelsAreMeasuredInTheFontTheyAreDrawnInFrameAfterFrame)
{
    loadStyle();
    const QJsonObject layer{{"id", "prices"},
                            {"type", "symbol"},
                            {"source", "prices"},
                            {"layout", QJsonObject{{"text-field", QJsonArray{"get", "note"}},
                                                   {"text-size", QJsonArray{"get", "size"}},
                                                   {"text-font", QJsonArray{QJsonArray{"get", "font"}}},
                                                   {"text-allow-overlap", true}}}};
    FeatureList prices;
    const char* notes[] = {"$4", "$4.50", "$12", "Free", "$4"};
    const char* fonts[] = {"Regular", "Bold", "Italic"};
    // Texts repeat every 5 and fonts every 3, so the 30 labels show each text in each font twice.
    // Sizes of 10, 14 and 18 go with the fonts, so a measurement remembered by text alone would be
    // wrong for most labels. The grid of five columns and six rows stays inside the view even
    // after the pans below.
    for (int i = 0; i < 30; ++i)
        prices.push_back(point(engine->coordinateFor(QPointF(40 + (i % 5) * 70, 100 + (i / 5) * 100)), i,
                               {{"note", notes[i % 5]}, {"size", 10 + (i % 3) * 4}, {"font", fonts[i % 3]}}));
    ASSERT_TRUE(engine->style().addSource("prices", {}, prices).ok());
    ASSERT_TRUE(engine->style().addLayerJson(layer).ok());
    // The application's font is shared by the whole process, so it is kept here and put back at
    // the end.
    const QFont before = QGuiApplication::font();
    for (const char* family : {"", "DejaVu Serif", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(family);
        // The first pass leaves the font as it is, to have frames from before the change.
        if (*family) {
            QFont font = before;
            font.setFamily(QString::fromLatin1(family));
            QGuiApplication::setFont(font);
        }
        // The pan by zero inspects the map where it stands after a font change, the second one
        // after it has moved.
        for (const QPointF pan : {QPointF(0, 0), QPointF(7, 3)}) {
            engine->panBy(pan);
            const FrameLayer& layer = drawnLayer(*engine, "prices");
            ASSERT_EQ(layer.items.size(), 30u);
            for (const FramePrimitive& p : layer.items) {
                // The font must be there before it is dereferenced below.
                ASSERT_TRUE(p.textShown && p.font);
                const QFontMetricsF metrics(*p.font);
                // The expected size is measured afresh with the primitive's own font, so a size
                // kept from another font, size or weight does not match.
                EXPECT_EQ(p.textRect.size(), QSizeF(metrics.horizontalAdvance(p.text), metrics.height()))
                    << p.text.toStdString() << " at " << p.font->pixelSize();
            }
        }
    }
    QGuiApplication::setFont(before);
}

} // namespace

namespace {

// A layer's filter is asked once for each feature and data, and its answers follow whatever changes
// them: new data, another filter in the layer's place, and a zoom that a filter reads.
TEST_F(Frames, AFilterDrawsWhatItPassesFrameAfterFrame)
{
    loadStyle();
    // Makes one point for each kind, with its position in the list as the identifier, so expected
    // results can be read as indexes.
    auto kinds = [&](std::initializer_list<const char*> each) {
        FeatureList out;
        int i = 0;
        for (const char* kind : each) {
            out.push_back(point(engine->coordinateFor(QPointF(150 + 20 * i, 400)), i, {{"kind", kind}}));
            ++i;
        }
        return out;
    };
    auto drawn = [&] {
        std::vector<int> ids;
        for (const FramePrimitive& p : drawnLayer(*engine, "dots").items)
            ids.push_back(p.identifier.toInt());
        return ids;
    };
    // The id stays the same for each filter, which is why a layer is removed before its successor
    // is added.
    auto layer = [](const QJsonArray& filter) {
        return QJsonObject{{"id", "dots"}, {"type", "circle"}, {"source", "dots"}, {"filter", filter}};
    };
    const QJsonArray isA{"==", QJsonArray{"get", "kind"}, "a"};
    const QJsonArray isB{"==", QJsonArray{"get", "kind"}, "b"};
    ASSERT_TRUE(engine->style().addSource("dots", {}, kinds({"a", "b", "a", "b", "b"})).ok());
    ASSERT_TRUE(engine->style().addLayerJson(layer(isA)).ok());
    EXPECT_EQ(drawn(), (std::vector<int>{0, 2}));
    engine->panBy(QPointF(5, 0));
    EXPECT_EQ(drawn(), (std::vector<int>{0, 2})) << "the next frame";

    // The identifiers are the same as before but the kinds differ, so answers kept from the old
    // data would still give 0 and 2.
    ASSERT_TRUE(engine->style().setSourceData("dots", kinds({"b", "a", "a", "b", "a"})).ok());
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 4})) << "new data";

    engine->style().removeLayer("dots");
    ASSERT_TRUE(engine->style().addLayerJson(layer(isB)).ok());
    EXPECT_EQ(drawn(), (std::vector<int>{0, 3})) << "another filter";

    engine->style().removeLayer("dots");
    // The step is false below zoom 16 and true from 16 on, so the filter's answer changes with the
    // camera while the data stays the same.
    ASSERT_TRUE(engine->style()
                    .addLayerJson(layer(
                        QJsonArray{"all", isB, QJsonArray{"step", QJsonArray{"zoom"}, false, 16, true}}))
                    .ok());
    EXPECT_EQ(drawn(), (std::vector<int>{})) << "below the zoom the filter asks for";
    engine->setCamera(CameraOptions{{}, {}, 16.0, {}, {}});
    EXPECT_EQ(drawn(), (std::vector<int>{0, 3})) << "at it";
}

} // namespace
