/*
 * Checks the conversion between coordinates and screen points on a view of 390 by 844 points. Some
 * tests compare against positions worked out by hand, and a parameterised one goes there and back
 * under a range of cameras. Screen y grows downwards throughout, so a smaller y is nearer the top.
 */
#include "mapkit/projection.h"

#include <gtest/gtest.h>

using namespace mapkit;

namespace {

const QSizeF kView(390, 844);
const LatLng kCity{-37.8124517, 144.9595111};

// At zoom 3 the world is 512 times 8, or 4096 points wide, which is the distance between
// longitudes -180 and 180. The camera's centre falls at half the view, (195, 422).
TEST(Projection, WorldIs512PointsTimesTwoToTheZoom)
{
    const Projection p(CameraState{{0, 0}, {}, 3, 0, 0}, kView);
    const QPointF west = p.pointFor({0, -180});
    const QPointF east = p.pointFor({0, 180});
    EXPECT_NEAR(east.x() - west.x(), 512 * 8, 1e-6);
    EXPECT_NEAR(p.pointFor({0, 0}).x(), 195, 1e-9);
    EXPECT_NEAR(p.pointFor({0, 0}).y(), 422, 1e-9);
}

TEST(Projection, CentreSitsInTheMiddleOfThePaddedView)
{
    // The insets run top, left, bottom, right. The free area's middle is 20 + 330 / 2 = 185 across
    // and 100 + 444 / 2 = 322 down, and neither bearing nor pitch may move the centre from it.
    const Projection p(CameraState{kCity, EdgeInsets{100, 20, 300, 40}, 14, 30, 45}, kView);
    const QPointF c = p.pointFor(kCity);
    EXPECT_NEAR(c.x(), 20 + (390 - 60) / 2.0, 1e-6);
    EXPECT_NEAR(c.y(), 100 + (844 - 400) / 2.0, 1e-6);
}

struct RoundTrip {
    double zoom, bearing, pitch;
    EdgeInsets padding;
};

class ProjectionRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ProjectionRoundTrip, ScreenToCoordinateAndBack)
{
    const RoundTrip r = GetParam();
    const Projection p(CameraState{kCity, r.padding, r.zoom, r.bearing, r.pitch}, kView);
    // The view's corners are the hardest points under pitch, since the upper ones look farthest
    // across the ground. They must still give a coordinate that leads back to the same place.
    for (QPointF screen : {QPointF(0, 0), QPointF(390, 0), QPointF(0, 844), QPointF(390, 844),
                           QPointF(123, 456), QPointF(195, 200)}) {
        const LatLng c = p.coordinateFor(screen);
        const QPointF back = p.pointFor(c);
        EXPECT_NEAR(back.x(), screen.x(), 1e-5) << screen.x() << "," << screen.y();
        EXPECT_NEAR(back.y(), screen.y(), 1e-5) << screen.x() << "," << screen.y();
    }
    for (LatLng c : {kCity, LatLng{-37.81, 144.96}, LatLng{-37.815, 144.955}}) {
        const LatLng back = p.coordinateFor(p.pointFor(c));
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
}

// Padding also shifts the centre under a tilted camera: a top inset of 300 puts it at 300 + 544 /
// 2 = 572, leaving much more of the view on the far side.
INSTANTIATE_TEST_SUITE_P(Cameras, ProjectionRoundTrip,
                         ::testing::Values(RoundTrip{14, 0, 0, {}}, RoundTrip{14, 90, 0, {}},
                                           RoundTrip{15.5, 217, 30, {}}, RoundTrip{16, 45, 45, {}},
                                           RoundTrip{12, 359, 60, {}},
                                           RoundTrip{14, 10, 45, EdgeInsets{300, 0, 0, 0}},
                                           RoundTrip{13, 0, 20, EdgeInsets{40, 20, 500, 20}}));

TEST(Projection, BearingTurnsEastToTheTop)
{
    const Projection p(CameraState{kCity, {}, 16, 90, 0}, kView);
    // With east at the top, a point due east keeps the centre's x of 195 and moves up.
    const QPointF east = p.pointFor({kCity.latitude, kCity.longitude + 0.001});
    EXPECT_NEAR(east.x(), 195, 1e-6);
    EXPECT_LT(east.y(), 422);
}

TEST(Projection, PitchShrinksTheFarSideAndKeepsTheCentreScale)
{
    const Projection flat(CameraState{kCity, {}, 16, 0, 0}, kView);
    const Projection tilted(CameraState{kCity, {}, 16, 0, 45}, kView);
    const LatLng north{kCity.latitude + 0.002, kCity.longitude};
    const LatLng south{kCity.latitude - 0.002, kCity.longitude};
    // Distance above the centre line, taken as 422 minus y because y grows downwards.
    const double flatNorth = 422 - flat.pointFor(north).y();
    EXPECT_LT(422 - tilted.pointFor(north).y(), flatNorth);
    EXPECT_GT(tilted.pointFor(south).y() - 422, (422 - tilted.pointFor(north).y()));
    // Sideways at the centre line, one point is still one point.
    const LatLng east{kCity.latitude, kCity.longitude + 0.0001};
    EXPECT_NEAR(tilted.pointFor(east).x(), flat.pointFor(east).x(), 1e-6);
}

TEST(Projection, PaddingLargerThanTheViewIsShrunk)
{
    // The insets ask for 1200 of 844 points down and 600 of 390 across. The result must leave some
    // view free both ways, and equal sides stay equal. Insets that fit come back untouched.
    const EdgeInsets p = Projection::clampedPadding(EdgeInsets{600, 300, 600, 300}, kView);
    EXPECT_LT(p.left + p.right, 390);
    EXPECT_LT(p.top + p.bottom, 844);
    EXPECT_NEAR(p.left, p.right, 1e-9);
    const EdgeInsets unchanged = Projection::clampedPadding(EdgeInsets{10, 20, 30, 40}, kView);
    EXPECT_EQ(unchanged, (EdgeInsets{10, 20, 30, 40}));
}

} // namespace
