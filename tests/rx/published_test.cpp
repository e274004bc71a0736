#include "rx/published.h"
#include "rx/recorder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

using rxtest::Log;
using rxtest::record;

namespace {

// A store with one published field, a did-change hook standing in for the NOTIFY signal, and a log
// that sees every step together with the stored value at that moment.
struct CounterStore : rx::ObservableObject {
    Log log;
    rx::Published<int> count{
        rx::PublishedHooks{this, [this] { log.push_back("did:" + std::to_string(count.value())); }}, 1};
};

} // namespace

TEST(Published, WillChangeThenEmitWithOldValueStoredThenDidChange_EqualWritesToo)
{
    CounterStore store;
    auto will = store.objectWillChange().sink(
        [&] { store.log.push_back("will:stored=" + std::to_string(store.count.value())); });
    auto sub = store.count.publisher().sink([&](const int& v) {
        store.log.push_back("emit:" + std::to_string(v) + ":stored=" + std::to_string(store.count.value()));
    });

    store.count = 2;
    store.count = 2;

    EXPECT_EQ(store.log, (Log{"emit:1:stored=1",                              // replay on subscribe
                              "will:stored=1", "emit:2:stored=1", "did:2",    // first write
                              "will:stored=2", "emit:2:stored=2", "did:2"})); // equal write
    EXPECT_EQ(store.count.value(), 2);
}

TEST(Published, ReplaysTheCurrentValueToEachNewSubscriber)
{
    rx::Published<int> p(7);
    Log a, b;
    auto first = record(p.publisher(), a);
    p = 8;
    auto second = record(p.publisher(), b);
    p = 9;
    EXPECT_EQ(a, (Log{"7", "8", "9"}));
    EXPECT_EQ(b, (Log{"8", "9"}));
}

// What subscribers do to the same field while a write is being delivered. Subscribers are "a" then "b";
// the write under test is `p = 5` (the field starts at 0), then `p = 6` shows who is still subscribed.
struct ReentrancyCase {
    const char* name;
    std::function<void(rx::Published<int>& p, Log& log, std::shared_ptr<rx::Cancellable> a,
                       std::shared_ptr<rx::Cancellable> b, rx::CancellableSet& extra)>
        onAValue;
    Log expected;
    int finalValue;
};

class PublishedReentrancy : public ::testing::TestWithParam<ReentrancyCase> {};

TEST_P(PublishedReentrancy, DeliversInADefinedOrder)
{
    const auto& c = GetParam();
    rx::Published<int> p(0);
    Log log;
    rx::CancellableSet extra;
    auto a = std::make_shared<rx::Cancellable>();
    auto b = std::make_shared<rx::Cancellable>();
    bool armed = false;
    *a = p.publisher().sink([&, a, b](const int& v) {
        log.push_back("a:" + std::to_string(v));
        if (armed && v == 5)
            c.onAValue(p, log, a, b, extra);
    });
    *b = p.publisher().sink([&](const int& v) { log.push_back("b:" + std::to_string(v)); });
    log.clear();
    armed = true;

    p = 5;
    p = 6;

    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_EQ(p.value(), c.finalValue) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishedReentrancy,
    ::testing::Values(
        // The newer write reaches everyone at once; the outer write stops, so "b" never sees the
        // superseded 5 and every subscriber ends on the stored value.
        ReentrancyCase{"assigns the same field", [](auto& p, auto&, auto, auto, auto&) { p = 10; },
                       Log{"a:5", "a:10", "b:10", "a:6", "b:6"}, 6},
        ReentrancyCase{"cancels itself", [](auto&, auto&, auto a, auto, auto&) { a->cancel(); },
                       Log{"a:5", "b:5", "b:6"}, 6},
        ReentrancyCase{"cancels a subscriber not reached yet",
                       [](auto&, auto&, auto, auto b, auto&) { b->cancel(); }, Log{"a:5", "a:6"}, 6},
        ReentrancyCase{"destroys a subscriber not reached yet",
                       [](auto&, auto&, auto, auto b, auto&) { *b = rx::Cancellable(); }, Log{"a:5", "a:6"},
                       6},
        // The newcomer gets the value being written as its replay, once, and not the in-flight delivery.
        ReentrancyCase{"subscribes a new subscriber",
                       [](auto& p, auto& log, auto, auto, auto& extra) {
                           p.publisher()
                               .sink([&log](const int& v) { log.push_back("c:" + std::to_string(v)); })
                               .storeIn(extra);
                       },
                       Log{"a:5", "c:5", "b:5", "a:6", "b:6", "c:6"}, 6}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Published, OwnerDestroyedDuringADeliveryEndsTheWriteQuietly)
{
    auto store = std::make_unique<CounterStore>();
    int notified = 0;
    auto sub = store->count.publisher().sink([&](const int& v) {
        if (v == 3)
            store.reset();
    });
    auto later = store->objectWillChange().sink([&] { ++notified; });
    store->count = 3;
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(notified, 1);
}

TEST(Published, AssignWritesIntoAnotherFieldAndStopsWhenItIsGone)
{
    rx::Published<int> source(1);
    auto target = std::make_unique<rx::Published<int>>(0);
    auto link = source.publisher().map([](int v) { return v * 10; }).assign(*target);
    EXPECT_EQ(target->value(), 10);
    source = 2;
    EXPECT_EQ(target->value(), 20);
    target.reset();
    source = 3; // the pipeline outlives its target without harm
    SUCCEED();
}
