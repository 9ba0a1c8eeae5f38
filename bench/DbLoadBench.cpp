// Loading the generated snapshot of 20,000 tables through the loading worker, plain and zipped, beside the snapshot
// reader parsing the same document from memory.
#include "app/TApplicationSettings.h"
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/GeneratedModel.h"
#include "workspace/DbLoad.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

using orvo::schema::XmlSerialize;

constexpr int kTables = 20000;
constexpr std::uint32_t kOptions = XmlSerialize::kAllSnapshotOptions & ~XmlSerialize::kLinkPasswords;

std::filesystem::path scratch(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("orvo-dbload-bench-") + name);
}

std::wstring wide(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

// The document written once as a plain file and as a one-entry archive; its bytes for the in-memory read.
struct Files {
    std::filesystem::path plain = scratch("document.snp");
    std::filesystem::path zipped = scratch("document.zip");
    std::string bytes;

    Files()
    {
        const std::unique_ptr<orvo::schema::Database> model = orvo::testsupport::buildGeneratedModel(kTables);
        orvo::schema::SnapshotSaveSettings settings;
        settings.options = kOptions;
        orvo::schema::SnapshotWriter().write(wide(plain), *model, nullptr, settings);
        std::ifstream in(plain, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(zipped);
        int error = 0;
        zip_t* archive = zip_open(zipped.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
        zip_file_add(archive, "document.snp", zip_source_file(archive, plain.c_str(), 0, -1), ZIP_FL_ENC_UTF_8);
        zip_close(archive);
    }
};

const Files& files()
{
    static const Files made;
    return made;
}

// Default settings from an empty settings folder.
orvo::TApplicationSettings& settings()
{
    static std::wostringstream log;
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = scratch("settings");
        std::filesystem::create_directories(path);
        return path;
    }();
    static orvo::TApplicationSettings made(folder, L"/nonexistent/", L"1.0", log);
    return made;
}

std::unique_ptr<orvo::schema::Database> runWorker(const std::filesystem::path& path)
{
    orvo::DbLoad load(wide(path), settings());
    load.start();
    load.wait();
    return load.ReleaseDatabase();
}

// The worker without a dialog, as the frame runs it; dropping the model is not timed. As in the snapshot benchmark,
// one untimed load comes first, so that the timed ones meet a heap that has grown as in a program that ran a while.
void workerLoad(benchmark::State& state, const std::filesystem::path& path)
{
    const std::size_t size = files().bytes.size();
    runWorker(path);
    for (auto _ : state) {
        std::unique_ptr<orvo::schema::Database> database = runWorker(path);
        if (!database) {
            state.SkipWithError("the worker did not load the document");
            break;
        }
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_ReaderFromMemory(benchmark::State& state)
{
    const std::string& bytes = files().bytes;
    orvo::schema::SnapshotReader().read(bytes.data(), bytes.size());
    for (auto _ : state) {
        std::unique_ptr<orvo::schema::Database> database =
            orvo::schema::SnapshotReader().read(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(database.get());
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReaderFromMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Goal: within 1.1 times the reader from memory.
void BM_DbLoadPlain(benchmark::State& state)
{
    workerLoad(state, files().plain);
}
BENCHMARK(BM_DbLoadPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Goal: within 1.5 times the reader from memory; the entry is larger than the in-memory limit, so it is extracted.
void BM_DbLoadZipped(benchmark::State& state)
{
    workerLoad(state, files().zipped);
}
BENCHMARK(BM_DbLoadZipped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
