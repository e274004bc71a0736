#include "model/polygon_helper.h"

#include <gtest/gtest.h>

using model::PolygonHelper;

namespace {

TEST(PointInPolygon, EdgesCountAsInsideAndCornersAsTwoCrossings)
{
    const QList<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        QPointF p;
        bool inside;
    };
    const Case cases[] = {
        {{5, 5}, true}, {{15, 5}, false}, {{-1, 5}, false}, {{10, 5}, true}, // on the right edge
        {{5, 0}, true}, {{0, 0}, true},   {{5, 10}, true},  {{5, 11}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PolygonHelper::isInside(square, square.size(), c.p), c.inside) << c.p.x() << "," << c.p.y();
    EXPECT_FALSE(PolygonHelper::isInside({{0, 0}, {10, 0}}, 2, {5, 0}));

    // A ray through a corner where the outline crosses it meets both edges there: the centre of this
    // diamond reads as outside, a point just below the corners' line as inside.
    const QList<QPointF> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    EXPECT_FALSE(PolygonHelper::isInside(diamond, diamond.size(), {3, 5}));
    EXPECT_TRUE(PolygonHelper::isInside(diamond, diamond.size(), {5, 4}));
}

} // namespace
