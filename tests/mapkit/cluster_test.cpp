/*
 * Tests clustering at three levels: the index that groups points, the source that turns groups
 * into features, and the map that draws them. Positions are given to the index in unit
 * coordinates, where the whole world is a square of side 1, so distances in points depend on the
 * zoom. A shared helper makes repeatable city points. The counts carried by clusters and single
 * points are added up to show that no point is lost or counted twice.
 */
#include "map_fixture.h"
#include "mapkit/cluster_index.h"
#include "mapkit/geojson_source.h"
#include "mapkit/projection.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace mapkit;

namespace {

// The seed is fixed, so a call with the same count gives the same points and a failure can be
// repeated.
std::vector<QPointF> cityPoints(int n, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> lat(-37.91, -37.71), lon(144.84, 145.09);
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Projection::unitFromCoordinate({lat(rng), lon(rng)}));
    return out;
}

// Covers the whole unit square, so a query leaves out no point for lying outside the area.
const QRectF kWorld(0, 0, 1, 1);

using MapFixtureClusters = MapFixture;

TEST(ClusterIndex, EveryPointIsCountedOnceAtEveryZoom)
{
    const auto points = cityPoints(2000);
    // Groups within 28 points, up to and including zoom 13.
    const ClusterIndex index(points, {28, 0, 13});
    // Goes on past zoom 13, so levels with and without clusters are both counted.
    for (int zoom = 0; zoom <= 16; ++zoom) {
        int total = 0;
        std::set<int> singles;
        std::set<std::int64_t> ids;
        for (const auto& item : index.items(kWorld, zoom)) {
            total += item.pointCount;
            if (item.isCluster()) {
                EXPECT_GT(item.pointCount, 1);
                // Inserting into a set reports whether the value was new, so a repeated cluster id
                // or point index fails at once.
                EXPECT_TRUE(ids.insert(item.clusterId).second) << "cluster ids are unique within a level";
            } else {
                EXPECT_TRUE(singles.insert(item.pointIndex).second);
            }
        }
        EXPECT_EQ(total, 2000) << zoom;
    }
}

TEST(ClusterIndex, NoClustersAboveTheMaximumZoom)
{
    const auto points = cityPoints(500);
    const ClusterIndex index(points, {28, 0, 13});
    EXPECT_FALSE(index.items(kWorld, 10).empty());
    bool anyCluster = false;
    // A fractional zoom belongs to the level below it: 13.9 still clusters as 13 does, and single
    // points begin at 14.
    for (const auto& item : index.items(kWorld, 13.9))
        anyCluster = anyCluster || item.isCluster();
    EXPECT_TRUE(anyCluster);
    const auto above = index.items(kWorld, 14);
    EXPECT_EQ(above.size(), 500u);
    for (const auto& item : above)
        EXPECT_FALSE(item.isCluster());
}

TEST(ClusterIndex, GroupsPointsWithinTheRadiusOnly)
{
    // Two points 20 points apart at zoom 10 and one far away.
    const QPointF a = Projection::unitFromCoordinate({-37.8, 144.9});
    // Turns 20 points on screen at zoom 10 into unit coordinates. The radius of 28 takes in that
    // gap, but one level further in it doubles to 40 and the pair splits.
    const double step = 20.0 / Projection::worldSize(10);
    const std::vector<QPointF> points{a, a + QPointF(step, 0), a + QPointF(0.01, 0)};
    const ClusterIndex index(points, {28, 0, 16});
    const auto at10 = index.items(kWorld, 10);
    ASSERT_EQ(at10.size(), 2u);
    const auto cluster = std::find_if(at10.begin(), at10.end(), [](const auto& i) { return i.isCluster(); });
    ASSERT_NE(cluster, at10.end());
    EXPECT_EQ(cluster->pointCount, 2);
    // The cluster sits at the mean of its two points, half a step from the first.
    EXPECT_NEAR(cluster->unit.x(), a.x() + step / 2, 1e-12);
    EXPECT_EQ(index.items(kWorld, 11).size(), 3u); // 40 points apart at zoom 11
}

TEST(GeoJsonSource, ClusterFeaturesCarryIdCountAndFlagAndTheIndexIsBuiltOncePerData)
{
    FeatureList features;
    for (const QPointF& u : cityPoints(300)) {
        Feature f;
        // The features share one text identifier, so the numeric one expected below must have been
        // made for the cluster.
        f.identifier = QStringLiteral("p");
        f.geometry = {GeometryType::Point, {{u}}};
        features.push_back(f);
    }
    GeoJsonSource source("parking", {true, 28, 13}, features);
    std::vector<const Feature*> out;
    // Adding to the end of a deque leaves its elements where they are, so pointers to clusters
    // made earlier stay valid. A growing vector would move them.
    std::deque<Feature> made;
    source.featuresFor(kWorld, 9, out, made);
    // A second zoom is served from the same index, so the count of builds stays at 1.
    source.featuresFor(kWorld, 12, out, made);
    EXPECT_EQ(source.clusterIndexBuilds(), 1);
    ASSERT_FALSE(made.empty());
    const Feature& cluster = made.front();
    EXPECT_TRUE(cluster.identifier.isDouble());
    EXPECT_EQ(cluster.properties.value("cluster"), QJsonValue(true));
    EXPECT_GE(cluster.properties.value("point_count").toInt(), 2);
    // Setting data costs a new build even when the features are equal to the old ones.
    source.setData(features);
    source.featuresFor(kWorld, 9, out, made);
    EXPECT_EQ(source.clusterIndexBuilds(), 2);
}

// A clustered source's maximum zoom is the last zoom it clusters at: with 14, clusters show through
// zoom 14.99 and the single points from 15.
TEST_F(MapFixtureClusters, ClustersShowUpToTheEndOfTheMaximumZoomAndTheSinglePointsAbove)
{
    loadStyle();
    // Two car parks 10 points apart at zoom 14, 20 at zoom 15: close enough to cluster at either.
    const double step = 10.0 / Projection::worldSize(14);
    const QPointF a = Projection::unitFromCoordinate(kCity);
    // The shift is made in unit coordinates and then turned back into a coordinate, which gives an
    // exact distance on screen.
    const LatLng b = Projection::coordinateFromUnit(a + QPointF(step, 0));
    ASSERT_TRUE(
        engine->style().addSource("parking", {true, 28, 14}, {point(kCity, "a"), point(b, "b")}).ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{{"id", "parks"}, {"type", "circle"}, {"source", "parking"}})
                    .ok());
    for (const auto& [zoom, clustered] :
         {std::pair{13.99, true}, {14.0, true}, {14.01, true}, {14.99, true}, {15.0, false}}) {
        engine->setCamera(CameraOptions{kCity, {}, zoom, {}, {}});
        const std::vector<FramePrimitive>& drawn = engine->frame().layers.back().items;
        ASSERT_EQ(drawn.size(), clustered ? 1u : 2u) << zoom;
        EXPECT_EQ(drawn[0].properties.value("cluster").toBool(), clustered) << zoom;
        int counted = 0;
        // A single point has no point count and falls back to 1, so one cluster of 2 and two
        // single points both add up to 2.
        for (const FramePrimitive& p : drawn)
            counted += p.properties.value("point_count").toInt(1);
        EXPECT_EQ(counted, 2) << zoom;
    }
}

} // namespace
