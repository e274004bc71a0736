/*
 * Feeds each operator by hand and compares everything the subscriber received with an expected
 * list. Operators that post or wait run on a virtual scheduler, so queued work and delays move
 * only when a test runs a turn or advances the clock. Several tests also read subscriberCount() to
 * check that an operator let go of its sources after a failure, a switch or a cancel.
 * Subscriptions are declared after the logs and subjects they use, so they are destroyed first.
 */
#include "rx/combine_latest.h"
#include "rx/current_value_subject.h"
#include "rx/deferred.h"
#include "rx/fail.h"
#include "rx/just.h"
#include "rx/passthrough_subject.h"
#include "rx/published.h"
#include "rx/recorder.h"
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using rxtest::Log;
using rxtest::record;

TEST(Operators, MapFilterCompactMapDropFirstWithPrevious)
{
    rx::PassthroughSubject<int> s;
    Log log;
    // compactMap drops the 40 by returning nullopt, and dropFirst takes out the 3 before
    // withPrevious sees it, so the first pair has no previous value and logs as "-,7".
    auto sub = record(s.publisher()
                          .map([](int v) { return v * 2; })
                          .filter([](int v) { return v != 4; })
                          .compactMap([](int v) { return v > 10 ? std::nullopt : std::optional<int>(v + 1); })
                          .dropFirst()
                          .withPrevious(),
                      log);
    for (int v : {1, 2, 3, 4, 20, 5})
        s.send(v);
    s.finish();
    // 1..5 -> 2 4 6 8 40 10 -> 2 6 8 40 10 -> 3 7 9 11 -> 7 9 11 -> pairs
    EXPECT_EQ(log, (Log{"-,7", "7,9", "9,11", "finished"}));
}

TEST(Scan, EmitsTheRunningResultFromTheSeedForEachSubscriber)
{
    rx::PassthroughSubject<int, std::string> s;
    // The accumulator belongs to the subscription, not to the publisher: b joins after 1 and 2 and
    // starts again from the seed, so it logs "#3" where a logs "#123".
    const auto digits = s.publisher().scan(
        std::string("#"), [](const std::string& acc, int v) { return acc + std::to_string(v); });
    Log first, second;
    auto a = record(digits, first);
    s.send(1);
    s.send(2);
    auto b = record(digits, second);
    s.send(3);
    s.fail("down");
    EXPECT_EQ(first, (Log{"#1", "#12", "#123", "failed:down"}));
    EXPECT_EQ(second, (Log{"#3", "failed:down"}));
}

TEST(TryMap, AThrownFailureEndsTheStreamAndStopsListeningUpstream)
{
    rx::PassthroughSubject<int, std::string> s;
    const auto halve = [](int v) {
        // An odd value throws std::string, which is the stream's error type, and tryMap turns that
        // into a failure. Of 4, 2, 3, 8 the first two become 2 and 1, the 3 ends the stream, and
        // the 8 finds no subscriber.
        if (v % 2 != 0)
            throw "odd:" + std::to_string(v);
        return v / 2;
    };
    Log log, finished;
    auto a = record(s.publisher().tryMap(halve), log);
    for (int v : {4, 2, 3, 8})
        s.send(v);
    s.fail("never seen");
    EXPECT_EQ(log, (Log{"2", "1", "failed:odd:3"}));
    EXPECT_EQ(s.subscriberCount(), 0u);

    rx::PassthroughSubject<int> plain;
    // This subject declares no error type of its own, so the type that halve throws is named
    // explicitly.
    auto b = record(plain.publisher().tryMap<std::string>(halve), finished);
    plain.send(6);
    plain.finish();
    EXPECT_EQ(finished, (Log{"3", "finished"}));
}

TEST(TryMap, OtherExceptionsAreNotTurnedIntoFailures)
{
    rx::PassthroughSubject<int, std::string> s;
    Log log;
    auto a = record(s.publisher().tryMap([](int v) -> int {
        if (v < 0)
            throw std::out_of_range("negative");
        return v;
    }),
                    log);
    // out_of_range is not the stream's error type, so it travels out through send() to the caller.
    // The subscription survives it, and the 1 sent next still arrives.
    EXPECT_THROW(s.send(-1), std::out_of_range);
    s.send(1);
    EXPECT_EQ(log, (Log{"1"}));
}

struct DuplicatesCase {
    const char* name;
    std::vector<int> input;
    bool byCloseness; // |a - b| < 5 counts as a duplicate
    std::vector<int> expected;
};

class RemoveDuplicates : public ::testing::TestWithParam<DuplicatesCase> {};

TEST_P(RemoveDuplicates, ComparesWithThePreviousUpstreamValue)
{
    const auto& c = GetParam();
    rx::PassthroughSubject<int> s;
    std::vector<int> out;
    auto p = c.byCloseness ? s.publisher().removeDuplicates([](int a, int b) { return std::abs(a - b) < 5; })
                           : s.publisher().removeDuplicates();
    auto sub = p.sink([&](int v) { out.push_back(v); });
    for (int v : c.input)
        s.send(v);
    EXPECT_EQ(out, c.expected) << c.name;
}

// In the last case 0 passes as the first value, 3 is within 5 of it, 20 is 17 away from 3 and
// passes, and 21 is only 1 away from 20. Tests are named by index because the case names contain
// spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveDuplicates,
    ::testing::Values(DuplicatesCase{"equal runs collapse", {1, 1, 2, 2, 2, 1}, false, {1, 2, 1}},
                      DuplicatesCase{"first always passes", {3}, false, {3}},
                      // 3 is close to 0, 6 to 3, 9 to 6: each compared with the value just before it,
                      // not with the last one let through, so only 0 passes.
                      DuplicatesCase{"predicate sees the previous upstream value", {0, 3, 6, 9}, true, {0}},
                      DuplicatesCase{"predicate lets a jump through", {0, 3, 20, 21}, true, {0, 20}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CombineLatest, WaitsForEveryInputThenEmitsOnEachChange)
{
    rx::PassthroughSubject<int> a;
    rx::PassthroughSubject<QString> b;
    Log log;
    auto sub = record(rx::combineLatest(a.publisher(), b.publisher()), log);
    // The 1 is overwritten by 2 before b has any value, so the first emission is "2,x". A repeated
    // "y" is emitted again, not collapsed. After a finishes, its last value 3 goes on being
    // combined, and the result finishes only once b has finished too.
    a.send(1);
    a.send(2);
    EXPECT_TRUE(log.empty());
    b.send("x");
    a.send(3);
    b.send("y");
    b.send("y");
    a.finish();
    b.send("z");
    b.finish();
    EXPECT_EQ(log, (Log{"2,x", "3,x", "3,y", "3,y", "3,z", "finished"}));
}

TEST(CombineLatest, ThreeAndFourInputsWithACombiningFunction)
{
    rx::Published<int> a(1), b(2), c(3);
    rx::CurrentValueSubject<int> d(4);
    std::vector<int> sums3, sums4;
    // These inputs replay their value on subscription, so each combination emits once straight
    // away: 1+2+3=6 and 1*4=4. Setting a to 10 then gives 15 and 40, and d reaches only the second
    // one, with 10*5=50.
    auto s3 = rx::combineLatest(a.publisher(), b.publisher(), c.publisher(), [](int x, int y, int z) {
                  return x + y + z;
              }).sink([&](int v) { sums3.push_back(v); });
    auto s4 = rx::combineLatest(a.publisher(), b.publisher(), c.publisher(), d.publisher())
                  .map([](const auto& t) { return std::get<0>(t) * std::get<3>(t); })
                  .sink([&](int v) { sums4.push_back(v); });
    a = 10;
    d.send(5);
    EXPECT_EQ(sums3, (std::vector<int>{6, 15}));
    EXPECT_EQ(sums4, (std::vector<int>{4, 40, 50}));
}

TEST(CombineLatest, AFailureCancelsTheOtherInputs)
{
    rx::PassthroughSubject<int, std::string> a, b;
    Log log;
    auto sub = record(rx::combineLatest(a.publisher(), b.publisher()), log);
    a.send(1);
    // b has sent no value yet, but a failure does not wait for a full set of inputs: it goes
    // straight through and releases a.
    b.fail("down");
    EXPECT_EQ(a.subscriberCount(), 0u);
    EXPECT_EQ(log, (Log{"failed:down"}));
}

TEST(ReceiveOn, DefersEveryValueIncludingTheFirstAndTheCompletionInOrder)
{
    rx::VirtualScheduler main;
    rx::CurrentValueSubject<int> s(1);
    Log log;
    auto sub = record(s.publisher().receiveOn(main), log);
    s.send(2);
    s.finish();
    EXPECT_TRUE(log.empty()); // not even the replayed first value arrives inside the subscribe call
    // The replayed 1, the 2 and the completion are three separate posts, and a single turn runs
    // them all.
    EXPECT_EQ(main.runOneTurn(), 3u);
    EXPECT_EQ(log, (Log{"1", "2", "finished"}));
}

TEST(ReceiveOn, ASinkOnTheNextTurnSeesTheCompletedChange)
{
    rx::VirtualScheduler main;
    rx::Published<int> flag(0);
    Log log;
    // A published field emits before it stores, so a sink called directly would still read the old
    // value. By the next turn both writes are stored, which is why even the delivery of 1 reads 2.
    auto sub = flag.publisher().dropFirst().receiveOn(main).sink(
        [&](const int& v) { log.push_back(std::to_string(v) + ":stored=" + std::to_string(flag.value())); });
    flag = 1;
    flag = 2;
    main.runOneTurn();
    EXPECT_EQ(log, (Log{"1:stored=2", "2:stored=2"}));
}

TEST(ReceiveOn, CancellingDropsWhatIsAlreadyPosted)
{
    rx::VirtualScheduler main;
    rx::PassthroughSubject<int> s;
    Log log;
    auto sub = record(s.publisher().receiveOn(main), log);
    s.send(1);
    // The 1 is already queued on the scheduler, so cancelling has to hold back that delivery as
    // well as end the upstream subscription.
    sub.cancel();
    main.runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.subscriberCount(), 0u);
}

TEST(Debounce, DeliversOnlyTheLastValueOnceTheDelayHasPassed)
{
    rx::VirtualScheduler main;
    rx::PassthroughSubject<int> s;
    Log log;
    auto sub = record(s.publisher().debounce(200ms, main), log);
    // Each value restarts the 200 ms wait. The 1 is replaced at 100 ms by 2 and at once by 3, so
    // nothing arrives at 299 and 3 arrives at 300. The 4 is sent at 1300 and arrives at 1500.
    s.send(1);
    main.advance(100);
    s.send(2);
    s.send(3);
    main.advance(199);
    EXPECT_TRUE(log.empty());
    main.advance(1);
    EXPECT_EQ(log, (Log{"3"}));
    main.advance(1000);
    s.send(4);
    main.advance(200);
    EXPECT_EQ(log, (Log{"3", "4"}));
}

TEST(Debounce, FinishingDeliversTheWaitingValueFirst_CancellingDropsIt)
{
    rx::VirtualScheduler main;
    rx::PassthroughSubject<int> s, t;
    Log finished, cancelled;
    auto a = record(s.publisher().debounce(200ms, main), finished);
    auto b = record(t.publisher().debounce(200ms, main), cancelled);
    // Finishing puts the waiting 1 out ahead of the completion, while b.cancel() discards the 1
    // waiting in the other stream.
    s.send(1);
    s.finish();
    t.send(1);
    b.cancel();
    main.advance(1000);
    EXPECT_EQ(finished, (Log{"1", "finished"}));
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(main.pendingTimers(), 0u);
}

TEST(FlatMap, MergesInnerPublishersAndFinishesWhenAllHaveFinished)
{
    rx::PassthroughSubject<int> outer;
    rx::PassthroughSubject<int> inner1, inner2;
    Log log;
    auto sub = record(
        outer.publisher().flatMap([&](int v) { return v == 1 ? inner1.publisher() : inner2.publisher(); }),
        log);
    outer.send(1);
    outer.send(2);
    inner1.send(10);
    inner2.send(20);
    // The end of the outer stream is held back while an inner one is live: 21 still gets through,
    // and the completion follows when inner2, the last one, finishes.
    outer.finish();
    inner1.finish();
    inner2.send(21);
    inner2.finish();
    EXPECT_EQ(log, (Log{"10", "20", "21", "finished"}));
}

TEST(FlatMap, AnInnerFailureCancelsTheOuterAndTheOtherInners)
{
    rx::PassthroughSubject<int, std::string> outer, healthy, failing;
    Log log;
    auto sub = record(
        outer.publisher().flatMap([&](int v) { return v == 1 ? healthy.publisher() : failing.publisher(); }),
        log);
    outer.send(1);
    outer.send(2);
    // One inner failure ends the whole merge, so the 5 sent next reaches nobody.
    failing.fail("x");
    healthy.send(5);
    EXPECT_EQ(log, (Log{"failed:x"}));
    EXPECT_EQ(outer.subscriberCount() + healthy.subscriberCount(), 0u);
}

TEST(SwitchToLatest, FollowsTheNewestInnerAndCancelsThePreviousOne)
{
    rx::PassthroughSubject<rx::Publisher<int>> outer;
    rx::PassthroughSubject<int> first, second;
    Log log;
    auto sub = record(outer.publisher().switchToLatest(), log);
    outer.send(first.publisher());
    first.send(1);
    // Taking the new inner drops the subscription to first, so the 2 it sends later is lost.
    outer.send(second.publisher());
    EXPECT_EQ(first.subscriberCount(), 0u);
    first.send(2);
    second.send(3);
    // Just delivers 4 and finishes within this call, so nothing but the outer stream is left to
    // complete.
    outer.send(rx::Just(4));
    outer.finish();
    EXPECT_EQ(log, (Log{"1", "3", "4", "finished"}));
    EXPECT_EQ(second.subscriberCount(), 0u);
}

TEST(Retry, ResubscribesAfterFailureUpToTheLimit)
{
    int attempts = 0;
    // failures is copied because the factory outlives this call; attempts is shared by reference
    // so that each resubscription counts.
    auto flaky = [&](int failures) {
        return rx::Deferred([&attempts, failures]() -> rx::Publisher<int, std::string> {
            ++attempts;
            if (attempts <= failures)
                return rx::Fail<int, std::string>("fail" + std::to_string(attempts));
            return rx::Just<int, std::string>(attempts);
        });
    };
    Log enough, tooFew;
    // The limit counts retries, not attempts, so retry(2) allows three subscriptions. Two failures
    // leave the third to emit 3; with three failures the last one, "fail3", reaches the
    // subscriber.
    auto a = record(flaky(2).retry(2), enough);
    EXPECT_EQ(attempts, 3);
    attempts = 0;
    auto b = record(flaky(3).retry(2), tooFew);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(enough, (Log{"3", "finished"}));
    EXPECT_EQ(tooFew, (Log{"failed:fail3"}));
}

TEST(Retry, WithADelayAndAChoiceOfFailures)
{
    rx::VirtualScheduler main;
    int attempts = 0;
    auto source = rx::Deferred([&]() -> rx::Publisher<int, std::string> {
        ++attempts;
        return rx::Fail<int, std::string>(attempts == 1 ? "transport" : "http401");
    });
    Log log;
    // Only "transport" is accepted for a retry, so the first failure leads to a second attempt
    // exactly 1000 ms later. That one fails with "http401", which is passed on at once although
    // two retries remain.
    auto sub =
        record(source.retry(3, 1000ms, main, [](const std::string& e) { return e == "transport"; }), log);
    EXPECT_EQ(attempts, 1);
    main.advance(999);
    EXPECT_EQ(attempts, 1);
    main.advance(1);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(log, (Log{"failed:http401"}));
}

TEST(Errors, MapErrorReplaceErrorCatchErrorAndSetFailureType)
{
    rx::PassthroughSubject<int, int> s;
    Log mapped, replaced, caught;
    auto a = record(s.publisher().mapError([](int code) { return "code" + std::to_string(code); }), mapped);
    auto b = record(s.publisher().replaceError(-1), replaced);
    // The failure is swapped for another publisher, so 7 becomes the value 700 and a normal
    // finish. setFailureType gives Just, which does not fail by itself, the error type of the new
    // stream.
    auto c = record(
        s.publisher().catchError([](int code) { return rx::Just(code * 100).setFailureType<std::string>(); }),
        caught);
    s.send(1);
    s.fail(7);
    EXPECT_EQ(mapped, (Log{"1", "failed:code7"}));
    EXPECT_EQ(replaced, (Log{"1", "-1", "finished"}));
    EXPECT_EQ(caught, (Log{"1", "700", "finished"}));
}

TEST(HandleEvents, ReportsSubscribeValuesAndCancelButNoCancelAfterCompletion)
{
    rx::PassthroughSubject<int> s;
    Log log;
    // The sink below does nothing, so the log entries come from these hooks alone. Designated
    // initializers must follow the order in which the members are declared.
    auto watched = s.publisher().handleEvents(
        {.onSubscribe = [&] { log.push_back("subscribe"); },
         .onValue = [&](const int& v) { log.push_back("value" + std::to_string(v)); },
         .onCompletion = {},
         .onCancel = [&] { log.push_back("cancel"); }});
    auto a = watched.sink([](int) {});
    s.send(1);
    a.cancel();
    s.send(2);
    EXPECT_EQ(log, (Log{"subscribe", "value1", "cancel"}));
}
