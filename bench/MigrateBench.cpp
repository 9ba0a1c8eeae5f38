// Writing the row copies of 5,000 to 20,000 rebuilt tables of ten columns (INSERT ... SELECT and the PL/SQL row loop)
// through the Oracle 9.2 generator into a UTF-8 file, beside "write the bytes": the same file's bytes written with one
// call and renamed into place.
#include "MigratePairs.h"
#include "TableSweep.h"
#include "WriteTheBytes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

using orvo::bench::MigrateWriter;

std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo-migrate-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The file of each writer and size, written once, as its bytes.
const std::string& fileBytes(MigrateWriter writer, int tables)
{
    static std::map<std::pair<MigrateWriter, int>, std::string> texts;
    std::string& bytes = texts[{writer, tables}];
    if (bytes.empty()) {
        const std::string file = scratchFile("bytes.sql");
        orvo::bench::writeMigrateFile(file, writer, tables);
        bytes = orvo::bench::readFileBytes(file);
        std::filesystem::remove(file);
    }
    return bytes;
}

void report(benchmark::State& state, MigrateWriter writer, int tables)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes(writer, tables).size()));
    orvo::bench::perTable(state, tables);
}

void writeThrough(benchmark::State& state, MigrateWriter writer)
{
    const int tables = static_cast<int>(state.range(0));
    fileBytes(writer, tables);
    const std::string file = scratchFile("copies.sql");
    for (auto _ : state)
        orvo::bench::writeMigrateFile(file, writer, tables);
    std::filesystem::remove(file);
    report(state, writer, tables);
}

void baseline(benchmark::State& state, MigrateWriter writer)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = fileBytes(writer, tables);
    const std::string file = scratchFile("plain.sql");
    for (auto _ : state) {
        if (!orvo::bench::writeTheBytes(file, bytes))
            state.SkipWithError("write the bytes failed");
    }
    std::filesystem::remove(file);
    report(state, writer, tables);
}

void BM_WriteInsertSelect(benchmark::State& state)
{
    writeThrough(state, orvo::bench::insertSelect);
}

void BM_WriteTheInsertBytes(benchmark::State& state)
{
    baseline(state, orvo::bench::insertSelect);
}

void BM_WriteRowLoop(benchmark::State& state)
{
    writeThrough(state, orvo::bench::rowLoop);
}

void BM_WriteTheRowLoopBytes(benchmark::State& state)
{
    baseline(state, orvo::bench::rowLoop);
}

BENCHMARK(BM_WriteInsertSelect)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteTheInsertBytes)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteRowLoop)->Apply(orvo::bench::tableSweep);
BENCHMARK(BM_WriteTheRowLoopBytes)->Apply(orvo::bench::tableSweep);

} // namespace
