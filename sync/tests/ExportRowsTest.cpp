/*
 * Checks the row section of an export dump byte for byte: the INSERT statement with its column
 * descriptors, the row values, long values cut into pieces, and the end marker. A base fixture
 * opens a dump in a scratch folder and writes its header; a test then calls the stream's row
 * methods and compares what follows the header. Rows come either from queries through a driver
 * that uses an emulator library, or from mocks that set types, sizes and values by hand. Reading
 * the bytes back closes the stream, so a test does all its writing first.
 */
#include "MockResultSet.h"
#include "TestFiles.h"

#include "dbi/Connection.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "sync/odx/ExportStream.h"
#include "sync/odx/NotSupported.h"
#include "testsupport/ExportDumpWalker.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace odx::test {
namespace {

using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;

// The length of the header that SetUp writes. The tests cut the dump here, so a change in the
// header's layout shifts what they all compare.
constexpr std::size_t kHeaderSize = 129;

/// A dump with its header written, as the archive writer sets it up.
class RowSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stream_.open(folder_.file("dump"));
        stream_.setPadLastBlock(false);
        stream_.setUserExport(true);
        stream_.setExportMode(1);
        stream_.setUserName(L"SCOTT");
        // A fixed time instead of the clock keeps the header the same in each run.
        stream_.setExportTime(dbi::GregorianCalendar::getInstance().makeTimestamp(0, 0, 2009, 12, 7, 9, 5, 3, 0));
        stream_.writeHeader();
    }

    // Closes the stream before reading, so that bytes still held in its buffers are in the file.
    // Call it last in a test: nothing can be added to the dump afterwards.
    std::string written()
    {
        stream_.close();
        return readBytes(folder_.path() / "dump");
    }

    /// The bytes after the header, once the walker has read the whole dump.
    std::string rowSection()
    {
        const std::string bytes = written();
        const orvo::testsupport::ExportDumpWalker walker(bytes);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. On failure the listing shows how far the walker came.
        EXPECT_TRUE(walker.ok()) << walker.listing();
        return bytes.substr(kHeaderSize);
    }

    // Declared before the stream, so it is destroyed after it and the folder outlives the open
    // file.
    ScratchFolder folder_;
    ExportStream stream_{262144, 2048, true};
};

// Runs real queries. The base class writes the header first, then the driver is pointed at the
// emulator and connected; each query's rows go through the same stream as the mocked ones.
class EmulatorRowsTest : public RowSectionTest {
protected:
    void SetUp() override
    {
        RowSectionTest::SetUp();
        const std::string library = ORAEMU_LIBRARY_PATH;
        // Widens the path char by char, which is right for ASCII paths only. The path is in place
        // before the driver is made and is cleared after the driver is gone.
        dbi::ociLibraryPath = std::wstring(library.begin(), library.end());
        driver_ = std::make_unique<dbi::Oracle7Driver>();
        using SetHomeFn = void (*)(const char*);
        // The loader keeps one copy of a library per file, so the home set through this handle
        // also holds for other code in the process that loads the same path.
        void* handle = dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // connection. TearDown still runs and copes with members that are not set.
        ASSERT_NE(handle, nullptr);
        reinterpret_cast<SetHomeFn>(dlsym(handle, "oraemuSetHome"))(ORAEMU_DATABASES_PATH);
        connection_ = driver_->connect(L"test", L"scott", L"tiger");
    }

    void TearDown() override
    {
        // The statement goes before the driver whose connection created it.
        statement_.reset();
        driver_.reset();
        dbi::ociLibraryPath.clear();
    }

    // Returns rows that belong to the statement kept in the fixture. The next call replaces that
    // statement, so finish with one result before asking for another. With fetchRows 0 the
    // driver's own fetch size stays.
    dbi::ResultSet* query(const std::wstring& sql, int fetchRows = 0)
    {
        statement_ = std::make_unique<dbi::auto_statement>(connection_->createStatement());
        dbi::ResultSet* rows = (*statement_)->executeQuery(sql);
        if (fetchRows > 0)
            rows->setFetchRows(fetchRows);
        return rows;
    }

    // Writes one complete section: descriptors, rows, end marker, in that order and from one
    // result set, so the descriptors match the values that follow.
    void writeSection(const std::wstring& table, const std::wstring& sql, int fetchRows = 0)
    {
        dbi::ResultSet* rows = query(sql, fetchRows);
        stream_.beginRows(table, *rows);
        stream_.writeRows(table, *rows);
        stream_.endRows();
    }

    std::unique_ptr<dbi::Oracle7Driver> driver_;
    // A plain pointer obtained from the driver; the fixture never deletes it, and a test may point
    // it at another connection.
    dbi::Connection* connection_ = nullptr;
    std::unique_ptr<dbi::auto_statement> statement_;
};

TEST_F(EmulatorRowsTest, rowSectionHoldsTheInternalNumberAndDateForms)
{
    // Two sections in one dump. The second query drops the first statement, which is fine because
    // its rows are already written.
    writeSection(L"NUMBERS", L"SELECT id, n FROM numbers ORDER BY id");
    writeSection(L"KINDS", L"SELECT vc, ch, num, flt, dt, rw FROM kinds");
    EXPECT_EQ(hexListing(rowSection()), golden("rows.hex"));
}

TEST_F(EmulatorRowsTest, longOf100000BytesIsWrittenPiecewise)
{
    // 4000 rounds of 25 letters make 100000 bytes, more than a two-byte count can hold.
    std::string expected;
    for (int round = 0; round < 4000; ++round)
        expected += "abcdefghijklmnopqrstuvwxy";
    // Longs beyond 64K need a single-byte database character set.
    connection_ = driver_->connect(L"test_we8", L"scott", L"tiger");
    writeSection(L"LONGS", L"SELECT text FROM longs WHERE id = 1", 1);
    // Keeps the raw bytes beside the walker, because the last check reads the eight bytes after
    // the statement: one column (01 00), type 8 (08 00), size 0 (00 00), then FD FF, which opens a
    // value in pieces.
    const std::string bytes = written();
    const orvo::testsupport::ExportDumpWalker walker(bytes);
    ASSERT_TRUE(walker.ok()) << walker.error() << " at " << walker.errorOffset();
    const auto& records = walker.records();
    const auto row =
        std::find_if(records.begin(), records.end(), [](const auto& record) { return record.kind == "ROW"; });
    ASSERT_NE(row, records.end());
    ASSERT_EQ(row->values.size(), 1u);
    ASSERT_TRUE(row->values[0].has_value());
    EXPECT_EQ(row->values[0]->size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print 100000 bytes; the size check
    // above gives the readable hint.
    EXPECT_TRUE(*row->values[0] == expected);
    // The piece sequence marker follows the descriptor of the LONG column.
    EXPECT_EQ(bytes.substr(bytes.find("(:1)\n") + 5, 8), std::string("\x01\x00\x08\x00\x00\x00\xFD\xFF", 8));
}

TEST_F(EmulatorRowsTest, rawDataRefusesPositionsOutsideTheColumns)
{
    dbi::ResultSet* rows = query(L"SELECT id, n FROM numbers ORDER BY id");
    ASSERT_TRUE(rows->next());
    // The query has two columns counted from 1, so 0 and 3 are the nearest positions outside on
    // either side.
    for (const int column : {0, 3}) {
        unsigned length = 0;
        int type = 0;
        int indicator = 0;
        try {
            rows->getRawData(column, length, type, indicator);
            ADD_FAILURE() << "no exception for " << column;
        } catch (const dbi::SQLException& error) {
            EXPECT_EQ(error.getMessage(), L"DBI: Invalid column index (#" + std::to_wstring(column) +
                                              L") passed to ResultSet method (must be in 1..2)");
        }
    }
    unsigned length = 0;
    int type = 0;
    int indicator = 0;
    // The refused calls must leave the current row readable, so a valid position is read from the
    // same result afterwards.
    const auto* data = static_cast<const unsigned char*>(rows->getRawData(1, length, type, indicator));
    ASSERT_NE(data, nullptr);
    // Oracle's internal form of the number 1: an exponent byte C1, then the base-100 digit 1
    // stored as 2.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "\xC1\x02");
    EXPECT_EQ(type, 2);
}

/// One column of a mocked row: its type and value, none for NULL.
struct MockColumn {
    int type;
    std::string value;
    // Kept apart from the value, so that NULL and an empty string remain different.
    bool null = false;
};

/// A mocked result set of one row; LONG values are read piecewise as getn would.
class MockRows {
public:
    // The count is taken from columns_, since the parameter has been moved from by then. The
    // actions capture this, so the object must stay where it was built.
    explicit MockRows(std::vector<MockColumn> columns) : columns_(std::move(columns))
    {
        EXPECT_CALL(rows_, getColumnCount()).WillRepeatedly(Return(static_cast<int>(columns_.size())));
        // Exactly one row: a third call of next would fail the test.
        EXPECT_CALL(rows_, next()).WillOnce(Return(true)).WillOnce(Return(false));
        EXPECT_CALL(rows_, getRawData(_, _, _, _))
            .WillRepeatedly(Invoke([this](int column, unsigned& length, int& type, int& indicator) -> const void* {
                // Columns count from 1 and the vector from 0; at() throws on a position outside
                // the row.
                const MockColumn& mocked = columns_.at(static_cast<std::size_t>(column - 1));
                type = mocked.type;
                indicator = mocked.null ? -1 : 0;
                length = mocked.null ? 0 : static_cast<unsigned>(mocked.value.size());
                // Points into columns_, so the data stays valid as long as the mock does.
                return mocked.null ? nullptr : mocked.value.data();
            }));
        // ON_CALL sets only the behaviour. A test can then add its own expectation on the number
        // of calls and still get this action.
        ON_CALL(rows_, getn(_, _, _)).WillByDefault(Invoke([this](int column, unsigned char* buffer, unsigned size) {
            const std::string& value = columns_.at(static_cast<std::size_t>(column - 1)).value;
            // A call without a buffer rewinds to the start of the value and delivers nothing.
            if (buffer == nullptr) {
                offset_ = 0;
                return 0u;
            }
            // Hands out at most what is left; once the value is used up the count is 0, which
            // tells the reader to stop.
            const auto count = static_cast<unsigned>(std::min<std::size_t>(size, value.size() - offset_));
            std::memcpy(buffer, value.data() + offset_, count);
            offset_ += count;
            return count;
        }));
    }

    MockResultSet& get() { return rows_; }

private:
    std::vector<MockColumn> columns_;
    // One read position for all columns, so long values have to be read one after the other, each
    // begun by a rewind.
    std::size_t offset_ = 0;
    MockResultSet rows_;
};

// Puts a two-byte count, low byte first, before the bytes: 4000 is 0x0FA0 and gives A0 0F. Sizes
// above 65535 would lose their upper bits.
std::string counted(const std::string& bytes)
{
    return std::string{static_cast<char>(bytes.size() & 0xFF), static_cast<char>(bytes.size() >> 8)} + bytes;
}

// The letters repeat every 26 bytes, which does not divide 4000: the second piece starts with 'w',
// not 'a', so swapped or repeated pieces are noticed.
std::string longValue(std::size_t size)
{
    std::string value(size, '\0');
    for (std::size_t idx = 0; idx < size; ++idx)
        value[idx] = static_cast<char>('a' + idx % 26);
    return value;
}

struct LongCase {
    std::string name;
    std::size_t size;
    // The expected outcome, not a setting passed to the stream.
    bool piecewise;
};

class LongValueTest : public RowSectionTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongValueTest, longsAbove65529BytesAreReadPiecewise)
{
    const std::string value = longValue(GetParam().size);
    MockRows rows({{8, value}});
    // Must be set before writeRows. An inline value may not touch getn at all; a piecewise one
    // needs several calls, answered by the default action of MockRows.
    EXPECT_CALL(rows.get(), getn(1, _, _)).Times(GetParam().piecewise ? ::testing::AtLeast(2) : ::testing::Exactly(0));
    // Without beginRows there is no statement or descriptor, so the bytes after the header are the
    // row's value alone.
    stream_.writeRows(L"T", rows.get());
    const std::string bytes = written().substr(kHeaderSize);
    if (!GetParam().piecewise) {
        EXPECT_TRUE(bytes == counted(value));
        return;
    }
    std::string expected = "\xFD\xFF";
    // 65530 bytes give 16 pieces of 4000 and one of 1530; 68000 bytes give 17 full pieces and no
    // empty one. A count of zero then ends the value.
    for (std::size_t offset = 0; offset < value.size(); offset += 4000)
        expected += counted(value.substr(offset, 4000));
    expected += std::string(2, '\0');
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
}

// The first two sizes lie on either side of the limit. The inline count of 65529 is F9 FF, still
// below FD FF and FE FF, which have meanings of their own.
INSTANTIATE_TEST_SUITE_P(ExportStream, LongValueTest,
                         ::testing::Values(LongCase{"inline65529", 65529, false},
                                           LongCase{"piecewise65530", 65530, true},
                                           LongCase{"piecewiseWholePieces", 68000, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RowSectionTest, nullNumberAndBfileRow)
{
    // NULL is written as FE FF without a count, the number as its count 2 and its bytes. The
    // column of type 114 has a value, yet FE FF is expected for it too.
    MockRows rows({{2, "", true}, {2, "\xC1\x02"}, {114, "locator"}});
    stream_.writeRows(L"T", rows.get());
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)),
              hexListing(std::string("\xFE\xFF\x02\x00\xC1\x02\xFE\xFF", 8)));
}

/// A result set that describes its columns only.
void describe(MockResultSet& rows, const std::vector<std::pair<std::wstring, int>>& columns)
{
    EXPECT_CALL(rows, getColumnCount()).WillRepeatedly(Return(static_cast<int>(columns.size())));
    for (std::size_t idx = 0; idx < columns.size(); ++idx) {
        const int column = static_cast<int>(idx + 1);
        ON_CALL(rows, getColumnName(column)).WillByDefault(Return(columns[idx].first));
        ON_CALL(rows, getColumnType(column)).WillByDefault(Return(columns[idx].second));
        // Sizes of 10, 20, 30 and so on show in the descriptors which column a size came from.
        ON_CALL(rows, getColumnSize(column)).WillByDefault(Return(column * 10));
        ON_CALL(rows, getColumnTypeName(column)).WillByDefault(Return(columns[idx].second == 9 ? L"VARCHAR" : L"X"));
    }
    // These expectations carry no action, so the defaults above still answer; they only keep gmock
    // from warning about uninteresting calls.
    EXPECT_CALL(rows, getColumnName(_)).Times(::testing::AnyNumber());
    EXPECT_CALL(rows, getColumnType(_)).Times(::testing::AnyNumber());
    EXPECT_CALL(rows, getColumnSize(_)).Times(::testing::AnyNumber());
    EXPECT_CALL(rows, getColumnTypeName(_)).Times(::testing::AnyNumber());
}

TEST_F(RowSectionTest, descriptorsMapEveryDescribedType)
{
    MockResultSet rows;
    describe(rows, {{L"A", 1},
                    {L"B", 96},
                    {L"C", 2},
                    {L"D", 12},
                    {L"E", 23},
                    {L"F", 180},
                    {L"G", 183},
                    {L"H", 208},
                    {L"I", 231},
                    {L"J", 8},
                    {L"K", 24},
                    {L"L", 11},
                    {L"M", 106}});
    // The expected bytes are the count 13 (0D 00), then type and size per column, two bytes each:
    // 2 + 13 * 4 = 54. B is type 96, size 20: 60 00 14 00. Types 8 and 24 get size 0, type 11
    // becomes 69 and type 106 becomes 105 with size 256; the others keep both values.
    stream_.beginRows(L"T", rows);
    const std::string expected =
        std::string("INSERT INTO \"T\" (\"A\", \"B\", \"C\", \"D\", \"E\", \"F\", \"G\", \"H\", \"I\", \"J\", \"K\", "
                    "\"L\", \"M\") VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13)\n") +
        std::string("\x0D\x00"
                    "\x01\x00\x0A\x00"
                    "\x60\x00\x14\x00"
                    "\x02\x00\x1E\x00"
                    "\x0C\x00\x28\x00"
                    "\x17\x00\x32\x00"
                    "\xB4\x00\x3C\x00"
                    "\xB7\x00\x46\x00"
                    "\xD0\x00\x50\x00"
                    "\xE7\x00\x5A\x00"
                    "\x08\x00\x00\x00"
                    "\x18\x00\x00\x00"
                    "\x45\x00\x14\x00"
                    "\x69\x00\x00\x01",
                    54);
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)), hexListing(expected));
}

TEST_F(RowSectionTest, unsupportedColumnsFailAfterTheEarlierDescriptors)
{
    struct Case {
        int type;
        std::wstring message;
    };
    const Case cases[] = {
        {112, L"LOB types cannot be handled prior Oracle 8. Use a later compatibility level!"},
        {113, L"LOB types cannot be handled prior Oracle 8. Use a later compatibility level!"},
        {114, L"LOB types cannot be handled prior Oracle 8. Use a later compatibility level!"},
        {9, L"Unsupported datatype: VARCHAR (code=9)"},
    };
    std::string expected;
    // All cases write to one stream, so each must leave it usable after its exception, and the
    // expected bytes add up.
    for (const Case& entry : cases) {
        MockResultSet rows;
        describe(rows, {{L"ID", 2}, {L"CL", entry.type}, {L"V", 1}});
        try {
            stream_.beginRows(L"T", rows);
            ADD_FAILURE() << "no exception for type " << entry.type;
        } catch (const NotSupported& error) {
            EXPECT_EQ(error.getMessage(), entry.message);
            EXPECT_STREQ(error.what(), "Not Supported");
        }
        // What remains of a refused section: the statement, the count of all three columns and the
        // descriptor of ID (type 2, size 10). Nothing of CL or V is written.
        expected += std::string("INSERT INTO \"T\" (\"ID\", \"CL\", \"V\") VALUES (:1, :2, :3)\n") +
                    std::string("\x03\x00\x02\x00\x0A\x00", 6);
    }
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)), hexListing(expected));
}

TEST_F(RowSectionTest, endRowsWritesTheEndMarker)
{
    stream_.endRows();
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)), hexListing("\xFF\xFF\x0A"));
}

} // namespace
} // namespace odx::test
