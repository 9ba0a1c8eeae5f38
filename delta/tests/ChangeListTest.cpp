#include "TestText.h"

#include "delta/diff/Hunk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using diff::ChangeScript;
using diff::Hunk;
using diff::TextCompare;
using diff::TextLines;
using difftest::describeChanges;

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
            0, false, "prefix=0 (0,1,0,1) (32,1,32,1)"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(hunk.last1, 3);
    EXPECT_EQ(hunk.deletes, 2);
    EXPECT_EQ(hunk.inserts, 2);
}

TEST(HunkAnalysisTest, blankHunkDoesNotCountButKeepsItsCounts)
{
    const std::wstring oldText = L"a\nb\nc\n";
    const std::wstring newText = L"a\n\n\nb\nc\nd\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    const TextCompare compare(TextCompare::kIgnoreBlankLines);
    ASSERT_TRUE(compare.compare(oldLines, newLines, script, false, false));
    diff::Change* blank = script.firstChange();
    ASSERT_NE(blank, nullptr);
    diff::Change* next = blank->link;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->link, nullptr) << "the comparison restores every link";

    blank->link = nullptr;
    Hunk hunk;
    EXPECT_FALSE(compare.analyzeHunk(oldLines, newLines, blank, hunk, true, true));
    EXPECT_EQ(hunk.inserts, 2);
    EXPECT_EQ(hunk.deletes, 0);
    EXPECT_EQ(hunk.first1, 0);
    EXPECT_EQ(hunk.last1, 1);
    EXPECT_EQ(hunk.last0, -1);
    EXPECT_TRUE(compare.analyzeHunk(oldLines, newLines, blank, hunk, true, false));
    blank->link = next;
    EXPECT_TRUE(compare.analyzeHunk(oldLines, newLines, blank, hunk, false, true));
    EXPECT_EQ(hunk.inserts, 3);
}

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

} // namespace
