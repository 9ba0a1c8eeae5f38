// Writing the whole-schema DDL script of generated models of 5,000 to 20,000 tables into a UTF-8 file with CR LF
// line ends, beside "write the bytes": the same file's bytes written with one call and renamed into place.
#include "WriteTheBytes.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using orvo::schema::DdlScripter;

// Every kind and statement part but DROP and the physical clauses.
constexpr orvo::schema::DdlContentMask kMask =
    0xFFFFEFFF | orvo::schema::DdlContentFunctionIndexes | orvo::schema::DdlContentClusterIndexes |
    orvo::schema::DdlContentComments | orvo::schema::DdlContentSwitchSchema | orvo::schema::DdlContentOrReplace;

const orvo::schema::Database& model(int tables)
{
    static std::map<int, std::unique_ptr<orvo::schema::Database>> models;
    auto& slot = models[tables];
    if (!slot)
        slot = orvo::testsupport::buildGeneratedModel(tables);
    return *slot;
}

std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo-ddl-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

void writeScriptFile(const std::string& file, int tables, const std::wstring& ownershipTemplate,
                     const orvo::schema::DdlTableShares& shares = orvo::schema::defaultDdlTableShares())
{
    transcode::utf16_ofstream out;
    out.open(std::wstring(file.begin(), file.end()), 65001, true);
    DdlScripter scripter(orvo::schema::DdlOptions(1, 2), kMask, ownershipTemplate, nullptr);
    scripter.setTableShares(shares);
    scripter.setUseSubstitution(!ownershipTemplate.empty());
    scripter.writeScript(out, out, model(tables), nullptr);
    out.close();
}

// The script's file, written once per size, as its bytes.
const std::string& scriptBytes(int tables)
{
    static std::map<int, std::string> texts;
    std::string& bytes = texts[tables];
    if (bytes.empty()) {
        const std::string file = scratchFile("bytes.sql");
        writeScriptFile(file, tables, L"", orvo::schema::DdlTableShares{1});
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        writeScriptFile(file, tables, ownershipTemplate, shares);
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

} // namespace
