// Writing 100 MB of DDL-like lines and counted pieces through the dump writer, beside a plain write of the same bytes.
#include "sync/odx/ExportStream.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A lower bound on the workload, not its exact size: the fill loop stops at the first whole
// line-and-piece pair that reaches it.
constexpr std::size_t kTotalBytes = 100u * 1000u * 1000u;
// Handed to ExportStream and also used as the chunk size of the plain write, so both benchmarks
// work with the same figure.
constexpr std::size_t kBufferSize = 262144;

// Lines and pieces are taken in step by one index, and bytes must hold exactly that sequence
// encoded, or the two benchmarks would no longer write the same data.
struct Workload {
    std::vector<std::wstring> lines;
    std::vector<std::wstring> pieces;
    /// The bytes the dump holds, for the plain write.
    std::string bytes;
};

/// Appends the per-unit encoding of text, as the dump holds it (the text here stays in the BMP).
void encode(std::string& out, const std::wstring& text)
{
    // Worked example: U+00E9 takes the two-byte branch and gives C3 A9, while U+20AC takes the
    // three-byte branch and gives E2 82 AC.
    for (const wchar_t ch : text) {
        const auto unit = static_cast<std::uint32_t>(ch);
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
}

const Workload& workload()
{
    // Built on the first call and shared by both benchmarks, which fetch it before their timed
    // loops.
    static const Workload result = [] {
        Workload work;
        for (int index = 0; index < 64; ++index) {
            const std::wstring id = std::to_wstring(index);
            work.lines.push_back(L"CREATE TABLE \"T_" + id +
                                 L"\" (\"ID\" NUMBER(10) NOT NULL, \"NAME\" VARCHAR2(30), \"" +
                                 L"CREATED\" DATE) PCTFREE 10 TABLESPACE \"USERS\"\n");
            work.pieces.push_back(L"'Comment " + id + L" on the caf\u00E9 table \u20AC, kept as it stands'");
        }
        std::size_t index = 0;
        while (work.bytes.size() < kTotalBytes) {
            const std::wstring& line = work.lines[index % work.lines.size()];
            const std::wstring& piece = work.pieces[index % work.pieces.size()];
            encode(work.bytes, line);
            std::string encoded;
            encode(encoded, piece);
            // The count covers encoded bytes, not characters, and goes low byte first. The piece
            // for index 0 has 50 characters but encodes to 53 bytes, so its prefix is 35 00. Two
            // bytes suffice only while a piece stays below 65,536 bytes.
            work.bytes += static_cast<char>(encoded.size() & 0xFF);
            work.bytes += static_cast<char>(encoded.size() >> 8);
            work.bytes += encoded;
            ++index;
        }
        return work;
    }();
    return result;
}

std::wstring benchFile(const char* name)
{
    // Each byte becomes one wchar_t without decoding; callers that narrow the result the same way
    // get the original bytes back.
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    return std::wstring(path.begin(), path.end());
}

void BM_ExportStreamLinesAndPieces(benchmark::State& state)
{
    const Workload& work = workload();
    const std::wstring path = benchFile("orvo-archive-bench.dmp");
    for (auto _ : state) {
        odx::ExportStream stream(kBufferSize, 2048, false);
        stream.open(path);
        std::size_t index = 0;
        // Repeats the order in which workload() filled bytes, ending by the file's position rather
        // than by a count of pairs.
        while (stream.getFile().position() < work.bytes.size()) {
            stream << work.lines[index % work.lines.size()];
            stream.putString(work.pieces[index % work.pieces.size()]);
            ++index;
        }
        stream.close();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * work.bytes.size()));
    std::filesystem::remove(std::string(path.begin(), path.end()));
}
BENCHMARK(BM_ExportStreamLinesAndPieces)->Unit(benchmark::kMillisecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    const Workload& work = workload();
    const std::wstring wide = benchFile("orvo-archive-bench.raw");
    const std::string path(wide.begin(), wide.end());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        // The total need not be a multiple of the buffer size, so min() keeps the last chunk
        // inside the data.
        for (std::size_t offset = 0; offset < work.bytes.size(); offset += kBufferSize) {
            const std::size_t count = std::min(kBufferSize, work.bytes.size() - offset);
            benchmark::DoNotOptimize(::write(fd, work.bytes.data() + offset, count));
        }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * work.bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
