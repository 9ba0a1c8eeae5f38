// The query helpers that need no database: type tables and lists, quoting, character sets and text checks.
#include "CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using orvo::capture::test::narrow;
using orvo::schema::DbCapture;

// Positions are type numbers, so the table must cover 0 to 129 without gaps. A number without a
// name is written as "#" and the number, as in "#15".
TEST(TypeNameTable, namesEveryNumberBelow130WithTheCapturesOwnEntries)
{
    const auto& names = DbCapture::typeNames();
    ASSERT_EQ(names.size(), 130U);
    EXPECT_EQ(names[0], L"NEXT OBJECT");
    EXPECT_EQ(names[2], L"TABLE");
    EXPECT_EQ(names[15], L"#15");
    EXPECT_EQ(names[57], L"EDITION");
    EXPECT_EQ(names[95], L"CUBE BUILD PROCESS");
    EXPECT_EQ(names[127], L"#127");
    EXPECT_EQ(names[128], L"REWRITE EQUIVALENCE");
    EXPECT_EQ(names[129], L"DATABASE LINK");
    // Counts the placeholders: 130 entries less 62 real names leaves 68. Giving one more number a
    // name changes this total.
    int unnamed = 0;
    for (const auto& name : names)
        unnamed += name[0] == L'#' ? 1 : 0;
    EXPECT_EQ(unnamed, 130 - 62);
}

// Several numbers may share one code: 42 and 128 both give 16, 57 and 59 both give 49. Numbers
// without a code give 0, and so do those outside the table, such as -5 and 130.
TEST(TypeNameTable, mapsTypeNumbersToModelCodes)
{
    const std::map<int, int> expected = {{1, 10},  {2, 8},   {5, 4},   {10, 1},  {12, 19}, {14, 28},  {23, 34},
                                         {42, 16}, {46, 41}, {57, 49}, {59, 49}, {81, 60}, {128, 16}, {129, 32},
                                         {-1, 0},  {15, 0},  {58, 0},  {130, 0}, {-5, 0}};
    for (const auto& [typeNo, code] : expected)
        EXPECT_EQ(DbCapture::objectTypeOfTypeNo(typeNo), code) << typeNo;
}

// A mask and the type numbers it must let through. The vectors are compared element by element, so
// kept has to follow the order of kAllTypes.
struct MaskCase {
    const char* name;
    std::uint32_t mask;
    std::vector<int> kept;
};

class TypeMaskTest : public ::testing::TestWithParam<MaskCase> {};

// Every row of the mask table, with 17 standing for "any other" and 92 for "never".
const std::vector<int> kAllTypes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 17,  19, 20,
                                    21, 22, 23, 24, 32, 33, 34, 35, 40, 41, 42, 43, 92, 128, 129};

// Runs both entry points on the same input. One takes a vector, the other a raw array that ends at
// -1, so a terminated copy is made for the second and the two must agree.
TEST_P(TypeMaskTest, keepsTheTypesOfTheMaskBits)
{
    EXPECT_EQ(DbCapture::filterTypeNosByMask(GetParam().mask, kAllTypes), GetParam().kept);
    std::vector<int> terminated = kAllTypes;
    terminated.push_back(-1);
    EXPECT_EQ(DbCapture::typeNosForMask(GetParam().mask, terminated.data()), GetParam().kept);
}

// Type 17 passes even with mask 0, while 24, 43 and 92 fail even with all bits set. Partition
// types such as 19 and 34 need two bits: 0x80000 alone adds nothing, and only together with 0x80
// do they join the table types. Bits 0x8, 0x20 and 0x2000 let no further type through, while 0x800
// and 0x1000 each keep 12.
INSTANTIATE_TEST_SUITE_P(
    DbCapture, TypeMaskTest,
    ::testing::Values(MaskCase{"none", 0, {17}}, MaskCase{"tables", 0x80, {1, 2, 3, 17, 21, 32, 33, 42, 128}},
                      MaskCase{"views", 0x100, {4, 17}}, MaskCase{"synonyms", 0x10, {5, 17}},
                      MaskCase{"synonymsAlways", 0x20, {17}}, MaskCase{"sequences", 0x40, {6, 17}},
                      MaskCase{"programUnits", 0x200, {7, 8, 9, 11, 17}}, MaskCase{"triggers", 0x800, {12, 17}},
                      MaskCase{"triggersToo", 0x1000, {12, 17}}, MaskCase{"triggersRead", 0x2000, {17}},
                      MaskCase{"types", 0x400, {13, 14, 17}}, MaskCase{"partitionsAlone", 0x80000, {17}},
                      MaskCase{
                          "tablesWithPartitions", 0x80080, {1, 2, 3, 17, 19, 20, 21, 32, 33, 34, 35, 40, 41, 42, 128}},
                      MaskCase{"libraries", 0x2, {17, 22}}, MaskCase{"directories", 0x1, {17, 23}},
                      MaskCase{"databaseLinks", 0x4, {17, 129}}, MaskCase{"databaseLinksAlways", 0x8, {17}},
                      MaskCase{"everything", 0xffffffff, {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14,  17,
                                                          19, 20, 21, 22, 23, 32, 33, 34, 35, 40, 41, 42, 128, 129}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// The list is compared in full, order included. Type 5, the one the synonym bit keeps, must not be
// in it.
TEST(TypeMaskTest, nameResolutionReadsEveryTypeButSynonyms)
{
    EXPECT_EQ(DbCapture::nameResolutionTypes(), (std::vector<int>{2, 4, 6, 7, 8, 9, 13, 19, 22, 32, 33}));
}

// The builders produce fragments to be placed inside SQL, without brackets or blanks. An empty
// input gives an empty string, so the caller has to deal with an empty list itself.
TEST(ListBuilders, writeLiteralsAndNumbersWithoutBlanks)
{
    const auto& names = DbCapture::typeNames();
    EXPECT_EQ(DbCapture::makeIdList({}), L"");
    // Here -1 is an ordinary number and is written out, unlike in makeIntList further down, where
    // it ends the list.
    EXPECT_EQ(DbCapture::makeIdList({2, -1, 129}), L"2,-1,129");
    EXPECT_EQ(DbCapture::makeTypeNameList({}, names), L"");
    EXPECT_EQ(DbCapture::makeTypeNameList({2, 4, 15}, names), L"'TABLE','VIEW','#15'");
    EXPECT_EQ(DbCapture::makeTypeNameDecode({}, names), L"");
    // Pairs in the order of Oracle's decode: the value to look for, then the result. This one
    // turns names into numbers, and makeTypeCodeDecode below does the reverse.
    EXPECT_EQ(DbCapture::makeTypeNameDecode({2, 11}, names), L"'TABLE',2,'PACKAGE BODY',11");
    EXPECT_EQ(DbCapture::makeTypeCodeDecode({}, names), L"");
    EXPECT_EQ(DbCapture::makeTypeCodeDecode({2, 11}, names), L"2,'TABLE',11,'PACKAGE BODY'");

    // A null name ends the array, and the code beside it is not written. The apostrophe in IT'S is
    // doubled, since otherwise it would close the SQL literal early.
    const DbCapture::NameCode pairs[] = {{L"RANGE", 1}, {L"IT'S", 7}, {nullptr, 0}};
    EXPECT_EQ(DbCapture::makePairDecode(pairs), L"'RANGE',1,'IT''S',7");
    const DbCapture::NameCode noPairs[] = {{nullptr, 0}};
    EXPECT_EQ(DbCapture::makePairDecode(noPairs), L"");
    // The position in the array is the code, starting at 0, so reordering the entries would change
    // the meaning of the generated text.
    const wchar_t* const kinds[] = {L"NONE", L"RANGE", L"O'HASH", nullptr};
    EXPECT_EQ(DbCapture::makeIndexDecode(kinds), L"'NONE',0,'RANGE',1,'O''HASH',2");
    const wchar_t* const noKinds[] = {nullptr};
    EXPECT_EQ(DbCapture::makeIndexDecode(noKinds), L"");

    // Zero is a normal element and -1 ends the list, so the 9 behind it must not appear in the
    // result.
    const int list[] = {5, 0, 3, -1, 9};
    EXPECT_EQ(DbCapture::makeIntList(list), (std::vector<int>{5, 0, 3}));
    // Duplicates stay: the 2 found in both lists appears twice.
    EXPECT_EQ(DbCapture::concatIntLists({1, 2}, {2, 3}), (std::vector<int>{1, 2, 2, 3}));
}

// An inner quote is left as it is, so A"B becomes "A"B", which is fit for a message but not for
// SQL. quoteIfNeeded leaves a text that already has its quotes alone, and still puts quotes round
// an empty one.
TEST(Quoting, quotesForMessagesWithoutEscaping)
{
    EXPECT_EQ(DbCapture::quoteIdentifier(L"A\"B"), L"\"A\"B\"");
    EXPECT_EQ(DbCapture::quoteQualifiedName(L"HR", L"EMP"), L"\"HR\".\"EMP\"");
    EXPECT_EQ(DbCapture::quoteIfNeeded(L"EMP"), L"\"EMP\"");
    EXPECT_EQ(DbCapture::quoteIfNeeded(L"\"Emp\""), L"\"Emp\"");
    EXPECT_EQ(DbCapture::quoteIfNeeded(L""), L"\"\"");
}

// An empty search text must change nothing. A plain find would match it at position 0 and put the
// replacement in front.
TEST(ReplaceFirst, replacesOnlyTheFirstOccurrence)
{
    EXPECT_EQ(DbCapture::replaceFirst(L"a-b-c", L"-", L"+="), L"a+=b-c");
    EXPECT_EQ(DbCapture::replaceFirst(L"abc", L"x", L"y"), L"abc");
    EXPECT_EQ(DbCapture::replaceFirst(L"abc", L"", L"y"), L"abc");
    EXPECT_EQ(DbCapture::replaceFirst(L"", L"a", L"y"), L"");
}

// The counts add up to 251, the same as the number of distinct names, so no name is listed twice.
// Width 0 is missing from the map, which means that each listed name has a known width.
TEST(CharsetWidths, holdTheCountsOfEveryWidth)
{
    std::map<int, int> counts;
    std::set<std::wstring> distinct;
    for (const std::wstring& name : DbCapture::charsetNames()) {
        ++counts[DbCapture::charsetWidth(name)];
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), 251U);
    EXPECT_EQ(counts, (std::map<int, int>{{-1, 38}, {1, 199}, {2, 12}, {4, 2}}));
}

// Names are matched with their case: al32utf8 gives 0, the same answer as an empty name. The value
// -1 is a real entry and must not be confused with that 0.
TEST(CharsetWidths, answerCharacterLengthByWidth)
{
    EXPECT_EQ(DbCapture::charsetWidth(L"AL32UTF8"), -1);
    EXPECT_EQ(DbCapture::charsetWidth(L"al32utf8"), 0);
    EXPECT_EQ(DbCapture::charsetWidth(L"HZ-GB-2312"), -1);
    EXPECT_EQ(DbCapture::charsetWidth(L"WE8ISO8859P1"), 1);
    EXPECT_EQ(DbCapture::charsetWidth(L"ZHT32TRISFIXED"), 4);
    EXPECT_EQ(DbCapture::charsetWidth(L""), 0);
    struct Case {
        const wchar_t* name;
        bool singleByteAnswer;
        bool expected;
    };
    // The flag decides only for the single-byte set WE8MSWIN1252, which returns it unchanged.
    // AL32UTF8 and the unknown name answer false although the flag is true, and the two
    // fixed-width sets answer true although it is false.
    for (const Case& c :
         {Case{L"AL32UTF8", true, false}, Case{L"UNKNOWN8", true, false}, Case{L"WE8MSWIN1252", true, true},
          Case{L"WE8MSWIN1252", false, false}, Case{L"AL16UTF16", false, true}, Case{L"ZHT32EUCFIXED", false, true}})
        EXPECT_EQ(DbCapture::isCharLengthCharset(c.name, c.singleByteAnswer), c.expected) << c.name;
}

// Codes run from 24 to 30, and 0 stands for anything else, including a TIME without precision or
// with its bracket left open.
TEST(DateTimeTypeCode, readsTheFamilyFromTextAndLength)
{
    struct Case {
        std::wstring text;
        int code;
    };
    for (const Case& c : {Case{L"TIMESTAMP(6) WITH LOCAL TIME ZONE", 28}, Case{L"TIMESTAMP(6) WITH TIME ZONE", 27},
                          Case{L"TIMESTAMP WITH TIME ZONE", 27}, Case{L"TIMESTAMP(6)", 26}, Case{L"TIME(6)", 24},
                          Case{L"TIME(6) WITH TIME ZONE", 25}, Case{L"INTERVAL YEAR(2) TO MONTH", 29},
                          Case{L"INTERVAL DAY(2) TO SECOND(6)", 30}, Case{L"TIME(6", 0}, Case{L"TIME", 0},
                          Case{L"INTERVAL", 0}, Case{L"VARCHAR2(10)", 0}}) {
        EXPECT_EQ(DbCapture::dateTimeTypeCode(c.text, c.text.size()), c.code) << narrow(c.text);
    }
    // The given length counts, not only the text: 33 is the length of "TIMESTAMP(6) WITH LOCAL
    // TIME ZONE", so even the bare word TIMESTAMP yields 28.
    EXPECT_EQ(DbCapture::dateTimeTypeCode(L"TIMESTAMP", 33), 28);
}

// Blanks, tabs and zero characters are cut from the end, then a line feed is added if the text
// does not already end with one. "END;\n \t" is cut to "END;\n" and gets no second one. Blanks
// before a final line feed stay, as do two final line feeds, and a text with nothing left remains
// empty.
TEST(NormalizeSourceText, endsTheTextWithExactlyOneLineFeed)
{
    struct Case {
        std::wstring text;
        std::wstring expected;
    };
    using namespace std::string_literals;
    // The s suffix matters for the cases with zero characters: a plain literal would end at the
    // first of them and the case would test something else.
    for (const Case& c : {Case{L"END;   ", L"END;\n"}, Case{L"   ", L""}, Case{L"", L""}, Case{L"END;\n", L"END;\n"},
                          Case{L"END;  \n", L"END;  \n"}, Case{L"END;\n\n", L"END;\n\n"}, Case{L"END;\n \t", L"END;\n"},
                          Case{L"END;\0\0"s, L"END;\n"}, Case{L"END; \0 \0"s, L"END;\n"}, Case{L"\0 \0"s, L""},
                          Case{L"A\r\n", L"A\r\n"}}) {
        std::wstring text = c.text;
        DbCapture::normalizeSourceText(text);
        EXPECT_EQ(text, c.expected);
    }
}

// Quoting 0 accepts only a bare name, 2 only a quoted one, and 1 either. The name may have up to
// 30 units, not counting its quotes.
TEST(PlainNotNullCheck, acceptsOneNameByQuotingMode)
{
    const std::wstring name30(30, L'C');
    const std::wstring name31(31, L'C');
    // Fifteen characters outside the basic plane are thirty UTF-16 units.
    std::wstring wide15;
    // Fifteen of these are just within the limit, because each counts as two units. One more
    // letter makes 31 and the name is refused.
    for (int i = 0; i < 15; ++i)
        wide15 += static_cast<wchar_t>(0x1F600);
    struct Case {
        std::wstring condition;
        bool plain[3]; ///< quoting 0, 1, 2
    };
    // The refused texts each break one rule: a quote inside the name, a missing closing quote, no
    // name at all, something after the condition, or lower-case keywords.
    for (const Case& c :
         {Case{L"ID IS NOT NULL", {true, true, false}}, Case{L"\"Id\" IS NOT NULL", {false, true, true}},
          Case{name30 + L" IS NOT NULL", {true, true, false}}, Case{name31 + L" IS NOT NULL", {false, false, false}},
          Case{L"\"" + name30 + L"\" IS NOT NULL", {false, true, true}},
          Case{L"\"" + name31 + L"\" IS NOT NULL", {false, false, false}},
          Case{wide15 + L" IS NOT NULL", {true, true, false}}, Case{wide15 + L"A IS NOT NULL", {false, false, false}},
          Case{L"\"A\"B\" IS NOT NULL", {false, false, false}}, Case{L"\"AB IS NOT NULL", {false, false, false}},
          Case{L"\" IS NOT NULL", {false, false, false}}, Case{L" IS NOT NULL", {false, false, false}},
          Case{L"ID IS NOT NULL AND ID > 0", {false, false, false}}, Case{L"ID is not null", {false, false, false}}}) {
        for (int quoting = 0; quoting < 3; ++quoting)
            EXPECT_EQ(DbCapture::isPlainNotNullCheck(c.condition, quoting), c.plain[quoting])
                << narrow(c.condition) << " quoting " << quoting;
    }
}

// The keyword and the word "wrapped" match in any case, and blanks may come first. White space
// must follow "wrapped", so a text that ends right there does not count. A quoted name may touch
// the word, but in "pwrapped" it is simply part of the name.
TEST(WrappedSource, recognisesTheHeaderOfWrappedUnits)
{
    struct Case {
        std::wstring text;
        const wchar_t* keyword;
        bool wrapped;
    };
    for (const Case& c :
         {Case{L"PACKAGE BODY pkg wrapped\na000000\n", L"PACKAGE BODY", true},
          Case{L"  package body Pkg WRAPPED \n", L"PACKAGE BODY", true},
          Case{L"PROCEDURE \"My Proc\"wrapped\n", L"PROCEDURE", true},
          Case{L"PROCEDURE p\n\twrapped\t", L"PROCEDURE", true}, Case{L"PROCEDURE p wrapped", L"PROCEDURE", false},
          Case{L"PROCEDURE p IS BEGIN NULL; END;", L"PROCEDURE", false},
          Case{L"FUNCTION f wrapped\n", L"PROCEDURE", false}, Case{L"PROCEDURE", L"PROCEDURE", false},
          Case{L"PROCEDURE p", L"PROCEDURE", false}, Case{L"PROCEDURE \"open wrapped\n", L"PROCEDURE", false},
          Case{L"PROCEDURE pwrapped\n", L"PROCEDURE", false}, Case{L"", L"PROCEDURE", false}})
        EXPECT_EQ(DbCapture::isWrappedSource(c.text.c_str(), c.text.size(), c.keyword), c.wrapped) << narrow(c.text);
    // Only the given length counts.
    const std::wstring text = L"PROCEDURE p wrapped\n";
    // One character less hides the final line feed. The buffer still holds it, so a true result
    // would mean that the function had read past the given length.
    EXPECT_FALSE(DbCapture::isWrappedSource(text.c_str(), text.size() - 1, L"PROCEDURE"));
}

} // namespace
