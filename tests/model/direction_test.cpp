/*
 * Tests how a journey step is read from JSON, written back, compared and hashed. Each case adds a
 * few members to one readable step, so a failure points at those members.
 */
#include "model/direction.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

Decoded<Direction> direction(const QByteArray& members)
{
    return json::run<Direction>(QByteArray("{") + members + "}", QTimeZone::utc(),
                                [](json::Element e) { return Direction::fromJson(e); });
}

const QByteArray step = R"("instruction": "Turn", "action": "left", "lat": -37.8, "long": 144.9,
    "transportType": "walk")";

// The distance goes in quotes, so the reader gets a text and has to parse the number itself.
QByteArray withDistance(const char* text)
{
    return step + R"(, "remaining": {"time": "00:25:10", "distanceMeters": ")" + text + R"("})";
}

TEST(Direction, RemainingDistanceMustBeAFiniteNumberText)
{
    struct Case {
        const char* text;
        std::optional<double> meters;
    };
    // What is not a finite number reads as no distance: a NaN would be written back as null, and a
    // step holding one would not even equal itself.
    for (const Case c : {Case{"+5", 5.0}, Case{".5", 0.5}, Case{"1e3", 1000.0}, Case{"nan", std::nullopt},
                         Case{"inf", std::nullopt}, Case{"-Infinity", std::nullopt},
                         Case{"1e400", std::nullopt}, Case{"12 ", std::nullopt}, Case{"1,5", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const auto d = direction(withDistance(c.text));
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->remaining.distanceMeters, c.meters);
        // A distance that did not read is left out of the written object. For "1e400", which
        // overflows a double, the member is absent, while "1e3" is written.
        EXPECT_EQ(d->toJson().value("remaining").toObject().contains("distanceMeters"), c.meters.has_value());
        EXPECT_EQ(d.value(), d.value());
    }
}

TEST(Direction, EqualStepsHashAlike)
{
    const auto a = direction(withDistance("1520.5") + R"(, "elevation": [[0, 10.5]])");
    const auto b = direction(withDistance("1520.5") + R"(, "elevation": [[0, 10.5]])");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(qHash(a.value()), qHash(b.value()));

    // 0.0 and -0.0 compare equal though their bits differ, so a hash taken from the raw bits would
    // break the rule that equal steps hash alike.
    Direction zero = a.value();
    zero.distanceForward = 0.0;
    Direction negativeZero = a.value();
    negativeZero.distanceForward = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    Direction other = a.value();
    other.elevation = {{0, 11}};
    EXPECT_NE(other, a.value());
    // Dropping only the time, with the distance kept, must already make the steps unequal.
    Direction noTime = a.value();
    noTime.remaining.time.reset();
    EXPECT_NE(noTime, a.value());
}

} // namespace
