// Conversions of Oracle numbers: integers, doubles and text in both directions.
#include "dbi/Number.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCount = 4096;

std::vector<std::int32_t> makeIntegers()
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::int32_t> value(INT32_MIN, INT32_MAX);
    std::vector<std::int32_t> values(kCount);
    for (auto& item : values)
        item = value(rng);
    return values;
}

std::vector<double> makeDoubles()
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> value(-1e9, 1e9);
    std::vector<double> values(kCount);
    for (auto& item : values)
        item = value(rng);
    return values;
}

std::vector<dbi::Number> makeNumbers()
{
    std::vector<dbi::Number> numbers;
    for (const double value : makeDoubles())
        numbers.emplace_back(value);
    return numbers;
}

void numberFromInt(benchmark::State& state)
{
    const auto values = makeIntegers();
    std::size_t idx = 0;
    for (auto _ : state) {
        dbi::Number number(values[idx++ % kCount]);
        benchmark::DoNotOptimize(number);
    }
}
BENCHMARK(numberFromInt);

void numberToLong(benchmark::State& state)
{
    std::vector<dbi::Number> numbers;
    for (const auto value : makeIntegers())
        numbers.emplace_back(value);
    std::size_t idx = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(numbers[idx++ % kCount].toLong());
}
BENCHMARK(numberToLong);

void numberFromDouble(benchmark::State& state)
{
    const auto values = makeDoubles();
    std::size_t idx = 0;
    for (auto _ : state) {
        dbi::Number number(values[idx++ % kCount]);
        benchmark::DoNotOptimize(number);
    }
}
BENCHMARK(numberFromDouble);

void numberToDouble(benchmark::State& state)
{
    const auto numbers = makeNumbers();
    std::size_t idx = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(numbers[idx++ % kCount].toDouble());
}
BENCHMARK(numberToDouble);

void numberToString(benchmark::State& state)
{
    const auto numbers = makeNumbers();
    std::size_t idx = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(numbers[idx++ % kCount].toString(L'.'));
}
BENCHMARK(numberToString);

void numberFromText(benchmark::State& state)
{
    std::vector<std::wstring> texts;
    for (const auto& number : makeNumbers())
        texts.push_back(number.toString(L'.'));
    std::size_t idx = 0;
    for (auto _ : state) {
        dbi::Number number(texts[idx++ % kCount], L'.');
        benchmark::DoNotOptimize(number);
    }
}
BENCHMARK(numberFromText);

} // namespace
