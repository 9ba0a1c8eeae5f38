/*
 * Drives the UTF-16 output streams against real files and compares the stored bytes with literals
 * or with a second way of writing the same text. The fixture gives a test its own folder and raw
 * byte access, and RecordingBuffer sits at the file write call to cut or fail it. Text passes from
 * the put area through line-feed translation and encoding into a byte buffer, so many inputs are
 * sized to cross those two boundaries. In the replacing modes the target keeps its old content
 * until close(), which is also where an earlier failure is raised. Two parameterised suites repeat
 * the checks over code pages and over text encoded ahead in pieces.
 */
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/transcode/utf8_ofstreambuf.h"
#include "foundation/transcode/win32_ofstreambuf.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace utf16_ofstream_test {
namespace {

namespace fs = std::filesystem;
using transcode::utf16_ofstream;

// GoogleTest builds a new fixture object for each test, so the folder starts empty and entries()
// shows just what that test left behind.
class Utf16Ofstream : public ::testing::Test {
protected:
    std::wstring path(const char* name) const { return (dir_ / name).wstring(); }

    static std::string read(const std::wstring& file)
    {
        // A file that cannot be opened reads as an empty string, so a missing file shows up as a
        // content mismatch and not as an error.
        std::ifstream in(fs::path(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void write(const std::wstring& file, const std::string& bytes)
    {
        // Truncates an existing file. The destructor closes it on return, so the bytes are in
        // place before the stream under test opens the same path.
        std::ofstream out(fs::path(file), std::ios::binary);
        out << bytes;
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        // The order of directory entries is unspecified, so a test expecting several names must
        // sort them first. Dot files are listed too, which is how a leftover temporary file is
        // noticed.
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    /// The bytes of text written through a stream on a fresh file.
    std::string written(const std::wstring& text, unsigned codePage = 65001, bool translate = true)
    {
        // Repeated calls in one test reuse this name, and each result replaces the one before.
        const std::wstring file = path("out.txt");
        {
            utf16_ofstream out;
            out.open(file, codePage, translate);
            out << text;
            out.close();
        }
        return read(file);
    }

    orvo::testsupport::TempFolder folder_{"orvo-ofstream"};
    // Must stay declared after folder_: members are initialised in declaration order, and this one
    // is bound through folder_.
    const fs::path& dir_ = folder_.path();
};

/// A UTF-8 buffer whose file writes are recorded, shortened or failed on request.
class RecordingBuffer : public transcode::utf8_ofstreambuf {
public:
    explicit RecordingBuffer(bool translate) : utf8_ofstreambuf(translate) {}

    // One entry per writeFile call, holding the bytes taken, or 0 for the call failed on request.
    // Its size is therefore the index of the next call.
    std::vector<std::size_t> writes;
    std::size_t maxPerWrite = SIZE_MAX;
    // Zero-based index of the one call to fail; -1 matches no call.
    int failAtWrite = -1;

protected:
    std::ptrdiff_t writeFile(int fd, const char* bytes, std::size_t count) override
    {
        if (static_cast<int>(writes.size()) == failAtWrite) {
            // Recording the failed call moves the index on, so later calls succeed again. An error
            // seen after that must have been remembered by the buffer.
            writes.push_back(0);
            // The caller builds its message from errno, as after a failed system write; ENOSPC
            // gives the "No space left on device" text checked below.
            errno = ENOSPC;
            return -1;
        }
        // Cutting the count yields a true short write: fewer bytes reach the file, and the return
        // value says how many.
        const std::ptrdiff_t result = utf8_ofstreambuf::writeFile(fd, bytes, count < maxPerWrite ? count : maxPerWrite);
        writes.push_back(static_cast<std::size_t>(result));
        return result;
    }
};

TEST_F(Utf16Ofstream, translatesLineFeeds)
{
    EXPECT_EQ(written(L"a\nb"), "a\r\nb");
    EXPECT_EQ(written(L"a\r\nb"), "a\r\nb");
    // The first LF already follows a CR and stays as it is; the second follows an LF and gains
    // one. The extra leading CR is kept.
    EXPECT_EQ(written(L"\r\r\n\n"), "\r\r\n\r\n");
    EXPECT_EQ(written(L"a\nb", 65001, false), "a\nb");
}

TEST_F(Utf16Ofstream, crLfSplitByThePutAreaBoundaryStaysOnePair)
{
    // One unit short of a full put area, so the next unit is the last to fit and the one after it
    // starts a new area.
    constexpr std::size_t kFiller = transcode::utf16_ofstreambuf::kPutAreaSize - 1;
    const std::string filler(kFiller, 'x');
    const std::wstring wideFiller(kFiller, L'x');
    // CR is the put area's last unit; LF starts the second.
    EXPECT_EQ(written(wideFiller + L"\r\ny"), filler + "\r\ny");
    // The counterpart: the area ends in an ordinary character, so the LF opening the next one must
    // gain a CR.
    EXPECT_EQ(written(wideFiller + L"x\ny"), filler + "x\r\ny");
    EXPECT_EQ(written(wideFiller + L"\r\ry"), filler + "\r\ry");
    // The same through single-character puts, where overflow empties the put area.
    const std::wstring file = path("put.txt");
    {
        // There is no close() here: leaving the block normally publishes the file, whereas leaving
        // it by an exception discards the new text.
        utf16_ofstream out(file);
        for (std::size_t idx = 0; idx < kFiller; ++idx)
            out.put(L'x');
        out.put(L'\r');
        out.put(L'\n');
    }
    EXPECT_EQ(read(file), filler + "\r\n");
}

TEST_F(Utf16Ofstream, writesFullBlocksThenTheRest)
{
    RecordingBuffer buffer(true);
    buffer.open(path("blocks.txt"));
    std::wostream out(&buffer);
    out << std::wstring(20000, L'a');
    buffer.close();
    // 20000 bytes are one full block of 16384 and a rest of 3616.
    EXPECT_EQ(buffer.writes, (std::vector<std::size_t>{16384, 3616}));
    EXPECT_EQ(read(path("blocks.txt")), std::string(20000, 'a'));
}

TEST_F(Utf16Ofstream, shortWritesAreContinued)
{
    RecordingBuffer buffer(false);
    buffer.maxPerWrite = 1000;
    buffer.open(path("short.txt"));
    std::wostream out(&buffer);
    out << std::wstring(2500, L'z');
    buffer.close();
    // Each call goes on where the last one stopped: 2500 - 1000 - 1000 leaves 500.
    EXPECT_EQ(buffer.writes, (std::vector<std::size_t>{1000, 1000, 500}));
    EXPECT_EQ(read(path("short.txt")), std::string(2500, 'z'));
}

TEST_F(Utf16Ofstream, failedWriteKeepsThePreviousFile)
{
    const std::wstring file = path("keep.txt");
    write(file, "previous");
    RecordingBuffer buffer(false);
    buffer.failAtWrite = 1;
    buffer.open(file);
    std::wostream out(&buffer);
    // 40000 bytes hold more than two blocks of 16384, so the second write, the one set to fail,
    // happens during this insertion and badbit is set before close().
    out << std::wstring(40000, L'n');
    EXPECT_TRUE(out.bad());
    try {
        buffer.close();
        FAIL() << "close reported success";
    } catch (const transcode::IOError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Error writing to file \"" + fs::path(file).string() + "\": No space left on device\n");
    }
    EXPECT_EQ(read(file), "previous");
    // The unfinished temporary file must be gone as well, not just kept from replacing the target.
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
}

// Encoded bytes follow the text written before them, with the same line-feed translation and CR state.
TEST_F(Utf16Ofstream, encodedBytesJoinTheTextInOrder)
{
    const std::wstring file = path("mixed.txt");
    {
        utf16_ofstream out(file);
        // Ends in a CR whose LF arrives as the first encoded byte. The CR state has to pass from
        // the text path to the byte path, or a second CR would be added.
        out << L"\u00E9\r";
        const std::string bytes = "\na\nb\r\n\xC3\xA9";
        out.writeEncoded(bytes.data(), bytes.size());
        // And back again: the last encoded byte belongs to a character, not a CR, so this LF gains
        // one.
        out << L"\n";
        // Each LF follows another and gains a CR, so 30000 bytes grow to 60000, far more than one
        // block.
        const std::string large(30000, '\n');
        out.writeEncoded(large.data(), large.size());
        out.close();
    }
    std::string expected = "\xC3\xA9\r\na\r\nb\r\n\xC3\xA9\r\n";
    for (int idx = 0; idx < 30000; ++idx)
        expected += "\r\n";
    EXPECT_EQ(read(file), expected);

    RecordingBuffer plain(false);
    plain.open(path("plain.txt"));
    std::wostream wide(&plain);
    wide << L"a\n";
    const std::string large(40000, 'b');
    // Called on the buffer while the short text before it may still wait in the put area; that
    // text has to go out first to keep the order.
    plain.writeEncoded(large.data(), large.size());
    plain.close();
    EXPECT_EQ(read(path("plain.txt")), "a\n" + large);
}

// Runs between line feeds longer than the byte buffer, and a CR at a run's end, keep their translation.
TEST_F(Utf16Ofstream, encodedLongRunsKeepTheirLineFeeds)
{
    const std::wstring file = path("runs.txt");
    std::string bytes;
    std::string expected;
    // The lengths lie around the 16384-byte block: 16383 filler bytes and the CR make exactly one.
    // Length 0 gives CR LF LF, where the second LF follows directly and still gains its CR. length
    // % 7 varies the short run between, for example 5 for 30000.
    for (const std::size_t length : {30000u, 1u, 0u, 16383u, 16384u, 50000u}) {
        bytes += std::string(length, 'x') + "\r\n" + std::string(length % 7, 'y') + "\n";
        expected += std::string(length, 'x') + "\r\n" + std::string(length % 7, 'y') + "\r\n";
    }
    {
        utf16_ofstream out(file);
        out.writeEncoded(bytes.data(), bytes.size());
        out.close();
    }
    EXPECT_EQ(read(file), expected);
}

TEST_F(Utf16Ofstream, failedEncodedWriteKeepsThePreviousFile)
{
    const std::wstring file = path("keep.txt");
    write(file, "previous");
    RecordingBuffer buffer(true);
    buffer.failAtWrite = 0;
    buffer.open(file);
    const std::string bytes(40000, 'n');
    // Called without a stream around the buffer, so no badbit stands in for the error and the
    // exception reaches the caller.
    EXPECT_THROW(buffer.writeEncoded(bytes.data(), bytes.size()), transcode::IOError);
    // Only the first write was set to fail, so this second throw comes from the remembered
    // failure. Without it close() would publish a file with a gap.
    EXPECT_THROW(buffer.close(), transcode::IOError);
    EXPECT_EQ(read(file), "previous");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(Utf16Ofstream, streamDestroyedByAnExceptionKeepsThePreviousFile)
{
    const std::wstring file = path("keep.txt");
    write(file, "previous");
    try {
        utf16_ofstream out(file);
        // Long enough to have filled several blocks before the exception, so there is written
        // output to discard and not just buffered text.
        out << std::wstring(50000, L'n');
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read(file), "previous");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(Utf16Ofstream, replacesTheFileOnlyWhenClosed)
{
    const std::wstring file = path("swap.txt");
    write(file, "previous");
    ::chmod(fs::path(file).c_str(), 0640);
    utf16_ofstream out(file);
    out << std::wstring(40000, L'n');
    // Flushing does not publish: readers of the target still see the old content until close().
    out.flush();
    EXPECT_EQ(read(file), "previous");
    out.close();
    EXPECT_EQ(read(file), std::string(40000, 'n'));
    EXPECT_EQ(entries(), std::vector<std::string>{"swap.txt"});
    // The replacement takes over the permission bits of the file it replaces, here the 0640 set
    // above.
    struct stat info {};
    ASSERT_EQ(::stat(fs::path(file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(Utf16Ofstream, inPlaceModeWritesTheFileAsItGoes)
{
    const std::wstring file = path("app.log");
    write(file, "old log");
    try {
        utf16_ofstream out;
        // Opening in place empties the old log at once, so its content cannot come back if the
        // writer fails.
        out.open(file, 65001, true, transcode::OpenMode::InPlace);
        out << L"line\n";
        out.flush();
        EXPECT_EQ(read(file), "line\r\n");
        // Not flushed before the exception. In this mode the destructor still writes it out, the
        // opposite of the replacing modes.
        out << L"more\n";
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read(file), "line\r\nmore\r\n");
}

// A process that dies with its log open leaves every line written before, under the log's own name.
TEST_F(Utf16Ofstream, lineModeLeavesEachEndedLineWhenTheProcessDies)
{
    const std::wstring file = path("run.log");
    write(file, "previous run");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors, so only what the stream wrote by
    // itself at a line's end can reach the file. It must not return either, or a second process
    // would run the remaining tests.
    if (child == 0) {
        utf16_ofstream out;
        out.open(file, 65001, false, transcode::OpenMode::InPlaceLines);
        // The second line is left open and ended by a separate single-character insertion, so both
        // ways of inserting must trigger the write.
        out << L"first\n" << L"second ";
        out << L'\n';
        ::_exit(0);
    }
    int status = 0;
    // Waiting for the child first keeps the read below from racing its writes.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(read(file), "first\nsecond \n");
    EXPECT_EQ(entries(), std::vector<std::string>{"run.log"});
}

TEST_F(Utf16Ofstream, badTextIsNotPublished)
{
    const std::wstring file = path("keep.txt");
    write(file, "previous");
    utf16_ofstream out(file);
    // A low surrogate with no high one before it has no UTF-8 form, so it is an error here and not
    // a replacement character.
    out << L"fine" << std::wstring{L'a', static_cast<wchar_t>(0xDC00)};
    // The text may still sit unencoded in the put area; flushing forces the conversion, so the
    // fault shows as badbit before close() raises it.
    out.flush();
    EXPECT_TRUE(out.bad());
    EXPECT_THROW(out.close(), transcode::TranscodeError);
    EXPECT_EQ(read(file), "previous");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(Utf16Ofstream, openFailureNamesTheFile)
{
    // The parent folder does not exist, so the open fails whatever the user's rights are.
    const std::wstring file = path("missing/out.txt");
    utf16_ofstream out;
    try {
        out.open(file);
        FAIL() << "no error";
    } catch (const transcode::IOError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to open file \"" + fs::path(file).string() + "\" for output: No such file or directory\n");
    }
    EXPECT_TRUE(out.fail());
    // With the state cleared, the insertion reaches a buffer that has no file. The text is
    // dropped, and close() has nothing to report.
    out.clear();
    out << L"dropped";
    EXPECT_NO_THROW(out.close());
}

TEST_F(Utf16Ofstream, closedStreamOnlySetsItsErrorState)
{
    utf16_ofstream out;
    out.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    // Writing to a stream that was never opened raises the standard failure through the mask, not
    // one of the transcoding exceptions.
    EXPECT_THROW(out << L"x", std::ios_base::failure);
    out.exceptions(std::ios_base::goodbit);
    out.clear();
    out.open(path("a.txt"));
    // With all three bits in the mask, an error bit set by close() would throw, so the check below
    // also shows that it leaves the state good.
    out.exceptions(std::ios_base::badbit | std::ios_base::failbit | std::ios_base::eofbit);
    out << L"x";
    EXPECT_NO_THROW(out.close());
    EXPECT_EQ(read(path("a.txt")), "x");
}

TEST_F(Utf16Ofstream, byteOrderMarkOnlyWhenWritten)
{
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    EXPECT_EQ(written(L"\uFEFFa"), "\xEF\xBB\xBF"
                                   "a");
    EXPECT_EQ(written(L"a"), "a");
    EXPECT_EQ(written(L"\u20AC"), "\xE2\x82\xAC");
    // Code page 0, the ANSI code page, is UTF-8.
    EXPECT_EQ(written(L"\u20AC\n", 0), "\xE2\x82\xAC\r\n");
}

TEST_F(Utf16Ofstream, windowsCodePage)
{
    const std::wstring file = path("cp.txt");
    utf16_ofstream out;
    out.open(file, 1252, true);
    out << L"\u20AC\u00E9\n";
    EXPECT_FALSE(out.hasUnmappedChars());
    // This character has no place in code page 1252. It is written as "?" and remembered in the
    // flag, which outlasts close() and is reset by the next open.
    out << L"\u4E00";
    // Counted before the put area is written out.
    EXPECT_TRUE(out.hasUnmappedChars());
    out.close();
    EXPECT_TRUE(out.hasUnmappedChars());
    EXPECT_EQ(read(file), "\x80\xE9\r\n?");
    out.open(file, 1252, true);
    EXPECT_FALSE(out.hasUnmappedChars());
    out.close();
}

TEST_F(Utf16Ofstream, ebcdicLineFeedIsNeverTranslated)
{
    // Pages the ICU data carries; each writes LF as 0x25 and never adds a CR.
    for (const unsigned codePage : {37u,    500u,   870u,   875u,   1026u,  1047u,  1140u,  1141u,  1142u,  1143u,
                                    1144u,  1145u,  1146u,  1147u,  1148u,  1149u,  20273u, 20277u, 20278u, 20280u,
                                    20284u, 20285u, 20290u, 20297u, 20420u, 20424u, 20838u, 20871u, 21025u}) {
        // The page number is added to the failure message, since the loop would not otherwise tell
        // which one differs.
        EXPECT_EQ(written(L"\n", codePage, true), "\x25") << codePage;
    }
    EXPECT_EQ(written(L"A?\n", 37, true), "\xC1\x6F\x25");
}

TEST_F(Utf16Ofstream, unknownCodePageIsRefused)
{
    utf16_ofstream out;
    try {
        out.open(path("x.txt"), 12345, true);
        FAIL() << "no error";
    } catch (const transcode::TranscodeError& error) {
        EXPECT_STREQ(error.what(), "Invalid or unsupported code page.");
    }
    EXPECT_TRUE(out.fail());
    // The page is checked before any file is made: not even a temporary file is left.
    EXPECT_TRUE(entries().empty());
}

/// Text written in pieces, each with its own <<, through one code page and line-end option.
struct EncodingCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    unsigned codePage;
    bool translate;
    // Separate insertions let a CR LF or a surrogate pair be cut between two writes.
    std::vector<std::wstring> pieces;
    std::string expected;
    bool unmapped;
};

// Adds only the parameter interface: the fixture already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class Utf16OfstreamEncoding : public Utf16Ofstream, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Utf16OfstreamEncoding, writesTheCodePagesBytes)
{
    const EncodingCase& param = GetParam();
    const std::wstring file = path("enc.txt");
    utf16_ofstream out;
    out.open(file, param.codePage, param.translate);
    for (const std::wstring& piece : param.pieces)
        out << piece;
    out.close();
    EXPECT_EQ(read(file), param.expected);
    EXPECT_EQ(out.hasUnmappedChars(), param.unmapped);
}

// One unit short of a full put area.
const std::wstring kFill(transcode::utf16_ofstreambuf::kPutAreaSize - 1, L'x');
const std::string kFillBytes(transcode::utf16_ofstreambuf::kPutAreaSize - 1, 'x');

/// Lines of 37 units, each with a two-byte and a three-byte character, past several put areas and blocks.
std::wstring manyLines(const wchar_t* lineEnd)
{
    std::wstring text;
    for (int idx = 0; idx < 2000; ++idx)
        text += std::wstring(33, L'a') + L"\u00E9\u20AC" + lineEnd;
    return text;
}

std::string manyLineBytes(const char* lineEnd)
{
    // A line is 33 + 2 + 3 = 38 bytes and its line end, so 2000 lines make 80000 bytes with CR LF
    // and 78000 with LF.
    std::string bytes;
    for (int idx = 0; idx < 2000; ++idx)
        bytes += std::string(33, 'a') + "\xC3\xA9\xE2\x82\xAC" + lineEnd;
    return bytes;
}

// In utf8NoBomCrLf two LFs gain a CR each, while the CR and LF written apart stay one pair, which
// gives three line ends. The boundary cases put a high surrogate or a CR in the last unit of the
// put area and its partner in the next insertion. In code page 1252 such a pair becomes a single
// "?", not one for each half.
INSTANTIATE_TEST_SUITE_P(
    Utf16Ofstream, Utf16OfstreamEncoding,
    ::testing::Values(
        EncodingCase{"utf8BomCrLf",
                     65001,
                     true,
                     {L"\uFEFF", L"a\nb\r\n"},
                     "\xEF\xBB\xBF"
                     "a\r\nb\r\n",
                     false},
        EncodingCase{"utf8BomLf",
                     65001,
                     false,
                     {L"\uFEFFa\nb\r\n"},
                     "\xEF\xBB\xBF"
                     "a\nb\r\n",
                     false},
        EncodingCase{"utf8NoBomCrLf", 65001, true, {L"\u00E9\n\n", L"\r", L"\n"}, "\xC3\xA9\r\n\r\n\r\n", false},
        EncodingCase{"utf8SupplementaryChar", 65001, true, {L"\U0001F600\n"}, "\xF0\x9F\x98\x80\r\n", false},
        EncodingCase{"utf8LinesPastTheBlocksCrLf", 65001, true, {manyLines(L"\n")}, manyLineBytes("\r\n"), false},
        EncodingCase{"utf8LinesPastTheBlocksLf", 65001, false, {manyLines(L"\n")}, manyLineBytes("\n"), false},
        EncodingCase{"utf8SurrogatePairSplitAcrossWritesAtTheBoundary",
                     65001,
                     true,
                     {kFill + L"\xD83D", L"\xDE00y\n"},
                     kFillBytes + "\xF0\x9F\x98\x80y\r\n",
                     false},
        EncodingCase{
            "utf8CrLfSplitAcrossWritesAtTheBoundary", 65001, true, {kFill + L"\r", L"\n"}, kFillBytes + "\r\n", false},
        EncodingCase{"cp1252Mapped", 1252, true, {L"\u20AC\u00E9\n"}, "\x80\xE9\r\n", false},
        EncodingCase{"cp1252UnmappableSetsTheFlag", 1252, false, {L"a\u4E00\n"}, "a?\n", true},
        EncodingCase{"cp1252SurrogatePairSplitAcrossWritesAtTheBoundary",
                     1252,
                     true,
                     {kFill + L"\xD83D", L"\xDE00\n"},
                     kFillBytes + "?\r\n",
                     true}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

/// Text between a wide head and tail, in pieces encoded apart and written in two runs of pieces.
struct PiecesCase {
    const char* name;
    unsigned codePage;
    bool translate;
    // Written as wide text before the pieces, so its last unit decides whether an LF opening the
    // first piece gains a CR.
    std::wstring head;
    std::vector<std::wstring> pieces;
    /// Pieces [0, split) are written in one call, the rest in another.
    std::size_t split;
};

class Utf16OfstreamPieces : public Utf16Ofstream, public ::testing::WithParamInterface<PiecesCase> {};

// Pieces encoded apart give the bytes, CR state and unmapped-character note of their wide text written in place.
TEST_P(Utf16OfstreamPieces, giveTheBytesOfTheirWideText)
{
    const PiecesCase& param = GetParam();
    // Starts with an LF so that the CR state left by the last piece shows in the bytes.
    const std::wstring tail = L"\nend";
    std::wstring whole = param.head;
    for (const std::wstring& piece : param.pieces)
        whole += piece;
    const std::string expected = written(whole + tail, param.codePage, param.translate);
    // written() does not return the unmapped flag, so a second stream takes the same text, without
    // the tail, just to read it.
    utf16_ofstream reference;
    reference.open(path("reference.txt"), param.codePage, param.translate);
    reference << whole;
    const bool unmapped = reference.hasUnmappedChars();
    reference.close();

    const std::wstring file = path("pieces.txt");
    utf16_ofstream out;
    out.open(file, param.codePage, param.translate);
    const std::unique_ptr<transcode::TextEncoder> encoder = out.makeEncoder();
    ASSERT_NE(encoder, nullptr);
    transcode::EncodedText text;
    for (const std::wstring& piece : param.pieces)
        encoder->append(text, piece.data(), piece.data() + piece.size());
    ASSERT_TRUE(text.usable());
    // An empty piece counts too; otherwise the split index would point at the wrong piece.
    ASSERT_EQ(text.pieceCount(), param.pieces.size());
    out << param.head;
    EXPECT_TRUE(out.writeEncodedPieces(text, 0, param.split));
    EXPECT_TRUE(out.writeEncodedPieces(text, param.split, text.pieceCount()));
    // The flag must already be right here: writing the pieces hands their unmapped note to the
    // stream.
    EXPECT_EQ(out.hasUnmappedChars(), unmapped);
    out << tail;
    out.close();
    EXPECT_EQ(read(file), expected);
}

// Holds a CR and its LF in neighbouring pieces, which a split of 2 also puts into separate calls,
// an empty piece, and LFs both with and without a CR before them.
const std::vector<std::wstring> kPieces = {L"\nA", L"b\r", L"\nc\U0001F600\u00E9", L"", L"\r\n\u20AC\n", L"z"};

// With only empty pieces in the first run, the head's CR must survive that call: the next LF then
// stays bare and the one after it gains a CR.
INSTANTIATE_TEST_SUITE_P(
    Utf16Ofstream, Utf16OfstreamPieces,
    ::testing::Values(PiecesCase{"utf8CrLfAfterACr", 65001, true, L"x\r", kPieces, 2},
                      PiecesCase{"utf8CrLfAfterText", 65001, true, L"x", kPieces, 3},
                      PiecesCase{"utf8CrLfEmptyPiecesBeforeALineFeed", 65001, true, L"\r", {L"", L"", L"\n", L"\n"}, 2},
                      PiecesCase{"utf8LineFeedsKept", 65001, false, L"x\r", kPieces, 1},
                      PiecesCase{"utf8PiecesPastTheByteBuffer", 65001, true, L"\r", {manyLines(L"\n"), L"\n"}, 1},
                      PiecesCase{"cp1252CrLfAfterACr", 1252, true, L"x\r", kPieces, 2},
                      PiecesCase{"cp1252UnmappableInALaterRun", 1252, true, L"x", {L"\n\u00E9", L"\u4E00\n"}, 1},
                      PiecesCase{"cp1252LineFeedsKept", 1252, false, L"\r", kPieces, 4},
                      PiecesCase{"ebcdicNeverTranslated", 37, true, L"A\r", {L"\nB", L"\n"}, 1}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });

// What cannot be encoded apart is refused, so that the caller writes the wide text.
TEST_F(Utf16Ofstream, piecesThatCannotBeEncodedApartAreRefused)
{
    utf16_ofstream out;
    out.open(path("refused.txt"));
    const std::unique_ptr<transcode::TextEncoder> encoder = out.makeEncoder();
    ASSERT_NE(encoder, nullptr);
    const auto refused = [&](const std::wstring& piece) {
        transcode::EncodedText text;
        encoder->append(text, piece.data(), piece.data() + piece.size());
        // Both must hold: the encoder marks the text unusable, and the stream refuses it by
        // returning false without throwing.
        return !text.usable() && !out.writeEncodedPieces(text, 0, 1);
    };
    // A pair split at a piece's edge, a character UTF-8 has not.
    EXPECT_TRUE(refused(L"a\xD83D"));
    EXPECT_TRUE(refused(L"\xDE00"
                        L"a"));
    EXPECT_TRUE(refused(std::wstring(1, static_cast<wchar_t>(0x110000))));
    // The high surrogate written before waits for its low one.
    transcode::EncodedText low;
    encoder->append(low, L"a", L"a" + 1);
    out << L"\xD83D";
    // Writing now would put the piece between the two halves of a character. The refusal changes
    // nothing, so the same piece is accepted once the low half has arrived.
    EXPECT_FALSE(out.writeEncodedPieces(low, 0, 1));
    out << L"\xDE00";
    EXPECT_TRUE(out.writeEncodedPieces(low, 0, 1));
    // Another stream's pieces.
    utf16_ofstream other;
    other.open(path("other.txt"));
    // Both streams were opened with the same default options, so the refusal rests on the stream
    // itself and not on a differing code page.
    EXPECT_FALSE(other.writeEncodedPieces(low, 0, 1));
    other.close();
    out.close();
    EXPECT_EQ(read(path("refused.txt")), "\xF0\x9F\x98\x80"
                                         "a");

    // An encoding with shift states is never encoded apart.
    utf16_ofstream stateful;
    stateful.open(path("stateful.txt"), 65000, true);
    // A null encoder is the answer for such a page, so callers must test the pointer before using
    // it.
    EXPECT_EQ(stateful.makeEncoder(), nullptr);
    stateful.close();
}

// A failed write of pieces fails the stream as a failed write of text does.
TEST_F(Utf16Ofstream, failedWriteOfPiecesSetsBadbitAndRaisesAsTheMaskSays)
{
    for (const bool raise : {false, true}) {
        SCOPED_TRACE(raise);
        utf16_ofstream out;
        // On Linux this device opens normally and fails writes with ENOSPC, which gives a real
        // write error without a test buffer.
        out.open(L"/dev/full");
        if (raise)
            out.exceptions(std::ios_base::badbit);
        const std::unique_ptr<transcode::TextEncoder> encoder = out.makeEncoder();
        ASSERT_NE(encoder, nullptr);
        transcode::EncodedText text;
        // Larger than the byte buffer, so the write fails inside writeEncodedPieces and not later
        // in close().
        const std::string line(100000, 'x');
        const std::wstring wide(line.begin(), line.end());
        encoder->append(text, wide.data(), wide.data() + wide.size());
        if (raise) {
            // With badbit in the mask the original IOError comes through, not
            // std::ios_base::failure, and the bit is set as well.
            EXPECT_THROW(out.writeEncodedPieces(text, 0, 1), transcode::IOError);
            EXPECT_TRUE(out.bad());
            out.exceptions(std::ios_base::goodbit);
        } else {
            // True means that the pieces were accepted, not that they reached the file. False
            // would ask the caller to write the wide text instead, so the failure is told by bad()
            // alone.
            EXPECT_TRUE(out.writeEncodedPieces(text, 0, 1));
            EXPECT_TRUE(out.bad());
            // Dropped by the failed stream.
            EXPECT_TRUE(out.writeEncodedPieces(text, 0, 1));
        }
        EXPECT_THROW(out.close(), transcode::IOError);
    }
}

// A killed save leaves ".name.PID.XXXXXX" beside its target: the next save of that target removes the files of
// processes that are gone, and keeps those of a running process and of other targets.
TEST_F(Utf16Ofstream, replacingRemovesTheStaleTemporaryFilesOfItsTarget)
{
    // Carries this test's own process id, which is certain to be running.
    const std::string running = ".s.xml." + std::to_string(::getpid()) + ".abc123";
    // The number lies above the largest process id Linux hands out, so no running process can own
    // the file.
    write(path(".s.xml.99999998.abc123"), "killed");
    write(path(running.c_str()), "running");
    write(path(".t.xml.99999998.abc123"), "other target");
    // Same target and same dead process, but the capital letters do not fit the suffix pattern, so
    // the file must be kept.
    write(path(".s.xml.99999998.ABC123"), "not a name of ours");
    {
        utf16_ofstream out;
        out.open(path("s.xml"), 65001, false, transcode::OpenMode::Replace);
        out << L"new";
        out.close();
    }
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{".s.xml.99999998.ABC123", running, ".t.xml.99999998.abc123", "s.xml"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(read(path("s.xml")), "new");
}

// Writing many files into one folder does not read the whole folder for each: a large folder's scan is kept for
// a while, yet a stale file found by it, or left there later, is still removed by a save of its target.
TEST_F(Utf16Ofstream, replacingInALargeFolderStillRemovesStaleTemporaryFiles)
{
    const auto save = [this](const std::string& name) {
        utf16_ofstream out;
        out.open(path(name.c_str()), 65001, false, transcode::OpenMode::Replace);
        out << L"new";
        out.close();
    };
    const auto exists = [this](const char* name) { return fs::exists(fs::path(path(name))); };
    for (int idx = 0; idx < 400; ++idx)
        write(path(("f" + std::to_string(idx) + ".sql").c_str()), "old");
    write(path(".s.xml.99999998.abc123"), "killed before");
    write(path(".t.xml.99999998.abc123"), "other target");
    // Saving another target first means that a kept scan may already hold the stale file of s.xml,
    // which the next save must still act on.
    save("f0.sql");
    save("s.xml");
    EXPECT_FALSE(exists(".s.xml.99999998.abc123"));
    // Appears after the first scans, so a list kept from then does not know it. The 400 saves that
    // follow come before the next save of s.xml.
    write(path(".s.xml.99999997.abc123"), "killed later");
    for (int idx = 0; idx < 400; ++idx)
        save("f" + std::to_string(idx) + ".sql");
    save("s.xml");
    EXPECT_FALSE(exists(".s.xml.99999997.abc123"));
    // No save here had t.xml as its target, so its file outlasts all 403 of them.
    EXPECT_TRUE(exists(".t.xml.99999998.abc123"));
}

// In a small folder every save looks again: a file left after the first save goes with the next.
TEST_F(Utf16Ofstream, replacingAgainRemovesAStaleFileLeftAfterTheFirstSave)
{
    // The first round saves with nothing stale in place; the second plants its file after that
    // save has already looked through the folder.
    for (const char* stale : {"", ".s.xml.99999998.abc123"}) {
        if (*stale != '\0')
            write(path(stale), "killed");
        utf16_ofstream out;
        out.open(path("s.xml"), 65001, false, transcode::OpenMode::Replace);
        out << L"new";
        out.close();
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"s.xml"});
}

TEST_F(Utf16Ofstream, anOwnerOnlyReplacementLeavesTheOldFilesModeUntilItIsInPlace)
{
    const std::wstring file = path("secret.xml");
    write(file, "old");
    // Set explicitly so that the umask plays no part and the mode clearly differs from an
    // owner-only one.
    fs::permissions(fs::path(file), fs::perms(0644));
    try {
        utf16_ofstream out;
        out.open(file, 65001, false, transcode::OpenMode::ReplaceOwnerOnly);
        out << L"new";
        struct stat info {};
        // Checked while the save is open: narrowing the target's own mode this early would leave
        // the old file changed if the save then failed, as it does below.
        ASSERT_EQ(::stat(fs::path(file).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
        throw std::runtime_error("the save fails");
    } catch (const std::runtime_error&) {
    }
    struct stat info {};
    ASSERT_EQ(::stat(fs::path(file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"secret.xml"});
}

} // namespace
} // namespace utf16_ofstream_test
