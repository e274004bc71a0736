/*
 * Checks point annotations end to end through the engine: a manager is asked for by id, given a
 * list of annotations, and judged by the frame, the rendered image, feature queries and tap
 * handlers that result. The style is loaded before a manager is made, and the annotations are
 * given pictures before they are handed over. The tests share an id convention in which the
 * manager's id names its layer and its source, so hits and frame layers can be traced back to it.
 * Tap order is read from one log that several callbacks append to.
 */
#include "map_fixture.h"

using namespace mapkit;

namespace {

using Annotations = MapFixture;

TEST_F(Annotations, ManagersDrawTheirListInALayerAndSourceNamedByTheirId)
{
    loadStyle();
    auto stops = engine->makePointAnnotationManager("POIShapeSourceIdentifier");
    // This annotation refers to a picture already in the style by name, whereas the later tests
    // hand over the picture itself with setImage.
    ASSERT_TRUE(engine->style().addImage("bus_stop", icon()).ok());
    PointAnnotation a(kCity, "stop-1");
    a.iconImage = "bus_stop";
    a.userInfo.insert("kind", "bus");
    stops->setAnnotations({a});
    EXPECT_EQ(stops->annotations().size(), 1);
    EXPECT_EQ(stops->annotations()[0].userInfo.value("kind"), "bus");
    EXPECT_TRUE(engine->style().layerExists("POIShapeSourceIdentifier"));
    // The query is made exactly where the annotation's coordinate lands on screen, so the single
    // hit also shows that the icon is drawn over its own point.
    const auto hits = engine->renderedFeaturesAt(engine->pointFor(kCity), 0).features;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sourceId, "POIShapeSourceIdentifier");
    // The identifier given to the annotation comes back as the feature's identifier, which is what
    // lets a hit be matched to its annotation.
    EXPECT_EQ(hits[0].identifier, QJsonValue("stop-1"));
    EXPECT_EQ(engine->makePointAnnotationManager("POIShapeSourceIdentifier"), stops) << "one manager per id";
}

TEST_F(Annotations, AnchorAndOffsetPlaceTheIcon)
{
    loadStyle();
    auto pins = engine->makePointAnnotationManager("pinOnMap");
    PointAnnotation pin(kCity, "pin");
    pin.setImage(icon(20, 30), "pin-picture");
    // A bottom anchor puts the middle of the icon's lower edge on the point. The offset then lifts
    // the whole icon by 25.5, so its lower edge ends at y - 25.5 while x stays centred.
    pin.iconAnchor = IconAnchor::Bottom;
    pin.iconOffset = QPointF(0, -25.5);
    pins->setAnnotations({pin});
    const QPointF at = engine->pointFor(kCity);
    // Taking the last layer relies on the manager's layer being on top of the style's own layers.
    const FramePrimitive& drawn = engine->frame().layers.back().items.at(0);
    EXPECT_NEAR(drawn.iconRect.bottom(), at.y() - 25.5, 1e-6);
    EXPECT_NEAR(drawn.iconRect.center().x(), at.x(), 1e-6);
    EXPECT_EQ(drawn.iconRect.height(), 30);
}

TEST_F(Annotations, PicturesForDenserScreensAreLaidOutDrawnAndHitAtTheirSizeInPoints)
{
    loadStyle();
    // A 2x pin: 40 x 60 pixels, 20 x 30 points, its tip on the point.
    QImage picture = icon(40, 60, Qt::red);
    // With a ratio of 2, Qt treats the 40 x 60 pixels as 20 x 30 points. Layout, drawing and hit
    // testing must agree on the smaller size.
    picture.setDevicePixelRatio(2);
    auto pins = engine->makePointAnnotationManager("pinOnMap");
    PointAnnotation pin(kCity, "pin");
    pin.setImage(picture, "pin-2x");
    pin.iconAnchor = IconAnchor::Bottom;
    pins->setAnnotations({pin});
    // And a 2x position marker of 22 points, away from the pin.
    QImage puck = icon(44, 44, Qt::blue);
    puck.setDevicePixelRatio(2);
    engine->location().setPuck(PuckOptions{true, puck, 1});
    Location here;
    // Moving the marker south puts it below the pin on screen, so the blue and the red pixels
    // don't overlap.
    here.coordinate = {kCity.latitude - 0.002, kCity.longitude};
    engine->location().locationProviderDidUpdate({here});

    const QPointF at = engine->pointFor(kCity);
    const QPointF puckAt = engine->pointFor(here.coordinate);
    const auto& layers = engine->frame().layers;
    // The layer is looked up by id because the position marker is shown too, so the last layer
    // need not be the pin's.
    const auto pinLayer = std::find_if(layers.begin(), layers.end(),
                                       [](const FrameLayer& l) { return l.layerId == "pinOnMap"; });
    ASSERT_NE(pinLayer, layers.end());
    ASSERT_EQ(pinLayer->items.size(), 1u);
    // Bottom anchored at 20 x 30, the icon reaches 10 to either side of the point and 30 above it.
    EXPECT_EQ(pinLayer->items[0].iconRect, QRectF(at.x() - 10, at.y() - 30, 20, 30));

    const QImage image = engine->renderImage();
    // An offset from the pin's point, and whether the pin covers that spot.
    struct Probe {
        QPointF offset;
        bool onPin;
    };
    // The pin covers x from -10 to 10 and y from -30 to 0. Laid out at its pixel size it would
    // reach 20 to either side and 60 up, so (0, -45) and (-15, -15) would wrongly be on it; (0, 5)
    // is below the tip.
    for (const Probe& p :
         {Probe{{0, -2}, true}, Probe{{0, -15}, true}, Probe{{-8, -28}, true}, Probe{{8, -2}, true},
          Probe{{0, -45}, false}, Probe{{-15, -15}, false}, Probe{{0, 5}, false}}) {
        const QPointF point = at + p.offset;
        // The image is read at view coordinates, so one image pixel has to stand for one point
        // here.
        const QColor drawn = image.pixelColor(point.toPoint());
        EXPECT_EQ(drawn == QColor(Qt::red), p.onPin) << p.offset.x() << "," << p.offset.y();
        // The same spot is asked of the hit test, so what is drawn and what can be tapped are held
        // to one outline.
        EXPECT_EQ(!engine->renderedFeaturesAt(point, 0).features.empty(), p.onPin)
            << p.offset.x() << "," << p.offset.y();
    }
    // At 22 points the marker reaches 11 from its centre: 9 is inside and 14 outside. At 44 points
    // it would reach 22 and the probes at 14 would turn blue.
    for (const QPointF offset : {QPointF(0, 0), QPointF(-9, -9), QPointF(9, 9)})
        EXPECT_EQ(image.pixelColor((puckAt + offset).toPoint()), QColor(Qt::blue))
            << offset.x() << "," << offset.y();
    for (const QPointF offset : {QPointF(-14, 0), QPointF(14, 0), QPointF(0, 14)})
        EXPECT_NE(image.pixelColor((puckAt + offset).toPoint()), QColor(Qt::blue))
            << offset.x() << "," << offset.y();
}

TEST_F(Annotations, TapHandlerGetsTheTappedAnnotationsTopmostFirstBeforeTheGestureEnds)
{
    loadStyle();
    auto stops = engine->makePointAnnotationManager("stops");
    // Made after the stops manager, so its layer lies above and its handler is expected to run
    // first.
    auto favourites = engine->makePointAnnotationManager("favourites");
    PointAnnotation lower(kCity, "lower");
    lower.setImage(icon(), "dot");
    PointAnnotation upper(kCity, "upper");
    upper.setImage(icon(), "dot");
    // Both stops share one coordinate. The later one in the list is drawn on top, so the handler
    // gets "upper lower".
    stops->setAnnotations({lower, upper});
    PointAnnotation favourite(kCity, "home");
    favourite.setImage(icon(), "dot");
    favourites->setAnnotations({favourite});

    // One log for all four callbacks, so their order relative to each other can be compared.
    std::vector<QString> calls;
    stops->setTapHandler([&](PointAnnotationManager& m, const QList<PointAnnotation>& tapped) {
        QString ids;
        for (const auto& a : tapped)
            ids += a.id() + " ";
        calls.push_back(m.id() + ": " + ids.trimmed());
    });
    favourites->setTapHandler([&](PointAnnotationManager& m, const QList<PointAnnotation>& tapped) {
        calls.push_back(m.id() + ": " + tapped[0].id());
    });
    auto began = engine->onGestureBegan([&](const GestureEvent& e) {
        if (e.type == GestureType::SingleTap)
            calls.push_back("began");
    });
    auto ended = engine->onGestureEnded([&](const GestureEvent& e) {
        if (e.type == GestureType::SingleTap)
            calls.push_back("ended");
    });
    engine->tap(engine->pointFor(kCity));
    EXPECT_EQ(calls, (std::vector<QString>{"began", "favourites: home", "stops: upper lower", "ended"}));

    calls.clear();
    // Away from the annotations neither tap handler is called, yet the gesture still begins and
    // ends.
    engine->tap(QPointF(5, 5));
    EXPECT_EQ(calls, (std::vector<QString>{"began", "ended"}));

    // A tap meant for one marker reaches it alone, and says so to the gesture's handlers.
    std::optional<FeatureRef> meant;
    // This handler doesn't filter by gesture type and adds nothing to the log; it keeps the target
    // carried by the ended gesture.
    auto ends = engine->onGestureEnded([&](const GestureEvent& e) { meant = e.only; });
    calls.clear();
    // Names the stop by source and feature id. It lies beneath two others, so reaching it alone
    // shows that the target overrides the drawing order.
    const FeatureRef lowerStop{"stops", QJsonValue("lower")};
    engine->tap(engine->pointFor(kCity), lowerStop);
    EXPECT_EQ(calls, (std::vector<QString>{"began", "stops: lower", "ended"}));
    EXPECT_EQ(meant, lowerStop);
}

TEST_F(Annotations, ManagersCanBeRemovedAndTheirDataGoes)
{
    loadStyle();
    auto pins = engine->makePointAnnotationManager("pins");
    engine->removeAnnotationManager("pins");
    EXPECT_FALSE(engine->style().layerExists("pins"));
    EXPECT_FALSE(engine->style().sourceExists("pins"));
    // The handle is used after the removal, so a manager must stay valid for its holder once the
    // engine has let go of it.
    pins->setAnnotations({PointAnnotation(kCity)}); // a detached manager keeps its list only
    EXPECT_EQ(pins->annotations().size(), 1);
    EXPECT_EQ(engine->annotationManager("pins"), nullptr);
}

} // namespace
