// File names of the schema report: escaping identifiers and building names in the output folder.
#include "reports/ReportFileNames.h"

#include "foundation/sql/Identifier.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

using orvo::escapeNameForFile;
using orvo::makeReportFileName;

// The name becomes the suffix of the generated test name, so it has to be unique in the table and
// made of letters, digits and underscores. The other two are std::wstring rather than pointers so
// that a case can hold a NUL character.
struct EscapeCase {
    const char* name;
    std::wstring identifier;
    std::wstring expected;
};

class EscapeNameForFile : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeNameForFile, writesEachCodeUnitByTheTable)
{
    EXPECT_EQ(escapeNameForFile(orvo::sql::Identifier(GetParam().identifier)), GetParam().expected);
}

// A lower-case letter gets a tilde in front, so "Emp" becomes "E~m~p" while "EMP" stays as it is,
// and the two differ by more than case. Other escaped units give their decimal code: U+00C9 is
// 201, hence "&#201;". U+1F600 is written as its surrogates 0xD83D and 0xDE00, hence
// "&#55357;&#56832;". The tilde and the ampersand are escaped themselves, so an escape cannot be
// confused with a plain character. The cases for 0x7F and 0x80 mark both sides of the limit above
// which units are escaped.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeNameForFile,
    ::testing::Values(EscapeCase{"LowerCaseLetters", L"Emp", L"E~m~p"}, EscapeCase{"AllLowerCase", L"az", L"~a~z"},
                      EscapeCase{"Solidus", L"Emp/1", L"E~m~p&#47;1"},
                      EscapeCase{"FullStopTheSeparator", L"A.B", L"A&#46;B"},
                      EscapeCase{"LatinCapitalEWithAcute", L"\u00C9", L"&#201;"},
                      EscapeCase{"SupplementaryGivesBothSurrogates", L"\U0001F600", L"&#55357;&#56832;"},
                      EscapeCase{"QuotationMark", L"\"", L"&quote;"}, EscapeCase{"Ampersand", L"&", L"&amp;"},
                      EscapeCase{"Asterisk", L"*", L"&#42;"}, EscapeCase{"Colon", L":", L"&#58;"},
                      EscapeCase{"LessThan", L"<", L"&lt;"}, EscapeCase{"GreaterThan", L">", L"&gt;"},
                      EscapeCase{"QuestionMark", L"?", L"&#63;"}, EscapeCase{"ReverseSolidus", L"\\", L"&#92;"},
                      EscapeCase{"VerticalLine", L"|", L"&#124;"}, EscapeCase{"Tilde", L"~", L"&#126;"},
                      EscapeCase{"ControlCharacters", std::wstring(L"\x01\t\x1F", 3), L"&#1;&#9;&#31;"},
                      EscapeCase{"NulCharacter", std::wstring(1, L'\0'), L"&#0;"},
                      EscapeCase{"PrintableAsciiKept", L" !#$%'()+,-;=@[]^_`{}AZ09", L" !#$%'()+,-;=@[]^_`{}AZ09"},
                      EscapeCase{"DeleteKept", L"\x7F", L"\x7F"},
                      EscapeCase{"FirstUnitAboveAscii", L"\u0080", L"&#128;"},
                      EscapeCase{"LastBmpUnit", L"\uFFFF", L"&#65535;"}, EscapeCase{"Empty", L"", L""}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

/// A base kept within the limit ends with "~" and sixteen upper-case hexadecimal digits.
bool endsWithHash(const std::wstring& base)
{
    // 17 is the tilde plus the sixteen digits. The length is tested first because the subtraction
    // is unsigned and would wrap around for a shorter base.
    if (base.size() < 17 || base[base.size() - 17] != L'~')
        return false;
    // The search starts at the first digit and runs to the end, so a lower-case hexadecimal digit
    // fails too.
    return base.find_first_not_of(L"0123456789ABCDEF", base.size() - 16) == std::wstring::npos;
}

struct LongNameCase {
    const char* name;
    std::wstring owner;
    std::wstring identifier;
};

class LongObjectNames : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongObjectNames, fitTheLimitWithAHashAndNeverCutAnEscape)
{
    const orvo::sql::Identifier owner(GetParam().owner);
    const orvo::sql::Identifier name(GetParam().identifier);
    const std::wstring base = orvo::objectFileBase(L"tab", owner, name);
    // The uncut base is rebuilt here by hand, to compare the shortened one against it.
    const std::wstring whole = L"tab." + escapeNameForFile(owner) + L"." + escapeNameForFile(name);
    // If a case fitted the limit, nothing would be cut and the checks below would test nothing. It
    // also makes the index into the whole base below valid, since the kept part is shorter than
    // the limit.
    ASSERT_GT(whole.size(), orvo::kMaxReportFileBase);
    EXPECT_LE(base.size(), orvo::kMaxReportFileBase);
    ASSERT_TRUE(endsWithHash(base)) << QString::fromStdWString(base).toStdString();
    const std::wstring kept = base.substr(0, base.size() - 17);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(whole.rfind(kept, 0), 0u);
    // The cut lies between two escapes: the rest of the whole base starts one.
    const wchar_t next = whole[kept.size()];
    // A tilde starts a lower-case letter, an ampersand starts an entity, and a capital stands for
    // itself. A digit, "#" or ";" here would mean that an entity such as "&#201;" had been split.
    EXPECT_TRUE(next == L'~' || next == L'&' || (next >= L'A' && next <= L'Z'));
    // With ".htm" and the ".<name>.<pid>.XXXXXX" of a replacement beside it, within 255 bytes.
    EXPECT_LE(1 + base.size() + 4 + 1 + 8 + 1 + 6, 255u);
    EXPECT_EQ(orvo::objectFileBase(L"tab", owner, name), base);
}

// The cases differ in how wide a character becomes: one unit for a capital, two for a lower-case
// letter, six for "&#201;". The whole bases have 261, 263, 775 and 392 units, so the cut meets
// each kind of escape.
INSTANTIATE_TEST_SUITE_P(
    OfOneHundredTwentyEightCharacters, LongObjectNames,
    ::testing::Values(LongNameCase{"UpperCaseOwnerAndName", std::wstring(128, L'S'), std::wstring(128, L'E')},
                      LongNameCase{"LowerCase", L"HR", std::wstring(128, L'e')},
                      LongNameCase{"NonAscii", L"HR", std::wstring(128, L'\u00C9')},
                      LongNameCase{"Mixed", L"HR",
                                   std::wstring(42, L'e') + std::wstring(43, L'\u00C9') + std::wstring(43, L'E')}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) { return std::string(info.param.name); });

TEST(FitReportFileBase, keepsAFittingBaseAndTellsLongNamesApartByTheirEnds)
{
    // Exactly at the limit is still a fit, so the base comes back unchanged and without a hash.
    const std::wstring fitting(orvo::kMaxReportFileBase, L'A');
    EXPECT_EQ(orvo::fitReportFileBase(fitting), fitting);
    const orvo::sql::Identifier schema(std::wstring(128, L's'));
    EXPECT_TRUE(endsWithHash(orvo::summaryFileBase(L"schema", schema)));
    // The owner alone escapes to 256 units, so the cut falls inside it and both kept parts are
    // equal. Only a hash taken over the whole base can still show the differing last character.
    EXPECT_NE(orvo::objectFileBase(L"tab", schema, orvo::sql::Identifier(std::wstring(127, L'x') + L"1")),
              orvo::objectFileBase(L"tab", schema, orvo::sql::Identifier(std::wstring(127, L'x') + L"2")));
}

TEST(FitReportFileBase, aLaterAttemptGivesAnotherCutNameOfTheSameShape)
{
    const std::wstring whole = L"tab." + std::wstring(300, L'E');
    const std::wstring first = orvo::fitReportFileBase(whole);
    // The attempt number enters the hash only. That lets a second long name with the same cut and
    // the same hash move on to another file name.
    const std::wstring second = orvo::fitReportFileBase(whole, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(endsWithHash(second));
    // All but the sixteen digits must agree, the tilde included.
    EXPECT_EQ(first.substr(0, first.size() - 16), second.substr(0, second.size() - 16));
    // A name that fits has no other form.
    EXPECT_EQ(orvo::fitReportFileBase(L"tab.HR.EMP", 1), L"tab.HR.EMP");
}

// A slash is added only where the folder lacks one, and an empty folder gives a bare relative name
// instead of one at the root. The extension defaults to ".xml"; an empty one adds nothing, not
// even a dot.
TEST(MakeReportFileName, joinsFolderBaseAndExtension)
{
    EXPECT_EQ(makeReportFileName(L"/out", L"contents"), L"/out/contents.xml");
    EXPECT_EQ(makeReportFileName(L"/out/", L"tab-summary.HR", L".htm"), L"/out/tab-summary.HR.htm");
    EXPECT_EQ(makeReportFileName(L"", L"contents", L".htm"), L"contents.htm");
    EXPECT_EQ(makeReportFileName(L"/out", L"x", L""), L"/out/x");
}

} // namespace
