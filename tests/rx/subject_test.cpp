/*
 * Pins down how the two subjects deliver, nest, end and detach. A PassthroughSubject forwards
 * events to whoever is subscribed and keeps none, while a CurrentValueSubject stores its value and
 * replays it to a new subscriber. Sinks write what they receive to a log, so the tests compare
 * exact order across subscribers.
 */
#include "rx/current_value_subject.h"
#include "rx/passthrough_subject.h"
#include "rx/recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using rxtest::Log;
using rxtest::record;

TEST(PassthroughSubject, NoReplay_CompletionEndsDeliveryAndIsGivenToLateSubscribers)
{
    rx::PassthroughSubject<int, std::string> s;
    Log early, late, afterEnd;
    s.send(1);
    auto a = record(s.publisher(), early);
    s.send(2);
    auto b = record(s.publisher(), late);
    s.send(3);
    s.fail("boom");
    // A failure is final: this send reaches nobody, and a subscriber that comes later gets the
    // failure alone.
    s.send(4);
    auto c = record(s.publisher(), afterEnd);

    EXPECT_EQ(early, (Log{"2", "3", "failed:boom"}));
    EXPECT_EQ(late, (Log{"3", "failed:boom"}));
    EXPECT_EQ(afterEnd, (Log{"failed:boom"}));
    EXPECT_EQ(s.subscriberCount(), 0u);
}

TEST(PassthroughSubject, ASendFromInsideADeliveryReachesEveryoneBeforeTheOuterOneGoesOn)
{
    rx::PassthroughSubject<int> s;
    Log log;
    // The nested send of 2 runs inside the delivery of 1, before "b" has seen 1.
    auto a = s.publisher().sink([&](const int& v) {
        log.push_back("a:" + std::to_string(v));
        if (v == 1)
            s.send(2);
    });
    auto b = s.publisher().sink([&](const int& v) { log.push_back("b:" + std::to_string(v)); });
    s.send(1);
    // Events are not state: the outer value still reaches "b", after the nested one.
    EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

TEST(PassthroughSubject, DestroyedDuringItsOwnDeliveryWithoutHarm)
{
    auto s = std::make_unique<rx::PassthroughSubject<int>>();
    Log log;
    auto a = s->publisher().sink([&](const int&) {
        log.push_back("a");
        // The subject dies while send is still going through its subscribers. "b" must get the
        // value even so.
        s.reset();
    });
    auto b = s->publisher().sink([&](const int&) { log.push_back("b"); });
    s->send(1);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(s, nullptr);
}

TEST(CurrentValueSubject, StoresBeforeDeliveringAndReplays)
{
    rx::CurrentValueSubject<int> s(1);
    Log log;
    auto a = s.publisher().sink(
        [&](const int& v) { log.push_back(std::to_string(v) + ":" + std::to_string(s.value())); });
    s.send(2);
    // Sending an equal value delivers again; this subject does not filter repeats.
    s.send(2);
    EXPECT_EQ(log, (Log{"1:1", "2:2", "2:2"}));
}

TEST(CurrentValueSubject, ANewerSendFromInsideADeliveryWins)
{
    rx::CurrentValueSubject<int> s(0);
    Log log;
    auto a = s.publisher().sink([&](const int& v) {
        log.push_back("a:" + std::to_string(v));
        if (v > 10)
            s.send(10);
    });
    auto b = s.publisher().sink([&](const int& v) { log.push_back("b:" + std::to_string(v)); });
    // Drops the two replays of 0, so the log holds just what send(15) causes.
    log.clear();
    s.send(15);
    // "b" never gets the superseded 15, so no subscriber is left holding a value the subject no longer has.
    EXPECT_EQ(log, (Log{"a:15", "a:10", "b:10"}));
    EXPECT_EQ(s.value(), 10);
}

TEST(CurrentValueSubject, AfterCompletionALateSubscriberGetsOnlyTheCompletion)
{
    rx::CurrentValueSubject<int, std::string> s(1);
    Log a, b;
    auto first = record(s.publisher(), a);
    s.fail("x");
    // After the failure a send neither delivers nor stores, so value() stays 1.
    s.send(5);
    auto second = record(s.publisher(), b);
    EXPECT_EQ(a, (Log{"1", "failed:x"}));
    EXPECT_EQ(b, (Log{"failed:x"}));
    EXPECT_EQ(s.value(), 1);
}

TEST(Cancellation, DestroyingOrCancellingStopsDeliveryAndDetaches)
{
    rx::PassthroughSubject<int> s;
    Log log;
    rx::CancellableSet set;
    record(s.publisher(), log, "set:").storeIn(set);
    auto kept = record(s.publisher(), log, "kept:");
    {
        auto scoped = record(s.publisher(), log, "scoped:");
        s.send(1);
    }
    // The scoped handle has gone, leaving the one in the set and "kept".
    EXPECT_EQ(s.subscriberCount(), 2u);
    s.send(2);
    set.cancelAll();
    kept.cancel();
    s.send(3);
    EXPECT_EQ(log, (Log{"set:1", "kept:1", "scoped:1", "set:2", "kept:2"}));
    EXPECT_EQ(s.subscriberCount(), 0u);
}
