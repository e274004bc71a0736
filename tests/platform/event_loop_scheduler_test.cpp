/*
 * Runs the scheduler on the real Qt event loop and checks the order, cancelling and dropping of
 * its work. Callbacks write to locals, and the test turns the loop with qWaitFor until a condition
 * holds or two seconds pass.
 */
#include "platform/event_loop_scheduler.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// These run on the real event loop; every wait is bounded and short.

TEST(EventLoopScheduler, PostRunsOnALaterTurnFirstInFirstOut)
{
    platform::EventLoopScheduler s;
    std::vector<std::string> log;
    s.post([&] {
        log.push_back("a");
        // Queued while "a" runs, when "b" is already waiting, so first in, first out puts "c"
        // last.
        s.post([&] { log.push_back("c"); });
    });
    s.post([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == 3; }, 2000));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(EventLoopScheduler, TimersFireInDueOrderAndCancelledOnesNever)
{
    platform::EventLoopScheduler s;
    std::vector<std::string> log;
    const auto start = s.now();
    auto late = s.postAfter(40ms, [&] { log.push_back("late"); });
    auto early = s.postAfter(1ms, [&] { log.push_back("early"); });
    auto cancelled = s.postAfter(5ms, [&] { log.push_back("cancelled"); });
    cancelled.cancel();
    rx::Cancellable selfCancelling;
    selfCancelling = s.postAfter(2ms, [&] {
        log.push_back("self");
        selfCancelling.cancel(); // cancelling while it runs is harmless
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty() && log.back() == "late"; }, 2000));
    EXPECT_EQ(log, (std::vector<std::string>{"early", "self", "late"}));
    // Five milliseconds less than the 40 ms delay, to allow for a timer that fires a little early.
    EXPECT_GE(s.now() - start, 35ms);
    early.cancel(); // after firing: nothing happens
    late.cancel();
}

TEST(EventLoopScheduler, DestroyingTheSchedulerDropsPendingWork)
{
    int ran = 0;
    auto s = std::make_unique<platform::EventLoopScheduler>();
    s->post([&] { ++ran; });
    auto timer = s->postAfter(0ms, [&] { ++ran; });
    s.reset();
    timer.cancel(); // the scheduler is gone: still harmless

    platform::EventLoopScheduler other;
    bool drained = false;
    // That something never runs can only be shown by waiting. Once this 5 ms timer fires on a
    // second scheduler, the dropped post and the 0 ms timer would have had their turn.
    auto sentinel = other.postAfter(5ms, [&] { drained = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }, 2000));
    EXPECT_EQ(ran, 0);
}
