/*
 * Checks that both clocks give the right instant in the right zone, the manual one moving only
 * through advance() and the system one following the machine.
 */
#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "platform/system_clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Clock, ManualClockReadsInItsZoneAndMovesOnlyWhenTold)
{
    const QDateTime instant(QDate(2023, 5, 1), QTime(8, 30, 27), Qt::UTC);
    platform::ManualClock manual(instant, QTimeZone(36000));
    const platform::Clock& clock = manual;
    // QDateTime compares instants whatever their zones, so the offset and the time of day need
    // checks of their own: 08:30:27 UTC plus 36000 seconds reads 18:30:27.
    EXPECT_EQ(clock.now(), instant);
    // The same instant, read in the clock's zone.
    EXPECT_EQ(clock.now().offsetFromUtc(), 36000);
    EXPECT_EQ(clock.now().time(), QTime(18, 30, 27));
    manual.advance(90s);
    EXPECT_EQ(clock.now(), instant.addSecs(90));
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
