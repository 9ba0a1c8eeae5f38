// Sorting identifiers against sorting the same texts as std::wstring, at 5,000, 10,000, 20,000 and a million names.
#include "foundation/sql/Identifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using orvo::sql::Identifier;

// Also the upper limit for every count in the sweep, since firstNames cuts its range from a vector
// of this size.
constexpr std::size_t kCount = 1'000'000;

// The fixed seed makes repeated runs sort the same texts. Names are 6 to 32 characters long, the
// prefix included, and duplicates are not filtered out.
std::vector<std::wstring> makeNames()
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> letter(0, 35);
    std::uniform_int_distribution<int> length(4, 30);
    std::vector<std::wstring> names;
    names.reserve(kCount);
    for (std::size_t idx = 0; idx < kCount; ++idx) {
        std::wstring name = L"T_";
        const int len = length(rng);
        for (int pos = 0; pos < len; ++pos) {
            const int ch = letter(rng);
            // Values 0 to 25 give A to Z and 26 to 35 give the digits, so 28 becomes '2'.
            name.push_back(ch < 26 ? static_cast<wchar_t>(L'A' + ch) : static_cast<wchar_t>(L'0' + ch - 26));
        }
        names.push_back(std::move(name));
    }
    return names;
}

// Built on the first call, which comes from a benchmark's setup before its timed loop, then shared
// by both benchmarks.
const std::vector<std::wstring>& names()
{
    static const std::vector<std::wstring> value = makeNames();
    return value;
}

// The first count names of the generated million.
std::vector<std::wstring> firstNames(benchmark::State& state)
{
    const auto count = static_cast<std::ptrdiff_t>(state.range(0));
    return {names().begin(), names().begin() + count};
}

// The rate is multiplied by the iterations and then inverted, which gives time per name: 5,000
// names sorted in 1 ms show as 200 ns.
void reportNames(benchmark::State& state)
{
    state.counters["per_name"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sortIdentifiers(benchmark::State& state)
{
    const std::vector<std::wstring> texts = firstNames(state);
    // Converted before the loop, so that building the identifiers is not measured.
    const std::vector<Identifier> source(texts.begin(), texts.end());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a fresh unsorted copy, made while the timer is paused; otherwise
        // later rounds would sort sorted input.
        std::vector<Identifier> work = source;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    reportNames(state);
}

// The baseline: the same texts as std::wstring, sorted by std::less.
void sortWstrings(benchmark::State& state)
{
    const std::vector<std::wstring> source = firstNames(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::wstring> work = source;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), std::less<std::wstring>());
        benchmark::DoNotOptimize(work.data());
    }
    reportNames(state);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("names")
        ->Arg(5000)
        ->Arg(10000)
        ->Arg(20000)
        ->Arg(static_cast<std::int64_t>(kCount))
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(sortIdentifiers)->Apply(sweep);
BENCHMARK(sortWstrings)->Apply(sweep);
