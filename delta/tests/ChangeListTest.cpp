/*
 * Checks which changes a comparison lists, how changes are summed into a hunk, and whether large
 * reordered texts still give a valid script. The first suite compares small texts, and a few long
 * ones, with an exact expected list. The hunk tests walk and relink the script's list by hand. The
 * last suite has no expected list: it generates texts with fixed seeds and checks that the lines
 * outside the changes are the same on both sides.
 */
#include "TestText.h"

#include "delta/diff/Hunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using diff::ChangeScript;
using diff::Hunk;
using diff::TextCompare;
using diff::TextLines;
using difftest::describeChanges;

// Lines run from `first` to first + count - 1, so two calls with adjoining ranges give the same
// text as one call over both.
std::wstring numberedLines(int first, int count, const wchar_t* stem)
{
    std::wstring text;
    for (int index = first; index < first + count; ++index)
        text += stem + std::to_wstring(index) + L"\n";
    return text;
}

struct ChangeCase {
    const char* name;
    std::wstring oldText;
    std::wstring newText;
    int mask;
    bool reverse;
    std::string changes;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChangeListTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeListTest, listsTheChanges)
{
    const ChangeCase& change = GetParam();
    EXPECT_EQ(describeChanges(change.oldText, change.newText, change.mask, change.reverse), change.changes);
}

// Where a change could sit in several places, the cases fix which one is listed. In s k x y x y t
// the block x y occurs twice; the common suffix x y t is taken first, so the earlier block is
// deleted, (2,2,2,0). With T against U at the end there is no common suffix, and the deletion
// slides down to join that change, (4,3,4,1). An empty text counts as one blank line, hence one
// deleted line against three inserted.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChangeListTest,
    ::testing::Values(
        ChangeCase{"equalTextsGiveNoChange", L"a\nb\n", L"a\nb\n", 0, false, "prefix=2"},
        ChangeCase{"emptyAgainstThreeLines", L"", L"a\nb\nc\n", 0, false, "prefix=0 (0,1,0,3)"},
        ChangeCase{"blockInsertedIntoLongText", numberedLines(0, 1000, L"line "),
                   numberedLines(0, 500, L"line ") + numberedLines(0, 3, L"new ") + numberedLines(500, 500, L"line "),
                   0, false, "prefix=500 (0,0,0,3)"},
        ChangeCase{"forwardOrderStartsNearestTheStart", L"a\nb\nc\nd\ne\n", L"a\nX\nc\nd\nY\n", 0, false,
                   "prefix=1 (0,1,0,1) (3,1,3,1)"},
        ChangeCase{"reverseOrderStartsNearestTheEnd", L"a\nb\nc\nd\ne\n", L"a\nX\nc\nd\nY\n", 0, true,
                   "prefix=1 (3,1,3,1) (0,1,0,1)"},
        ChangeCase{"partialLineAtSuffixStartIsCompared", L"a\nb\n", L"a\nXb\n", 0, false, "prefix=1 (0,1,0,1)"},
        ChangeCase{"identicalLineLandsAtTheLatestPlace", L"a\n x\n x\nb\n", L"a\nx\nb\n",
                   TextCompare::kIgnoreSpaceChange, false, "prefix=1 (1,1,1,0)"},
        ChangeCase{"movedLineJoinsTheCorrespondingChange", L"A\nx\nx\nB\n", L"C\nx\nx\nx\nD\n", 0, false,
                   "prefix=0 (0,1,0,1) (3,1,3,2)"},
        ChangeCase{"commonSuffixIsTakenBeforeAnyShift", L"s\nk\nx\ny\nx\ny\nt\n", L"S\nk\nx\ny\nt\n", 0, false,
                   "prefix=0 (0,1,0,1) (2,2,2,0)"},
        ChangeCase{"blockOfIdenticalLinesSlidesDownIntoTheNextChange", L"s\nk\nx\ny\nx\ny\nT\n", L"S\nk\nx\ny\nU\n", 0,
                   false, "prefix=0 (0,1,0,1) (4,3,4,1)"},
        ChangeCase{
            "lineOfAClassTheOtherLacks", numberedLines(0, 40, L"l") + L"only old\n" + numberedLines(40, 40, L"l"),
            numberedLines(0, 40, L"l") + L"only new\n" + numberedLines(40, 40, L"l"), 0, false, "prefix=40 (0,1,0,1)"},
        ChangeCase{
            "uniqueLinesBetweenRepeatedOnes",
            L"x\n" + std::wstring(200, L'a') + L"\n" + numberedLines(0, 30, L"") + L"u\n" + numberedLines(0, 30, L""),
            L"y\n" + std::wstring(200, L'a') + L"\n" + numberedLines(0, 30, L"") + L"v\n" + numberedLines(0, 30, L""),
            0, false, "prefix=0 (0,1,0,1) (32,1,32,1)"},
        // 800 lines apart, beyond the search's cost limit: the block leaves its place and comes back at the end.
        ChangeCase{"blockMovedBeyondTheCostLimit",
                   numberedLines(0, 400, L"a") + numberedLines(0, 400, L"b") + numberedLines(0, 400, L"c"),
                   numberedLines(0, 400, L"b") + numberedLines(0, 400, L"c") + numberedLines(0, 400, L"a"), 0, false,
                   "prefix=0 (0,400,0,0) (1200,0,800,400)"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// After the prefix a, the old lines are b c d e and the new ones X Y c d. The changes are
// (0,1,0,2) and (3,1,4,0), which makes two deletes and two inserts.
TEST(HunkAnalysisTest, sumsTheCountsOfTheChangesLinkedFromTheFirst)
{
    const std::wstring oldText = L"a\nb\nc\nd\ne\n";
    const std::wstring newText = L"a\nX\nY\nc\nd\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    const TextCompare compare(0);
    ASSERT_TRUE(compare.compare(oldLines, newLines, script, false, false));
    Hunk hunk;
    EXPECT_TRUE(compare.analyzeHunk(oldLines, newLines, script.firstChange(), hunk, true, false));
    EXPECT_EQ(hunk.first0, 0);
    EXPECT_EQ(hunk.first1, 0);
    EXPECT_EQ(hunk.last0, 3);
    // The last change inserts nothing, so its last new line is 4 + 0 - 1 = 3.
    EXPECT_EQ(hunk.last1, 3);
    EXPECT_EQ(hunk.deletes, 2);
    EXPECT_EQ(hunk.inserts, 2);
}

// The script holds two changes: two blank lines inserted before b, and d inserted after c. The
// test analyzes the first alone, then both together.
TEST(HunkAnalysisTest, blankHunkDoesNotCountButKeepsItsCounts)
{
    const std::wstring oldText = L"a\nb\nc\n";
    const std::wstring newText = L"a\n\n\nb\nc\nd\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    const TextCompare compare(TextCompare::kIgnoreBlankLines);
    // The comparison is true only because of d; the blank lines alone would not count.
    ASSERT_TRUE(compare.compare(oldLines, newLines, script, false, false));
    diff::Change* blank = script.firstChange();
    ASSERT_NE(blank, nullptr);
    diff::Change* next = blank->link;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->link, nullptr) << "the comparison restores every link";

    // analyzeHunk() follows links to the end of the list, so the blank change has to be cut off to
    // be judged alone.
    blank->link = nullptr;
    Hunk hunk;
    EXPECT_FALSE(compare.analyzeHunk(oldLines, newLines, blank, hunk, true, true));
    EXPECT_EQ(hunk.inserts, 2);
    EXPECT_EQ(hunk.deletes, 0);
    EXPECT_EQ(hunk.first1, 0);
    EXPECT_EQ(hunk.last1, 1);
    // Nothing is deleted, so the last old line is 0 + 0 - 1.
    EXPECT_EQ(hunk.last0, -1);
    EXPECT_TRUE(compare.analyzeHunk(oldLines, newLines, blank, hunk, true, false));
    // With the link back, the hunk takes in d as well: it counts, and the inserts rise from 2 to
    // 3.
    blank->link = next;
    EXPECT_TRUE(compare.analyzeHunk(oldLines, newLines, blank, hunk, false, true));
    EXPECT_EQ(hunk.inserts, 3);
}

// A false verdict does not mean an empty script: both inserted blank lines must still be listed.
TEST(HunkAnalysisTest, onlyBlankChangesLeaveTheTextsEqualButListed)
{
    const std::wstring oldText = L"a\nb\nc\n";
    const std::wstring newText = L"a\n\nb\n\nc\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    EXPECT_FALSE(TextCompare(TextCompare::kIgnoreBlankLines).compare(oldLines, newLines, script, false, false));
    int changes = 0;
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
        ++changes;
    EXPECT_EQ(changes, 2);
}

// Gives the lines without their line feeds. The text must end in a line feed: otherwise find()
// returns npos, end + 1 wraps to 0, and the loop starts over.
std::vector<std::wstring> splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines no change touches, in order; line numbers of the changes count from the end of the common prefix.
std::vector<std::wstring> untouchedLines(const std::vector<std::wstring>& lines, std::int32_t prefix,
                                         const ChangeScript& script, bool oldSide)
{
    std::vector<bool> touched(lines.size(), false);
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link) {
        const std::int32_t first = prefix + (oldSide ? change->line0 : change->line1);
        const std::int32_t count = oldSide ? change->deleted : change->inserted;
        for (std::int32_t line = first; line < first + count; ++line)
            touched[static_cast<std::size_t>(line)] = true;
    }
    std::vector<std::wstring> kept;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (!touched[line])
            kept.push_back(lines[line]);
    }
    return kept;
}

struct MovedLinesCase {
    const char* name;
    std::wstring oldText;
    std::wstring newText;
};

void PrintTo(const MovedLinesCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each procedure has nine lines, 5400 in all. The two lines that carry the number occur once in
// each text, the IF line has only seven forms, and the others repeat in every procedure.
MovedLinesCase reorderedProcedures()
{
    // Procedures of repeated statements around names of their own.
    std::vector<std::wstring> procedures;
    for (int number = 0; number < 600; ++number) {
        const std::wstring name = std::to_wstring(number);
        procedures.push_back(L"PROCEDURE p_" + name + L" IS\nBEGIN\n  v := 0;\n  SELECT a INTO v FROM t_" + name +
                             L";\n  IF v > " + std::to_wstring(number % 7) +
                             L" THEN\n    v := 1;\n  END IF;\nEND;\n\n");
    }
    MovedLinesCase result{"reorderedProcedures", L"", L""};
    for (const std::wstring& procedure : procedures)
        result.oldText += procedure;
    // The seed fixes the generator's numbers, but standard libraries may shuffle differently with
    // them. The test holds for any order, so that does not matter.
    std::shuffle(procedures.begin(), procedures.end(), std::mt19937(17u));
    for (const std::wstring& procedure : procedures)
        result.newText += procedure;
    return result;
}

// Lines of their own in reverse order, each followed by one of a few repeated lines: the chain of unique lines
// in order is a single line.
MovedLinesCase reversedUniqueLinesAmongRepeatedOnes()
{
    MovedLinesCase result{"reversedUniqueLinesAmongRepeatedOnes", L"", L""};
    std::mt19937 random(3u);
    for (int line = 0; line < 1500; ++line) {
        result.oldText += L"u" + std::to_wstring(line) + L"\nr" + std::to_wstring(random() % 20) + L"\n";
        // 1499 - line runs through the same numbers backwards, so each u line occurs once on both
        // sides. The constant has to follow the loop's bound.
        result.newText += L"u" + std::to_wstring(1499 - line) + L"\nr" + std::to_wstring(random() % 20) + L"\n";
    }
    return result;
}

// No line occurs once on each side: the search splits at its best partial paths, as before.
MovedLinesCase fewDistinctLines()
{
    MovedLinesCase result{"fewDistinctLines", L"", L""};
    std::mt19937 random(5u);
    // With 3000 lines and six different texts, each line has about 500 equals on the other side.
    for (int line = 0; line < 3000; ++line) {
        result.oldText += L"line " + std::to_wstring(random() % 6) + L"\n";
        result.newText += L"line " + std::to_wstring(random() % 6) + L"\n";
    }
    return result;
}

class MovedLinesTest : public ::testing::TestWithParam<MovedLinesCase> {};

// Far more moved lines than the search's cost limit: the changes must still turn the old text into the new one.
TEST_P(MovedLinesTest, changesTurnTheOldTextIntoTheNewOne)
{
    const MovedLinesCase& texts = GetParam();
    // The order of the list does not affect this check, because untouchedLines() only marks lines.
    for (const bool reverse : {false, true}) {
        TextLines oldLines(texts.oldText);
        TextLines newLines(texts.newText);
        ChangeScript script;
        EXPECT_TRUE(TextCompare(0).compare(oldLines, newLines, script, reverse, false));
        // The common prefix has the same number of lines in both texts, so one value serves both
        // sides.
        const std::int32_t prefix = oldLines.prefixLines();
        // If a change were missing, or covered a wrong line, the remaining lines of the two texts
        // would no longer match.
        EXPECT_EQ(untouchedLines(splitLines(texts.oldText), prefix, script, true),
                  untouchedLines(splitLines(texts.newText), prefix, script, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, MovedLinesTest,
                         ::testing::Values(reorderedProcedures(), reversedUniqueLinesAmongRepeatedOnes(),
                                           fewDistinctLines()),
                         [](const ::testing::TestParamInfo<MovedLinesCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
