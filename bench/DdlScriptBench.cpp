// Writing the whole-schema DDL script of generated models of 5,000 to 20,000 tables into a UTF-8 file with CR LF
// line ends, beside "write the bytes": the same file's bytes written with one call and renamed into place, and
// beside the formatting floor: a plain writer of the same bytes from the same model.
#include "DdlScriptFile.h"
#include "DdlScriptFloor.h"
#include "WriteTheBytes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace {

std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo-ddl-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The script's file, written once per size, as its bytes.
const std::string& scriptBytes(int tables)
{
    static std::map<int, std::string> texts;
    std::string& bytes = texts[tables];
    if (bytes.empty()) {
        const std::string file = scratchFile("bytes.sql");
        orvo::bench::writeDdlScriptFile(file, tables, L"", orvo::schema::DdlTableShares{1});
        bytes = orvo::bench::readFileBytes(file);
        std::filesystem::remove(file);
    }
    return bytes;
}

void report(benchmark::State& state, int tables)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scriptBytes(tables).size()));
    state.counters["per_table"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void scriptToFile(benchmark::State& state, const std::wstring& ownershipTemplate,
                  const orvo::schema::DdlTableShares& shares = orvo::schema::defaultDdlTableShares())
{
    const int tables = static_cast<int>(state.range(0));
    scriptBytes(tables);
    const std::string file = scratchFile("script.sql");
    for (auto _ : state)
        orvo::bench::writeDdlScriptFile(file, tables, ownershipTemplate, shares);
    std::filesystem::remove(file);
    report(state, tables);
}

void BM_DdlScriptToFile(benchmark::State& state)
{
    scriptToFile(state, L"");
}

// The same script with every table written on the calling thread.
void BM_DdlScriptToFileOneThread(benchmark::State& state)
{
    scriptToFile(state, L"", orvo::schema::DdlTableShares{1});
}

// The same script on a given number of threads, to choose the default by.
void BM_DdlScriptToFileThreads(benchmark::State& state)
{
    orvo::schema::DdlTableShares shares;
    shares.threads = static_cast<unsigned>(state.range(1));
    scriptToFile(state, L"", shares);
}

void BM_DdlScriptToFileWithTemplate(benchmark::State& state)
{
    scriptToFile(state, L"&&%OWNER%_UID.");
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
    report(state, tables);
}

// Floor of the formatting: the same bytes from the same model by a plain writer, checked byte for byte first.
void BM_FormattingFloor(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = scriptBytes(tables);
    const std::string header = orvo::bench::ddlScriptHeader(bytes);
    const orvo::schema::Database& model = orvo::bench::ddlScriptModel(tables);
    const std::string file = scratchFile("floor.sql");
    orvo::bench::writeDdlScriptFloor(file, model, header);
    if (orvo::bench::readFileBytes(file) != bytes) {
        std::filesystem::remove(file);
        state.SkipWithError("the formatting floor's bytes differ from the script's");
        return;
    }
    for (auto _ : state)
        orvo::bench::writeDdlScriptFloor(file, model, header);
    std::filesystem::remove(file);
    report(state, tables);
}

// The same for a plain writer of a general model: names through the reserved-word check, types from the model.
void BM_GeneralFormattingFloor(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = scriptBytes(tables);
    const std::string header = orvo::bench::ddlScriptHeader(bytes);
    const orvo::schema::Database& model = orvo::bench::ddlScriptModel(tables);
    const std::string file = scratchFile("general-floor.sql");
    orvo::bench::writeDdlScriptGeneralFloor(file, model, header);
    if (orvo::bench::readFileBytes(file) != bytes) {
        std::filesystem::remove(file);
        state.SkipWithError("the general floor's bytes differ from the script's");
        return;
    }
    for (auto _ : state)
        orvo::bench::writeDdlScriptGeneralFloor(file, model, header);
    std::filesystem::remove(file);
    report(state, tables);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")
        ->Arg(5000)
        ->Arg(10000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
}

BENCHMARK(BM_DdlScriptToFile)->Apply(sweep);
BENCHMARK(BM_DdlScriptToFileOneThread)->Apply(sweep);
BENCHMARK(BM_DdlScriptToFileWithTemplate)->Apply(sweep);
BENCHMARK(BM_DdlScriptToFileThreads)
    ->ArgNames({"tables", "threads"})
    ->ArgsProduct({{5000, 10000, 20000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();
BENCHMARK(BM_WriteTheBytes)->Apply(sweep);
BENCHMARK(BM_FormattingFloor)->Apply(sweep);
BENCHMARK(BM_GeneralFormattingFloor)->Apply(sweep);

} // namespace
