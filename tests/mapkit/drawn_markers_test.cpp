/*
 * Checks the list of markers that the engine reports for given sources: which are in view, their
 * text, box and tap point, how clusters count, and when frame observers are called. The fixture
 * loads a style, then adds an image, an empty source and a symbol layer, so most tests need just
 * fill that source and ask the engine. Positions are given as points of the view and turned into
 * coordinates through the current camera, so they hold for the camera at the moment of the call.
 */
#include "map_fixture.h"

#include <QSet>

using namespace mapkit;

namespace {

// Icons with a price text beside them, and a clustered source drawn as discs with their count.
class DrawnMarkers : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        // Loading a style starts afresh, so the image, source and layer have to be added after it.
        loadStyle();
        // The expected boxes and overlaps in the tests are worked out from this size of 24 by 24.
        ASSERT_TRUE(engine->style().addImage("icon", icon(24, 24)).ok());
        ASSERT_TRUE(engine->style().addSource("stops", {}, {}).ok());
        ASSERT_TRUE(
            engine->style()
                .addLayerJson(QJsonObject{{"id", "stop-icons"},
                                          {"type", "symbol"},
                                          {"source", "stops"},
                                          {"layout", QJsonObject{{"icon-image", "icon"},
                                                                 {"icon-allow-overlap", true},
                                                                 {"text-field", QJsonArray{"get", "note"}},
                                                                 {"text-offset", QJsonArray{0, 1.5}}}}})
                .ok());
    }

    // A failed ASSERT here leaves this helper alone; the calling test still goes on.
    void setStops(FeatureList stops) { ASSERT_TRUE(engine->style().setSourceData("stops", stops).ok()); }
    // A place at a point of the view.
    LatLng at(double x, double y) const { return engine->coordinateFor(QPointF(x, y)); }

    QStringList ids(const std::vector<DrawnMarker>& markers) const
    {
        // Identifiers may be strings or numbers; both become text, so one list can be compared
        // whatever the kind.
        QStringList out;
        for (const DrawnMarker& m : markers)
            out.append(m.identifier.isString() ? m.identifier.toString()
                                               : QString::number(m.identifier.toDouble()));
        return out;
    }
};

TEST_F(DrawnMarkers, OnlyWhatIsDrawnInsideTheViewIsListedWithWhereItIsAndWhatItSays)
{
    // With icons 24 wide, the one centred at x = -20 spans -32 to -8 and so lies wholly outside
    // the view. Only a has a note, so b must come out with empty text.
    setStops({point(at(100, 200), "a", {{"note", "$4"}}), point(at(300, 500), "b"),
              point(at(-20, 300), "off-left"), point(at(200, 900), "off-bottom")});
    // A source nobody asked for is not listed.
    ASSERT_TRUE(engine->style().addSource("other", {}, {point(at(50, 50), "x")}).ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{{"id", "other-icons"},
                                              {"type", "symbol"},
                                              {"source", "other"},
                                              {"layout", QJsonObject{{"icon-image", "icon"}}}})
                    .ok());

    const auto markers = engine->drawnMarkers({"stops"});
    ASSERT_EQ(ids(markers), (QStringList{"a", "b"}));
    EXPECT_EQ(markers[0].text, "$4");
    EXPECT_EQ(markers[1].text, "");
    EXPECT_TRUE(markers[0].rect.contains(QPointF(100, 200)));
    // The text is offset downwards from the icon, so a box that holds both is taller than the
    // icon's 24.
    EXPECT_GT(markers[0].rect.height(), 24) << "the icon and its text";
    EXPECT_TRUE(markers[1].rect.contains(QPointF(300, 500)));
    EXPECT_EQ(markers[1].rect.size(), QSizeF(24, 24));

    // The list follows the camera.
    engine->setCamera(CameraOptions{at(195, 722), {}, {}, {}, {}});
    // The view's centre moves from y = 422 to 722, which shifts the content up by 300: a goes from
    // 200 to -100 and drops out, b lands at 200 and off-bottom comes in at 600.
    EXPECT_EQ(ids(engine->drawnMarkers({"stops"})), (QStringList{"b", "off-bottom"}));
}

TEST_F(DrawnMarkers, ATapAtAMarkersTapPointReachesThatMarkerEvenWhereOthersOverlapIt)
{
    // b is drawn over the left half of a; c lies whole under d.
    setStops({point(at(100, 200), "a"), point(at(88, 200), "b"), point(at(300, 300), "c"),
              point(at(300, 300), "d")});
    // The icon of a spans x 88 to 112 and that of b 76 to 100, so a stays clear from 100 to 112.
    // Both c and d have the same box, and the later one hides the earlier.
    const auto markers = engine->drawnMarkers({"stops"});
    ASSERT_EQ(ids(markers), (QStringList{"a", "b", "d"})) << "c is covered whole";
    for (const DrawnMarker& marker : markers) {
        const auto hits = engine->renderedFeaturesAt(marker.tapPoint, 4).features;
        ASSERT_FALSE(hits.empty());
        // The first hit has to be the marker itself; others under the same point may follow it.
        EXPECT_EQ(hits.front().identifier, marker.identifier);
    }
    EXPECT_GT(markers[0].tapPoint.x(), 100) << "clear of b, on a's right";
}

TEST_F(DrawnMarkers, AClusterIsOneMarkerWithItsCount)
{
    // Five points 0.00001 degrees of latitude apart, about 1.1 m each, close enough to merge at
    // zoom 12.
    FeatureList parks;
    for (int i = 0; i < 5; ++i)
        parks.push_back(point({kCity.latitude + i * 0.00001, kCity.longitude}, QString("park-%1").arg(i)));
    ASSERT_TRUE(engine->style().addSource("parking", {true, 28, 13}, parks).ok());
    // Both layers share this filter, so single points are not drawn by either.
    const QJsonArray clustered{"==", QJsonArray{"get", "cluster"}, true};
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{{"id", "discs"},
                                              {"type", "circle"},
                                              {"source", "parking"},
                                              {"filter", clustered},
                                              {"paint", QJsonObject{{"circle-radius", 18}}}})
                    .ok());
    ASSERT_TRUE(engine->style()
                    .addLayerJson(QJsonObject{
                        {"id", "counts"},
                        {"type", "symbol"},
                        {"source", "parking"},
                        {"filter", clustered},
                        {"layout", QJsonObject{{"text-field", QJsonArray{"get", "point_count"}}}}})
                    .ok());
    engine->setCamera(CameraOptions{{}, {}, 12.0, {}, {}});
    const auto markers = engine->drawnMarkers({"parking"});
    // The disc and the count come from two layers but must be joined into one marker.
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].properties.value("point_count"), QJsonValue(5));
    EXPECT_EQ(markers[0].text, "5");
    // Twice the radius of 18; the count lies within the disc and adds nothing to the box.
    EXPECT_EQ(markers[0].rect.size(), QSizeF(36, 36));
}

TEST_F(DrawnMarkers, ObserversHearOfEveryChangeOfTheFrameForAsLongAsTheyLive)
{
    int heard = 0;
    auto owner = std::make_unique<QObject>();
    // Registered after SetUp, so the changes made there are not counted.
    engine->observeFrame(owner.get(), [&] { ++heard; });
    setStops({point(at(100, 200), "a")});
    EXPECT_EQ(heard, 1);
    engine->setCamera(CameraOptions{at(100, 300), {}, {}, {}, {}});
    EXPECT_EQ(heard, 2);
    owner.reset();
    // The frame changes again, but the observer went with its owner, so the count stays at 2.
    setStops({});
    EXPECT_EQ(heard, 2);
}

TEST_F(DrawnMarkers, NothingIsListedBeforeAStyleHasLoaded)
{
    MapEngine fresh(scheduler);
    EXPECT_TRUE(fresh.drawnMarkers({"stops"}).empty());
}

} // namespace
