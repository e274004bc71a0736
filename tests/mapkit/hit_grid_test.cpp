/*
 * Compares the engine's fast answers about what lies under a point with slow ones found by reading
 * every item of the frame. The fixture fills a map with overlapping random features; its helpers
 * then work out hits and markers by plain loops, which serve as the reference. The tests set a
 * camera, take the engine's frame and ask both sides the same question, so the frame has to be
 * read after the camera is set. A last test does the same for the rectangle check alone, with
 * QRectF as the reference.
 */
#include "map_fixture.h"

#include <QSet>
#include <random>

using namespace mapkit;

namespace {

// A crowded street-level view: car parks with their prices (clustered further out), discs, streets
// and areas, many lying over each other, and some partly beyond the view.
class CrowdedView : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        loadStyle();
        Style& style = engine->style();
        ASSERT_TRUE(style.addImage("pin", icon(36, 44)).ok());
        // A fixed seed gives the same crowd on each run, so a failure can be repeated.
        std::mt19937 rng(11);
        // The corners lie 60 points outside a 390 by 844 view on every side, so some features fall
        // across its edge or wholly beyond it.
        const LatLng topLeft = engine->coordinateFor({-60, -60});
        const LatLng bottomRight = engine->coordinateFor({450, 904});
        // A distribution needs its lower bound first. Latitude falls towards the bottom of the
        // screen, hence the bottom corner before the top one.
        std::uniform_real_distribution<double> lat(bottomRight.latitude, topLeft.latitude),
            lon(topLeft.longitude, bottomRight.longitude), step(-0.001, 0.001);
        // Whole cents, written with two decimals: 100 becomes "$1.00" and 3000 becomes "$30.00".
        std::uniform_int_distribution<int> cents(100, 3000);
        FeatureList parks, discs, streets, areas;
        for (int i = 0; i < 220; ++i)
            parks.push_back(point({lat(rng), lon(rng)}, QString("P-%1").arg(i),
                                  {{"note", QString("$%1").arg(cents(rng) / 100.0, 0, 'f', 2)}}));
        for (int i = 0; i < 40; ++i)
            discs.push_back(point({lat(rng), lon(rng)}, i));
        for (int i = 0; i < 60; ++i) {
            QList<LatLng> line{{lat(rng), lon(rng)}};
            // Every vertex starts from the one before, so a street wanders in five connected
            // points. Latitude steps are a third of the longitude steps, which makes streets run
            // mostly across the view.
            for (int k = 0; k < 4; ++k)
                line.append({line.last().latitude + step(rng) / 3, line.last().longitude + step(rng)});
            streets.push_back(Feature{QString("S-%1").arg(i), {}, Geometry::lineString(line)});
        }
        // Each area is a triangle whose first point is repeated at the end to close the ring.
        for (int i = 0; i < 12; ++i) {
            const LatLng at{lat(rng), lon(rng)};
            const double d = 0.0008;
            areas.push_back(Feature{
                QString("A-%1").arg(i),
                {},
                Geometry::multiPolygon(
                    {{{at, {at.latitude, at.longitude + d}, {at.latitude + d, at.longitude + d / 2}, at}}})});
        }
        // The car park's identifier again among the discs, as a cluster's disc and count share one.
        discs.push_back(point({lat(rng), lon(rng)}, "P-3"));
        ASSERT_TRUE(style.addSource("parks", {true, 28, 13}, parks).ok());
        ASSERT_TRUE(style.addSource("discs", {}, discs).ok());
        ASSERT_TRUE(style.addSource("streets", {}, streets).ok());
        ASSERT_TRUE(style.addSource("areas", {}, areas).ok());
        // This filter and its opposite in the "parks" layer split one source in two: clusters go
        // to the disc and count layers, single car parks to the pins. A feature without the
        // property is not equal to true, so it counts as a single one.
        const QJsonArray clustered{"==", QJsonArray{"get", "cluster"}, true};
        // Layers are added from the bottom up, and the hit order depends on it: the counts lie
        // over the cluster discs, and the areas under everything else.
        for (const QJsonObject& layer :
             {QJsonObject{{"id", "areas"}, {"type", "fill"}, {"source", "areas"}},
              QJsonObject{{"id", "streets"},
                          {"type", "line"},
                          {"source", "streets"},
                          {"paint", QJsonObject{{"line-width", 7}}}},
              QJsonObject{{"id", "discs"},
                          {"type", "circle"},
                          {"source", "discs"},
                          {"paint", QJsonObject{{"circle-radius", 9}, {"circle-stroke-width", 2}}}},
              QJsonObject{{"id", "parks"},
                          {"type", "symbol"},
                          {"source", "parks"},
                          {"filter", QJsonArray{"!=", QJsonArray{"get", "cluster"}, true}},
                          {"layout", QJsonObject{{"icon-image", "pin"},
                                                 {"icon-allow-overlap", true},
                                                 {"text-field", QJsonArray{"get", "note"}},
                                                 {"text-offset", QJsonArray{0, 1.8}}}}},
              QJsonObject{{"id", "cluster-discs"},
                          {"type", "circle"},
                          {"source", "parks"},
                          {"filter", clustered},
                          {"paint", QJsonObject{{"circle-radius", 16}}}},
              QJsonObject{{"id", "cluster-counts"},
                          {"type", "symbol"},
                          {"source", "parks"},
                          {"filter", clustered},
                          {"layout", QJsonObject{{"text-field", QJsonArray{"get", "point_count"}}}}}})
            ASSERT_TRUE(style.addLayerJson(layer).ok());
    }

    // The views looked at: street level, turned and tilted, and far enough out for clusters.
    static std::vector<CameraOptions> cameras()
    {
        return {CameraOptions{kCity, {}, 15.0, 0.0, 0.0}, CameraOptions{kCity, {}, 15.4, 30.0, 45.0},
                CameraOptions{kCity, {}, 12.5, 0.0, 0.0}};
    }

    // Every item of the frame looked at, from the top down.
    static std::vector<QueriedFeature> everyItemAt(const FrameLayout& frame, QPointF point, double tolerance,
                                                   const QSet<QString>* sources = nullptr)
    {
        // Layers and items are both walked backwards, because what is drawn later lies on top. The
        // first entry of the result is therefore what a tap would reach. Without a set of sources
        // every layer is searched.
        std::vector<QueriedFeature> out;
        for (auto layer = frame.layers.rbegin(); layer != frame.layers.rend(); ++layer) {
            if (sources && !sources->contains(layer->sourceId))
                continue;
            for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item)
                if (FrameLayout::hits(*layer, *item, point, tolerance))
                    out.push_back({layer->sourceId, layer->layerId, item->identifier, item->properties});
        }
        return out;
    }

    // The markers as found by reading every item at each point asked about.
    static std::vector<DrawnMarker> markersReadOneByOne(const MapEngine& engine, const QSet<QString>& sources)
    {
        // Works in two passes. The first gathers one box for each source and identifier from the
        // drawn circles and symbols; the second looks for a point in each box where a tap reaches
        // that marker, and leaves out markers that have none. The result keeps the order of first
        // appearance, from the bottom layer up.
        std::vector<DrawnMarker> markers;
        const QRectF view(QPointF(0, 0), engine.viewportSize());
        const FrameLayout& frame = engine.frame();
        for (const FrameLayer& layer : frame.layers) {
            if (!sources.contains(layer.sourceId) ||
                (layer.type != LayerType::Symbol && layer.type != LayerType::Circle))
                continue;
            for (const FramePrimitive& item : layer.items) {
                QRectF rect;
                if (layer.type == LayerType::Circle) {
                    // The stroke lies outside the radius: radius 9 and stroke 2 give a box 22
                    // points wide.
                    const double r = item.radius + item.strokeWidth;
                    rect = QRectF(item.point - QPointF(r, r), QSizeF(2 * r, 2 * r));
                } else {
                    // An icon and its text share one box. If the icon is not shown the box is
                    // still null, and the text's box is taken as it is, since uniting is meant for
                    // two real boxes.
                    if (item.iconShown)
                        rect = item.iconRect;
                    if (item.textShown)
                        rect = rect.isNull() ? item.textRect : rect.united(item.textRect);
                }
                // Drops items with nothing shown as well as those wholly outside the view.
                if (rect.isEmpty() || !rect.intersects(view))
                    continue;
                const QString text =
                    layer.type == LayerType::Symbol && item.textShown ? item.text : QString();
                // A cluster's disc and its count share source and identifier and so become one
                // marker. The "P-3" among the discs stays apart from the car park "P-3", because
                // their sources differ.
                auto same = std::find_if(markers.begin(), markers.end(), [&](const DrawnMarker& m) {
                    return m.sourceId == layer.sourceId && m.identifier == item.identifier;
                });
                if (same != markers.end()) {
                    same->rect = same->rect.united(rect);
                    // The first text found wins. A cluster's disc comes first and has none, so the
                    // count drawn over it supplies the text.
                    if (same->text.isEmpty())
                        same->text = text;
                    continue;
                }
                markers.push_back(
                    DrawnMarker{layer.sourceId, item.identifier, item.properties, text, rect, {}});
            }
        }
        std::vector<DrawnMarker> reachable;
        for (DrawnMarker& marker : markers) {
            // Only the part inside the view can be tapped, so the candidates are spread over that
            // part and not over the whole box.
            const QRectF seen = marker.rect.intersected(view);
            // The middle is tried first, then a grid of 5 by 5 points row by row. For a part 36
            // wide the columns lie at 0, 9, 18, 27 and 36. The order matters, because the first
            // fitting point wins.
            std::vector<QPointF> candidates{seen.center()};
            for (int row = 0; row <= 4; ++row)
                for (int column = 0; column <= 4; ++column)
                    candidates.emplace_back(seen.left() + seen.width() * column / 4,
                                            seen.top() + seen.height() * row / 4);
            // Two grades of point: one where nothing but this marker is hit is taken at once,
            // while the first where it is merely on top is remembered in case no better one turns
            // up.
            std::optional<QPointF> topmost, chosen;
            for (const QPointF& point : candidates) {
                const auto hits = everyItemAt(frame, point, 4, &sources);
                // Something else, or nothing, is reached first here, so a tap at this point would
                // miss the marker.
                if (hits.empty() || hits[0].sourceId != marker.sourceId ||
                    hits[0].identifier != marker.identifier)
                    continue;
                const bool alone = std::all_of(hits.begin(), hits.end(), [&](const QueriedFeature& hit) {
                    return hit.sourceId == marker.sourceId && hit.identifier == marker.identifier;
                });
                if (alone) {
                    chosen = point;
                    break;
                }
                if (!topmost)
                    topmost = point;
            }
            if (!chosen)
                chosen = topmost;
            // Covered at all 26 candidates: the marker is drawn but cannot be reached, so it is
            // not listed.
            if (!chosen)
                continue;
            marker.tapPoint = *chosen;
            // Moving out of the first list is harmless to later rounds, since they look up hits in
            // the frame and not in that list.
            reachable.push_back(std::move(marker));
        }
        return reachable;
    }

    static QStringList described(const std::vector<QueriedFeature>& features)
    {
        QStringList out;
        // The identifier is wrapped in an array because a QJsonDocument holds an array or an
        // object, not a bare value. It also keeps types apart: the number 3 gives discs/[3], the
        // string gives discs/["3"].
        for (const QueriedFeature& f : features)
            out.append(f.layerId + '/' +
                       QJsonDocument(QJsonArray{f.identifier}).toJson(QJsonDocument::Compact));
        return out;
    }
};

TEST_F(CrowdedView, AHitFindsWhatLookingAtEveryItemFindsAtAnyPointAndTolerance)
{
    int compared = 0;
    for (const CameraOptions& camera : cameras()) {
        engine->setCamera(camera);
        // Taken after the camera is set, so that the reference reads the same frame the engine
        // answers from.
        const FrameLayout& frame = engine->frame();
        // Inside the view, at its edges, and well beyond them, where a wide tolerance still reaches in.
        for (double y = -150; y <= 1000; y += 19.7)
            for (double x = -150; x <= 540; x += 17.3)
                for (const double tolerance : {0.0, 4.0, 9.0, 70.0}) {
                    const QPointF point(x, y);
                    const auto found = engine->renderedFeaturesAt(point, tolerance);
                    ASSERT_TRUE(found.ok());
                    // The lists are compared in order, so the right features stacked the wrong way
                    // round fail too.
                    ASSERT_EQ(described(found.features), described(everyItemAt(frame, point, tolerance)))
                        << "at " << x << "," << y << " within " << tolerance << ", zoom " << *camera.zoom;
                    compared += found.features.empty() ? 0 : 1;
                }
    }
    // Two empty answers agree as well, so this makes sure enough of the comparisons had something
    // to find.
    EXPECT_GT(compared, 5000) << "points that hit something";
}

TEST_F(CrowdedView, TheDrawnMarkersAndWhereATapReachesThemAreWhatReadingEveryPointFinds)
{
    // Streets are lines and give no markers of their own, but they count as hits: a street beneath
    // a disc makes a point less than clear, and another point is preferred. Areas are not asked
    // about and so do not count.
    const QSet<QString> sources{"parks", "discs", "streets"};
    for (const CameraOptions& camera : cameras()) {
        engine->setCamera(camera);
        const auto expected = markersReadOneByOne(*engine, sources);
        const auto markers = engine->drawnMarkers(sources);
        // Equal sizes are asserted first, because the loop indexes both lists together.
        ASSERT_EQ(markers.size(), expected.size()) << "zoom " << *camera.zoom;
        int covered = 0;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            SCOPED_TRACE(QString("marker %1 of %2, zoom %3")
                             .arg(i)
                             .arg(markers[i].sourceId)
                             .arg(*camera.zoom)
                             .toStdString());
            EXPECT_EQ(markers[i].sourceId, expected[i].sourceId);
            EXPECT_EQ(markers[i].identifier, expected[i].identifier);
            EXPECT_EQ(markers[i].properties, expected[i].properties);
            EXPECT_EQ(markers[i].text, expected[i].text);
            EXPECT_EQ(markers[i].rect, expected[i].rect);
            EXPECT_EQ(markers[i].tapPoint, expected[i].tapPoint);
            // Adds one where the tap point is not the middle of the visible part, that is, where
            // the middle was covered and the search had to go on.
            covered += markers[i].tapPoint != markers[i].rect.intersected(QRectF(0, 0, 390, 844)).center();
        }
        EXPECT_GT(covered, 0) << "some markers are reached only off their middle";
    }
}

// The quick test of a symbol's rectangle against the one it stands for, on its edges and on
// rectangles of no size, turned inside out, or of no number.
TEST(HitGridRect, ARectangleHoldsAPointAsQRectFDoes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // QRectF::adjusted moves the corner and widens the size without straightening it. At tolerance
    // 4, {10, 20, -8, -8} ends with no size and holds nothing, while {40, 60, -30, -40} shrinks
    // from 10..40 across to 14..36. At 1e17 a width of 3 is lost in rounding, so both sides
    // coincide.
    const QRectF rects[] = {{10, 20, 30, 40}, {10, 20, 0, 40},      {10, 20, 30, 0},   {40, 60, -30, -40},
                            {10, 20, -8, -8}, {0.1, 0.2, 0.3, 0.4}, {nan, 20, 30, 40}, {1e17, 5, 3, 3}};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> around(-20, 80);
    for (const QRectF& rect : rects)
        for (const double tolerance : {0.0, 4.0}) {
            // Corners lie exactly on the edge, where a strict and a loose comparison part ways.
            // The last point has no number: comparisons with it are false, so asking "is it
            // inside" and "is it outside" would give different answers.
            std::vector<QPointF> points{rect.topLeft(),
                                        rect.bottomRight(),
                                        rect.center(),
                                        rect.topLeft() - QPointF(tolerance, tolerance),
                                        rect.bottomRight() + QPointF(tolerance, tolerance),
                                        QPointF(nan, 30)};
            for (int i = 0; i < 200; ++i)
                points.emplace_back(around(rng), around(rng));
            for (const QPointF& p : points)
                EXPECT_EQ(HitGrid::rectHit(rect, p, tolerance),
                          rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p))
                    << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << " at "
                    << p.x() << "," << p.y() << " within " << tolerance;
        }
}

} // namespace
