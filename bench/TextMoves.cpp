/*
 * Generates a package body in two procedure orders and counts the changed lines between two texts
 * in two ways, with a histogram diff written here and with the program's TextCompare. The
 * histogram path first turns every line into a class number through one map shared by both texts,
 * so Histogram compares integers only. It then splits the ranges around a rare common run until
 * nothing is left to match. Both counts add deleted and inserted lines, so they can be set side by
 * side.
 */
#include "TextMoves.h"

#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvo::bench {

namespace {

// Must equal the number of lines appendProcedure writes, its blank last line included.
constexpr int kProcedureLines = 13;

// Five of the 13 lines carry the procedure's number and seven are the same in every procedure, so
// a diff meets both rare and very frequent lines. The threshold line repeats: procedures 5 and 105
// both compare with 5.
void appendProcedure(std::wstring& text, int number)
{
    const std::wstring name = std::to_wstring(number);
    text += L"  PROCEDURE p_" + name + L" (p_id IN NUMBER) IS\n";
    text += L"    v_total NUMBER := 0;\n";
    text += L"    v_name  VARCHAR2(30);\n";
    text += L"  BEGIN\n";
    text += L"    SELECT name INTO v_name FROM t_" + name + L" WHERE id = p_id;\n";
    text += L"    FOR r IN (SELECT amount FROM t_" + name + L"_items WHERE id = p_id) LOOP\n";
    text += L"      v_total := v_total + r.amount;\n";
    text += L"    END LOOP;\n";
    text += L"    IF v_total > " + std::to_wstring(number % 100) + L" THEN\n";
    text += L"      UPDATE t_" + name + L" SET total = v_total WHERE id = p_id;\n";
    text += L"    END IF;\n";
    text += L"  END p_" + name + L";\n";
    text += L"\n";
}

// Histogram diff: in each range the common line rarest in the old range anchors the longest run of equal lines
// through it, and the ranges before and after the run are matched the same way.
class Histogram {
public:
    // Class numbers must lie in 0 to classes - 1, as they index count_ and head_. next_ is sized
    // from the member a_, because the parameter a has already been moved from.
    Histogram(std::vector<std::int32_t> a, std::vector<std::int32_t> b, std::int32_t classes)
        : a_(std::move(a)), b_(std::move(b)), count_(static_cast<std::size_t>(classes), 0),
          head_(static_cast<std::size_t>(classes), -1), next_(a_.size(), -1)
    {
    }

    std::size_t run()
    {
        match(0, static_cast<std::int32_t>(a_.size()), 0, static_cast<std::int32_t>(b_.size()));
        return changed_;
    }

private:
    static constexpr std::int32_t kMaxOccurrences = 64;

    void match(std::int32_t aBegin, std::int32_t aEnd, std::int32_t bBegin, std::int32_t bEnd)
    {
        for (;;) {
            // Equal lines at both ends are matched before any counting: A B C against A X C leaves
            // B against X, which adds 2 to changed_.
            while (aBegin < aEnd && bBegin < bEnd && a_[aBegin] == b_[bBegin]) {
                ++aBegin;
                ++bBegin;
            }
            while (aBegin < aEnd && bBegin < bEnd && a_[aEnd - 1] == b_[bEnd - 1]) {
                --aEnd;
                --bEnd;
            }
            if (aBegin == aEnd || bBegin == bEnd) {
                changed_ += static_cast<std::size_t>(aEnd - aBegin + bEnd - bBegin);
                return;
            }
            for (std::int32_t index = aEnd - 1; index >= aBegin; --index) {
                const auto lineClass = static_cast<std::size_t>(a_[index]);
                ++count_[lineClass];
                next_[static_cast<std::size_t>(index)] = head_[lineClass];
                head_[lineClass] = index;
            }
            std::int32_t lowest = kMaxOccurrences + 1;
            std::int32_t bestA = -1;
            std::int32_t bestB = -1;
            std::int32_t bestLength = 0;
            for (std::int32_t bIndex = bBegin; bIndex < bEnd; ++bIndex) {
                const auto lineClass = static_cast<std::size_t>(b_[bIndex]);
                // A count of zero means the line is absent from the old range. A line more
                // frequent than the best anchor so far cannot replace it, however long its run.
                if (count_[lineClass] == 0 || count_[lineClass] > lowest)
                    continue;
                std::int32_t furthest = bIndex;
                for (std::int32_t aIndex = head_[lineClass]; aIndex >= 0;
                     aIndex = next_[static_cast<std::size_t>(aIndex)]) {
                    std::int32_t start = 0;
                    while (aIndex - start > aBegin && bIndex - start > bBegin &&
                           a_[aIndex - start - 1] == b_[bIndex - start - 1])
                        ++start;
                    std::int32_t end = 1;
                    while (aIndex + end < aEnd && bIndex + end < bEnd && a_[aIndex + end] == b_[bIndex + end])
                        ++end;
                    const std::int32_t length = start + end;
                    // A rarer line wins even with a shorter run; among equally rare ones the
                    // longer run wins.
                    if (count_[lineClass] < lowest || length > bestLength) {
                        lowest = count_[lineClass];
                        bestA = aIndex - start;
                        bestB = bIndex - start;
                        bestLength = length;
                    }
                    furthest = std::max(furthest, bIndex + end - 1);
                }
                // The lines a run from here has covered are not tried as anchors again; the loop's
                // increment steps past them.
                bIndex = furthest;
            }
            // All ranges share these tables, so they are reset before match recurses or loops.
            // Resetting by the range's own lines costs its length, not the number of classes. Old
            // next_ entries can stay, since insertion overwrites them before they are followed.
            for (std::int32_t index = aBegin; index < aEnd; ++index) {
                const auto lineClass = static_cast<std::size_t>(a_[index]);
                count_[lineClass] = 0;
                head_[lineClass] = -1;
            }
            if (bestA < 0) {
                changed_ += static_cast<std::size_t>(aEnd - aBegin + bEnd - bBegin);
                return;
            }
            // The part before the run is matched by recursion, the part after it by the next pass.
            // A run has at least one line, so both parts are smaller than this range.
            match(aBegin, bestA, bBegin, bestB);
            aBegin = bestA + bestLength;
            bBegin = bestB + bestLength;
        }
    }

    std::vector<std::int32_t> a_;
    std::vector<std::int32_t> b_;
    std::vector<std::int32_t> count_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> next_;
    std::size_t changed_ = 0;
};

// The map's keys are views into text, so text must outlive the map and stay unchanged. A final
// newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty text gives
// none.
std::vector<std::int32_t> classify(const std::wstring& text,
                                   std::unordered_map<std::wstring_view, std::int32_t>& classes)
{
    std::vector<std::int32_t> lines;
    lines.reserve(text.size() / 32);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        // A new line gets the map's size before insertion as its number, 0 for the first; a line
        // already known keeps its number.
        const auto inserted = classes.emplace(std::wstring_view(text.data() + start, end - start),
                                              static_cast<std::int32_t>(classes.size()));
        lines.push_back(inserted.first->second);
        start = end + 1;
    }
    return lines;
}

} // namespace

const std::pair<std::wstring, std::wstring>& reorderedProcedures(int lines)
{
    static std::map<int, std::pair<std::wstring, std::wstring>> cache;
    auto found = cache.find(lines);
    if (found != cache.end())
        return found->second;
    // 100 lines give 7 procedures, so 93 lines with the package's first and last; fewer than 13
    // still give one procedure.
    const int procedures = std::max(1, lines / kProcedureLines);
    std::vector<int> order(static_cast<std::size_t>(procedures));
    for (int index = 0; index < procedures; ++index)
        order[static_cast<std::size_t>(index)] = index;
    std::wstring oldText = L"CREATE OR REPLACE PACKAGE BODY pkg_moved IS\n";
    for (const int number : order)
        appendProcedure(oldText, number);
    oldText += L"END pkg_moved;\n";
    // The fixed seed makes repeated runs of the same build shuffle alike.
    std::mt19937 random(4711u);
    std::shuffle(order.begin(), order.end(), random);
    std::wstring newText = L"CREATE OR REPLACE PACKAGE BODY pkg_moved IS\n";
    for (const int number : order)
        appendProcedure(newText, number);
    newText += L"END pkg_moved;\n";
    return cache.emplace(lines, std::make_pair(std::move(oldText), std::move(newText))).first->second;
}

std::size_t histogramDiff(const std::wstring& oldText, const std::wstring& newText)
{
    std::unordered_map<std::wstring_view, std::int32_t> classes;
    classes.reserve((oldText.size() + newText.size()) / 32);
    std::vector<std::int32_t> a = classify(oldText, classes);
    std::vector<std::int32_t> b = classify(newText, classes);
    // The size is read after both texts are classified, so it covers the classes found only in the
    // new one.
    Histogram histogram(std::move(a), std::move(b), static_cast<std::int32_t>(classes.size()));
    return histogram.run();
}

std::size_t textCompareDiff(const std::wstring& oldText, const std::wstring& newText)
{
    const diff::TextCompare compare(0);
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    compare.compare(oldLines, newLines, script, false, false);
    std::size_t changed = 0;
    // A replaced line counts twice, once as deleted and once as inserted, just as in Histogram.
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
        changed += static_cast<std::size_t>(change->deleted + change->inserted);
    return changed;
}

} // namespace orvo::bench
