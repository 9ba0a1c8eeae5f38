// Writing the DDL archive of generated models of 5,000 and 20,000 tables, one file per table, beside "write the
// files": the same files' bytes written into the same folders with one call each and renamed into place.
#include "WriteTheBytes.h"
#include "schema/Database.h"
#include "testsupport/GeneratedModel.h"
#include "workspace/DdlMulti.h"
#include "workspace/TDbViewFrame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const orvo::schema::Database& model(int tables)
{
    static std::map<int, std::unique_ptr<orvo::schema::Database>> models;
    auto& slot = models[tables];
    if (!slot)
        slot = orvo::testsupport::buildGeneratedModel(tables);
    return *slot;
}

fs::path scratchFolder(const std::string& name)
{
    const fs::path folder =
        fs::temp_directory_path() / ("orvo-archive-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(folder);
    return folder;
}

void writeArchive(int tables, const fs::path& root)
{
    orvo::DdlMulti writer;
    writer.writeArchive(model(tables), orvo::kDdlArchiveMask, root);
}

/// The archive's files, relative to its folder, with their bytes; written once per size.
const std::vector<std::pair<fs::path, std::string>>& archiveFiles(int tables)
{
    static std::map<int, std::vector<std::pair<fs::path, std::string>>> archives;
    auto& files = archives[tables];
    if (files.empty()) {
        const fs::path root = scratchFolder("bytes");
        writeArchive(tables, root);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(fs::relative(entry.path(), root),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        fs::remove_all(root);
    }
    return files;
}

void report(benchmark::State& state, int tables)
{
    std::size_t bytes = 0;
    for (const auto& file : archiveFiles(tables))
        bytes += file.second.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["per_table"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DdlArchive(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    archiveFiles(tables);
    const fs::path root = scratchFolder("archive");
    for (auto _ : state)
        writeArchive(tables, root);
    fs::remove_all(root);
    report(state, tables);
}

// Baseline: the finished bytes of every file of the archive, one write and a rename each, into existing folders.
void BM_WriteTheFiles(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const auto& files = archiveFiles(tables);
    const fs::path root = scratchFolder("plain");
    for (const auto& file : files)
        fs::create_directories((root / file.first).parent_path());
    for (auto _ : state) {
        for (const auto& file : files)
            if (!orvo::bench::writeTheBytes((root / file.first).string(), file.second))
                state.SkipWithError("write the bytes failed");
    }
    fs::remove_all(root);
    report(state, tables);
}

void sweep(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tables")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
}

BENCHMARK(BM_DdlArchive)->Apply(sweep);
BENCHMARK(BM_WriteTheFiles)->Apply(sweep);

} // namespace

BENCHMARK_MAIN();
