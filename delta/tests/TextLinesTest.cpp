/*
 * Splits texts into lines for a diff and checks what a comparison leaves behind. A TextLines
 * borrows or copies a wide string; TextCompare::compare() then takes an old and a new one with a
 * ChangeScript, and the tests read the prefix counts, line classes and changed flags it set. Line
 * indexes count from the first line after the common prefix, so kept prefix lines are negative and
 * suffix lines start at lineCount(). The EquivHash tests stand apart and check only how a capacity
 * becomes a bucket count.
 */
#include "delta/diff/TextLines.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/EquivHash.h"
#include "delta/diff/Line.h"
#include "delta/diff/TextCompare.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using diff::ChangeScript;
using diff::EquivHash;
using diff::Line;
using diff::TextCompare;
using diff::TextLines;

// The trait reads plain std::wstring as an rvalue and const std::wstring& as a named string, so
// the two assertions together refuse temporaries while still accepting a text the caller keeps.
static_assert(!std::is_constructible_v<TextLines, std::wstring>, "a temporary text would dangle");
static_assert(std::is_constructible_v<TextLines, const std::wstring&>);

// Copies the line with its line feed. The index may be negative for a kept prefix line; Line
// throws std::out_of_range outside the addressable lines.
std::wstring lineText(const TextLines& lines, std::int32_t index)
{
    const Line line(lines, index);
    return std::wstring(line.begin(), line.end());
}

TEST(TextLinesTest, emptyTextIsOneLineFeed)
{
    const std::wstring empty;
    const TextLines lines(empty);
    EXPECT_EQ(std::wstring(lines.text(), lines.textLength()), L"\n");
}

TEST(TextLinesTest, copiesOnlyATextWithoutFinalLineFeed)
{
    const std::wstring open = L"a\nb";
    const std::wstring closed = L"a\nb\n";
    const TextLines copied(open);
    const TextLines shared(closed);
    // Comparing addresses, not contents, is what tells a copy from a borrowed buffer.
    EXPECT_NE(copied.text(), open.data());
    EXPECT_EQ(std::wstring(copied.text(), copied.textLength()), L"a\nb\n");
    EXPECT_EQ(shared.text(), closed.data());
    EXPECT_EQ(shared.textLength(), closed.size());
}

TEST(TextLinesTest, fullComparisonKeepsPrefixAndSuffixLinesAddressable)
{
    const std::wstring oldText = L"p1\np2\nold\ns1\n";
    const std::wstring newText = L"p1\np2\nnew\nnewer\ns1\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    ASSERT_TRUE(TextCompare(0).compare(oldLines, newLines, script, false, false));
    // p1 and p2 form the common prefix and s1 the common suffix, which leaves "old" against "new"
    // and "newer".
    EXPECT_EQ(oldLines.prefixLines(), 2);
    EXPECT_EQ(oldLines.keptPrefixLines(), 2);
    EXPECT_EQ(oldLines.lineCount(), 1);
    EXPECT_EQ(newLines.lineCount(), 2);
    // The two compared lines plus the suffix line s1, which stays readable at index 2.
    EXPECT_EQ(newLines.validLines(), 3);
    EXPECT_EQ(lineText(oldLines, -2), L"p1\n");
    EXPECT_EQ(lineText(oldLines, 0), L"old\n");
    EXPECT_EQ(lineText(newLines, 2), L"s1\n");
    EXPECT_EQ(Line(newLines, 1).length(), 6u);
    EXPECT_THROW(Line(oldLines, -3), std::out_of_range);
    EXPECT_THROW(Line(oldLines, 2), std::out_of_range);

    const std::uint8_t* changed = newLines.changedFlags();
    // The flags can be read one entry before the first compared line and one after the last; both
    // entries are 0.
    EXPECT_EQ(changed[-1], 0);
    EXPECT_EQ(changed[0], 1);
    EXPECT_EQ(changed[1], 1);
    EXPECT_EQ(changed[2], 0);

    // Gives up the oldest kept prefix line without renumbering the rest: p2 stays at -1 and p1 at
    // -2 is gone. With one line left, giving up two more must throw.
    oldLines.advanceBase(1);
    EXPECT_EQ(lineText(oldLines, -1), L"p2\n");
    EXPECT_THROW(Line(oldLines, -2), std::out_of_range);
    try {
        oldLines.advanceBase(2);
        FAIL() << "advanced";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "TextLines::advanceBase(): too far");
    }
}

TEST(TextLinesTest, verdictOnlyKeepsNoPrefixLines)
{
    const std::wstring oldText = L"p1\np2\nold\ns1\ns2\n";
    const std::wstring newText = L"p1\np2\nnew\ns1\ns2\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    ASSERT_TRUE(TextCompare(0).compare(oldLines, newLines, script, false, true));
    // The prefix is still counted, but its lines can't be addressed.
    EXPECT_EQ(oldLines.prefixLines(), 2);
    EXPECT_EQ(oldLines.keptPrefixLines(), 0);
    EXPECT_EQ(lineText(oldLines, 0), L"old\n");
    EXPECT_THROW(Line(oldLines, -1), std::out_of_range);
}

TEST(TextLinesTest, classesBlankLinesFirstThenInOrderOfFirstAppearance)
{
    const std::wstring oldText = L"a\nb\n\na\n";
    const std::wstring newText = L"c\nb\nd\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    TextCompare(0).compare(oldLines, newLines, script, false, false);
    // Numbering runs through the old text and then the new: a is 3, b is 4, c is 5, d is 6. The
    // class count is one above the highest class.
    EXPECT_EQ(oldLines.lineClass(0), 3);
    EXPECT_EQ(oldLines.lineClass(1), 4);
    EXPECT_EQ(oldLines.lineClass(2), EquivHash::kBlankClass);
    EXPECT_EQ(oldLines.lineClass(3), 3);
    EXPECT_EQ(newLines.lineClass(0), 5);
    EXPECT_EQ(newLines.lineClass(1), 4);
    EXPECT_EQ(newLines.lineClass(2), 6);
    EXPECT_EQ(newLines.classCount(), 7);
}

TEST(TextLinesTest, blankLineInsideSqlLiteralHasItsOwnClass)
{
    const std::wstring oldText = L"x := 'a\nb';\n";
    const std::wstring newText = L"x := 'a\n\nb';\n";
    TextLines oldLines(oldText);
    TextLines newLines(newText);
    ChangeScript script;
    TextCompare(TextCompare::kSqlSyntax).compare(oldLines, newLines, script, false, false);
    // The common suffix takes the old line, so the new text's blank line is the only one compared.
    ASSERT_EQ(newLines.lineCount(), 1);
    // The quote opened in the prefix line is still open here, so the state has to be carried
    // across the skipped prefix for the blank line to be classed rightly.
    EXPECT_EQ(newLines.sqlStateAtPrefixEnd(), 1);
    EXPECT_EQ(newLines.lineClass(0), EquivHash::kBlankInLiteralClass);
}

TEST(EquivHashTest, bucketCountIsTheFirstPrimeNotBelowAThirdOfTheCapacity)
{
    EXPECT_EQ(EquivHash(1).bucketCount(), 509u);
    EXPECT_EQ(EquivHash(3 * 509).bucketCount(), 509u);
    // 1528 is one more than three times 509, so the next table entry is taken. That is 1021
    // although 521 is prime too: the table doesn't hold every prime.
    EXPECT_EQ(EquivHash(3 * 509 + 1).bucketCount(), 1021u);
    EXPECT_EQ(EquivHash(3 * 65521).bucketCount(), 65521u);
}

TEST(EquivHashTest, capacityBeyondThePrimeTableFails)
{
    try {
        // The braced std::size_t keeps the product out of int arithmetic, where it would overflow.
        EquivHash table(3 * std::size_t{2147483647} + 1);
        FAIL() << "built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "EquivHash::equivalenceLines(): Prime number index out of bounds!");
    }
}

} // namespace
