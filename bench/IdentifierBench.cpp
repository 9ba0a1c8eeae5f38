// Sorting one million identifiers against sorting the same texts as std::wstring.
#include "foundation/sql/Identifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using orvo::sql::Identifier;

constexpr std::size_t kCount = 1'000'000;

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
            name.push_back(ch < 26 ? static_cast<wchar_t>(L'A' + ch) : static_cast<wchar_t>(L'0' + ch - 26));
        }
        names.push_back(std::move(name));
    }
    return names;
}

const std::vector<std::wstring>& names()
{
    static const std::vector<std::wstring> value = makeNames();
    return value;
}

void sortIdentifiers(benchmark::State& state)
{
    const std::vector<Identifier> source(names().begin(), names().end());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Identifier> work = source;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}

void sortWstrings(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::wstring> work = names();
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), std::less<std::wstring>());
        benchmark::DoNotOptimize(work.data());
    }
}

} // namespace

BENCHMARK(sortIdentifiers)->Unit(benchmark::kMillisecond);
BENCHMARK(sortWstrings)->Unit(benchmark::kMillisecond);
