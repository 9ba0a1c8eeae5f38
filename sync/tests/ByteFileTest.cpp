/*
 * Exercises ByteFile, a wide stream buffer that writes UTF-8 text and raw bytes into one buffered
 * output file. Text written through a std::wostream and bytes written by direct calls share the
 * same buffer and position, so they reach the file in call order. The constructor takes the buffer
 * size, the block size and whether the last block is padded. Tests work in a scratch folder and
 * read the file back after closing it, while failures to write are provoked with the Linux device
 * /dev/full.
 */
#include "TestFiles.h"

#include "foundation/transcode/TranscodeError.h"
#include "sync/odx/ByteFile.h"
#include "sync/odx/IOError.h"
#include "sync/odx/NotSupported.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace odx::test {
namespace {

// One text and the exact bytes expected for it. The name becomes part of the test name, so it has
// to be unique and made of letters and digits.
struct EncodingCase {
    std::string name;
    std::wstring text;
    std::string bytes;
};

class ByteFileEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ByteFileEncodingTest, writesEachUtf16UnitAsItsOwnSequence)
{
    const EncodingCase& param = GetParam();
    ScratchFolder folder;
    {
        // Takes the stream path first; the block ends the file's life before its content is read.
        ByteFile file(64, 8, false);
        file.open(folder.file("plain"));
        std::wostream(&file) << param.text;
        file.close();
    }
    EXPECT_EQ(hexListing(readBytes(folder.path() / "plain")), hexListing(param.bytes));

    ByteFile counted(64, 8, false);
    counted.open(folder.file("counted"));
    counted.putCountedUtf8(param.text.data(), param.text.size());
    counted.close();
    // The count is two bytes, low byte first, and counts encoded bytes rather than characters: the
    // euro sign gives 03 00 E2 82 AC. Writing the high byte as zero works for texts below 256
    // bytes; the longest one here has 13.
    const std::string count{static_cast<char>(param.bytes.size()), '\0'};
    EXPECT_EQ(hexListing(readBytes(folder.path() / "counted")), hexListing(count + param.bytes));
}

// The emoji U+1F600 splits into the units D83D and DE00, each encoded alone in three bytes. That
// makes six bytes instead of the four of standard UTF-8, even where wchar_t is wide enough to hold
// the character in one element.
INSTANTIATE_TEST_SUITE_P(
    ByteFile, ByteFileEncodingTest,
    ::testing::Values(EncodingCase{"ascii", L"A", "A"}, EncodingCase{"latinSmallEWithAcute", L"\u00E9", "\xC3\xA9"},
                      EncodingCase{"euroSign", L"\u20AC", "\xE2\x82\xAC"},
                      EncodingCase{"emojiAsTwoSurrogates", L"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
                      EncodingCase{"mixed", L"a\u00E9\u20AC\U0001F600z",
                                   "a\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80z"}),
    [](const auto& info) { return info.param.name; });

TEST(ByteFileTest, loneSurrogateInCountedPieceFailsBeforeAnyByte)
{
    ScratchFolder folder;
    ByteFile file(64, 8, false);
    file.open(folder.file("dump"));
    file.putByte(0x41);
    // DC00 is a low surrogate with no high one before it. The length is worked out over the whole
    // text before anything is written, so neither the count nor the valid "ok" may reach the
    // buffer.
    const std::wstring text = std::wstring(L"ok") + static_cast<wchar_t>(0xDC00);
    try {
        file.putCountedUtf8(text.data(), text.size());
        FAIL() << "no exception";
    } catch (const transcode::TranscodeError& error) {
        EXPECT_STREQ(error.what(),
                     "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): high surrogate out of range ]");
    }
    EXPECT_THROW(file.putPieces(text), transcode::TranscodeError);
    // Still 1 after both failed calls: only the byte 0x41 from before counts.
    EXPECT_EQ(file.position(), 1u);
    file.close();
    EXPECT_EQ(readBytes(folder.path() / "dump"), "A");
}

TEST(ByteFileTest, padsTheLastBlockOnlyWhenAsked)
{
    ScratchFolder folder;
    // With blocks of 2048 bytes, 5000 bytes need three blocks, or 6144 bytes, so padding adds 1144
    // zeros.
    const std::string payload(5000, 'x');
    for (const bool pad : {true, false}) {
        const std::string name = pad ? "padded" : "plain";
        ByteFile file(4096, 2048, pad);
        file.open(folder.file(name));
        file.writeBytes(payload.data(), payload.size());
        std::wostream stream(&file);
        // Read before closing, since padding is not part of the position; without padding it has
        // to equal the final file size.
        const auto last = stream.tellp();
        file.close();
        const std::string bytes = readBytes(folder.path() / name);
        if (pad) {
            EXPECT_EQ(bytes.size(), 6144u);
            EXPECT_EQ(bytes, payload + std::string(1144, '\0'));
        } else {
            EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(last));
            EXPECT_EQ(bytes, payload);
        }
    }
}

TEST(ByteFileTest, smallBufferWritesAcrossSeveralFlushesInCallOrder)
{
    ScratchFolder folder;
    ByteFile file(16, 8, true);
    file.open(folder.file("dump"));
    std::wostream stream(&file);
    std::string expected;
    // Each round adds 12 bytes: five of text, two for each integer and three of fill. The second
    // round covers bytes 12 to 23 and so crosses the 16 byte buffer in the middle, where a wrong
    // order of stream and direct writes would show.
    for (int round = 0; round < 5; ++round) {
        stream << L"ab\u20AC";
        file.putUInt16LE(0x0102);
        file.putUInt16BE(0x0304);
        file.fill(0xEE, 3);
        expected += "ab\xE2\x82\xAC\x02\x01\x03\x04\xEE\xEE\xEE";
    }
    EXPECT_EQ(stream.tellp(), static_cast<std::streamoff>(expected.size()));
    file.close();
    // 60 bytes: three full buffers, then 12 padded to 16.
    EXPECT_EQ(hexListing(readBytes(folder.path() / "dump")), hexListing(expected + std::string(4, '\0')));
}

TEST(ByteFileTest, tellpCountsBufferedBytesAndOtherSeeksFail)
{
    ScratchFolder folder;
    ByteFile file(1024, 512, false);
    file.open(folder.file("dump"));
    std::wostream stream(&file);
    stream << L"CONNECT \u00E9";
    // Eight characters of one byte and one of two make 10, all still in the buffer.
    EXPECT_EQ(stream.tellp(), 10);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "dump")) << "the target appears only when complete";
    // Only a move by 0 from the current output position, which is what tellp asks for, is
    // supported. Every other request returns -1, even one for the start.
    EXPECT_EQ(file.pubseekoff(0, std::ios_base::beg, std::ios_base::out), std::streampos(-1));
    EXPECT_EQ(file.pubseekoff(1, std::ios_base::cur, std::ios_base::out), std::streampos(-1));
    EXPECT_EQ(file.pubseekoff(0, std::ios_base::end, std::ios_base::out), std::streampos(-1));
    EXPECT_EQ(file.pubseekoff(0, std::ios_base::cur, std::ios_base::in), std::streampos(-1));
    EXPECT_EQ(file.pubseekpos(0, std::ios_base::out), std::streampos(-1));
    file.close();
}

TEST(ByteFileTest, secondOpenCompletesTheFirstFile)
{
    ScratchFolder folder;
    ByteFile file(1024, 512, true);
    file.open(folder.file("first"));
    file.writeBytes("one", 3);
    // Opening again closes the first file with its padding, 3 + 509 bytes, and restarts the
    // position at 0.
    file.open(folder.file("second"));
    EXPECT_EQ(file.position(), 0u);
    file.writeBytes("two", 3);
    file.close();
    EXPECT_EQ(readBytes(folder.path() / "first"), "one" + std::string(509, '\0'));
    EXPECT_EQ(readBytes(folder.path() / "second"), "two" + std::string(509, '\0'));
    EXPECT_EQ(folder.entries(), "first\nsecond\n");
}

TEST(ByteFileTest, destructionDuringAnExceptionLeavesTheTargetUntouched)
{
    ScratchFolder folder;
    {
        // No close() here: outside an exception the destructor completes the file, which gives the
        // target its old content.
        ByteFile old(64, 8, false);
        old.open(folder.file("dump"));
        old.writeBytes("old", 3);
    }
    try {
        ByteFile file(16, 8, false);
        file.open(folder.file("dump"));
        // 37 bytes overflow the 16 byte buffer, so some output has already been flushed when the
        // exception comes. The destructor then has to drop it and leave no extra file in the
        // folder.
        file.writeBytes("a partial dump longer than one buffer", 37);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readBytes(folder.path() / "dump"), "old");
    EXPECT_EQ(folder.entries(), "dump\n");
}

TEST(ByteFileTest, unopenablePathNamesTheFileAndTheReason)
{
    ScratchFolder folder;
    ByteFile file(64, 8, false);
    // The parent folder does not exist, so opening fails. The details are in getMessage(), while
    // what() stays a fixed short text.
    const std::wstring name = folder.file("missing/dump");
    try {
        file.open(name);
        FAIL() << "no exception";
    } catch (const IOError& error) {
        EXPECT_STREQ(error.what(), "IO-Error");
        EXPECT_EQ(error.getMessage(),
                  L"Unable to open file \"" + name + L"\" to write output: No such file or directory\n");
    }
    EXPECT_FALSE(file.isOpen());
}

TEST(ByteFileTest, writeFailureOnFullDeviceIsReportedOnceByClose)
{
    ByteFile file(64, 8, false);
    file.open(L"/dev/full");
    // Four bytes fit into the buffer, so the full device is noticed only when close() flushes. The
    // failed close still leaves the file closed, which is why a second one does nothing.
    file.writeBytes("data", 4);
    try {
        file.close();
        FAIL() << "no exception";
    } catch (const IOError& error) {
        EXPECT_EQ(error.getMessage(), L"Error writing to file \"/dev/full\": No space left on device\n");
    }
    EXPECT_NO_THROW(file.close());
}

TEST(ByteFileTest, fullBufferFailingToFlushKeepsItsPosition)
{
    ByteFile file(8, 8, false);
    file.open(L"/dev/full");
    // Exactly fills the buffer without flushing it. The ninth byte forces the flush, which fails,
    // so that byte is not counted and close() fails again on the pending data.
    file.writeBytes("12345678", 8);
    EXPECT_THROW(file.putByte(0x39), IOError);
    EXPECT_EQ(file.position(), 8u);
    EXPECT_THROW(file.close(), IOError);
}

struct PositionCase {
    std::string name;
    std::uint64_t position;
    std::uint64_t count;
    bool fits;
};

class ByteFilePositionTest : public ::testing::TestWithParam<PositionCase> {};

// advance() returns the new position or throws; the largest position allowed is 0xFFFFFFFF.
TEST_P(ByteFilePositionTest, refusesPositionsBeyondFourGibibytesLessOne)
{
    const PositionCase& param = GetParam();
    if (param.fits)
        EXPECT_EQ(ByteFile::advance(param.position, param.count), param.position + param.count);
    else
        EXPECT_THROW(ByteFile::advance(param.position, param.count), NotSupported);
}

// The values sit around the limit: 0xFFFFFFFE + 1 just fits, 0xFFFFFFFF + 1 does not, although in
// 32 bits it would wrap to 0. Likewise 0xFFFFF000 + 0x2000 is 0x100001000 and is refused. A
// position already beyond the limit is refused even with a count of 0.
INSTANTIATE_TEST_SUITE_P(ByteFile, ByteFilePositionTest,
                         ::testing::Values(PositionCase{"start", 0, 0, true},
                                           PositionCase{"fullBuffer", 0, 262144, true},
                                           PositionCase{"lastByte", 0xFFFFFFFEu, 1, true},
                                           PositionCase{"atLimit", 0xFFFFFFFFu, 0, true},
                                           PositionCase{"oneBeyond", 0xFFFFFFFFu, 1, false},
                                           PositionCase{"pieceBeyond", 0xFFFFF000u, 0x2000, false},
                                           PositionCase{"hugeCount", 0, 0x100000000u, false},
                                           PositionCase{"positionBeyond", 0x100000000u, 0, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace odx::test
