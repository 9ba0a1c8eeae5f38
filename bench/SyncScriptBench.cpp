// Writing the synchronisation script for the delta of two generated models of 5,000 to 20,000 tables, each table
// with a foreign key to its predecessor (one in ten rebuilt, one in 25 clustered), through the Oracle 9.2
// generator with the log going nowhere, beside its dependency analysis alone and one walk over the same delta;
// and the script into a UTF-8 file with CR LF line ends beside "write the bytes" of that file.
#include "SyncScriptFile.h"
#include "WriteTheBytes.h"
#include "delta/DatabaseDelta.h"

#include "DeltaWalk.h"
#include "TableSweep.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <unistd.h>

namespace {

using orvo::delta::DatabaseDelta;
using orvo::delta::DbBrenix;

const orvo::bench::ComparedPair& compared(int tables)
{
    return orvo::bench::syncScriptPair(tables);
}

std::unique_ptr<DbBrenix> analysis(const orvo::bench::ComparedPair& slot, std::wostream& log)
{
    return orvo::bench::syncAnalysis(slot, log);
}

std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo-sync-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The script's file, written once per size, as its bytes.
const std::string& scriptBytes(int tables)
{
    static std::map<int, std::string> texts;
    std::string& bytes = texts[tables];
    if (bytes.empty()) {
        orvo::bench::DiscardingBuffer buffer;
        std::wostream log(&buffer);
        const std::string file = scratchFile("bytes.sql");
        orvo::bench::writeSyncScriptFile(file, *analysis(compared(tables), log));
        bytes = orvo::bench::readFileBytes(file);
        std::filesystem::remove(file);
    }
    return bytes;
}

bool everyTableDiffers(benchmark::State& state, const orvo::bench::ComparedPair& slot, int tables)
{
    if (slot.delta != nullptr && slot.delta->getTableDeltas().size() == static_cast<std::size_t>(tables))
        return true;
    state.SkipWithError("not every table differs");
    return false;
}

// Times `step(analysis, script)` on a fresh analysis of the pair, the analysis and its destruction left out.
template <class Step> void timeOnFreshAnalyses(benchmark::State& state, Step step)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    if (!everyTableDiffers(state, slot, tables))
        return;
    orvo::bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    std::wostream script(&buffer);
    std::unique_ptr<DbBrenix> object;
    for (auto _ : state) {
        state.PauseTiming();
        object = analysis(slot, log);
        state.ResumeTiming();
        step(*object, script);
        state.PauseTiming();
        object.reset();
        state.ResumeTiming();
    }
    orvo::bench::perTable(state, tables);
}

void BM_WriteSyncScript(benchmark::State& state)
{
    timeOnFreshAnalyses(state, [](DbBrenix& object, std::wostream& script) {
        object.writeSyncScript(script, orvo::bench::syncScriptOptions());
    });
}

// The dependency analysis of the script alone (work lists and log, no section written), to tell its share
// of BM_WriteSyncScript from the sections'.
void BM_AnalyzeSyncDependencies(benchmark::State& state)
{
    timeOnFreshAnalyses(state, [](DbBrenix& object, std::wostream&) {
        benchmark::DoNotOptimize(object.analyzeSyncDependencies(orvo::bench::syncScriptOptions()));
    });
}

void BM_WalkDelta(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvo::bench::walkDelta(*slot.delta));
    orvo::bench::perTable(state, tables);
}

void BM_SyncScriptToFile(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::bench::ComparedPair& slot = compared(tables);
    if (!everyTableDiffers(state, slot, tables))
        return;
    const std::size_t size = scriptBytes(tables).size();
    orvo::bench::DiscardingBuffer buffer;
    std::wostream log(&buffer);
    const std::string file = scratchFile("script.sql");
    std::unique_ptr<DbBrenix> object;
    for (auto _ : state) {
        state.PauseTiming();
        object = analysis(slot, log);
        state.ResumeTiming();
        orvo::bench::writeSyncScriptFile(file, *object);
        state.PauseTiming();
        object.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    orvo::bench::perTable(state, tables);
}

// Baseline: the finished bytes of the script's file, one write and a rename.
void BM_WriteTheBytes(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = scriptBytes(tables);
    const std::string file = scratchFile("plain.sql");
    for (auto _ : state) {
        if (!orvo::bench::writeTheBytes(file, bytes))
            state.SkipWithError("write the bytes failed");
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    orvo::bench::perTable(state, tables);
}

BENCHMARK(BM_WriteSyncScript)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_AnalyzeSyncDependencies)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WalkDelta)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_SyncScriptToFile)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteTheBytes)->Apply(orvo::bench::tableSweep);

} // namespace
