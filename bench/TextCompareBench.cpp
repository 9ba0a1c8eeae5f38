// Comparing two generated sources of 5,000, 10,000, 20,000 and 100,000 lines line by line, beside one plain pass that
// splits both texts and hashes every line; and a package body whose procedures were moved around, 20,000 to 100,000
// lines, beside a plain histogram diff of the same texts.
#include "TextMoves.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Cycles through four line shapes. Three carry the index and are therefore unique, while "END IF;"
// is the same each time: 5,000 lines hold 1,250 copies of it, so the comparison meets repeated
// lines as well as unique ones.
std::vector<std::wstring> sourceLines(int count)
{
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        switch (index % 4) {
        case 0:
            lines.push_back(L"  IF v_count_" + std::to_wstring(index) + L" > 10 THEN");
            break;
        case 1:
            lines.push_back(L"    v_total := v_total + v_item_" + std::to_wstring(index) + L" * 2;  -- step");
            break;
        case 2:
            lines.push_back(L"  END IF;");
            break;
        default:
            lines.push_back(L"  SELECT name INTO v_name FROM t_" + std::to_wstring(index) + L" WHERE id = 1;");
            break;
        }
    }
    return lines;
}

// The last line gets its line end too, which hashLines relies on to count it.
std::wstring joined(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) {
        text += line;
        text += L'\n';
    }
    return text;
}

enum class Variant { OnePercentChanged, Shuffled };

// The old and the new text of one size: 1% of the lines changed at random places, or every line moved.
const std::pair<std::wstring, std::wstring>& texts(int count, Variant variant)
{
    // Each pair is made once per size and variant. Callers fetch it before their timing loop, and
    // references to map entries stay valid as others are added.
    static std::map<std::pair<int, Variant>, std::pair<std::wstring, std::wstring>> cache;
    auto found = cache.find({count, variant});
    if (found != cache.end())
        return found->second;
    std::vector<std::wstring> lines = sourceLines(count);
    // Joined before the lines are altered in place below; later it would equal the new text.
    const std::wstring oldText = joined(lines);
    // The fixed seed repeats the same changes in each run, so timings of different runs can be
    // compared.
    std::mt19937 random(12345u);
    if (variant == Variant::OnePercentChanged) {
        std::uniform_int_distribution<int> place(0, count - 1);
        // The places are drawn independently, so one line can be hit twice and get the suffix
        // twice. For 5,000 lines there are 50 draws and at most 50 changed lines.
        for (int change = 0; change < count / 100; ++change)
            lines[static_cast<std::size_t>(place(random))] += L" + 1";
    } else {
        std::shuffle(lines.begin(), lines.end(), random);
    }
    return cache.emplace(std::make_pair(count, variant), std::make_pair(oldText, joined(lines))).first->second;
}

// The inverted rate gives time per line, not lines per second. With 5,000 lines in each text and 2
// ms per iteration, 10,000 lines were handled, which makes 200 ns per line.
void setLineCounters(benchmark::State& state, int count)
{
    // Seconds per line of both texts.
    state.counters["per_line"] =
        benchmark::Counter(2.0 * count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Records where each line starts and sums a hash per line, the least work a line comparison has to
// do. The text must end with a line end, as the hash of an unfinished last line is not added.
std::uint32_t hashLines(const std::wstring& text)
{
    std::uint32_t total = 0;
    std::uint32_t hash = 0;
    std::vector<const wchar_t*> starts;
    starts.reserve(text.size() / 16);
    starts.push_back(text.data());
    for (const wchar_t& ch : text) {
        if (ch == L'\n') {
            total += hash;
            hash = 0;
            starts.push_back(&ch + 1);
        } else {
            // Rotating by 7 bits before adding makes the hash depend on the order of the
            // characters, not just on their sum.
            hash = ((hash << 7) | (hash >> 25)) + static_cast<std::uint32_t>(ch);
        }
    }
    // Keeps the compiler from dropping the vector of starts, whose contents are not read
    // otherwise.
    benchmark::DoNotOptimize(starts.data());
    return total + static_cast<std::uint32_t>(starts.size());
}

void BM_SplitAndHashBaseline(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto& [oldText, newText] = texts(count, Variant::OnePercentChanged);
    for (auto _ : state)
        benchmark::DoNotOptimize(hashLines(oldText) + hashLines(newText));
    setLineCounters(state, count);
}
BENCHMARK(BM_SplitAndHashBaseline)
    ->ArgName("lines")
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The arguments are the mask first, then the line count. Both texts are split inside the loop, so
// the time covers splitting as the baseline's does.
void compareTexts(benchmark::State& state, Variant variant)
{
    const int mask = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const auto& [oldText, newText] = texts(count, variant);
    const diff::TextCompare compare(mask);
    std::size_t changes = 0;
    for (auto _ : state) {
        diff::TextLines oldLines(oldText);
        diff::TextLines newLines(newText);
        diff::ChangeScript script;
        benchmark::DoNotOptimize(compare.compare(oldLines, newLines, script, false, false));
        // Reset in each iteration, so the counter reports the changes of one script and not the
        // sum over all iterations. The walk along the list is timed too.
        changes = 0;
        for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
            ++changes;
    }
    setLineCounters(state, count);
    state.counters["changes"] = static_cast<double>(changes);
}

void BM_CompareOnePercentChanged(benchmark::State& state)
{
    compareTexts(state, Variant::OnePercentChanged);
}
// Three masks (0, 192 and 12) with four sizes make twelve runs.
BENCHMARK(BM_CompareOnePercentChanged)
    ->ArgsProduct({{0, 64 + 128, 4 + 8}, {5000, 10000, 20000, 100000}})
    ->ArgNames({"mask", "lines"})
    ->Unit(benchmark::kMillisecond);

void BM_CompareShuffled(benchmark::State& state)
{
    compareTexts(state, Variant::Shuffled);
}
// Only mask 0 is run here, over the same four sizes.
BENCHMARK(BM_CompareShuffled)
    ->ArgsProduct({{0}, {5000, 10000, 20000, 100000}})
    ->ArgNames({"mask", "lines"})
    ->Unit(benchmark::kMillisecond);

// The assignment inside DoNotOptimize keeps the call alive and saves its last result for the
// counter.
void BM_CompareReorderedProcedures(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto& [oldText, newText] = orvo::bench::reorderedProcedures(count);
    std::size_t changed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(changed = orvo::bench::textCompareDiff(oldText, newText));
    setLineCounters(state, count);
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_CompareReorderedProcedures)
    ->ArgName("lines")
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Takes the same texts and sizes as BM_CompareReorderedProcedures, so the time and the `changed`
// counter of the two can be read side by side.
void BM_HistogramReorderedProcedures(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto& [oldText, newText] = orvo::bench::reorderedProcedures(count);
    std::size_t changed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(changed = orvo::bench::histogramDiff(oldText, newText));
    setLineCounters(state, count);
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_HistogramReorderedProcedures)
    ->ArgName("lines")
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
