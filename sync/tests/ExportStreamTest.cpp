/*
 * Checks the stream's own records and put operations: the header, the statements around a table,
 * counted strings, and text cut into pieces. Each fixture test writes to a dump in a scratch
 * folder, closes it by reading it back and compares the bytes with a golden listing or a value
 * built by hand. Refusals are checked together with the bytes that reached the file before them.
 * One test without the fixture writes to a device that is full.
 */
#include "TestFiles.h"

#include "dbi/GregorianCalendar.h"
#include "sync/odx/ExportStream.h"
#include "sync/odx/IOError.h"
#include "sync/odx/NotSupported.h"
#include "testsupport/ExportDumpWalker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace odx::test {
namespace {

/// A dump set up as the archive writer does it, with a fixed export time.
class ExportStreamTest : public ::testing::Test {
protected:
    // Sets no user name and writes no header, since the tests vary the first and many need a dump
    // without the second.
    void SetUp() override
    {
        stream_.open(folder_.file("dump"));
        stream_.setPadLastBlock(false);
        stream_.setUserExport(true);
        stream_.setExportMode(1);
        stream_.setExportTime(dbi::GregorianCalendar::getInstance().makeTimestamp(0, 0, 2009, 12, 7, 9, 5, 3, 0));
    }

    std::string written()
    {
        stream_.close();
        return readBytes(folder_.path() / "dump");
    }

    ScratchFolder folder_;
    ExportStream stream_{262144, 2048, true};
};

TEST_F(ExportStreamTest, headerForFiveLetterUserEndsItsTimeAtOffset128)
{
    stream_.setUserName(L"SCOTT");
    stream_.writeHeader();
    // The header fills offsets 0 to 128, so the next byte goes to 129.
    EXPECT_EQ(stream_.tellp(), 129);
    EXPECT_EQ(hexListing(written()), golden("header_users.hex"));
}

TEST_F(ExportStreamTest, emptyUserBecomesSystem)
{
    stream_.writeHeader();
    EXPECT_EQ(stream_.getUserName(), L"SYSTEM");
    const std::string bytes = written();
    ASSERT_EQ(bytes.size(), 129u);
    EXPECT_EQ(bytes.substr(20, 8), "USYSTEM\n");
    const orvo::testsupport::ExportDumpWalker walker(bytes);
    EXPECT_TRUE(walker.ok()) << walker.listing();
}

TEST_F(ExportStreamTest, userTooLongForTheHeaderIsRefusedBeforeAnyByte)
{
    // Thirty characters of three bytes each in UTF-8 make 90 bytes; the encoded length counts, not
    // the number of characters.
    stream_.setUserName(std::wstring(30, L'\u4E2D'));
    EXPECT_THROW(stream_.writeHeader(), NotSupported);
    EXPECT_EQ(stream_.tellp(), 0);
    EXPECT_EQ(written(), "");
}

TEST_F(ExportStreamTest, recordsFollowTheHeader)
{
    stream_.setUserName(L"SCOTT");
    stream_.writeHeader();
    stream_.connect(L"SCOTT");
    stream_.beginTable(L"EMP");
    stream_ << L"CREATE TABLE \"EMP\" (\"ID\" NUMBER)\n";
    stream_.endTable();
    stream_.writeTrailer();
    stream_.remark(L"no trace");
    stream_.setExitOnError(true);
    EXPECT_EQ(hexListing(written().substr(129)), golden("records.hex"));
}

TEST_F(ExportStreamTest, namesThatWouldForgeRecordsAreRefused)
{
    // A quote would end the quoted name early and a line break would start a new record.
    const std::function<void()> calls[] = {
        [this] { stream_.connect(L"A\"B"); },
        [this] { stream_.connect(L"SCOTT\nEXIT"); },
        [this] { stream_.beginTable(L"T\" X"); },
        [this] { stream_.beginTable(L"T\nENDTABLE"); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), NotSupported);
    // The empty dump shows that a name is checked before the first byte of its record is written.
    EXPECT_EQ(written(), "");
}

TEST_F(ExportStreamTest, putOperationsWriteTheirPieces)
{
    stream_.putLines(L"a\nb");
    stream_.putLines(L"a\n");
    stream_.putLines(L"");
    stream_.putString(L"");
    stream_.putString(static_cast<const wchar_t*>(L"x\u00E9"));
    stream_.putLine(L"y");
    stream_.beginPieces();
    stream_.putChar(L'\u20AC');
    stream_.putByte(0x01);
    stream_.putUInt16LE(0x0203);
    stream_.putUInt16BE(0x0405);
    stream_.fill(0x06, 2);
    stream_.writeCounted("zz", 2);
    stream_.writeBytes("w", 1);
    EXPECT_EQ(hexListing(written()), golden("puts.hex"));
}

TEST_F(ExportStreamTest, pieceBeyondWhatItsCountHoldsIsRefused)
{
    stream_.putString(L"ok");
    // 21846 characters of three bytes are 65538 bytes, just over the 65535 a two-byte count can
    // hold.
    EXPECT_THROW(stream_.putString(std::wstring(21846, L'\u20AC')), NotSupported);
    EXPECT_THROW(stream_.putLines(L"ok\n" + std::wstring(21846, L'\u20AC')), NotSupported);
    // Both refused pieces leave nothing behind, but the first line of putLines was already written
    // and stays, as 03 00 and its three bytes.
    EXPECT_EQ(hexListing(written()), hexListing(std::string("\x02\x00ok\x03\x00ok\n", 9)));
}

TEST(ExportStreamFileTest, failedInsertRaisesTheFileErrorAndCloseReportsItOnce)
{
    ExportStream stream(16, 8, false);
    // On Linux each write to this device fails for lack of space.
    stream.open(L"/dev/full");
    EXPECT_THROW(stream << std::wstring(40, L'a'), IOError);
    EXPECT_TRUE(stream.bad());
    // The first close still reports the failure; the second has nothing left to report and must
    // not throw.
    EXPECT_THROW(stream.close(), IOError);
    EXPECT_NO_THROW(stream.close());
}

struct PutTextCase {
    std::string name;
    std::wstring text;
    std::string bytes;
};

// A two-byte count, low byte first, then the bytes: "ab" becomes 02 00 61 62.
std::string piece(const std::string& bytes)
{
    return std::string{static_cast<char>(bytes.size() & 0xFF), static_cast<char>(bytes.size() >> 8)} + bytes;
}

class PutTextTest : public ExportStreamTest, public ::testing::WithParamInterface<PutTextCase> {};

TEST_P(PutTextTest, cutsTheEncodedTextIntoPiecesOf4000Bytes)
{
    stream_.putText(GetParam().text);
    EXPECT_EQ(hexListing(written()), hexListing(GetParam().bytes));
}

const std::string kMarker = "\xFD\xFF";
// The length is given because a plain literal would end at its first zero byte.
const std::string kEnd("\0\0", 2);

// Empty text is only the end count, without the marker. At exactly 4000 bytes no empty piece
// follows. The cut counts bytes, not characters: after 3999 letters the euro sign E2 82 AC leaves
// E2 in the first piece and 82 AC in the second.
INSTANTIATE_TEST_SUITE_P(
    ExportStream, PutTextTest,
    ::testing::Values(PutTextCase{"empty", L"", kEnd}, PutTextCase{"short", L"ab", kMarker + piece("ab") + kEnd},
                      PutTextCase{"exactly4000", std::wstring(4000, L'a'),
                                  kMarker + piece(std::string(4000, 'a')) + kEnd},
                      PutTextCase{"oneByteOver4000", std::wstring(4001, L'a'),
                                  kMarker + piece(std::string(4000, 'a')) + piece("a") + kEnd},
                      PutTextCase{"characterAcrossTheCut", std::wstring(3999, L'a') + L"\u20AC",
                                  kMarker + piece(std::string(3999, 'a') + "\xE2") + piece("\x82\xAC") + kEnd}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace odx::test
