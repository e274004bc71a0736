#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "platform/system_clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Clock, InstalledClockIsCurrentUntilTheScopeEnds)
{
    const QDateTime instant(QDate(2023, 5, 1), QTime(8, 30, 27), Qt::UTC);
    platform::ManualClock manual(instant, QTimeZone(36000));
    {
        platform::ScopedClock scope(manual);
        EXPECT_EQ(&platform::Clock::current(), &manual);
        EXPECT_EQ(platform::Clock::current().now(), instant);
        // The same instant, read in the clock's zone.
        EXPECT_EQ(platform::Clock::current().now().offsetFromUtc(), 36000);
        EXPECT_EQ(platform::Clock::current().now().time(), QTime(18, 30, 27));
        manual.advance(90s);
        EXPECT_EQ(platform::Clock::current().now(), instant.addSecs(90));
    }
    EXPECT_NE(&platform::Clock::current(), &manual);
}

TEST(Clock, SystemClockFollowsTheMachine)
{
    const platform::SystemClock system;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = system.now();
    EXPECT_GE(now, before);
    EXPECT_LE(before.msecsTo(now), 5000);
    // The test main pins TZ=UTC.
    EXPECT_EQ(system.timeZone().offsetFromUtc(now), 0);
    EXPECT_EQ(now.offsetFromUtc(), 0);
}
