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
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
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

// A zipped snapshot of about 1 MB whose one procedure source holds a gigabyte, made as it is zipped.
struct GigabyteSource {
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<database-archive version=\"3.13\" "
                       "server-type=\"Oracle10g\" >\n<schema name=\"APP\" >\n<procedure name=\"P\" >\n<source>";
    std::uint64_t filler = std::uint64_t{1} << 30;
    std::string tail = "</source>\n</procedure>\n</schema>\n</database-archive>\n";
    std::uint64_t position = 0;

    std::uint64_t size() const { return head.size() + filler + tail.size(); }

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& self = *static_cast<GigabyteSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            self.position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            std::uint64_t done = 0;
            while (done < length && self.position < self.size()) {
                const std::uint64_t at = self.position;
                const std::uint64_t fillerEnd = self.head.size() + self.filler;
                std::uint64_t piece = 0;
                if (at < self.head.size()) {
                    piece = std::min<std::uint64_t>(length - done, self.head.size() - at);
                    std::memcpy(out + done, self.head.data() + at, piece);
                } else if (at < fillerEnd) {
                    piece = std::min<std::uint64_t>(length - done, fillerEnd - at);
                    std::memset(out + done, 'a', piece);
                } else {
                    piece = std::min<std::uint64_t>(length - done, self.size() - at);
                    std::memcpy(out + done, self.tail.data() + (at - fillerEnd), piece);
                }
                done += piece;
                self.position += piece;
            }
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = self.size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

std::filesystem::path gigabyteSourceZip()
{
    static const std::filesystem::path path = [] {
        const std::filesystem::path made = scratch("gigabyte-source.zip");
        std::filesystem::remove(made);
        static GigabyteSource source;
        int error = 0;
        zip_t* archive = zip_open(made.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
        const zip_int64_t index =
            zip_file_add(archive, "document.snp", zip_source_function(archive, &GigabyteSource::callback, &source), 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        zip_close(archive);
        return made;
    }();
    return path;
}

// Goal: refused within 0.5 s, the process's peak resident memory within 300 MB. It runs first, before any model is
// built, so that peak_MB is its own (run it alone with --benchmark_filter=GigabyteSource to be sure).
void BM_DbLoadRefusesGigabyteSource(benchmark::State& state)
{
    const std::filesystem::path path = gigabyteSourceZip();
    for (auto _ : state) {
        std::unique_ptr<orvo::schema::Database> database = runWorker(path);
        if (database) {
            state.SkipWithError("the worker loaded the document");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["zip_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_DbLoadRefusesGigabyteSource)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
