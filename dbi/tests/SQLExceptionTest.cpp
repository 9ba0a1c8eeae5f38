/*
 * Checks the family of database exceptions and the dump text that describes raw column bytes. The
 * family test builds one object of each included class, clones it through the base pointer and
 * compares type and common fields, then downcasts two clones to see that the derived fields
 * survive as well. The dump tests pass fixed byte arrays to formatDataDump and compare its decimal
 * and hexadecimal text, including the cut after 256 bytes.
 */
#include "dbi/SQLException.h"
#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLDataException.h"
#include "dbi/SQLDataTruncation.h"
#include "dbi/SQLParseException.h"
#include "dbi/SQLUnhandledDataError.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

TEST(SQLException, everyKindSaysSqlExceptionAndClonesItsDynamicType)
{
    std::vector<std::unique_ptr<dbi::SQLException>> family;
    family.push_back(std::make_unique<dbi::SQLException>(L"DBI: base", 942, L"select 1"));
    family.push_back(std::make_unique<dbi::SQLParseException>(L"parse", 923, L"selec", 3));
    family.push_back(std::make_unique<dbi::SQLDataException>(L"data", 0, L"q", 7, L"COL", L"Typ=1 Len=0: "));
    family.push_back(std::make_unique<dbi::SQLDataCorruption>(L"corrupt", 0, L"q", 1, L"C", L""));
    family.push_back(std::make_unique<dbi::SQLDataTruncation>(L"truncated", 0, L"q", 1, L"C", L""));
    family.push_back(std::make_unique<dbi::SQLDataConversionError>(L"conversion", 0, L"q", 1, L"C", L""));
    family.push_back(std::make_unique<dbi::SQLUnhandledDataError>(L"unhandled", 0, L"q", 1, L"C", L""));

    for (const auto& original : family) {
        EXPECT_STREQ(original->what(), "SQL Exception");
        const std::unique_ptr<dbi::SQLException> copy = original->clone();
        // typeid on a dereferenced polymorphic object gives its dynamic type, so a derived class
        // that merely inherits its parent's clone() fails here.
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->getMessage(), original->getMessage());
        EXPECT_EQ(copy->getErrorCode(), original->getErrorCode());
        EXPECT_EQ(copy->getSQL(), original->getSQL());
        EXPECT_STREQ(copy->what(), "SQL Exception");
    }

    // Indexes 1 and 2 follow the push order above, so new entries belong at the end. The reference
    // form of dynamic_cast throws std::bad_cast on a wrong type, which fails the test.
    const std::unique_ptr<dbi::SQLException> parse = family[1]->clone();
    EXPECT_EQ(dynamic_cast<const dbi::SQLParseException&>(*parse).getOffset(), 3);

    const std::unique_ptr<dbi::SQLException> data = family[2]->clone();
    const auto& dataCopy = dynamic_cast<const dbi::SQLDataException&>(*data);
    EXPECT_EQ(dataCopy.getPosition(), 7);
    EXPECT_EQ(dataCopy.getName(), L"COL");
    EXPECT_EQ(dataCopy.getData(), L"Typ=1 Len=0: ");
}

TEST(SQLException, isCaughtAsTheBaseAndKeepsTheFields)
{
    try {
        throw dbi::SQLDataConversionError(L"DBI: range", 0, L"select x from t", 4, L"X", L"");
    } catch (const dbi::SQLException& error) {
        EXPECT_EQ(error.getMessage(), L"DBI: range");
        EXPECT_EQ(error.getErrorCode(), 0);
        EXPECT_EQ(error.getSQL(), L"select x from t");
    }
}

TEST(FormatDataDump, writesOracleDumpText)
{
    // The same seven bytes serve both notations: 120 and 110 become 78 and 6e, and hexadecimal
    // pads 1 to 01 while decimal does not.
    const unsigned char date[] = {120, 110, 1, 1, 1, 1, 1};
    EXPECT_EQ(dbi::formatDataDump(12, date, 7, false), L"Typ=12 Len=7: 120,110,1,1,1,1,1");
    EXPECT_EQ(dbi::formatDataDump(12, date, 7, true), L"Typ=12 Len=7 Hex: 78 6e 01 01 01 01 01");
    EXPECT_EQ(dbi::formatDataDump(1, date, 0, false), L"Typ=1 Len=0: ");
    EXPECT_EQ(dbi::formatDataDump(1, date, 0, true), L"Typ=1 Len=0 Hex: ");
}

TEST(FormatDataDump, stopsAfter256Bytes)
{
    std::vector<unsigned char> bytes(257, 0xAB);
    const std::wstring exact = dbi::formatDataDump(23, bytes.data(), 256, true);
    EXPECT_EQ(exact.substr(exact.size() - 3), L" ab");
    EXPECT_EQ(exact.find(L"..."), std::wstring::npos);

    const std::wstring hex = dbi::formatDataDump(23, bytes.data(), 257, true);
    // The header is cut off the 256-byte dump so that the bodies can be compared: byte 257 adds
    // only the dots, while Len still reports 257.
    const std::wstring exactBody = exact.substr(std::wstring(L"Typ=23 Len=256 Hex: ").size());
    EXPECT_EQ(hex, L"Typ=23 Len=257 Hex: " + exactBody + L" ...");

    // The value 7 takes one character per byte, which makes the total length below easy to
    // compute.
    std::vector<unsigned char> small(300, 7);
    const std::wstring decimal = dbi::formatDataDump(1, small.data(), 300, false);
    EXPECT_EQ(decimal.substr(decimal.size() - 6), L",7,...");
    // 256 ones and 255 commas after the header.
    EXPECT_EQ(decimal.size(), std::wstring(L"Typ=1 Len=300: ").size() + 256 + 255 + 4);
}

} // namespace
