/*
 * Checks the pure camera calculations, without an engine: merging a partial change into a camera,
 * keeping it in range, fitting points, zooming about a point and panning. Fits and zooms return
 * options that set only some fields, so the tests first resolve them against the current camera.
 * They then build a projection from the result and look at where coordinates land in the view.
 */
#include "mapkit/camera_math.h"
#include "mapkit/projection.h"

#include <QRectF>
#include <gtest/gtest.h>

using namespace mapkit;

namespace {

const LatLng kCity{-37.8124517, 144.9595111};
// The view size that the padded areas, anchors and finger positions below are worked out from.
const QSizeF kView(390, 844);

TEST(CameraMath, AChangeSetsOnlyItsOwnFields)
{
    const CameraState current{kCity, EdgeInsets{1, 2, 3, 4}, 15, 30, 20};
    EXPECT_EQ(CameraMath::resolved(current, {}), current);
    CameraState expected = current;
    expected.zoom = 12;
    expected.pitch = 0;
    // The fields are centre, padding, zoom, bearing and pitch. An empty one keeps the current
    // value, while a pitch of 0.0 is a value and replaces the 20.
    EXPECT_EQ(CameraMath::resolved(current, CameraOptions{{}, {}, 12.0, {}, 0.0}), expected);
}

TEST(CameraMath, ACameraIsKeptInItsRanges)
{
    struct Case {
        const char* what;
        CameraState in;
        CameraState out;
    };
    // Zoom, pitch and latitude stop at their limits, whereas bearing and longitude wrap: -90
    // becomes 270, 360 becomes 0 and 190 becomes -170.
    const Case cases[] = {
        {"in range", {kCity, {}, 15, 30, 20}, {kCity, {}, 15, 30, 20}},
        {"zoom and pitch", {kCity, {}, 30, 0, 75}, {kCity, {}, kMaxZoom, 0, kMaxPitch}},
        {"below", {kCity, {}, -2, 0, -5}, {kCity, {}, kMinZoom, 0, 0}},
        {"bearing", {kCity, {}, 15, -90, 0}, {kCity, {}, 15, 270, 0}},
        {"bearing a full turn", {kCity, {}, 15, 360, 0}, {kCity, {}, 15, 0, 0}},
        {"pole", {{89, 10}, {}, 15, 0, 0}, {{kMaxLatitude, 10}, {}, 15, 0, 0}},
        {"date line", {{0, 190}, {}, 15, 0, 0}, {{0, -170}, {}, 15, 0, 0}},
    };
    for (const Case& c : cases) {
        // Compared field by field, so the wrapped values may differ in their last bits and a
        // failure names the field.
        const CameraState out = CameraMath::constrained(c.in);
        EXPECT_DOUBLE_EQ(out.zoom, c.out.zoom) << c.what;
        EXPECT_DOUBLE_EQ(out.pitch, c.out.pitch) << c.what;
        EXPECT_DOUBLE_EQ(out.bearing, c.out.bearing) << c.what;
        EXPECT_DOUBLE_EQ(out.center.latitude, c.out.center.latitude) << c.what;
        EXPECT_DOUBLE_EQ(out.center.longitude, c.out.center.longitude) << c.what;
    }
}

TEST(CameraMath, AFitCentresThePointsAndFitsThemInThePaddedView)
{
    const CameraState current{kCity, {}, 10, 0, 0};
    // Without points there is nothing to fit, and empty options leave the camera as it is.
    EXPECT_EQ(CameraMath::fit({}, {}, {}, {}, 16, current, kView), CameraOptions{});

    const QList<LatLng> points{{-37.80, 144.95}, {-37.83, 144.99}};
    const EdgeInsets padding{100, 20, 300, 20};
    const CameraOptions fit = CameraMath::fit(points, padding, {}, {}, 16, current, kView);
    ASSERT_TRUE(fit.center && fit.zoom);
    EXPECT_FALSE(fit.bearing.has_value()) << "the current bearing is kept, not set";
    EXPECT_EQ(fit.padding, padding);
    const Projection projection(CameraMath::resolved(current, fit), kView);
    // What the padding leaves of the 390 x 844 view: 350 x 444, starting at (20, 100).
    const QRectF area(20, 100, 390 - 40, 844 - 400);
    for (const LatLng& p : points)
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(projection.pointFor(p)));

    // One point: at the most the given zoom, centred on it.
    const CameraOptions one = CameraMath::fit({kCity}, {}, 0.0, 0.0, 16, current, kView);
    // A single point has no extent and would fit at any zoom, so the given limit of 16 decides.
    EXPECT_DOUBLE_EQ(*one.zoom, 16);
    EXPECT_NEAR(one.center->latitude, kCity.latitude, 1e-9);
    EXPECT_NEAR(one.center->longitude, kCity.longitude, 1e-9);
}

TEST(CameraMath, BoundsFitByTheirFourCorners)
{
    // The corners run around the box: south-west, south-east, north-east, north-west.
    const QList<LatLng> corners = CameraMath::corners(CoordinateBounds{{-38, 144}, {-37, 145}});
    EXPECT_EQ(corners, (QList<LatLng>{{-38, 144}, {-38, 145}, {-37, 145}, {-37, 144}}));
}

TEST(CameraMath, APinchKeepsThePointUnderTheFingersAndStopsAtTheZoomRange)
{
    const Projection before(CameraState{kCity, {}, 15, 30, 0}, kView);
    // Away from the middle of the view at (195, 422), so the centre has to move to hold the point
    // in place.
    const QPointF anchor(300, 200);
    const LatLng under = before.coordinateFor(anchor);
    // A scale of 2 is one zoom level, from 15 to 16.
    const CameraOptions zoomed = CameraMath::zoomedAbout(before, 2, anchor);
    EXPECT_DOUBLE_EQ(*zoomed.zoom, 16);
    const Projection after(CameraMath::resolved(before.camera(), zoomed), kView);
    const QPointF moved = after.pointFor(under);
    EXPECT_NEAR(moved.x(), anchor.x(), 1e-6);
    EXPECT_NEAR(moved.y(), anchor.y(), 1e-6);

    const Projection top(CameraState{kCity, {}, kMaxZoom, 0, 0}, kView);
    // A scale of 4 would add two levels, but the camera is already at the limit. The centre must
    // follow the zoom really applied, or the map would slide with no change of scale.
    const CameraOptions stopped = CameraMath::zoomedAbout(top, 4, anchor);
    EXPECT_DOUBLE_EQ(*stopped.zoom, kMaxZoom);
    EXPECT_NEAR(stopped.center->latitude, kCity.latitude, 1e-9) << "the centre moves only as far as the zoom";
    EXPECT_NEAR(stopped.center->longitude, kCity.longitude, 1e-9);
}

// The point a finger dragged by delta would end on the focal point lands there; flat, every point
// moves by delta.
TEST(CameraMath, APanMovesTheMapWithTheFinger)
{
    const QPointF delta(40, -60);
    for (const double pitch : {0.0, 30.0}) {
        const Projection projection(CameraState{kCity, {}, 15, 45, pitch}, kView);
        // Under pitch the scale varies over the view, so the finger starts where the drag will end
        // on the focal point. Flat, an arbitrary point will do: (100, 500) ends at (140, 440).
        const QPointF finger = pitch > 0 ? projection.focalPoint() - delta : QPointF(100, 500);
        const LatLng under = projection.coordinateFor(finger);
        const LatLng center = CameraMath::pannedCenter(projection, delta);
        const Projection after(CameraState{center, {}, 15, 45, pitch}, kView);
        const QPointF moved = after.pointFor(under);
        EXPECT_NEAR(moved.x(), finger.x() + delta.x(), 0.01) << pitch;
        EXPECT_NEAR(moved.y(), finger.y() + delta.y(), 0.01) << pitch;
    }
}

} // namespace
