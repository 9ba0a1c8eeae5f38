/*
 * Splits two texts into common first lines, common last lines and a middle, then gives each middle
 * line a number that is shared by lines the rules treat as equal. The split comes first, because
 * the line tables built from it delimit the lines to class and size the hash table. Both texts go
 * through one EquivHash and one LineMatcher, so the numbers can be compared across sides. Under
 * SQL rules a scanner state is carried from the prefix through the middle lines.
 */
#include "delta/diff/LineClassifier.h"

#include "delta/diff/EquivHash.h"
#include "delta/diff/LineMatcher.h"
#include "delta/diff/LineRules.h"
#include "delta/diff/SqlLineScanner.h"
#include "delta/diff/TextLines.h"

#include <algorithm>
#include <cstdint>

namespace diff {

namespace {

// Counts line feeds, so a last line without one is not counted.
std::int32_t countLines(const wchar_t* begin, const wchar_t* end)
{
    return static_cast<std::int32_t>(std::count(begin, end, L'\n'));
}

void pushLineStarts(std::vector<const wchar_t*>& table, const wchar_t* begin, const wchar_t* end)
{
    for (const wchar_t* p = begin; p < end;) {
        table.push_back(p);
        p = std::find(p, end, L'\n') + 1;
    }
}

// Fills the line table: kept prefix lines, the lines to class, the recorded suffix lines, and the end.
void buildLineTable(std::vector<const wchar_t*>& table, std::int32_t& base, std::int32_t& hashedLines,
                    std::int32_t& validLines, const wchar_t* text, const wchar_t* prefixEnd, const wchar_t* suffixStart,
                    const wchar_t* end, bool verdictOnly)
{
    const std::int32_t prefixCount = verdictOnly ? 0 : countLines(text, prefixEnd);
    hashedLines = countLines(prefixEnd, suffixStart);
    const std::int32_t suffixCount =
        verdictOnly ? std::min(1, countLines(suffixStart, end)) : countLines(suffixStart, end);
    table.clear();
    // The extra entry holds the end of the last line, so each valid line has a following entry to
    // mark where it stops. With 2 prefix, 3 middle and 1 suffix line the table has 7 entries, base
    // is 2 and valid indexes run from -2 to 3.
    table.reserve(static_cast<std::size_t>(prefixCount) + static_cast<std::size_t>(hashedLines) +
                  static_cast<std::size_t>(suffixCount) + 1);
    if (!verdictOnly)
        pushLineStarts(table, text, prefixEnd);
    pushLineStarts(table, prefixEnd, suffixStart);
    if (suffixCount == 0) {
        table.push_back(suffixStart);
    } else if (verdictOnly) {
        table.push_back(suffixStart);
        table.push_back(std::find(suffixStart, end, L'\n') + 1);
    } else {
        pushLineStarts(table, suffixStart, end);
        table.push_back(end);
    }
    base = prefixCount;
    validLines = hashedLines + suffixCount;
}

bool atLineStart(const wchar_t* p, const wchar_t* text)
{
    return p == text || p[-1] == L'\n';
}

} // namespace

void LineClassifier::prepare(TextLines& oldLines, TextLines& newLines, const LineRules& rules, bool verdictOnly)
{
    oldLines.reset();
    newLines.reset();
    const wchar_t* const text0 = oldLines.text_;
    const wchar_t* const text1 = newLines.text_;
    const wchar_t* const end0 = text0 + oldLines.length_;
    const wchar_t* const end1 = text1 + newLines.length_;

    // The common prefix, exactly, then back to the start of the line where the texts part.
    const auto [mismatch0, mismatch1] = std::mismatch(text0, end0, text1, end1);
    const wchar_t* p0 = mismatch0;
    const wchar_t* p1 = mismatch1;
    // Everything before the mismatch is identical, so both pointers reach a line start after the
    // same number of steps.
    while (p0 > text0 && p0[-1] != L'\n') {
        --p0;
        --p1;
    }

    // The common suffix, never into the prefix. A partial line at its start belongs to the middle: the old
    // suffix then starts after that line, and the new one the same number of units further on.
    const wchar_t* q0 = end0;
    const wchar_t* q1 = end1;
    // Stopping at the prefix keeps shared text from counting twice: for "a\na\n" against "a\n" the
    // prefix takes one line, the suffix none, and one old line stays in the middle.
    while (q0 > p0 && q1 > p1 && q0[-1] == q1[-1]) {
        --q0;
        --q1;
    }
    // One side at a line start is not enough: for "b\n" against "ab\n" the match covers the whole
    // old text but begins inside a line of the new one, so both move past that line.
    if (!atLineStart(q0, text0) || !atLineStart(q1, text1)) {
        const wchar_t* lineEnd = std::find(q0, end0, L'\n') + 1;
        q1 += lineEnd - q0;
        q0 = lineEnd;
    }

    // The prefix is the same in both texts, so one count and one scan serve both.
    const std::int32_t prefixLines = countLines(text0, p0);
    int state = 0;
    if (rules.sql)
        state = SqlLineScanner::stateAfter(text0, p0, SqlLineScanner::kOutside, true);

    TextLines* const both[2] = {&oldLines, &newLines};
    const wchar_t* const texts[2] = {text0, text1};
    const wchar_t* const prefixEnds[2] = {p0, p1};
    const wchar_t* const suffixStarts[2] = {q0, q1};
    const wchar_t* const ends[2] = {end0, end1};
    std::size_t capacity = 1;
    for (int side = 0; side < 2; ++side) {
        TextLines& lines = *both[side];
        lines.prefixLines_ = prefixLines;
        lines.prefixEnd_ = prefixEnds[side];
        lines.suffixStart_ = suffixStarts[side];
        lines.sqlState_ = state;
        buildLineTable(lines.table_, lines.base_, lines.hashedLines_, lines.validLines_, texts[side], prefixEnds[side],
                       suffixStarts[side], ends[side], verdictOnly);
        capacity += lines.table_.capacity();
    }

    EquivHash classes(capacity);
    LineMatcher matcher(rules);
    const bool amountRule = !rules.sql && !rules.ignoreAllSpace && rules.ignoreSpaceChange;
    for (TextLines* lines : both) {
        int lineState = state;
        lines->classes_.resize(static_cast<std::size_t>(lines->hashedLines_));
        for (std::int32_t index = 0; index < lines->hashedLines_; ++index) {
            const wchar_t* begin = *lines->entry(index);
            // The next entry is where this line ends; for the last middle line that is the suffix
            // start.
            const wchar_t* lineFeed = *lines->entry(index + 1) - 1;
            const LineMatcher::Key key = matcher.key(begin, lineFeed, lineState);
            std::int32_t lineClass;
            if (key.significantLength == 0) {
                const bool inToken = rules.sql && (lineState == SqlLineScanner::kInLiteral ||
                                                   lineState == SqlLineScanner::kInQuotedIdentifier);
                // Two fixed classes keep a blank line inside a literal from matching one outside
                // it.
                lineClass = inToken ? EquivHash::kBlankInLiteralClass : EquivHash::kBlankClass;
            } else if (amountRule && key.significantLength == 1 && key.hash == L' ') {
                // The amount rule puts one blank before each line's units, so a line of white
                // space alone has length 1, not 0, and needs its own test.
                lineClass = EquivHash::kBlankClass;
            } else {
                lineClass = classes.classOf(begin, static_cast<std::size_t>(lineFeed - begin), key.hash,
                                            key.significantLength, lineState, matcher);
            }
            lines->classes_[static_cast<std::size_t>(index)] = lineClass;
            lineState = key.nextState;
        }
    }
    // The class count is final only after both texts are classed, hence a second loop.
    for (TextLines* lines : both) {
        lines->classCount_ = classes.nextClass();
        lines->changed_.assign(static_cast<std::size_t>(lines->hashedLines_) + 2, 0);
    }
}

} // namespace diff
