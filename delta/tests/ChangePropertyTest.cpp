/*
 * Tests comparisons on random texts by properties instead of expected lists. The first test
 * applies the script to the old lines and expects the new ones, under several option masks; a
 * second does so for a long shuffled text. The last checks that the script is as short as
 * possible, against a longest common subsequence computed separately. Fixed seeds make a failing
 * round repeatable with the same library. splitLines() has to treat text ends as TextLines does,
 * since its result is the expected side.
 */
#include "delta/diff/ChangeScript.h"
#include "delta/diff/Line.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace change_property_test {
namespace {

using diff::ChangeScript;
using diff::Line;
using diff::TextCompare;
using diff::TextLines;

// Lines keep their line feed here. A missing last one is added and an empty text gives one blank
// line, just as the TextLines constructor does.
std::vector<std::wstring> splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        // Without a further line feed the line runs to the end of the text, and `start` then ends
        // the loop.
        end = end == std::wstring::npos ? text.size() : end + 1;
        std::wstring line = text.substr(start, end - start);
        if (line.back() != L'\n')
            line.push_back(L'\n');
        lines.push_back(line);
        start = end;
    }
    if (lines.empty())
        lines.emplace_back(L"\n");
    return lines;
}

std::wstring lineText(const TextLines& lines, std::int32_t index)
{
    const Line line(lines, index);
    return std::wstring(line.begin(), line.end());
}

// The old text with every change of the script applied, line by line; the new lines it takes come from the
// new text's line table, the unchanged ones from the old text.
std::vector<std::wstring> applyScript(const TextLines& oldLines, const TextLines& newLines, const ChangeScript& script)
{
    std::vector<std::wstring> result;
    // Kept prefix lines have negative indexes. They are there only after a comparison without
    // verdictOnly.
    for (std::int32_t index = -oldLines.keptPrefixLines(); index < 0; ++index)
        result.push_back(lineText(oldLines, index));
    std::int32_t oldIndex = 0;
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link) {
        // Unchanged lines up to the change are copied first, so the changes must come in text
        // order. For a b c against a X c the prefix gives a, the change (0,1,0,1) gives X, and the
        // old index moves to 1.
        for (; oldIndex < change->line0; ++oldIndex)
            result.push_back(lineText(oldLines, oldIndex));
        for (std::int32_t index = change->line1; index < change->line1 + change->inserted; ++index)
            result.push_back(lineText(newLines, index));
        // Moving past the deleted lines is what leaves them out of the result.
        oldIndex = change->line0 + change->deleted;
    }
    // validLines() also covers the recorded suffix lines; lineCount() would stop before the common
    // suffix.
    for (; oldIndex < oldLines.validLines(); ++oldIndex)
        result.push_back(lineText(oldLines, oldIndex));
    return result;
}

// Lines whose tokens close on the line itself, so that each can be compared alone in SQL mode too.
const std::vector<std::wstring> kPool = {L"",       L"  ",      L"a",       L" a",      L"a ",    L"A",
                                         L"a b",    L"a  b",    L"ab",      L"\ta\tb",  L"a\r",   L"x := 1;",
                                         L"X:=1 ;", L"x := 2;", L"-- note", L"/* c */", L"'str'", L"'STR'",
                                         L"1e+5",   L"1E5",     L"1.50",    L"end;",    L"END ;", L"\"Q\""};

std::wstring randomText(std::mt19937& random, int maxLines)
{
    std::uniform_int_distribution<int> lineCount(0, maxLines);
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, kPool.size() - 1);
    std::wstring text;
    const int count = lineCount(random);
    for (int index = 0; index < count; ++index)
        text += kPool[pick(random)] + L"\n";
    // About one text in four loses its last line feed, to reach the copying path of TextLines. The
    // count is tested first because pop_back() needs a non-empty string.
    if (count > 0 && random() % 4 == 0)
        text.pop_back();
    return text;
}

bool linesEqualUnder(const std::wstring& line0, const std::wstring& line1, int mask)
{
    TextLines lines0(line0);
    TextLines lines1(line1);
    ChangeScript script;
    // The bit is cleared so that blank lines are compared like others; for SQL masks the
    // constructor sets it again. Lines are equal when no change counts.
    return !TextCompare(mask & ~TextCompare::kIgnoreBlankLines).compare(lines0, lines1, script, false, false);
}

class ChangePropertyTest : public ::testing::TestWithParam<int> {};

TEST_P(ChangePropertyTest, applyingTheChangesToTheOldLinesGivesTheNewLines)
{
    const int mask = GetParam();
    // The mask is part of the seed, so each mask gets texts of its own.
    std::mt19937 random(4711u + static_cast<unsigned>(mask));
    const TextCompare compare(mask);
    for (int round = 0; round < 300; ++round) {
        const std::wstring oldText = randomText(random, 30);
        const std::wstring newText = randomText(random, 30);
        TextLines oldLines(oldText);
        TextLines newLines(newText);
        ChangeScript script;
        const bool reverse = round % 5 == 0;
        // The verdict is not checked, since two random texts may well be equal.
        compare.compare(oldLines, newLines, script, reverse, false);
        if (reverse) {
            // Reverse order lists the same changes from the last; apply them in text order.
            ChangeScript forward;
            // The same two tables are compared a second time, so the result must not depend on
            // what the first comparison left in them.
            compare.compare(oldLines, newLines, forward, false, false);
            std::vector<const diff::Change*> backwards;
            for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
                backwards.push_back(change);
            std::vector<const diff::Change*> inOrder;
            for (const diff::Change* change = forward.firstChange(); change != nullptr; change = change->link)
                inOrder.push_back(change);
            // This must stop the test on a mismatch, because the loop below indexes both lists by
            // one size.
            ASSERT_EQ(backwards.size(), inOrder.size());
            for (std::size_t index = 0; index < inOrder.size(); ++index) {
                const diff::Change* a = inOrder[index];
                // The first change in text order is paired with the last of the reverse list, and
                // so on.
                const diff::Change* b = backwards[backwards.size() - 1 - index];
                EXPECT_EQ(std::tie(a->line0, a->deleted, a->line1, a->inserted),
                          std::tie(b->line0, b->deleted, b->line1, b->inserted));
            }
            continue;
        }
        const std::vector<std::wstring> applied = applyScript(oldLines, newLines, script);
        const std::vector<std::wstring> expected = splitLines(newText);
        ASSERT_EQ(applied.size(), expected.size()) << "round " << round;
        for (std::size_t index = 0; index < expected.size(); ++index) {
            // Lines outside the changes come from the old text. Under a rule they may differ from
            // the new ones in what it ignores, such as a against A with mask 16, so only mask 0
            // allows an exact comparison.
            if (mask == 0) {
                ASSERT_EQ(applied[index], expected[index]) << "round " << round << " line " << index;
            } else {
                ASSERT_TRUE(linesEqualUnder(applied[index], expected[index], mask))
                    << "round " << round << " line " << index;
            }
        }
    }
}

// Apart from 0, the masks are sums of the option bits: 96 joins both space rules, 192 adds blank
// lines to the space-change rule, and 4 | 8 | 16 sets ignoreCase beside SQL.
INSTANTIATE_TEST_SUITE_P(Masks, ChangePropertyTest,
                         ::testing::Values(0, 16, 32, 64, 96, 128, 192, 16 | 64, 4, 4 | 8, 4 | 8 | 16),
                         [](const ::testing::TestParamInfo<int>& info) { return "mask" + std::to_string(info.param); });

// The 4000 lines are drawn from 2000 numbers, so many repeat, and the new text is the same lines
// shuffled.
TEST(ChangeCostLimitTest, applyingTheChangesHoldsPastTheCostLimit)
{
    std::mt19937 random(99u);
    std::uniform_int_distribution<int> pick(0, 1999);
    std::wstring oldText;
    std::vector<std::wstring> lines;
    for (int index = 0; index < 4000; ++index)
        lines.push_back(L"v" + std::to_wstring(pick(random)) + L"\n");
    for (const std::wstring& line : lines)
        oldText += line;
    std::shuffle(lines.begin(), lines.end(), random);
    std::wstring newText;
    for (const std::wstring& line : lines)
        newText += line;
    for (const bool verdictOnly : {false, true}) {
        TextLines oldLines(oldText);
        TextLines newLines(newText);
        ChangeScript script;
        EXPECT_TRUE(TextCompare(0).compare(oldLines, newLines, script, false, verdictOnly));
        // With verdictOnly the prefix and suffix lines are not kept in the tables, so the script
        // cannot be applied and only the verdict is checked.
        if (!verdictOnly) {
            EXPECT_EQ(applyScript(oldLines, newLines, script), splitLines(newText));
        }
    }
}

// Longest common subsequence by dynamic programming.
std::size_t lcsLength(const std::vector<int>& a, const std::vector<int>& b)
{
    // Row and column 0 stand for an empty sequence and stay 0, so the loops can start at 1 and
    // look back by one.
    std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
    return table[a.size()][b.size()];
}

// Draws `count` different numbers below `pool`. `count` must not exceed `pool`, or resize() would
// fill up with zeros and the numbers would repeat; the test asks for at most 60 of 80.
std::vector<int> distinctLines(std::mt19937& random, int pool, int count)
{
    std::vector<int> all(static_cast<std::size_t>(pool));
    for (int index = 0; index < pool; ++index)
        all[static_cast<std::size_t>(index)] = index;
    std::shuffle(all.begin(), all.end(), random);
    // Cutting a shuffled list leaves a random choice. Its first half is then sorted, the second
    // stays shuffled.
    all.resize(static_cast<std::size_t>(count));
    // Keep part of the order so that the texts share runs.
    std::sort(all.begin(), all.begin() + count / 2);
    return all;
}

std::wstring textOf(const std::vector<int>& lines)
{
    std::wstring text;
    for (const int line : lines)
        text += L"line " + std::to_wstring(line) + L"\n";
    return text;
}

TEST(ChangeMinimalityTest, changedLinesOfDistinctLinesEqualTheEditDistance)
{
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> size(0, 60);
    const TextCompare compare(0);
    for (int round = 0; round < 400; ++round) {
        const std::vector<int> oldIds = distinctLines(random, 80, size(random));
        const std::vector<int> newIds = distinctLines(random, 80, size(random));
        const std::wstring oldText = textOf(oldIds);
        const std::wstring newText = textOf(newIds);
        TextLines oldLines(oldText);
        TextLines newLines(newText);
        ChangeScript script;
        compare.compare(oldLines, newLines, script, false, false);
        std::size_t changed = 0;
        for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
            changed += static_cast<std::size_t>(change->deleted + change->inserted);
        // An empty text is compared as one blank line, so it counts as one line although it has no
        // numbers.
        const std::size_t oldCount = oldText.empty() ? 1 : oldIds.size();
        const std::size_t newCount = newText.empty() ? 1 : newIds.size();
        std::vector<int> oldSeq = oldIds;
        std::vector<int> newSeq = newIds;
        // -1 stands for that blank line. It matches no real number, but two empty texts match each
        // other and give no change.
        if (oldText.empty())
            oldSeq.push_back(-1);
        if (newText.empty())
            newSeq.push_back(-1);
        // Each common line saves one deletion and one insertion. For 1 2 3 against 2 3 4 the
        // common part is 2, so 3 + 3 - 4 = 2 changed lines are expected.
        EXPECT_EQ(changed, oldCount + newCount - 2 * lcsLength(oldSeq, newSeq)) << "round " << round;
    }
}

} // namespace
} // namespace change_property_test
