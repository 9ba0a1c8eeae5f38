// The table-count sweep of the model benchmarks and their per-table counter.
#pragma once

#include <benchmark/benchmark.h>

namespace orvo::bench {

/// Reports the time per table and the table count for the complexity fit.
inline void perTable(benchmark::State& state, int tables)
{
    state.counters["per_table"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(tables);
}

/// 5,000, 10,000 and 20,000 tables, in milliseconds of real time, fitted as linear.
inline void tableSweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")
        ->Arg(5000)
        ->Arg(10000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime()
        ->Complexity(benchmark::oN);
}

} // namespace orvo::bench
