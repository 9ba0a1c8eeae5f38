// Conversions of Oracle numbers: integers, doubles and text in both directions, over 5,000, 10,000 and 20,000
// values, beside std::to_chars and std::from_chars on the same doubles and texts.
#include "dbi/Number.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The fixed seed makes each call return the same sequence, so numberFromInt and numberToLong work
// on the same integers, and the 5,000 values of the smallest size are the first 5,000 of the
// larger ones.
std::vector<std::int32_t> makeIntegers(std::size_t count)
{
    std::mt19937 rng(42);
    // Both bounds are inclusive, so negative values and the two extremes can occur.
    std::uniform_int_distribution<std::int32_t> value(INT32_MIN, INT32_MAX);
    std::vector<std::int32_t> values(count);
    for (auto& item : values)
        item = value(rng);
    return values;
}

// Seeded like makeIntegers, so a benchmark and its baseline that ask for the same count get
// identical doubles; changing the seed or range here changes both sides together.
std::vector<double> makeDoubles(std::size_t count)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> value(-1e9, 1e9);
    std::vector<double> values(count);
    for (auto& item : values)
        item = value(rng);
    return values;
}

// Builds the input of the benchmarks that start from a Number. The conversion from double happens
// here, before their timed loops.
std::vector<dbi::Number> makeNumbers(std::size_t count)
{
    std::vector<dbi::Number> numbers;
    numbers.reserve(count);
    for (const double value : makeDoubles(count))
        numbers.emplace_back(value);
    return numbers;
}

std::size_t valueCount(const benchmark::State& state)
{
    return static_cast<std::size_t>(state.range(0));
}

// Seconds per value: the rate multiplies the count by the iterations and divides by the elapsed
// time, and kInvert turns it over. With 5,000 values and 1 ms per iteration, that is 5,000,000
// values per second, shown as 200 ns. Call it after the timed loop.
void reportValues(benchmark::State& state)
{
    state.counters["per_value"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void numberFromInt(benchmark::State& state)
{
    const auto values = makeIntegers(valueCount(state));
    for (auto _ : state) {
        for (const std::int32_t value : values) {
            dbi::Number number(value);
            // Without this the compiler could drop a number that nothing reads, and the conversion
            // with it.
            benchmark::DoNotOptimize(number);
        }
    }
    reportValues(state);
}

void numberToLong(benchmark::State& state)
{
    // The numbers are made outside the timed loop, so only toLong is measured.
    std::vector<dbi::Number> numbers;
    for (const auto value : makeIntegers(valueCount(state)))
        numbers.emplace_back(value);
    for (auto _ : state) {
        for (const dbi::Number& number : numbers)
            benchmark::DoNotOptimize(number.toLong());
    }
    reportValues(state);
}

void numberFromDouble(benchmark::State& state)
{
    const auto values = makeDoubles(valueCount(state));
    for (auto _ : state) {
        for (const double value : values) {
            dbi::Number number(value);
            benchmark::DoNotOptimize(number);
        }
    }
    reportValues(state);
}

void numberToDouble(benchmark::State& state)
{
    const auto numbers = makeNumbers(valueCount(state));
    for (auto _ : state) {
        for (const dbi::Number& number : numbers)
            benchmark::DoNotOptimize(number.toDouble());
    }
    reportValues(state);
}

void numberToString(benchmark::State& state)
{
    const auto numbers = makeNumbers(valueCount(state));
    for (auto _ : state) {
        for (const dbi::Number& number : numbers)
            benchmark::DoNotOptimize(number.toString(L'.'));
    }
    reportValues(state);
}

// The baseline of numberToString: the same doubles as their shortest text, into a buffer on the stack.
void toCharsBaseline(benchmark::State& state)
{
    const auto values = makeDoubles(valueCount(state));
    // The shortest text of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so 64 bytes hold each result.
    char buffer[64];
    for (auto _ : state) {
        for (const double value : values) {
            const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    reportValues(state);
}

void numberFromText(benchmark::State& state)
{
    // The texts are written with the same decimal separator that the timed constructor is given;
    // the two must stay equal.
    std::vector<std::wstring> texts;
    for (const auto& number : makeNumbers(valueCount(state)))
        texts.push_back(number.toString(L'.'));
    for (auto _ : state) {
        for (const std::wstring& text : texts) {
            dbi::Number number(text, L'.');
            benchmark::DoNotOptimize(number);
        }
    }
    reportValues(state);
}

// The baseline of numberFromText: the same texts, as ASCII, read as doubles.
void fromCharsBaseline(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const auto& number : makeNumbers(valueCount(state))) {
        const std::wstring text = number.toString(L'.');
        // Copying through the iterators narrows each wide character to one char, which keeps the
        // text intact only while it is ASCII.
        texts.emplace_back(text.begin(), text.end());
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = 0;
            // The text is passed as a pointer range, so no terminator is needed, and from_chars
            // takes a point as the separator whatever the locale.
            const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    reportValues(state);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    // The argument arrives as state.range(0), which valueCount and reportValues both read. The
    // unit applies to the time of a whole iteration, not to per_value.
    bench->ArgName("values")->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(numberFromInt)->Apply(sweep);
BENCHMARK(numberToLong)->Apply(sweep);
BENCHMARK(numberFromDouble)->Apply(sweep);
BENCHMARK(numberToDouble)->Apply(sweep);
BENCHMARK(numberToString)->Apply(sweep);
BENCHMARK(toCharsBaseline)->Apply(sweep);
BENCHMARK(numberFromText)->Apply(sweep);
BENCHMARK(fromCharsBaseline)->Apply(sweep);

} // namespace
