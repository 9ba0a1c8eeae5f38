// LONG and LONG RAW values read beyond their first piece, for each class of database character set.
#include "ResultSetFixture.h"

#include "dbi/SQLDataTruncation.h"
#include "dbi/SQLUnhandledDataError.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace dbi::test {
namespace {

using ::testing::ElementsAre;

/// 'a' to 'y' repeated up to the length.
std::string pattern(std::size_t length)
{
    std::string text;
    text.reserve(length);
    // The period of 25 does not divide the 65534 bytes of a first piece (65534 = 2621 * 25 + 9),
    // so a second piece read from a slightly wrong offset gives other letters and fails the
    // comparison.
    for (std::size_t idx = 0; idx < length; ++idx)
        text += static_cast<char>('a' + idx % 25);
    return text;
}

std::string repeated(const std::string& unit, int count)
{
    std::string text;
    for (int idx = 0; idx < count; ++idx)
        text += unit;
    return text;
}

std::wstring widePattern(std::size_t length)
{
    const std::string text = pattern(length);
    return std::wstring(text.begin(), text.end());
}

class LongReadTest : public ResultSetTest {
protected:
    // Runs the query, steps onto its row and clears the recorded calls last, so that longOffsets()
    // and calls() report just what a test does afterwards. The reads made by the fetch itself are
    // therefore not among the expected offsets.
    ResultSet* longRow(const std::wstring& database, int id, const wchar_t* table = L"longs")
    {
        ResultSet* rows =
            query(std::wstring(L"SELECT * FROM ") + table + L" WHERE id = " + std::to_wstring(id), database);
        // getn() refuses to work while several rows are fetched at once, so the tests depend on
        // this value.
        EXPECT_EQ(rows->getFetchRows(), 1);
        EXPECT_TRUE(rows->next());
        resetCalls();
        return rows;
    }

    /// The whole value through getn in pieces of the given size.
    static std::string readAll(ResultSet* rows, int column, unsigned pieceSize)
    {
        std::string value;
        std::vector<unsigned char> buffer(pieceSize);
        // A null buffer of size 0 rewinds the value, so the copy starts at its first byte whatever
        // was read before.
        rows->getn(column, nullptr, 0);
        for (;;) {
            const unsigned count = rows->getn(column, buffer.data(), pieceSize);
            value.append(reinterpret_cast<const char*>(buffer.data()), count);
            // A short piece marks the end: 100000 bytes in pieces of 4096 give 24 full ones and a
            // last one of 1696. A length that is an exact multiple of the piece size ends with a
            // count of 0.
            if (count < pieceSize)
                return value;
        }
    }
};

TEST_F(LongReadTest, readsALongValueInPiecesAtByteOrCharacterOffsets)
{
    for (const wchar_t* database : {L"results_utf8", L"results_we8"}) {
        SCOPED_TRACE(testing::Message() << "database " << std::string(database, database + std::wcslen(database)));
        ResultSet* rows = longRow(database, 1);
        EXPECT_TRUE(rows->getString(L"TEXT") == widePattern(100000));
        // The text is plain ASCII, one byte to a character, so byte and character offsets agree
        // and both databases continue at 65534.
        EXPECT_THAT(longOffsets(), ElementsAre(65534));
    }
}

TEST_F(LongReadTest, offsetsOfMultiByteTextFollowTheCharacterSet)
{
    const std::wstring accents(70000, L'\u00E9');
    ResultSet* rows = longRow(L"results_utf8", 5);
    EXPECT_TRUE(rows->getString(L"TEXT") == accents);
    // Each accent takes two bytes in UTF-8, so the value has 140000 bytes and needs two further
    // reads: 65534 + 65534 + 8932.
    EXPECT_THAT(longOffsets(), ElementsAre(65534, 131068));

    // A single-byte database counts characters: 65534 bytes of UTF-8 hold 32767 of them.
    rows = longRow(L"results_we8", 5);
    EXPECT_TRUE(rows->getString(L"TEXT") == accents);
    EXPECT_THAT(longOffsets(), ElementsAre(32767, 65534));
}

TEST_F(LongReadTest, aCharacterCutByThePieceBoundaryIsDecodedWhole)
{
    ResultSet* rows = longRow(L"results_utf8", 3);
    // The euro sign takes the bytes 65532 to 65534, counted from 0. The first piece ends after two
    // of them and the third opens the next piece, so decoding each piece by itself would spoil the
    // character.
    const std::wstring expected = std::wstring(65532, L'a') + L'\u20AC' + std::wstring(1000, L'b');
    EXPECT_TRUE(rows->getString(L"TEXT") == expected);
    EXPECT_THAT(longOffsets(), ElementsAre(65534));
}

TEST_F(LongReadTest, readingTwiceGivesTheSameValue)
{
    ResultSet* rows = longRow(L"results_utf8", 1);
    const std::wstring first = rows->getString(L"TEXT");
    EXPECT_TRUE(rows->getString(L"TEXT") == first);
    // The first call continues from the piece that came with the fetch. The second has to start
    // over, which is why offset 0 appears before the second 65534.
    EXPECT_THAT(longOffsets(), ElementsAre(65534, 0, 65534));
    EXPECT_TRUE(readAll(rows, 2, 4096) == pattern(100000));
    // Reading through getn() in between must not leave a position behind that changes the next
    // getString().
    EXPECT_TRUE(rows->getString(L"TEXT") == first);
}

TEST_F(LongReadTest, getnHandsOutTheValueInTheCallersPieces)
{
    for (const wchar_t* table : {L"longs", L"long_raws"}) {
        SCOPED_TRACE(testing::Message() << "table " << std::string(table, table + std::wcslen(table)));
        ResultSet* rows = longRow(L"results_utf8", 2, table);
        unsigned char buffer[100];
        EXPECT_EQ(rows->getn(2, nullptr, 0), 150u);
        EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 100u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 100), repeated("ab", 50));
        EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 50u);
        EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 0u);
        // A reset reads the value again.
        EXPECT_EQ(rows->getn(2, nullptr, 0), 150u);
        EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 100u);

        rows = longRow(L"results_utf8", 1, table);
        // The sixteenth piece spans two reads: 15 * 4096 = 61440 leaves 4094 bytes of the first
        // 65534, so 2 more must come from the next read. A count of 4094 here would make readAll()
        // stop early.
        EXPECT_TRUE(readAll(rows, 2, 4096) == pattern(100000));
        EXPECT_THAT(longOffsets(), ElementsAre(65534));
    }
}

TEST_F(LongReadTest, nullLongValuesAreEmpty)
{
    ResultSet* rows = longRow(L"results_utf8", 4);
    EXPECT_TRUE(rows->isNull(L"TEXT"));
    EXPECT_EQ(rows->getString(L"TEXT"), L"");
    unsigned char buffer[16];
    EXPECT_EQ(rows->getn(2, nullptr, 0), 0u);
    EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 0u);
    // The null is known from the fetch, so neither the rewind nor the read asks the server for a
    // piece.
    EXPECT_EQ(calls("oflng"), 0);
}

TEST_F(LongReadTest, arrayFetchesRefuseValuesBeyondTheMaximumLongSize)
{
    ResultSet* rows = query(L"SELECT id, text FROM longs WHERE id IN (1, 2) ORDER BY id");
    // Two rows per fetch turn array fetching on. Row 1 with its 100000 bytes exceeds the limit of
    // 1000, while row 2 with 150 bytes fits.
    rows->setFetchRows(2);
    rows->setMaxLongSize(1000);
    ASSERT_TRUE(rows->next());
    const auto truncated = raised<SQLDataTruncation>([&] { rows->getString(L"TEXT"); });
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->getMessage(), L"DBI: Truncation of LONG datatype (MaxLongSize=1000)");
    EXPECT_EQ(truncated->getData(), L"");
    EXPECT_EQ(truncated->getPosition(), 1);
    EXPECT_EQ(truncated->getName(), L"TEXT");
    const auto unhandled = raised<SQLUnhandledDataError>([&] { rows->getn(2, nullptr, 0); });
    ASSERT_NE(unhandled, nullptr);
    EXPECT_EQ(unhandled->getMessage(),
              L"DBI: Call to getn() without a row being current OR with array fetching enabled");

    ASSERT_TRUE(rows->next());
    const std::string ab = repeated("ab", 75);
    EXPECT_EQ(rows->getString(L"TEXT"), std::wstring(ab.begin(), ab.end()));
    EXPECT_FALSE(rows->next());
    // Past the last row there is no current row, which raises the same exception type as array
    // fetching does.
    EXPECT_NE(raised<SQLUnhandledDataError>([&] { rows->getn(2, nullptr, 0); }), nullptr);
}

TEST_F(LongReadTest, anUnknownMultiByteCharacterSetStopsAtTheFirstPiece)
{
    ResultSet* rows = longRow(L"results_sjis", 1);
    const auto unhandled = raised<SQLUnhandledDataError>([&] { rows->getString(L"TEXT"); });
    ASSERT_NE(unhandled, nullptr);
    EXPECT_EQ(unhandled->getMessage(),
              L"DBI: LONG datatype exceeding 64K is not handled due to unknown or multi-byte server character set");
    // The buffer is exactly as long as the first piece, so the first read succeeds without an
    // offset. The second read would need one, and that raises.
    unsigned char buffer[65534];
    rows->getn(2, nullptr, 0);
    EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 65534u);
    EXPECT_NE(raised<SQLUnhandledDataError>([&] { rows->getn(2, buffer, sizeof buffer); }), nullptr);

    // A value that the first piece holds whole needs no offset.
    rows = longRow(L"results_sjis", 2);
    EXPECT_EQ(rows->getString(L"TEXT").size(), 150u);
    EXPECT_EQ(rows->getn(2, nullptr, 0), 150u);
    EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 150u);
    EXPECT_EQ(rows->getn(2, buffer, sizeof buffer), 0u);
    EXPECT_EQ(calls("oflng"), 0);
}

} // namespace
} // namespace dbi::test
