/*
 * Checks which pairs of texts count as different under a given option mask, through a table of
 * cases that all run through one parameterized test body. Each row supplies two texts, a mask and
 * the expected verdict, and the body asks for that verdict twice: once by the yes-or-no query and
 * once by a full comparison with the texts swapped. A separate test covers how the mask itself is
 * stored and read back. A new rule therefore normally needs only a new row, not a new test body.
 */
#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using diff::TextCompare;
using diff::TextLines;

// Short names for the option bits, combined with | in the table rows. The bits can interact: kSql
// also turns on kBlank, as the options test at the end pins down.
constexpr int kSql = TextCompare::kSqlSyntax;
constexpr int kComments = TextCompare::kIgnoreComments;
constexpr int kCase = TextCompare::kIgnoreCase;
constexpr int kIgnoreAll = TextCompare::kIgnoreAllSpace;
constexpr int kAmount = TextCompare::kIgnoreSpaceChange;
constexpr int kBlank = TextCompare::kIgnoreBlankLines;

struct VerdictCase {
    // Serves as both the test name suffix and the failure output, so it must be unique in the
    // table and hold only characters GoogleTest accepts in test names.
    const char* name;
    std::wstring oldText;
    std::wstring newText;
    // Zero sets no option, yet even then "a\nb" and "a\nb\n" are expected to be equal.
    int mask;
    bool differs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// VerdictCase. Failures then show the case name instead of a dump of the struct.
void PrintTo(const VerdictCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextCompareVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(TextCompareVerdictTest, decidesWhetherTheTextsDiffer)
{
    const VerdictCase& verdict = GetParam();
    TextLines oldLines(verdict.oldText);
    TextLines newLines(verdict.newText);
    // One const object serves both calls below, so both must remain callable on a const
    // TextCompare.
    const TextCompare compare(verdict.mask);
    EXPECT_EQ(compare.differs(oldLines, newLines), verdict.differs);
    // The same verdict from a full comparison, in either direction.
    diff::ChangeScript script;
    // The texts are swapped and the reverse argument is true, so a rule that treated old and new
    // text differently would fail here. The line objects are the ones already used by differs,
    // which must leave them fit for a second comparison.
    EXPECT_EQ(compare.compare(newLines, oldLines, script, true, false), verdict.differs);
}

const std::wstring kBody = L"begin\n  x := 1;\n  y := 2;\nend;\n";
// The four lines of kBody plus one empty line after the first assignment. The next constant puts a
// comment line in the same place, so each pair differs by exactly one inserted line.
const std::wstring kBodyWithEmptyLine = L"begin\n  x := 1;\n\n  y := 2;\nend;\n";
const std::wstring kBodyWithComment = L"begin\n  x := 1;\n  -- then y\n  y := 2;\nend;\n";

// Many rows come in pairs that change only the mask or one detail of the text, so that a failure
// points to a single rule. For example, an inserted line of three spaces still differs under
// kBlank alone, but not under kAmount | kBlank, where the spaces are ignored first and the line
// then counts as blank. Likewise "a b" against "ab" differs under kAmount, which needs a blank on
// both sides, but not under kIgnoreAll. When changing one row of a pair, check its partner too.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCompareVerdictTest,
    ::testing::Values(
        VerdictCase{"equalTexts", kBody, kBody, 0, false},
        VerdictCase{"emptyAgainstThreeLines", L"", L"a\nb\nc\n", 0, true},
        VerdictCase{"emptyAgainstOneEmptyLine", L"", L"\n", 0, false},
        VerdictCase{"missingFinalLineFeed", L"a\nb", L"a\nb\n", 0, false},
        VerdictCase{"missingFinalLineFeedAfterChange", L"a\nb", L"a\nc", 0, true},
        VerdictCase{"leadingAndTrailingSpaceUnderAmount", L"x\n  a b  \ny\n", L"x\na b\ny\n", kAmount, false},
        VerdictCase{"leadingAndTrailingSpaceUnderNone", L"x\n  a b  \ny\n", L"x\na b\ny\n", 0, true},
        VerdictCase{"twoBlanksAgainstOneUnderAmount", L"a  b\n", L"a b\n", kAmount, false},
        VerdictCase{"oneBlankAgainstNoneUnderAmount", L"a b\n", L"ab\n", kAmount, true},
        VerdictCase{"tabAgainstBlankUnderAmount", L"a\tb\n", L"a b\n", kAmount, false},
        VerdictCase{"twoBlanksAgainstOneUnderAll", L"a  b\n", L"a b\n", kIgnoreAll, false},
        VerdictCase{"oneBlankAgainstNoneUnderAll", L"a b\n", L"ab\n", kIgnoreAll, false},
        VerdictCase{"allWinsOverAmount", L"a b\n", L"ab\n", kIgnoreAll | kAmount, false},
        VerdictCase{"carriageReturnUnderAmount", L"a\r\nb\r\n", L"a\nb\n", kAmount, false},
        VerdictCase{"carriageReturnUnderAll", L"a\r\nb\r\n", L"a\nb\n", kIgnoreAll, false},
        VerdictCase{"carriageReturnExactly", L"a\r\nb\r\n", L"a\nb\n", 0, true},
        VerdictCase{"caseIgnored", L"x\nBegin\n", L"x\nBEGIN\n", kCase, false},
        VerdictCase{"caseExactly", L"x\nBegin\n", L"x\nBEGIN\n", 0, true},
        VerdictCase{"caseAndSpaceIgnored", L"Be gin\n", L"BEGIN\n", kCase | kIgnoreAll, false},
        VerdictCase{"insertedEmptyLineWithBlankBit", kBody, kBodyWithEmptyLine, kBlank, false},
        VerdictCase{"insertedEmptyLineWithoutBlankBit", kBody, kBodyWithEmptyLine, 0, true},
        VerdictCase{"insertedSpacesLineWithBlankBitOnly", kBody, L"begin\n  x := 1;\n   \n  y := 2;\nend;\n", kBlank,
                    true},
        VerdictCase{"insertedSpacesLineWithAmountAndBlankBit", kBody, L"begin\n  x := 1;\n   \n  y := 2;\nend;\n",
                    kAmount | kBlank, false},
        VerdictCase{"blankLinesBesideARealChange", kBody, L"begin\n\n  x := 3;\n\n  y := 2;\nend;\n", kBlank, true},
        VerdictCase{"ignoreSpansOneAgainstThreeBlanks", L"if a then\n  x y;\n", L"if a then\n  x   y;\n", kAmount,
                    false},
        VerdictCase{"ignoreSpansBlankAgainstNone", L"if a then\n  x y;\n", L"if a then\n  xy;\n", kAmount, true},
        VerdictCase{"sqlAddedCommentLineIgnored", kBody, kBodyWithComment, kSql | kComments, false},
        VerdictCase{"sqlAddedCommentLineCounts", kBody, kBodyWithComment, kSql, true},
        VerdictCase{"sqlAddedEmptyLine", kBody, kBodyWithEmptyLine, kSql, false},
        VerdictCase{"sqlKeywordCaseAndOperatorSpacing", L"IF a=b THEN\n  x:=1;\n", L"if a = b then\n  X := 1 ;\n", kSql,
                    false},
        VerdictCase{"sqlLiteralCase", L"x := 'abc';\n", L"x := 'ABC';\n", kSql, true},
        VerdictCase{"sqlQuotedIdentifierInUpperCaseIsAWord", L"select \"NAME\" from t;\n", L"select name from t;\n",
                    kSql, false},
        VerdictCase{"sqlQuotedIdentifierInMixedCase", L"select \"Name\" from t;\n", L"select name from t;\n", kSql,
                    true},
        VerdictCase{"sqlCommentTextCountsWithSpacing", L"x; -- a b\n", L"x; -- a  b\n", kSql, true},
        VerdictCase{"sqlBlockCommentOpenedInPrefixIgnored", L"/* start\nfoo\n*/ x;\n", L"/* start\nbar\n*/ x;\n",
                    kSql | kComments, false},
        VerdictCase{"sqlBlockCommentOpenedInPrefixCounts", L"/* start\nfoo\n*/ x;\n", L"/* start\nFOO\n*/ x;\n", kSql,
                    true},
        VerdictCase{"sqlExponentPlusDropped", L"x := 1e+5;\n", L"x := 1E5;\n", kSql, false},
        VerdictCase{"sqlTrailingZeroCounts", L"x := 1.5;\n", L"x := 1.50;\n", kSql, true},
        VerdictCase{"sqlBlankLineInsideLiteral", L"x := 'a\nb';\n", L"x := 'a\n\nb';\n", kSql, true},
        VerdictCase{"sqlBlankLineInsideLiteralIgnoringComments", L"x := 'a\nb';\n", L"x := 'a\n\nb';\n",
                    kSql | kComments, true},
        VerdictCase{"sqlLiteralAgainstCodeOfSameText", L"x := 'a\nb c\n';\n", L"x := 'a'\nb c\n';\n", kSql, true},
        VerdictCase{"sqlCommentOnlyLineChanged", L"a;\n/* one */\nb;\n", L"a;\n/* two */\nb;\n", kSql | kComments,
                    false}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

TEST(TextCompareOptionsTest, sqlSyntaxAlwaysIgnoresBlankLines)
{
    TextCompare compare(TextCompare::kSqlSyntax);
    // The constructor was given kSql only, so the blank-line bit read back here was added by the
    // class.
    EXPECT_EQ(compare.getOptions(), kSql | kBlank);
    compare.setOptions(kAmount);
    // Setting options replaces the whole mask: the blank-line bit that came with kSql must not
    // linger once kSql is gone.
    EXPECT_EQ(compare.getOptions(), kAmount);
    compare.setOptions(kSql | kComments);
    // The setter has to add the bit as the constructor does, and keep the other bits passed with
    // it.
    EXPECT_EQ(compare.getOptions(), kSql | kComments | kBlank);
    EXPECT_TRUE(compare.getIgnorePatterns().empty());
}

} // namespace
