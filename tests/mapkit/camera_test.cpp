/*
 * Exercises the camera through the engine: fitting points into a padded view, easing on virtual
 * time, cancelling, the events that follow movement, and the ranges a camera is kept in. Fits are
 * computed first and then set, and the points are projected back to the screen to see whether they
 * landed inside the padding. Eases advance when the scheduler does, so a test picks the moment at
 * which it looks at the state. The fixture supplies the engine, its scheduler and the loaded
 * style.
 */
#include "map_fixture.h"

#include <cmath>

using namespace mapkit;
using namespace std::chrono_literals;

namespace {

using Camera = MapFixture;

TEST_F(Camera, FitKeepsEveryPointInsideThePaddingAndUsesTheRoom)
{
    const QList<LatLng> points{{-37.80, 144.95}, {-37.83, 144.99}, {-37.815, 144.93}};
    const EdgeInsets padding{80, 20, 300, 20};
    // At 37 degrees the points' extent on screen differs from their box in latitude and longitude,
    // so a fit made from the unrotated box would fail here.
    for (double bearing : {0.0, 37.0, 90.0}) {
        const CameraOptions fit = engine->cameraFor(points, padding, bearing);
        ASSERT_TRUE(fit.center && fit.zoom);
        // The bearing passed in comes back in the options, while the pitch, which wasn't passed,
        // stays unset.
        EXPECT_EQ(fit.bearing, bearing);
        EXPECT_FALSE(fit.pitch.has_value());
        engine->setCamera(fit);
        // The padding of 80 above and 300 below leaves a height of 464, and 20 on either side a
        // width of 350.
        const QRectF area(20, 80, 390 - 40, 844 - 380);
        // Each extreme starts beyond the opposite end, so the first point replaces all four.
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (const LatLng& p : points) {
            const QPointF s = engine->pointFor(p);
            EXPECT_TRUE(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(s)) << bearing;
            left = std::min(left, s.x());
            right = std::max(right, s.x());
            top = std::min(top, s.y());
            bottom = std::max(bottom, s.y());
        }
        // Tight in one direction at least.
        EXPECT_TRUE(std::abs(right - left - area.width()) < 1e-3 ||
                    std::abs(bottom - top - area.height()) < 1e-3);
    }
}

TEST_F(Camera, FitUnderPitchStillShowsEveryPoint)
{
    engine->setCamera(CameraOptions{{}, {}, {}, {}, 45.0});
    const QList<LatLng> points{{-37.80, 144.95}, {-37.83, 144.99}};
    // No bearing or pitch is passed, so the fit has to allow for the current pitch of 45 and leave
    // it in place. The padded area is then checked with one point of slack on each side.
    engine->setCamera(engine->cameraFor(points, EdgeInsets{20, 20, 20, 20}));
    EXPECT_EQ(engine->cameraState().pitch, 45);
    for (const LatLng& p : points)
        EXPECT_TRUE(QRectF(19, 19, 352, 806).contains(engine->pointFor(p)));
}

TEST_F(Camera, FitWithPaddingLargerThanTheViewStillAnswers)
{
    // The insets add up to 600 across and 1000 down, more than the 390 x 844 view, so no room is
    // left. A zoom taken from a negative size would be no number, which the finite check would
    // catch.
    const CameraOptions fit = engine->cameraFor(QList<LatLng>{{-37.80, 144.95}, {-37.83, 144.99}},
                                                EdgeInsets{500, 300, 500, 300}, 0.0);
    ASSERT_TRUE(fit.zoom.has_value());
    EXPECT_TRUE(std::isfinite(*fit.zoom));
    EXPECT_GE(*fit.zoom, kMinZoom);
    EXPECT_TRUE(engine->cameraFor(QList<LatLng>{}, EdgeInsets{}).center == std::nullopt);
}

TEST_F(Camera, AFitOfOnePointOrOfPointsAFewMetresApartStopsAtStreetLevel)
{
    const LatLng park{-37.81, 144.96};
    const LatLng metresAway{park.latitude + 0.00002, park.longitude + 0.00003}; // about 3 m
    // An empty maximum zoom means the argument is left out of the call, so the default limit is
    // what gets tested.
    struct Case {
        QList<LatLng> points;
        std::optional<double> maxZoom;
        double zoom;
    };
    // With the default the zoom stops at 16, a higher limit of 18.5 is used in full, and 40 is
    // itself cut to the map's maximum.
    for (const Case& c : {Case{{park}, {}, 16}, Case{{park, metresAway}, {}, 16}, Case{{park}, 18.5, 18.5},
                          Case{{park, metresAway}, 40, kMaxZoom}}) {
        const EdgeInsets padding{100, 20, 300, 20};
        const CameraOptions fit = c.maxZoom ? engine->cameraFor(c.points, padding, 0.0, {}, *c.maxZoom)
                                            : engine->cameraFor(c.points, padding, 0.0);
        ASSERT_TRUE(fit.zoom && fit.center);
        EXPECT_DOUBLE_EQ(*fit.zoom, c.zoom) << c.points.size() << " " << c.maxZoom.value_or(-1);
        // Still centred on the points inside the padding.
        engine->setCamera(fit);
        // The middle between the first and last point; for a single point both are the same.
        const QPointF at = (engine->pointFor(c.points.first()) + engine->pointFor(c.points.last())) / 2;
        // The padded area is 350 x 444 from (20, 100), so its middle is (195, 322).
        EXPECT_NEAR(at.x(), 20 + 350 / 2.0, 1);
        EXPECT_NEAR(at.y(), 100 + 444 / 2.0, 1);
    }
    // The same cap holds for bounds; a wide fit is not touched by it.
    const CameraOptions bounds = engine->cameraFor(CoordinateBounds{park, park}, EdgeInsets{});
    // Bounds whose corners coincide behave like one point.
    EXPECT_DOUBLE_EQ(bounds.zoom.value_or(0), 16);
    const QList<LatLng> town{{-37.80, 144.95}, {-37.83, 144.99}};
    const CameraOptions wide = engine->cameraFor(town, EdgeInsets{}, 0.0);
    // The fallback of 99 makes a missing zoom fail the comparison.
    EXPECT_LT(wide.zoom.value_or(99), 16);
    // Raising the limit changes nothing, so this zoom came from the points' extent.
    EXPECT_EQ(wide, engine->cameraFor(town, EdgeInsets{}, 0.0, {}, kMaxZoom));
}

TEST_F(Camera, EaseStepsOnVirtualTimeAndReportsEveryStep)
{
    loadStyle();
    int changes = 0;
    std::vector<double> zooms;
    // The event carries no camera here; the handler reads the state from the engine, which must
    // already hold the new step when the event is sent.
    auto sub = engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) {
        ++changes;
        zooms.push_back(engine->cameraState().zoom);
    });
    std::optional<bool> finished;
    const LatLng target{-37.82, 144.97};
    engine->easeTo(CameraOptions{target, {}, 16.0, 90.0, {}}, 500ms, AnimationCurve::Linear,
                   [&](bool done) { finished = done; });
    EXPECT_TRUE(engine->isAnimating());
    // Starting an ease sends no change by itself; the first one comes with the first frame.
    EXPECT_EQ(changes, 0);
    scheduler.advance(250);
    EXPECT_FALSE(finished.has_value());
    // Frames 16 ms apart give about 15 in 250 ms, so more than 10 leaves some slack.
    EXPECT_GT(changes, 10);
    EXPECT_NEAR(engine->cameraState().zoom, 15.5, 0.05); // linear: halfway at half time
    // Goes 50 ms past the end, because the last frame falls on the first interval after the 500
    // ms.
    scheduler.advance(300);
    ASSERT_EQ(finished, std::optional<bool>(true));
    EXPECT_FALSE(engine->isAnimating());
    EXPECT_EQ(engine->cameraState().center, target);
    EXPECT_DOUBLE_EQ(engine->cameraState().zoom, 16);
    EXPECT_DOUBLE_EQ(engine->cameraState().bearing, 90);
    // The zoom recorded at every change must not fall back on the way from 15 to 16.
    EXPECT_TRUE(std::is_sorted(zooms.begin(), zooms.end()));
}

TEST_F(Camera, CurvesShapeTheStepsAndBearingTurnsTheShortWay)
{
    struct Case {
        AnimationCurve curve;
        double low, high; // zoom progress at a quarter of the time
    };
    for (const Case& c :
         {Case{AnimationCurve::Linear, 0.24, 0.26}, Case{AnimationCurve::EaseInOut, 0.05, 0.2},
          Case{AnimationCurve::EaseOut, 0.3, 0.5}}) {
        // Puts zoom and bearing back, so every curve starts from the same camera.
        engine->setCamera(CameraOptions{{}, {}, 10.0, 350.0, {}});
        engine->easeTo(CameraOptions{{}, {}, 14.0, 10.0, {}}, 1000ms, c.curve);
        scheduler.advance(250);
        const double progress = (engine->cameraState().zoom - 10) / 4;
        EXPECT_GT(progress, c.low);
        EXPECT_LT(progress, c.high);
        // The short way from 350 to 10 passes north. The long way would leave this range early: a
        // quarter of it is already at 265.
        const double b = engine->cameraState().bearing;
        EXPECT_TRUE(b > 349 || b < 11) << b;
        // Lets the ease finish before the next round sets the camera.
        scheduler.advance(1000);
    }
}

TEST_F(Camera, CancelStopsWhereItIsAndTellsTheCompletion)
{
    std::vector<bool> results;
    engine->easeTo(CameraOptions{{}, {}, 18.0, {}, {}}, 500ms, AnimationCurve::Linear,
                   [&](bool done) { results.push_back(done); });
    scheduler.advance(100);
    // Remembers where the first ease got to; neither the replacement nor the cancelling may move
    // it further.
    const double zoom = engine->cameraState().zoom;
    // A new ease replaces the running one.
    engine->easeTo(CameraOptions{{}, {}, 12.0, {}, {}}, 500ms, AnimationCurve::Linear,
                   [&](bool done) { results.push_back(done); });
    // The replaced ease is told false at once, before the clock moves.
    EXPECT_EQ(results, std::vector<bool>{false});
    engine->cancelAnimations();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // Runs past the end of both eases, so a frame left booked would change the zoom.
    scheduler.advance(1000);
    EXPECT_DOUBLE_EQ(engine->cameraState().zoom, zoom);
}

TEST_F(Camera, IdleFollowsTheEndOfMovement)
{
    loadStyle();
    int idles = 0;
    auto sub = engine->on(MapEvent::MapIdle, [&](const MapEventInfo&) { ++idles; });
    // Loading the style can cause idle events of its own, so these are drained and the count is
    // reset before the movement.
    scheduler.runUntilIdle();
    idles = 0;
    engine->easeTo(CameraOptions{{}, {}, 16.0, {}, {}}, 200ms);
    scheduler.advance(100);
    EXPECT_EQ(idles, 0);
    scheduler.advance(200);
    // Exactly one idle event once the 200 ms ease is over, and none while it was running.
    EXPECT_EQ(idles, 1);
}

TEST_F(Camera, BearingsAreKeptFrom0To360AndTheCompassTakesHalfADegreeEitherSideAsNorth)
{
    loadStyle();
    // With a plain background, a pixel of another colour in the corner means that the compass is
    // drawn.
    ASSERT_TRUE(engine->style().setLayerProperty("background", "background-color", "#204060").ok());
    // The other two ornaments are hidden so that they can't be mistaken for the compass.
    const OrnamentOptions hidden{OrnamentVisibility::Hidden, OrnamentCorner::TopLeft, {0, 0}};
    engine->setOrnaments(Ornaments{
        hidden, OrnamentOptions{OrnamentVisibility::Adaptive, OrnamentCorner::TopRight, {8, 8}}, hidden});
    struct Case {
        double bearing, kept;
        bool north;
    };
    // Half a degree counts as north on both sides and 0.6 doesn't. -360.5 wraps to 359.5, half a
    // degree from north, so nearness has to be measured across the 360 to 0 seam.
    for (const Case& c : {Case{-0.5, 359.5, true}, Case{0.5, 0.5, true}, Case{359.5, 359.5, true},
                          Case{360, 0, true}, Case{-360.5, 359.5, true}, Case{-0.6, 359.4, false},
                          Case{0.6, 0.6, false}, Case{181, 181, false}}) {
        engine->setCamera(CameraOptions{{}, {}, {}, c.bearing, {}});
        EXPECT_NEAR(engine->cameraState().bearing, c.kept, 1e-9) << c.bearing;
        const QImage image = engine->renderImage();
        bool compass = false;
        // Scans the 36 x 36 square set in by 8 from the top and right edges, where the compass is
        // placed.
        for (int y = 8; y < 44; ++y)
            for (int x = 390 - 44; x < 390 - 8; ++x)
                compass = compass || image.pixel(x, y) != qRgb(0x20, 0x40, 0x60);
        EXPECT_EQ(!compass, c.north) << c.bearing;
    }
}

TEST_F(Camera, ValuesAreKeptInRange)
{
    // The zoom of 40 and the pitch of 85 are cut to their maximum, and the bearing wraps to 270.
    engine->setCamera(CameraOptions{{}, {}, 40.0, -90.0, 85.0});
    EXPECT_EQ(engine->cameraState().zoom, kMaxZoom);
    EXPECT_EQ(engine->cameraState().bearing, 270);
    EXPECT_EQ(engine->cameraState().pitch, kMaxPitch);
}

} // namespace
