/*
 * Asks the engine which drawn features lie under a screen point. The fixture puts a street and a
 * stop at the middle of the view, and the tests then change layer order, tolerance, visibility,
 * clustering or icon overlap and ask again. One way of asking delivers its answer through the
 * scheduler, the other returns it at once. What is hit has to agree with what is drawn.
 */
#include "map_fixture.h"

using namespace mapkit;
using namespace std::chrono_literals;

namespace {

class Queries : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        // The street runs level through the city. At zoom 15 a degree of longitude is about 46,600
        // points, so 0.002 degrees reaches some 93 points to either side of the centre.
        const LatLng west{kCity.latitude, kCity.longitude - 0.002};
        const LatLng east{kCity.latitude, kCity.longitude + 0.002};
        // GeoJSON coordinates put longitude first, the reverse of LatLng.
        const QJsonObject line{
            {"type", "Feature"},
            {"id", "street"},
            {"properties", QJsonObject{{"kind", "road"}}},
            {"geometry",
             QJsonObject{{"type", "LineString"},
                         {"coordinates", QJsonArray{QJsonArray{west.longitude, west.latitude},
                                                    QJsonArray{east.longitude, east.latitude}}}}}};
        const QJsonObject stop{
            {"type", "Feature"},
            {"id", 7},
            {"properties", QJsonObject{{"kind", "stop"}}},
            {"geometry",
             QJsonObject{{"type", "Point"}, {"coordinates", QJsonArray{kCity.longitude, kCity.latitude}}}}};
        QJsonObject sources{{"streets", QJsonObject{{"type", "geojson"}, {"data", line}}},
                            {"stops", QJsonObject{{"type", "geojson"}, {"data", stop}}}};
        // Layers are drawn in this order, so the stop's circle lies over the street.
        loadStyle({QJsonObject{{"id", "street-line"},
                               {"type", "line"},
                               {"source", "streets"},
                               {"paint", QJsonObject{{"line-width", 10}}}},
                   QJsonObject{{"id", "stop-circle"},
                               {"type", "circle"},
                               {"source", "stops"},
                               {"paint", QJsonObject{{"circle-radius", 8}}}}},
                  sources);
    }
};

TEST_F(Queries, HitsComeFromEveryLayerTopmostFirstAndArriveLater)
{
    std::optional<FeatureQueryResult> result;
    engine->queryRenderedFeatures(engine->pointFor(kCity), 2,
                                  [&](const FeatureQueryResult& r) { result = r; });
    // The callback must not run inside the call itself; the result arrives when the scheduler next
    // runs.
    EXPECT_FALSE(result.has_value());
    scheduler.runUntilIdle();
    ASSERT_TRUE(result && result->ok());
    ASSERT_EQ(result->features.size(), 2u);
    EXPECT_EQ(result->features[0].sourceId, "stops");
    // Identifiers keep their JSON type: the stop's is the number 7 and the street's is a string.
    EXPECT_EQ(result->features[0].identifier, QJsonValue(7));
    EXPECT_EQ(result->features[0].properties.value("kind"), QJsonValue("stop"));
    EXPECT_EQ(result->features[1].sourceId, "streets");
    EXPECT_EQ(result->features[1].identifier, QJsonValue("street"));

    // Moving the street above the stop changes the order.
    ASSERT_TRUE(engine->style().moveLayerToTop("street-line").ok());
    EXPECT_EQ(engine->renderedFeaturesAt(engine->pointFor(kCity), 2).features[0].sourceId, "streets");
}

TEST_F(Queries, ToleranceWidensTheHitAndHiddenLayersAreNotHit)
{
    // The line is 10 wide, so its edge is 5 from the middle and 12 - 5 leaves 7: tolerance 0
    // misses and 8 reaches. Going 40 sideways keeps the stop out of it, as its radius of 8 plus
    // the tolerance reaches only 16.
    const QPointF beside = engine->pointFor(kCity) + QPointF(40, 12); // 7 points past the line's edge
    EXPECT_TRUE(engine->renderedFeaturesAt(beside, 0).features.empty());
    EXPECT_EQ(engine->renderedFeaturesAt(beside, 8).features.size(), 1u);
    ASSERT_TRUE(engine->style().setLayerProperty("stop-circle", "visibility", "none").ok());
    // Both features lie at this point, so a single hit means the hidden circle was passed over and
    // the street remains.
    EXPECT_EQ(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features.size(), 1u);
}

TEST_F(Queries, ClustersAreHitWithTheirCount)
{
    FeatureList parks;
    // The five points are so close together that their whole spread is about a third of a point on
    // screen at zoom 12, and they merge into one cluster.
    for (int i = 0; i < 5; ++i)
        parks.push_back(
            point({kCity.latitude + i * 0.00001, kCity.longitude}, QString("car-park-%1").arg(i)));
    ASSERT_TRUE(engine->style().addSource("parking", {true, 28, 13}, parks).ok());
    ASSERT_TRUE(
        engine->style()
            .addLayerJson(QJsonObject{{"id", "clusters"},
                                      {"type", "circle"},
                                      {"source", "parking"},
                                      {"filter", QJsonArray{"==", QJsonArray{"get", "cluster"}, true}}})
            .ok());
    engine->setCamera(CameraOptions{{}, {}, 12.0, {}, {}});
    auto hits = engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features;
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].layerId, "clusters");
    // A cluster gets a number as its identifier, although the points in it have strings.
    EXPECT_TRUE(hits[0].identifier.isDouble());
    EXPECT_EQ(hits[0].properties.value("point_count"), QJsonValue(5));
    // At zoom 14 these source options no longer cluster, so the topmost hit comes from one of the
    // fixture's own layers.
    engine->setCamera(CameraOptions{{}, {}, 14.0, {}, {}});
    EXPECT_NE(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features[0].layerId, "clusters");
}

TEST_F(Queries, BeforeAStyleHasLoadedTheQueryFails)
{
    MapEngine fresh(scheduler);
    std::optional<FeatureQueryResult> result;
    // With no style the callback is still called, carrying a failed result, so a caller waiting
    // for an answer gets one.
    fresh.queryRenderedFeatures({10, 10}, 0, [&](const FeatureQueryResult& r) { result = r; });
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok());
}

TEST_F(Queries, SymbolsThatCollideAreNotDrawnUnlessAllowedAndNotHitEither)
{
    ASSERT_TRUE(engine->style().addImage("icon", icon(20, 20)).ok());
    // The second point is 0.00002 degrees east, about one screen point at zoom 15, so the two
    // 20-point icons almost cover each other.
    FeatureList near{point(kCity, "a"), point({kCity.latitude, kCity.longitude + 0.00002}, "b")};
    ASSERT_TRUE(engine->style().addSource("symbols", {}, near).ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{{"id", "icons"},
                                              {"type", "symbol"},
                                              {"source", "symbols"},
                                              {"layout", QJsonObject{{"icon-image", "icon"}}}})
                    .ok());
    // Counts the icons in the current frame. A missing layer counts as zero, so the checks below
    // fail cleanly.
    auto drawn = [&] {
        for (const FrameLayer& l : engine->frame().layers)
            if (l.layerId == "icons")
                return l.items.size();
        return size_t(0);
    };
    // The two icons collide, so one is left out until overlap is allowed, and then both are drawn.
    EXPECT_EQ(drawn(), 1u);
    ASSERT_TRUE(engine->style().setLayerProperty("icons", "icon-allow-overlap", true).ok());
    EXPECT_EQ(drawn(), 2u);
    // The later feature draws over the earlier one, so it is hit first.
    EXPECT_EQ(engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features[0].identifier, QJsonValue("b"));
}

} // namespace
