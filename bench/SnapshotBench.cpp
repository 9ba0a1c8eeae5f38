// Saving and loading a generated snapshot of 20,000 tables (10 columns, 2 indexes, 2 constraints each), beside a
// plain write of the same bytes and raw Expat parsing the same file.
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
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using orvo::schema::XmlSerialize;

constexpr int kTables = 20000;
constexpr std::uint32_t kOptions = XmlSerialize::kAllSnapshotOptions & ~XmlSerialize::kLinkPasswords;

const orvo::schema::Database& model()
{
    static const std::unique_ptr<orvo::schema::Database> database = orvo::testsupport::buildGeneratedModel(kTables);
    return *database;
}

std::filesystem::path scratchFile(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("orvo-snapshot-bench-") + name);
}

std::wstring wide(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

// One read of the whole file into a string of its size, as raw Expat is given it; no stream copies.
std::string readWholeFile(const std::filesystem::path& file)
{
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The document written once, as the file on disk and its bytes.
const std::string& documentBytes()
{
    static const std::string bytes = [] {
        const std::filesystem::path file = scratchFile("document.xml");
        orvo::schema::SnapshotSaveSettings settings;
        settings.options = kOptions;
        orvo::schema::SnapshotWriter().write(wide(file), model(), nullptr, settings);
        return readWholeFile(file);
    }();
    return bytes;
}

void BM_SnapshotSave(benchmark::State& state)
{
    const orvo::schema::Database& database = model();
    const std::size_t size = documentBytes().size();
    const std::wstring file = wide(scratchFile("save.xml"));
    orvo::schema::SnapshotSaveSettings settings;
    settings.options = kOptions;
    for (auto _ : state)
        orvo::schema::SnapshotWriter().write(file, database, nullptr, settings);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bytes written to a temporary file beside the target and renamed, as the save does.
void BM_PlainWriteSameBytes(benchmark::State& state)
{
    const std::string& bytes = documentBytes();
    const std::string target = scratchFile("plain.xml").string();
    const std::string temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        std::size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t written = ::write(fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 16384));
            if (written <= 0)
                break;
            done += static_cast<std::size_t>(written);
        }
        if (fd < 0 || done != bytes.size() || ::close(fd) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0)
            state.SkipWithError("plain write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the file into a model through the one loading call, which streams the file in blocks; with `free`, dropping
// the model is timed as well (else it is paused). One untimed load comes first: the first model of a process also pays
// for the heap's fresh pages, which costs more on some virtual machines than the reading itself, and the timed loads
// should meet the heap as a program that has run a while has it.
void snapshotLoad(benchmark::State& state, bool free)
{
    const std::size_t size = documentBytes().size();
    const std::wstring file = wide(scratchFile("document.xml"));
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_SnapshotLoad(benchmark::State& state)
{
    snapshotLoad(state, false);
}
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SnapshotLoadAndFree(benchmark::State& state)
{
    snapshotLoad(state, true);
}
BENCHMARK(BM_SnapshotLoadAndFree)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save's formatting alone, on as many threads as the argument says: the document into a sink that keeps
// nothing.
void BM_SnapshotFormatOnly(benchmark::State& state)
{
    orvo::schema::FormattingShares shares;
    shares.threads = static_cast<unsigned>(state.range(0));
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
        serializer.serializeDatabase(writer, L"", kOptions, model(), nullptr);
        writer.flush();
        benchmark::DoNotOptimize(sink.total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes().size()));
}
BENCHMARK(BM_SnapshotFormatOnly)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

std::size_t& sink()
{
    static std::size_t value = 0;
    return value;
}

// Handlers that touch every attribute value and every text, in UTF-8.
void XMLCALL rawStart(void*, const XML_Char*, const XML_Char** attributes)
{
    for (const XML_Char** attr = attributes; *attr; attr += 2)
        sink() += std::strlen(attr[1]);
}

void XMLCALL rawEnd(void*, const XML_Char*) {}

void XMLCALL rawCharacters(void*, const XML_Char*, int length)
{
    sink() += static_cast<std::size_t>(length);
}

void BM_RawExpatSameFile(benchmark::State& state)
{
    const std::size_t size = documentBytes().size();
    const std::filesystem::path file = scratchFile("document.xml");
    for (auto _ : state) {
        const std::string bytes = readWholeFile(file);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, rawStart, rawEnd);
        XML_SetCharacterDataHandler(parser, rawCharacters);
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("raw Expat parse failed");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_RawExpatSameFile)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_SnapshotLoadLongText)
    ->ArgNames({"attribute", "MB"})
    ->Args({0, 1})
    ->Args({0, 64})
    ->Args({1, 1})
    ->Args({1, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
