// Saving and loading generated snapshots of 5,000 to 20,000 tables (10 columns, 2 indexes, 2 constraints each),
// beside "write the bytes" (one write of the same bytes and a rename) and "raw Expat" (Expat with no handlers, fed
// the same file in the reader's blocks).
#include "WriteTheBytes.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Database.h"
#include "snapshot/SnapshotReader.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/GeneratedModel.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using orvo::schema::XmlSerialize;

constexpr std::uint32_t kOptions = XmlSerialize::kAllSnapshotOptions & ~XmlSerialize::kLinkPasswords;

const orvo::schema::Database& model(int tables)
{
    static std::map<int, std::unique_ptr<orvo::schema::Database>> models;
    auto& slot = models[tables];
    if (!slot)
        slot = orvo::testsupport::buildGeneratedModel(tables);
    return *slot;
}

std::filesystem::path scratchFile(const std::string& name, int tables)
{
    return std::filesystem::temp_directory_path() / ("orvo-snapshot-bench-" + std::to_string(tables) + "-" + name);
}

std::wstring wide(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

// One read of the whole file into a string of its size; no stream copies.
std::string readWholeFile(const std::filesystem::path& file)
{
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The document of each size written once, as the file on disk and its bytes.
const std::string& documentBytes(int tables)
{
    static std::map<int, std::string> documents;
    std::string& bytes = documents[tables];
    if (bytes.empty()) {
        const std::filesystem::path file = scratchFile("document.xml", tables);
        orvo::schema::SnapshotSaveSettings settings;
        settings.options = kOptions;
        orvo::schema::SnapshotWriter().write(wide(file), model(tables), nullptr, settings);
        bytes = readWholeFile(file);
    }
    return bytes;
}

void report(benchmark::State& state, int tables)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes(tables).size()));
    state.counters["per_table"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

void BM_SnapshotSave(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const orvo::schema::Database& database = model(tables);
    documentBytes(tables);
    const std::wstring file = wide(scratchFile("save.xml", tables));
    orvo::schema::SnapshotSaveSettings settings;
    settings.options = kOptions;
    for (auto _ : state)
        orvo::schema::SnapshotWriter().write(file, database, nullptr, settings);
    report(state, tables);
}
BENCHMARK(BM_SnapshotSave)->Apply(sweep);

// Baseline of the save: the same bytes, one write to a new file beside the target and a rename over it.
void BM_WriteTheBytes(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    const std::string& bytes = documentBytes(tables);
    const std::string target = scratchFile("plain.xml", tables).string();
    for (auto _ : state) {
        if (!orvo::bench::writeTheBytes(target, bytes))
            state.SkipWithError("write the bytes failed");
    }
    report(state, tables);
}
BENCHMARK(BM_WriteTheBytes)->Apply(sweep);

// Reading the file into a model through the one loading call, which streams the file in blocks; with `free`, dropping
// the model is timed as well (else it is paused). One untimed load comes first: the first model of a process also pays
// for the heap's fresh pages, which costs more on some virtual machines than the reading itself, and the timed loads
// should meet the heap as a program that has run a while has it.
void snapshotLoad(benchmark::State& state, bool free)
{
    const int tables = static_cast<int>(state.range(0));
    documentBytes(tables);
    const std::wstring file = wide(scratchFile("document.xml", tables));
    try {
        orvo::schema::SnapshotReader().read(file);
        for (auto _ : state) {
            std::unique_ptr<orvo::schema::Database> database = orvo::schema::SnapshotReader().read(file);
            benchmark::DoNotOptimize(database.get());
            if (!free)
                state.PauseTiming();
            database.reset();
            if (!free)
                state.ResumeTiming();
        }
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("the snapshot reader cannot read this document: ") + error.what()).c_str());
    }
    report(state, tables);
}

void BM_SnapshotLoad(benchmark::State& state)
{
    snapshotLoad(state, false);
}
BENCHMARK(BM_SnapshotLoad)->Apply(sweep);

void BM_SnapshotLoadAndFree(benchmark::State& state)
{
    snapshotLoad(state, true);
}
BENCHMARK(BM_SnapshotLoadAndFree)->Apply(sweep);

// Baseline of the load: Expat with no handlers, fed the same file from a descriptor in the reader's 32 KiB blocks.
void BM_RawExpat(benchmark::State& state)
{
    const int tables = static_cast<int>(state.range(0));
    documentBytes(tables);
    const std::string file = scratchFile("document.xml", tables).string();
    constexpr int kBlock = 32768;
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        XML_Parser parser = XML_ParserCreate(nullptr);
        bool ok = fd >= 0;
        for (bool final = false; ok && !final;) {
            void* buffer = XML_GetBuffer(parser, kBlock);
            const ssize_t got = buffer ? ::read(fd, buffer, kBlock) : -1;
            final = got < kBlock;
            ok = got >= 0 && XML_ParseBuffer(parser, static_cast<int>(got), final) == XML_STATUS_OK;
        }
        if (!ok)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
        if (fd >= 0)
            ::close(fd);
    }
    report(state, tables);
}
BENCHMARK(BM_RawExpat)->Apply(sweep);

// The save's formatting alone, on as many threads as the argument says: the document into a sink that keeps
// nothing.
void BM_SnapshotFormatOnly(benchmark::State& state)
{
    constexpr int kTables = 20000;
    orvo::schema::FormattingShares shares;
    shares.threads = static_cast<unsigned>(state.range(0));
    // Built before the timed loop, so that the first iteration does not time the model's building.
    const orvo::schema::Database& database = model(kTables);
    const std::size_t bytes = documentBytes(kTables).size();
    class CountingSink final : public orvo::xml::Utf8XmlWriter::Sink {
    public:
        void write(const char*, std::size_t count) override { total += count; }
        std::size_t total = 0;
    };
    for (auto _ : state) {
        CountingSink sink;
        orvo::xml::Utf8XmlWriter writer(sink);
        XmlSerialize serializer;
        serializer.setFormattingShares(shares);
        serializer.serializeDatabase(writer, L"", kOptions, database, nullptr);
        writer.flush();
        benchmark::DoNotOptimize(sink.total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SnapshotFormatOnly)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

// One long text, 1 MB against 64 MB: a procedure's source (character data), or (argument 1) a location's file
// specification, an attribute, which Expat holds as one token across every piece it is fed. Equal rates (bytes
// per second) at both sizes show that reading grows linearly with the text's length.
std::string longTextDocument(bool attribute, std::size_t size)
{
    std::string text(size, 'a');
    for (std::size_t pos = 63; pos < size; pos += 64)
        text[pos] = '\n';
    const std::string body =
        attribute ? "<table name=\"EXT\" >\n<column name=\"A\" ><sql-datatype type=\"NUMBER\" /></column>\n"
                    "<organization>\n<external-table driver-type-name=\"ORACLE_LOADER\" default-dir-name=\"D\" >\n"
                    "<location spec=\"" +
                        text + "\" />\n</external-table>\n</organization>\n</table>\n"
                  : "<procedure name=\"P\" >\n<source>" + text + "</source>\n</procedure>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<database-archive version=\"3.13\" server-type=\"Oracle10g\" "
           ">\n<schema name=\"APP\" >\n" +
           body + "</schema>\n</database-archive>\n";
}

void BM_SnapshotLoadLongText(benchmark::State& state)
{
    const std::string bytes = longTextDocument(state.range(0) == 1, static_cast<std::size_t>(state.range(1)) << 20);
    try {
        for (auto _ : state) {
            std::unique_ptr<orvo::schema::Database> database =
                orvo::schema::SnapshotReader().read(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(database.get());
        }
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("the snapshot reader cannot read this document: ") + error.what()).c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Baseline of the long texts: Expat with no handlers, fed the same bytes in the reader's pieces as the reader feeds
// a document held in memory (a block copied out of the buffer, then handed to Expat, which copies it again).
void BM_RawExpatLongText(benchmark::State& state)
{
    const std::string bytes = longTextDocument(state.range(0) == 1, static_cast<std::size_t>(state.range(1)) << 20);
    constexpr std::size_t kBlock = 32768;
    std::string block(kBlock, '\0');
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        bool ok = true;
        for (std::size_t done = 0; ok && done < bytes.size();) {
            const std::size_t piece = bytes.size() - done < kBlock ? bytes.size() - done : kBlock;
            std::memcpy(block.data(), bytes.data() + done, piece);
            done += piece;
            ok = XML_Parse(parser, block.data(), static_cast<int>(piece), done == bytes.size()) == XML_STATUS_OK;
        }
        if (!ok)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void longTextRows(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"attribute", "MB"})
        ->Args({0, 1})
        ->Args({0, 64})
        ->Args({1, 1})
        ->Args({1, 64})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
BENCHMARK(BM_SnapshotLoadLongText)->Apply(longTextRows);
BENCHMARK(BM_RawExpatLongText)->Apply(longTextRows);

} // namespace
