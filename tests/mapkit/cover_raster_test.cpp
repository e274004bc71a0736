/*
 * Compares the coarse cover raster with the exact hit tests of the hit grid. Shapes are added to a
 * raster, many positions are probed, and a position the raster marks must also be hit exactly. The
 * reverse is asked only of the centres of larger shapes, since the raster may leave positions near
 * an edge unmarked. Shapes with negative, huge or undefined sizes are included.
 */
#include "mapkit/cover_raster.h"
#include "mapkit/hit_grid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace mapkit;

namespace {

const QSizeF kRasterView(390, 844);

// Points on every cell's edges, just inside its far edges, and in between.
std::vector<QPointF> probes(QRectF around)
{
    // Coordinates along the two axes, combined into a full grid of probes at the end.
    std::vector<double> xs, ys;
    const auto along = [](double from, double to, std::vector<double>& out) {
        // Steps by a half from below the start, so whole numbers are met exactly. Each is joined
        // by the nearest double below it, where a rounding error at a cell's edge would show.
        for (double at = std::floor(from) - 1; at <= to + 1; at += 0.5) {
            out.push_back(at);
            out.push_back(std::nextafter(at, -1e9));
        }
    };
    // Keeps the loop short even for a rectangle 3e17 wide. The constants come first on purpose:
    // with an undefined second argument std::max and std::min return the first, so such a shape is
    // probed over the whole view.
    along(std::max(-2.0, around.left()), std::min(kRasterView.width() + 2, around.right()), xs);
    along(std::max(-2.0, around.top()), std::min(kRasterView.height() + 2, around.bottom()), ys);
    std::vector<QPointF> out;
    for (const double y : ys)
        for (const double x : xs)
            out.emplace_back(x, y);
    return out;
}

// A rectangle or a disc: whatever the raster marks is hit, and most of what is hit well inside is
// marked.
TEST(CoverRaster, WhatItMarksIsHitAsTheHitTestsTellDownToTheLastBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fixed seed keeps the random shapes the same from run to run.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> at(-30, 420), size(0, 60), fraction(0, 1);
    // Fractional sizes, a negative width and height, overlaps with the view's edges, no width, an
    // undefined edge, a vast strip and a square from 7.999 to 16.001.
    std::vector<QRectF> rects{{10, 20, 36, 44},   {0.1, 0.3, 8.05, 7.95}, {40, 60, -30, -40},
                              {380, 830, 40, 40}, {-50, -50, 60, 60},     {100, 100, 0, 30},
                              {nan, 20, 30, 40},  {-1e17, 5, 3e17, 3},    {7.999, 7.999, 8.002, 8.002}};
    // The vertical position is doubled because the view is about twice as high as it is wide.
    for (int i = 0; i < 40; ++i)
        rects.emplace_back(at(rng) + fraction(rng), at(rng) * 2 + fraction(rng), size(rng), size(rng));
    for (const double tolerance : {0.0, 4.0}) {
        for (const QRectF& rect : rects) {
            CoverRaster raster(kRasterView);
            raster.addRect(rect, tolerance);
            // Normalised so that a negative size still gives a range to walk; the margin of 6
            // reaches past the larger tolerance of 4.
            for (const QPointF& p : probes(rect.normalized().adjusted(-6, -6, 6, 6)))
                if (raster.covers(p)) {
                    // Tested one way only: an unmarked position may still be a hit, but a marked
                    // one that isn't would be a false claim.
                    ASSERT_TRUE(HitGrid::rectHit(rect, p, tolerance))
                        << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height()
                        << " within " << tolerance << " at " << p.x() << "," << p.y();
                }
            // Shrinking by 4 on every side and asking for more than 4 left limits this to shapes
            // over 12 in both directions. Negative sizes drop out too.
            const QRectF inner = rect.adjusted(4, 4, -4, -4);
            if (inner.width() > 4 && inner.height() > 4 && std::isfinite(inner.x()) &&
                QRectF(QPointF(), kRasterView).contains(inner.center())) {
                EXPECT_TRUE(raster.covers(inner.center())) << rect.x() << "," << rect.y();
            }
        }
        for (int i = 0; i < 40; ++i) {
            const QPointF centre(at(rng) + fraction(rng), at(rng) * 2 + fraction(rng));
            const double radius = size(rng) / 2;
            CoverRaster raster(kRasterView);
            raster.addDisc(centre, radius, tolerance);
            const double reach = radius + tolerance;
            for (const QPointF& p :
                 probes(QRectF(centre, centre).adjusted(-reach - 4, -reach - 4, reach + 4, reach + 4)))
                if (raster.covers(p)) {
                    ASSERT_TRUE(HitGrid::discHit(centre, radius, p, tolerance))
                        << centre.x() << "," << centre.y() << " radius " << radius << " at " << p.x() << ","
                        << p.y();
                }
            // A radius of 9 with a tolerance of 4 reaches 13 and must mark its centre; smaller
            // discs may leave it unmarked.
            if (reach > 12 && QRectF(QPointF(), kRasterView).contains(centre)) {
                EXPECT_TRUE(raster.covers(centre));
            }
        }
    }
}

TEST(CoverRaster, NothingIsMarkedOutsideTheViewOrForWhatIsNoNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CoverRaster raster(kRasterView);
    raster.addDisc(QPointF(nan, 100), 50, 4);
    raster.addDisc(QPointF(100, 100), nan, 4);
    raster.addRect(QRectF(nan, nan, 100, 100), 4);
    // Ends at -300, so even with the tolerance it stays outside the view.
    raster.addRect(QRectF(-500, -500, 200, 200), 4);
    for (const QPointF& p : probes(QRectF(QPointF(-2, -2), kRasterView + QSizeF(4, 4))))
        ASSERT_FALSE(raster.covers(p)) << p.x() << "," << p.y();
    // The same raster is then filled completely, which shows that the undefined shapes before it
    // did no lasting harm.
    raster.addRect(QRectF(QPointF(-1000, -1000), kRasterView + QSizeF(2000, 2000)), 0);
    EXPECT_TRUE(raster.covers(QPointF(0, 0)));
    // The far corner belongs to the view, while half a point before the near edge doesn't.
    EXPECT_TRUE(raster.covers(QPointF(kRasterView.width(), kRasterView.height())));
    EXPECT_FALSE(raster.covers(QPointF(-0.5, 10)));
    EXPECT_FALSE(raster.covers(QPointF(10, kRasterView.height() + 4)));
    // An undefined position is not covered even when the whole view is marked.
    EXPECT_FALSE(raster.covers(QPointF(nan, 10)));
}

} // namespace
