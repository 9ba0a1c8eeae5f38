/*
 * Pins down the canonical form that normalizeSqlText gives to SQL text, so that two spellings of
 * one expression can be compared as strings. One table fixes exact outputs. A second fixes a
 * relation instead: normalizing with a rename map must equal normalizing a text that already has
 * the mapped names written in it. The last table tests isSimpleName and appendNameToken, which
 * decide whether a name is written bare or quoted and whether a blank goes before it.
 */
#include "delta/NormalizeSqlText.h"

#include "foundation/transcode/LenientUtf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using orvo::delta::normalizeSqlText;
using orvo::sql::Identifier;

// The key is the name found in the text and the value is the name written in its place.
const IdentMap kNewColToOldCol{{Identifier(L"NEWCOL"), Identifier(L"OLDCOL")}};

struct NormalizeCase {
    std::string name;
    std::wstring text;
    // Governs bare words only. A quoted name is looked up whenever there is a map, even with this
    // set to false.
    bool mapWords;
    // May be null, which means that nothing is renamed. The rows point at a namespace-scope map,
    // which outlives the tests.
    const IdentMap* renames;
    std::wstring expected;
};

void PrintTo(const NormalizeCase& param, std::ostream* out)
{
    *out << param.name;
}

class NormalizeSqlTextTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeSqlTextTest, givesTheCanonicalForm)
{
    const NormalizeCase& param = GetParam();
    const std::wstring result = normalizeSqlText(param.text, param.mapWords, param.renames);
    // The message repeats the result as UTF-8, because the values compared are wide strings.
    EXPECT_EQ(result, param.expected) << transcode::toUtf8Lenient(result);
}

// A blank survives only before some numbers: "C BETWEEN 1 AND 10" gives "CBETWEEN1AND 10". Both
// numbers follow a word, but only the 10 has an earlier number before it, so the blank does not
// depend on the preceding token alone. After an operator or parenthesis there is none, as in
// "XIN(1,-2)+3". An unterminated literal stays open, whereas an unterminated quoted name gets its
// closing quote. Bare words are looked up in upper case, quoted names exactly as written, so
// "newcol" in quotes is not renamed.
INSTANTIATE_TEST_SUITE_P(
    Normalize, NormalizeSqlTextTest,
    ::testing::Values(
        NormalizeCase{"empty", L"", false, nullptr, L""},
        NormalizeCase{"onlyWhiteSpaceAndComments", L" \t-- note\n /* block */ \r\n", false, nullptr, L""},
        NormalizeCase{"nulIsSkipped", std::wstring(L"A\0=\0 1", 6), false, nullptr, L"A=1"},
        NormalizeCase{"spacingAndCaseDoNotCount", L"  sal  >=  Comm ", false, nullptr, L"SAL>=COMM"},
        NormalizeCase{"adjacentWordsRunTogether", L"col is not null", false, nullptr, L"COLISNOTNULL"},
        NormalizeCase{"twoNumbersKeepOneBlank", L"1    2", false, nullptr, L"1 2"},
        NormalizeCase{"numberAfterParenthesisAndOperator", L"X IN ( 1 , -2 ) + 3", false, nullptr, L"XIN(1,-2)+3"},
        NormalizeCase{"wordAfterNumberGetsNoBlank", L"C BETWEEN 1 AND 10", false, nullptr, L"CBETWEEN1AND 10"},
        NormalizeCase{"exponentKeepsItsSign", L"1e+5 + 2.5E-3 + 7e2", false, nullptr, L"1E+5+2.5E-3+7E2"},
        NormalizeCase{"exponentThenLineComment", L"1e--note\n+ 2", false, nullptr, L"1E+2"},
        NormalizeCase{"exponentHyphenAtTheEnd", L"1e-", false, nullptr, L"1E-"},
        NormalizeCase{"otherScriptDigits", L"X = \u0661\u0662.\u0663", false, nullptr, L"X=12.3"},
        NormalizeCase{"literalKeptExactly", L"x = 'Ab  ''c''' and y", false, nullptr, L"X='Ab  ''c'''ANDY"},
        NormalizeCase{"unterminatedLiteral", L"x = 'ab  c", false, nullptr, L"X='ab  c"},
        NormalizeCase{"quotedNameNeedingQuotes", L"\"my col\" > \"Mixed\"", false, nullptr, L"\"my col\">\"Mixed\""},
        NormalizeCase{"quotedSimpleNameLosesQuotes", L"\"NAME_1\" = name_1", false, nullptr, L"NAME_1=NAME_1"},
        NormalizeCase{"unterminatedQuotedName", L"X = \"a b", false, nullptr, L"X=\"a b\""},
        NormalizeCase{"lineCommentAtTheEnd", L"X > 0 -- tail", false, nullptr, L"X>0"},
        NormalizeCase{"blockCommentBeforeWord", L"A AND/*c*/B", false, nullptr, L"AANDB"},
        NormalizeCase{"unterminatedBlockComment", L"A /* open", false, nullptr, L"A"},
        NormalizeCase{"trailingHyphen", L"A -", false, nullptr, L"A-"},
        NormalizeCase{"trailingSlash", L"A /", false, nullptr, L"A/"},
        NormalizeCase{"otherCharacters", L"A \\ `B` _c", false, nullptr, L"A\\`B`_C"},
        NormalizeCase{"mappedWord", L"newcol > 0", true, &kNewColToOldCol, L"OLDCOL>0"},
        NormalizeCase{"wordsNotMappedWithoutMapWords", L"newcol > 0", false, &kNewColToOldCol, L"NEWCOL>0"},
        NormalizeCase{"quotedNameMappedWithoutMapWords", L"\"NEWCOL\" > 0", false, &kNewColToOldCol, L"OLDCOL>0"},
        NormalizeCase{"quotedNameLookupIsExact", L"\"newcol\" > 0", true, &kNewColToOldCol, L"\"newcol\">0"},
        NormalizeCase{"nothingMappedWithoutMap", L"\"NEWCOL\" > newcol", true, nullptr, L"NEWCOL>NEWCOL"}),
    [](const ::testing::TestParamInfo<NormalizeCase>& info) { return info.param.name; });

// Holds two texts rather than an expected output, so these rows stay valid if the canonical form
// changes, as long as both routes change alike.
struct RenameCase {
    std::string name;
    std::wstring reference;
    // Held by value, so that a row can build its own map in place.
    IdentMap renames;
    /// The reference text with each mapped name written in its place.
    std::wstring substituted;
};

void PrintTo(const RenameCase& param, std::ostream* out)
{
    *out << param.name;
}

class NormalizeWithRenamesTest : public ::testing::TestWithParam<RenameCase> {};

// A renamed word must be spaced and quoted just as the same word would be if it stood in the text.
// If the two routes treated blanks differently, a check constraint whose column was merely renamed
// would show up as changed.
TEST_P(NormalizeWithRenamesTest, mappingEqualsWritingTheMappedNameInTheText)
{
    const RenameCase& param = GetParam();
    const std::wstring mapped = normalizeSqlText(param.reference, true, &param.renames);
    const std::wstring written = normalizeSqlText(param.substituted, true, nullptr);
    EXPECT_EQ(mapped, written) << transcode::toUtf8Lenient(mapped) << " against " << transcode::toUtf8Lenient(written);
}

// Z occurs in none of the texts, so its row shows that the mere presence of a map must not alter
// the spacing of words that are not renamed.
const IdentMap kOtherRename{{Identifier(L"Z"), Identifier(L"Y")}};

// The rows put the renamed word after a keyword, a number, an operator and a parenthesis, since
// what comes before a token can decide whether a blank is written. Where the new name needs
// quotes, as with old col, the other text has to spell it in quotes to match.
INSTANTIATE_TEST_SUITE_P(
    Normalize, NormalizeWithRenamesTest,
    ::testing::Values(
        RenameCase{"unmappedWordsAfterANumber", L"C BETWEEN 1 AND 10", kOtherRename, L"C BETWEEN 1 AND 10"},
        RenameCase{"renamedAfterAKeyword", L"A = 1 AND NEWCOL > 0", kNewColToOldCol, L"A = 1 AND OLDCOL > 0"},
        RenameCase{"renamedAfterANumber", L"X > 1 NEWCOL", kNewColToOldCol, L"X > 1 OLDCOL"},
        RenameCase{"renamedAfterAnOperator", L"A+NEWCOL*2 > 0", kNewColToOldCol, L"A+OLDCOL*2 > 0"},
        RenameCase{"renamedAfterAParenthesis", L"NVL(NEWCOL, 0) IN (1, 2)", kNewColToOldCol,
                   L"NVL(OLDCOL, 0) IN (1, 2)"},
        RenameCase{"renamedFirstBeforeANumber", L"NEWCOL BETWEEN 1 AND 10", kNewColToOldCol,
                   L"OLDCOL BETWEEN 1 AND 10"},
        RenameCase{"lowerCaseWordRenamed", L"newcol IS NOT NULL AND 5 < newcol", kNewColToOldCol,
                   L"OLDCOL IS NOT NULL AND 5 < OLDCOL"},
        RenameCase{"renamedToANameNeedingQuotes", L"A > 1 AND NEWCOL IS NOT NULL",
                   IdentMap{{Identifier(L"NEWCOL"), Identifier(L"old col")}}, L"A > 1 AND \"old col\" IS NOT NULL"},
        RenameCase{"quotedNameRenamed", L"2 \"NEWCOL\" 3 > \"NEWCOL\"", kNewColToOldCol,
                   L"2 \"OLDCOL\" 3 > \"OLDCOL\""},
        RenameCase{"quotedNameRenamedToANameNeedingQuotes", L"1 \"NEWCOL\" 2",
                   IdentMap{{Identifier(L"NEWCOL"), Identifier(L"Old")}}, L"1 \"Old\" 2"}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

TEST(NormalizeSqlTextTest, bothSidesOfARenamedCheckAgree)
{
    // The working side is normalised without a map, the reference side with its column renames.
    EXPECT_EQ(normalizeSqlText(L"A = 1 AND NEWCOL > 0", true, &kNewColToOldCol),
              normalizeSqlText(L"a = 1 and oldcol > 0", true, nullptr));
    // No column here is in the map, yet one side has a map and the other has none. The blank
    // before 10 must come out the same on both.
    EXPECT_EQ(normalizeSqlText(L"C BETWEEN 1 AND 10", true, &kNewColToOldCol),
              normalizeSqlText(L"C BETWEEN 1 AND 10", true, nullptr));
}

// One call of appendNameToken, with the state of its glued flag before and after. When glued is
// true, a simple name is appended without a blank in front.
struct NameTokenCase {
    std::string name;
    std::wstring token;
    bool glued;
    bool simple;
    std::wstring appended;
    bool gluedAfter;
};

void PrintTo(const NameTokenCase& param, std::ostream* out)
{
    *out << param.name;
}

class AppendNameTokenTest : public ::testing::TestWithParam<NameTokenCase> {};

// The output starts as X, which shows that the token is appended and that earlier text is kept.
// The glued flag is passed by reference, and the call leaves in it the state for the next token.
TEST_P(AppendNameTokenTest, appendsSimpleNamesBareAndOthersQuoted)
{
    const NameTokenCase& param = GetParam();
    const orvo::util::TextRange range(param.token);
    EXPECT_EQ(orvo::delta::isSimpleName(range), param.simple);
    bool glued = param.glued;
    std::wstring out = L"X";
    orvo::delta::appendNameToken(glued, out, Identifier(param.token));
    EXPECT_EQ(out, L"X" + param.appended);
    EXPECT_EQ(glued, param.gluedAfter);
}

// A simple name gets a blank in front unless glued is set, and leaves glued false: EMP becomes "
// EMP". A quoted name gets no blank even when glued is false, and leaves it true. A simple name
// starts with an upper-case letter, which need not be ASCII, and may go on with digits,
// underscore, $ and #. The empty name is not simple and is written as two quotes.
INSTANTIATE_TEST_SUITE_P(Names, AppendNameTokenTest,
                         ::testing::Values(NameTokenCase{"simpleGlued", L"A1_$#", true, true, L"A1_$#", false},
                                           NameTokenCase{"simpleNotGlued", L"EMP", false, true, L" EMP", false},
                                           NameTokenCase{"empty", L"", false, false, L"\"\"", true},
                                           NameTokenCase{"lowerCase", L"Emp", false, false, L"\"Emp\"", true},
                                           NameTokenCase{"digitFirst", L"1A", true, false, L"\"1A\"", true},
                                           NameTokenCase{"underscoreFirst", L"_A", true, false, L"\"_A\"", true},
                                           NameTokenCase{"blank", L"A B", false, false, L"\"A B\"", true},
                                           NameTokenCase{"nonAsciiUpper", L"\u00C4X", false, true, L" \u00C4X", false}),
                         [](const ::testing::TestParamInfo<NameTokenCase>& info) { return info.param.name; });

} // namespace
