/*
 * Exercises publishers that bring their own result: a future runs its body at construction and
 * shares one stored outcome, while a deferred builds a new publisher for each subscription. The
 * future tests copy the promise out of the body into an optional, so they can settle it later.
 */
#include "rx/deferred.h"
#include "rx/empty.h"
#include "rx/fail.h"
#include "rx/future.h"
#include "rx/just.h"
#include "rx/recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using rxtest::Log;
using rxtest::record;

TEST(Future, StartsAtOnceAndGivesItsResultToEarlyAndLateSubscribers)
{
    int started = 0;
    std::optional<rx::Promise<int, std::string>> promise;
    rx::Future<int, std::string> future([&](rx::Promise<int, std::string> p) {
        ++started;
        promise = p;
    });
    EXPECT_EQ(started, 1);

    Log early, late;
    auto a = record(future, early);
    promise->resolve(42);
    // The first settlement is final: neither 43 nor the rejection replaces the stored 42, so the
    // late subscriber gets 42 too.
    promise->resolve(43);
    promise->reject("ignored");
    auto b = record(future, late);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(early, (Log{"42", "finished"}));
    EXPECT_EQ(late, (Log{"42", "finished"}));
}

TEST(Future, AFailureIsReplayedToo_CancelledSubscriberGetsNothing)
{
    std::optional<rx::Promise<int, std::string>> promise;
    rx::Future<int, std::string> future([&](auto p) { promise = p; });
    Log cancelled, late;
    auto a = record(future, cancelled);
    a.cancel();
    promise->reject("nope");
    auto b = record(future, late);
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(late, (Log{"failed:nope"}));
}

TEST(Deferred, RunsItsFactoryOncePerSubscriberAtSubscription)
{
    int made = 0;
    // The increment sits inside the factory, so the logged value tells which subscription built
    // it: 1, then 2.
    rx::Deferred deferred([&] { return rx::Just(++made); });
    EXPECT_EQ(made, 0);
    Log log;
    auto a = record(deferred, log);
    auto b = record(deferred, log);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(log, (Log{"1", "finished", "2", "finished"}));
}

TEST(Sources, JustFailEmpty)
{
    Log just, fail, empty, never;
    auto a = record(rx::Just(QString("v")), just);
    auto b = record(rx::Fail<int, std::string>("e"), fail);
    auto c = record(rx::Empty<int>(), empty);
    // Passing false makes an empty source that does not finish either, so its log stays empty.
    auto d = record(rx::Empty<int>(false), never);
    EXPECT_EQ(just, (Log{"v", "finished"}));
    EXPECT_EQ(fail, (Log{"failed:e"}));
    EXPECT_EQ(empty, (Log{"finished"}));
    EXPECT_TRUE(never.empty());
}
