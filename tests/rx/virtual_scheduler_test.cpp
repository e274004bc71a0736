/*
 * Drives a scheduler whose clock moves when a test advances it, so timing is checked without
 * waiting. Posted work runs in turns and timers fire in due order, with now() showing each timer's
 * due time while it runs. The callbacks log what ran and when. Timer handles are kept in locals so
 * that they outlive the advance.
 */
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace std::chrono_literals;

TEST(VirtualScheduler, OneTurnRunsOnlyWhatWasPostedBeforeIt)
{
    rx::VirtualScheduler s;
    std::vector<std::string> log;
    s.post([&] {
        log.push_back("a");
        s.post([&] { log.push_back("c"); });
    });
    s.post([&] { log.push_back("b"); });
    // "c" is posted during the turn, so it waits for the next one and the count is 2.
    EXPECT_EQ(s.runOneTurn(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    s.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(VirtualScheduler, AdvanceFiresTimersInDueOrderAtTheirDueTime)
{
    rx::VirtualScheduler s;
    std::vector<std::pair<std::string, long>> log;
    auto at = [&](const char* name) { return [&, name] { log.emplace_back(name, long(s.now().count())); }; };
    auto t300 = s.postAfter(300ms, at("300"));
    auto t100 = s.postAfter(100ms, at("100"));
    auto t100b = s.postAfter(100ms, at("100b"));
    auto cancelled = s.postAfter(200ms, at("200"));
    cancelled.cancel();

    s.advance(299);
    // Two timers due at 100 fire in the order they were posted. The one due at 300 is still a
    // millisecond away.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, long>>{{"100", 100}, {"100b", 100}}));
    EXPECT_EQ(s.now(), 299ms);
    s.advance(1);
    EXPECT_EQ(log.back(), (std::pair<std::string, long>{"300", 300}));
    EXPECT_EQ(s.pendingTimers(), 0u);
}

TEST(VirtualScheduler, TimerScheduledByATimerFiresWithinTheSameAdvance)
{
    rx::VirtualScheduler s;
    std::vector<long> fired;
    // Declared outside the callback so that the inner timer's handle outlives the callback that
    // creates it.
    rx::Cancellable second;
    auto first = s.postAfter(100ms, [&] {
        fired.push_back(long(s.now().count()));
        second = s.postAfter(50ms, [&] { fired.push_back(long(s.now().count())); });
    });
    s.advance(200);
    // The second delay counts from the first timer's due time, 100 + 50 = 150, not from the target
    // of 200.
    EXPECT_EQ(fired, (std::vector<long>{100, 150}));
}

TEST(VirtualScheduler, TimersDueAtOneTimeAllFireBeforeTheWorkTheyPost)
{
    rx::VirtualScheduler s;
    std::vector<std::string> log;
    rx::Cancellable cancelledByA;
    auto a = s.postAfter(100ms, [&] {
        log.push_back("A");
        s.post([&] { log.push_back("P"); });
        // Cancelling a timer that is due at this same moment still keeps it from firing.
        cancelledByA.cancel();
    });
    auto b = s.postAfter(100ms, [&] { log.push_back("B"); });
    cancelledByA = s.postAfter(100ms, [&] { log.push_back("cancelled"); });
    auto later = s.postAfter(101ms, [&] { log.push_back("C"); });
    s.advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "P", "C"}));
}

TEST(VirtualScheduler, LongDelaysAndAdvancesStopAtTheLimitsWithoutOverflow)
{
    rx::VirtualScheduler s;
    using rx::Scheduler;
    constexpr Scheduler::Duration longest(std::numeric_limits<int>::max()); // what the event loop takes
    int fired = 0;
    s.advance(1);
    auto timer = s.postAfter(Scheduler::Duration::max(), [&] { ++fired; });
    // A negative delay counts as due now, so advance(0) fires it.
    auto negative = s.postAfter(-5ms, [&] { ++fired; });
    s.advance(0);
    EXPECT_EQ(fired, 1);
    s.advance(longest - 1ms);
    EXPECT_EQ(fired, 1);
    s.advance(1ms);
    EXPECT_EQ(fired, 2);
    // The longest delay is cut to the int maximum and was set at 1 ms, so it is due at that
    // maximum plus 1.
    EXPECT_EQ(s.now(), longest + 1ms);

    s.advance(Scheduler::Duration::max());
    EXPECT_EQ(s.now(), Scheduler::Duration::max());
    auto atTheEnd = s.postAfter(Scheduler::Duration::max(), [&] { ++fired; });
    // The clock already stands at its maximum; the timer due there still fires.
    s.advance(Scheduler::Duration::max());
    EXPECT_EQ(s.now(), Scheduler::Duration::max());
    EXPECT_EQ(fired, 3);
}
