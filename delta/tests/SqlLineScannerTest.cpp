/*
 * Runs single lines of SQL through SqlLineScanner and checks two results: the normal form it
 * writes and the state it hands to the next line. Each table row gives a line, the state it starts
 * in and whether comments are ignored, and one parameterized test body runs them all. Rows with a
 * nonzero start state stand for the second line of a construct that an earlier row left open. A
 * separate test passes a range of several lines to stateAfter to check that the state is carried
 * across line ends.
 */
#include "delta/diff/SqlLineScanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using diff::SqlLineScanner;

// One line and its expected outcome. In the rows below, state 0 means nothing is open, 1 an open
// literal, 2 an open quoted identifier and 4 an open block comment.
struct ScanCase {
    const char* name;
    std::wstring line;
    int startState;
    bool ignoreComments;
    /// The normal form with U+0000 shown as "{0}".
    std::wstring form;
    int nextState;
};

// An expected form written as a plain literal would be cut at its first U+0000 when converted to
// std::wstring, so the visible "{0}" is compared instead.
std::wstring shown(const std::wstring& form)
{
    std::wstring out;
    for (const wchar_t ch : form) {
        if (ch == L'\0')
            out += L"{0}";
        else
            out += ch;
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanCase; failures then show the case name.
void PrintTo(const ScanCase& c, std::ostream* out)
{
    *out << c.name;
}

class SqlLineScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SqlLineScannerTest, writesTheNormalFormAndTheNextState)
{
    const ScanCase& scan = GetParam();
    // The old content proves that normalize replaces the string rather than appending to it, even
    // when the result is empty, as in blankLineInsideLiteral.
    std::wstring form = L"left over";
    const int next = SqlLineScanner::normalize(scan.line.c_str(), scan.startState, scan.ignoreComments, form);
    EXPECT_EQ(shown(form), scan.form);
    EXPECT_EQ(next, scan.nextState);
}

// A word gets a leading quote and upper case, a number a leading U+0000. A quoted identifier gets
// the same marker and loses its closing quote, so "NAME" and name give the same form while "Name"
// stays distinct. Both 1e+5 and 1E5 become {0}1E5, but 1.50 keeps its last zero.
INSTANTIATE_TEST_SUITE_P(
    Lines, SqlLineScannerTest,
    ::testing::Values(ScanCase{"wordsUpperCasedWithMarkers", L"select Name_1$# from t\n", 0, false,
                               L"\"SELECT\"NAME_1$#\"FROM\"T", 0},
                      ScanCase{"quotedIdentifierLikeWord", L"\"NAME\" x\n", 0, false, L"\"NAME\"X", 0},
                      ScanCase{"quotedIdentifierKeepsCase", L"\"Name\"\n", 0, false, L"\"Name", 0},
                      ScanCase{"operatorsWithoutSpacing", L"IF a = b THEN\n", 0, false, L"\"IF\"A=\"B\"THEN", 0},
                      ScanCase{"numbersExponentPlusDropped", L"1e+5 1E5 1.50 2e-3\n", 0, false,
                               L"{0}1E5{0}1E5{0}1.50{0}2E-3", 0},
                      ScanCase{"exponentMinusBeforeLineComment", L"1e--c\n", 0, false, L"{0}1E--c", 0},
                      ScanCase{"exponentMinusBeforeIgnoredComment", L"1e--c\n", 0, true, L"{0}1E", 0},
                      ScanCase{"digitsOfAnyScript", L"\u0661\u0662.\u0663\n", 0, false, L"{0}12.3", 0},
                      ScanCase{"lineCommentKeptAsItStands", L"a -- x  y\n", 0, false, L"\"A-- x  y", 0},
                      ScanCase{"lineCommentIgnored", L"a -- x  y\n", 0, true, L"\"A", 0},
                      ScanCase{"singleHyphenAndSlash", L"a-b/c\n", 0, false, L"\"A-\"B/\"C", 0},
                      ScanCase{"blockCommentWithoutItsOpening", L"a /* c */ b\n", 0, false, L"\"A c */\"B", 0},
                      ScanCase{"blockCommentIgnored", L"a /* c */ b\n", 0, true, L"\"A\"B", 0},
                      ScanCase{"blockCommentOpenAtLineEnd", L"a /* c\n", 0, false, L"\"A c", 4},
                      ScanCase{"blockCommentStarIsNotItsEnd", L"/*/ x\n", 0, false, L"/ x", 4},
                      ScanCase{"blockCommentContinued", L"c */ b\n", 4, false, L"c */\"B", 0},
                      ScanCase{"blockCommentContinuedIgnored", L"c */ b\n", 4, true, L"\"B", 0},
                      ScanCase{"blockCommentStillOpen", L"only text\n", 4, true, L"", 4},
                      ScanCase{"literalOpenAtLineEnd", L"x := 'ab \n", 0, false, L"\"X:='ab ", 1},
                      ScanCase{"literalContinued", L"cd' y\n", 1, false, L"cd'\"Y", 0},
                      ScanCase{"literalDoubledQuoteDoesNotClose", L"'it''s' x\n", 0, false, L"'it''s'\"X", 0},
                      ScanCase{"literalDoubledQuoteAtLineEnd", L"'it''\n", 0, false, L"'it''", 1},
                      ScanCase{"literalKeepsCase", L"'abc'\n", 0, false, L"'abc'", 0},
                      ScanCase{"blankLineInsideLiteral", L"\n", 1, false, L"", 1},
                      ScanCase{"quotedIdentifierOpen", L"\"ab\n", 0, false, L"\"ab", 2},
                      ScanCase{"quotedIdentifierContinued", L"c\" d\n", 2, false, L"c\"D", 0},
                      ScanCase{"caselessLetterStartsAWord", L"a\u4e00b\n", 0, false, L"\"A\"\u4e00B", 0},
                      ScanCase{"supplementaryLetterIsNoLetter", L"a\U0001D400b\n", 0, false, L"\"A\U0001D400\"B", 0},
                      ScanCase{"carriageReturnIsWhiteSpace", L"a\r\n", 0, false, L"\"A", 0}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(SqlLineScannerStateTest, carriesTheStateOverSeveralLines)
{
    const std::wstring text = L"a := 'x\n\ny' /* c\nd\n";
    // The first 8 characters are a := 'x with its line end, so this range stops while the literal
    // is still open.
    EXPECT_EQ(SqlLineScanner::stateAfter(text.data(), text.data() + 8, 0, true), SqlLineScanner::kInLiteral);
    // Over the whole text the blank line keeps the literal open, y' closes it, and the comment
    // opened after it is still open past the line with d.
    EXPECT_EQ(SqlLineScanner::stateAfter(text.data(), text.data() + text.size(), 0, true),
              SqlLineScanner::kInBlockComment);
}

} // namespace
