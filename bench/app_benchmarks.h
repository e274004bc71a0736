#pragma once

#include <QList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

// What the benchmarks of the assembled app share: their run and their figures.
namespace bench {

// Set once a benchmark of the program could not measure.
inline bool measuredNothing = false;

// Skips the benchmark for `why`, and the program fails: a run that measured nothing.
inline void skipUnmeasured(benchmark::State& state, const char* why)
{
    measuredNothing = true;
    state.SkipWithError(why);
}

// Runs the benchmarks the program registers. Only a run that measured nothing fails (1); a figure over
// its goal is reported, not failed.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return measuredNothing ? 1 : 0;
}

inline double steadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The value that `share` of the values are at or under (nearest rank); 0 for none.
inline double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(share * double(values.size())));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

} // namespace bench
