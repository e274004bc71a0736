#include "rx/passthrough_subject.h"
#include "rx/published.h"

#include <benchmark/benchmark.h>

// One emission from a subject through map -> filter -> removeDuplicates into a sink: the steady-state
// cost of a typical store pipeline.
static void BM_EmitThroughThreeOperators(benchmark::State& state)
{
    rx::PassthroughSubject<int> subject;
    long long total = 0;
    auto sub = subject.publisher()
                   .map([](int v) { return v * 3; })
                   .filter([](int v) { return v % 2 == 0; })
                   .removeDuplicates()
                   .sink([&total](int v) { total += v; });
    int i = 0;
    for (auto _ : state) {
        subject.send(i);
        i += 2;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_EmitThroughThreeOperators);

// One write to a published field with two subscribers.
static void BM_PublishedWriteTwoSubscribers(benchmark::State& state)
{
    rx::Published<int> field(0);
    long long a = 0, b = 0;
    auto first = field.publisher().sink([&a](int v) { a += v; });
    auto second = field.publisher().sink([&b](int v) { b += v; });
    int i = 0;
    for (auto _ : state)
        field = ++i;
    benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_PublishedWriteTwoSubscribers);

// The same write with a QString payload, the common field type of the stores.
static void BM_PublishedStringWriteTwoSubscribers(benchmark::State& state)
{
    rx::Published<QString> field;
    qsizetype a = 0, b = 0;
    auto first = field.publisher().sink([&a](const QString& v) { a += v.size(); });
    auto second = field.publisher().sink([&b](const QString& v) { b += v.size(); });
    const QString values[2] = {QStringLiteral("Central Station"), QStringLiteral("Harbour Quay")};
    int i = 0;
    for (auto _ : state)
        field = values[++i & 1];
    benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_PublishedStringWriteTwoSubscribers);
