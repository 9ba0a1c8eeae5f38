/*
 * Checks the reader of export dumps from two sides. First a whole dump is written through
 * ExportStream, with mocked result sets supplying the rows, then read back from disk, walked, and
 * its listing compared with a golden file. Then short byte strings that each break one rule are
 * walked, and the error text and the offset of the first unfit byte are compared. Most of those
 * strings start from a header that is itself taken from a golden file.
 */
#include "MockResultSet.h"
#include "TestFiles.h"

#include "dbi/GregorianCalendar.h"
#include "sync/odx/ExportStream.h"
#include "testsupport/ExportDumpWalker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace odx::test {
namespace {

using orvo::testsupport::ExportDumpWalker;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;

/// A dump with every form the export generator writes, in its call pattern.
std::string dumpWithEveryForm(const ScratchFolder& folder)
{
    ExportStream stream(262144, 2048, true);
    stream.open(folder.file("dump"));
    stream.setPadLastBlock(false);
    stream.setUserExport(true);
    stream.setExportMode(1);
    stream.setUserName(L"SCOTT");
    // A fixed time keeps the bytes the same on every run. Like the user, mode and export settings
    // above, it is given before the header is written.
    stream.setExportTime(dbi::GregorianCalendar::getInstance().makeTimestamp(0, 0, 2009, 12, 7, 9, 5, 3, 0));
    stream.writeHeader();
    stream.connect(L"SCOTT");
    stream.beginTable(L"EMP");
    stream << L"CREATE TABLE \"EMP\" (\"ID\" NUMBER, \"NAME\" VARCHAR2(20))\n";
    stream << L"COMMENT ON TABLE \"EMP\" IS\n";
    // Covers characters beyond ASCII, one of them outside the basic plane, which UTF-16 holds as a
    // surrogate pair.
    stream.putLine(L"'Caf\u00E9 \U0001F600'");
    stream << L"ALTER TABLE \"EMP\" MODIFY DEFAULT\n";
    stream.putLine(L"ALTER TABLE \"EMP\" MODIFY (\"ID\" DEFAULT 0)");

    MockResultSet rows;
    // The mock hands out a pointer into this string, so it has to live until the rows are written.
    const std::string number("\xC1\x02", 2);
    EXPECT_CALL(rows, getColumnCount()).WillRepeatedly(Return(2));
    EXPECT_CALL(rows, getColumnName(1)).WillRepeatedly(Return(L"ID"));
    EXPECT_CALL(rows, getColumnName(2)).WillRepeatedly(Return(L"NAME"));
    EXPECT_CALL(rows, getColumnType(1)).WillRepeatedly(Return(2));
    EXPECT_CALL(rows, getColumnType(2)).WillRepeatedly(Return(1));
    EXPECT_CALL(rows, getColumnSize(1)).WillRepeatedly(Return(22));
    EXPECT_CALL(rows, getColumnSize(2)).WillRepeatedly(Return(20));
    // Two rows, then the end. A fourth call would fail the test, because the expectation allows
    // exactly three.
    EXPECT_CALL(rows, next()).WillOnce(Return(true)).WillOnce(Return(true)).WillOnce(Return(false));
    int call = 0;
    EXPECT_CALL(rows, getRawData(_, _, _, _))
        .WillRepeatedly(Invoke([&](int column, unsigned& length, int& type, int& indicator) -> const void* {
            // Two rows of two columns make calls 0 to 3, so the fourth one, the NAME of the second
            // row, is the null. This holds only while each value is fetched once and in row order.
            const bool null = call++ == 3;
            type = column == 1 ? 2 : 1;
            indicator = null ? -1 : 0;
            length = null ? 0 : column == 1 ? 2 : 5;
            return null ? nullptr : column == 1 ? static_cast<const void*>(number.data()) : "SMITH";
        }));
    stream.beginRows(L"EMP", rows);
    stream.writeRows(L"EMP", rows);
    stream.endRows();
    stream.endTable();

    MockResultSet longs;
    const std::string value(65530, 'x');
    // Shared with the getn mock below, which keeps its reading position here between calls.
    std::size_t offset = 0;
    EXPECT_CALL(longs, getColumnCount()).WillRepeatedly(Return(1));
    EXPECT_CALL(longs, getColumnName(1)).WillRepeatedly(Return(L"TEXT"));
    EXPECT_CALL(longs, getColumnType(1)).WillRepeatedly(Return(8));
    EXPECT_CALL(longs, getColumnSize(1)).WillRepeatedly(Return(0));
    EXPECT_CALL(longs, next()).WillOnce(Return(true)).WillOnce(Return(false));
    EXPECT_CALL(longs, getRawData(1, _, _, _))
        .WillRepeatedly(Invoke([&](int, unsigned& length, int& type, int& indicator) -> const void* {
            length = 65530;
            type = 8;
            indicator = 0;
            return value.data();
        }));
    // Plays a value read piece by piece. A null buffer goes back to the start; otherwise at most
    // size bytes are copied and their count returned. With a size of 40000 the calls give 40000,
    // then 25530, then 0.
    EXPECT_CALL(longs, getn(1, _, _)).WillRepeatedly(Invoke([&](int, unsigned char* buffer, unsigned size) {
        if (buffer == nullptr) {
            offset = 0;
            return 0u;
        }
        const auto count = static_cast<unsigned>(std::min<std::size_t>(size, value.size() - offset));
        std::memcpy(buffer, value.data() + offset, count);
        offset += count;
        return count;
    }));
    stream.beginTable(L"LONGS");
    stream.beginRows(L"LONGS", longs);
    stream.writeRows(L"LONGS", longs);
    stream.endRows();
    stream.endTable();

    stream << L"CREATE FORCE VIEW \"V\" (\"ID\",\"NAME\") AS \n";
    stream.putText(L"SELECT \"ID\", \"NAME\" FROM \"EMP\"");
    stream.putString(L"");
    stream.putChar(L'\n');
    stream << L"CREATE VIEW \"EMPTY\" (\"A\") AS \n";
    // The second view has an empty text, so that this form is covered beside the ordinary one
    // above.
    stream.putText(L"");
    stream.putString(L"");
    stream.putChar(L'\n');
    stream << L"CREATE FORMAT71TRIG \n";
    stream.putString(L"CREATE TRIGGER \"T\" BEFORE INSERT ON \"EMP\" FOR EACH ROW\n");
    stream.putText(L"BEGIN\n  NULL;\nEND;");
    stream << L"ALTER TRIGGER \"T\" ENABLE\n";
    stream << L"CREATE FORMAT71 PROCEDURE \"P\" \n";
    // The procedure's text is written as several pieces, with "CREATE " apart from its source
    // lines, unlike the trigger above.
    stream.beginPieces();
    stream.putString(L"CREATE ");
    stream.putLines(L"PROCEDURE \"P\" IS\nBEGIN\n  NULL;\nEND;");
    stream.putString(L"");
    stream.putChar(L'\n');
    stream << L"ALTER PROCEDURE \"P\" COMPILE TIMESTAMP '2009-12-07:09:05:03'\n";
    stream.writeTrailer();
    // Closed before the file is read back, so that the returned bytes are the whole dump.
    stream.close();
    return readBytes(folder.path() / "dump");
}

TEST(ExportDumpWalkerTest, listsEveryFormOfADump)
{
    ScratchFolder folder;
    const ExportDumpWalker walker(dumpWithEveryForm(folder));
    // On failure the walker's own error and offset are printed, which point to the place in the
    // dump.
    EXPECT_TRUE(walker.ok()) << walker.error() << " at " << walker.errorOffset();
    EXPECT_EQ(walker.listing(), golden("every_form.listing"));
}

struct MisfitCase {
    std::string name;
    // Strings with zero bytes are built with an explicit length, as they would otherwise end at
    // the first zero. The literals are split after an escape so that a following letter such as
    // "a" is not read as another hex digit.
    std::string bytes;
    // Counted from 0 over the whole string, header included.
    std::size_t offset;
    std::string error;
};

class WalkerMisfitTest : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(WalkerMisfitTest, reportsTheFirstByteThatDoesNotFit)
{
    const ExportDumpWalker walker(GetParam().bytes);
    EXPECT_FALSE(walker.ok());
    EXPECT_EQ(walker.error(), GetParam().error);
    EXPECT_EQ(walker.errorOffset(), GetParam().offset);
}

// The header is 129 bytes long, so the first statement starts at offset 129. Each call returns a
// fresh string, which a case may alter, as the one that inserts a blank and moves the end of the
// time from 128 to 129.
std::string header()
{
    return bytesOfListing(golden("header_users.hex"));
}

INSTANTIATE_TEST_SUITE_P(
    ExportDumpWalker, WalkerMisfitTest,
    ::testing::Values(MisfitCase{"empty", "", 0, "no header byte 03"},
                      MisfitCase{"otherCharacterSet", std::string("\x03\x00\x01", 3), 1, "character set 1 is not 871"},
                      MisfitCase{"timeNotAt128", header().insert(45, " "), 129, "the time ends at offset 129, not 128"},
                      MisfitCase{"lineWithoutLineFeed", header() + "EXIT", 129, "line without a line feed"},
                      MisfitCase{"loneLowSurrogate", header() + "A\xED\xB0\x80\n", 130,
                                 "low surrogate without a high one"},
                      MisfitCase{"cutPiece",
                                 header() + "COMMENT ON TABLE \"T\" IS\n" +
                                     std::string("\x05\x00"
                                                 "ab",
                                                 4),
                                 155, "end of dump inside 5 bytes"},
                      MisfitCase{"noLineFeedAfterPiece",
                                 header() + "COMMENT ON TABLE \"T\" IS\n" +
                                     std::string("\x01\x00"
                                                 "aX",
                                                 4),
                                 156, "no line feed"},
                      MisfitCase{"statementContinuedOnANewLine",
                                 header() + "CREATE TABLE \"T\" ( \"A\" NUMBER )\n PARTITION BY RANGE ( \"A\" )\n",
                                 129 + 32, "line that starts no statement: \" PARTITION BY RANGE ( \"A\" )\""},
                      MisfitCase{"emptyLine", header() + "EXIT\n\n", 134, "line that starts no statement: \"\""},
                      MisfitCase{"endInsideRow",
                                 header() + "INSERT INTO \"T\" (\"A\", \"B\") VALUES (:1, :2)\n" +
                                     std::string("\x02\x00\x02\x00\x16\x00\x02\x00\x16\x00\xFE\xFF\xFF\xFF\x0A", 15),
                                 129 + 43 + 12, "end of the rows inside a row"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace odx::test
