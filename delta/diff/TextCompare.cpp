/*
 * Decides whether two texts differ in a way that counts, and lists their changes. compare() turns
 * the option mask into line rules, has the lines classed, and lets the search fill the script; if
 * blank lines are ignored, it then judges the changes one at a time until one counts. The script
 * keeps all changes whatever the verdict. The line classes live in the two TextLines, so
 * analyzeHunk() needs texts that have already been compared.
 */
#include "delta/diff/TextCompare.h"

#include "delta/diff/ChangeScript.h"
#include "delta/diff/DiffSearch.h"
#include "delta/diff/EquivHash.h"
#include "delta/diff/Hunk.h"
#include "delta/diff/LineClassifier.h"
#include "delta/diff/LineRules.h"
#include "delta/diff/TextLines.h"

namespace diff {

namespace {

LineRules rulesOf(int options)
{
    LineRules rules;
    rules.sql = (options & TextCompare::kSqlSyntax) != 0;
    rules.sqlIgnoreComments = rules.sql && (options & TextCompare::kIgnoreComments) != 0;
    rules.ignoreCase = (options & TextCompare::kIgnoreCase) != 0;
    rules.ignoreAllSpace = (options & TextCompare::kIgnoreAllSpace) != 0;
    rules.ignoreSpaceChange = (options & TextCompare::kIgnoreSpaceChange) != 0;
    return rules;
}

// Cuts a change off from the rest of its list for as long as it lives.
class DetachedChange {
public:
    // The link is saved in the initializer list, before the body clears it.
    explicit DetachedChange(Change& change) noexcept : change_(change), link_(change.link) { change.link = nullptr; }
    ~DetachedChange() { change_.link = link_; }
    DetachedChange(const DetachedChange&) = delete;
    DetachedChange& operator=(const DetachedChange&) = delete;

    // While this object lives, change->link is null, so a walk over the list has to go on from
    // here.
    Change* next() const noexcept { return link_; }

private:
    Change& change_;
    Change* link_;
};

bool anyLineCounts(const TextLines& lines, std::int32_t first, std::int32_t count, bool ignoreBlankLines)
{
    if (!ignoreBlankLines)
        return count > 0;
    // Only class 1 is passed over; a blank line inside an SQL literal has class 2 and counts.
    for (std::int32_t index = first; index < first + count; ++index) {
        if (lines.lineClass(index) != EquivHash::kBlankClass)
            return true;
    }
    return false;
}

} // namespace

TextCompare::TextCompare(int options)
{
    setOptions(options);
}

TextCompare::~TextCompare() = default;

void TextCompare::setOptions(int options)
{
    // A mask of 4 is stored as 132, so an SQL comparison always goes on to judge its changes one
    // by one.
    options_ = (options & kSqlSyntax) != 0 ? options | kIgnoreBlankLines : options;
}

const std::vector<std::wstring>& TextCompare::getIgnorePatterns() const noexcept
{
    static const std::vector<std::wstring> none;
    return none;
}

bool TextCompare::compare(TextLines& oldLines, TextLines& newLines, ChangeScript& script, bool reverse,
                          bool verdictOnly) const
{
    script.clear();
    LineClassifier::prepare(oldLines, newLines, rulesOf(options_), verdictOnly);
    if (!DiffSearch::run(oldLines, newLines, script, reverse))
        return false;
    if ((options_ & kIgnoreBlankLines) == 0)
        return true;
    Hunk hunk;
    for (Change* change = script.firstChange(); change != nullptr;) {
        // Cut off from its list, the change is analyzed alone instead of with all that follow it.
        // The link comes back at the end of each round and also on the early return.
        const DetachedChange detached(*change);
        if (analyzeHunk(oldLines, newLines, change, hunk, false, true))
            return true;
        change = detached.next();
    }
    return false;
}

bool TextCompare::differs(TextLines& oldLines, TextLines& newLines) const
{
    ChangeScript script;
    return compare(oldLines, newLines, script, false, true);
}

bool TextCompare::analyzeHunk(const TextLines& oldLines, const TextLines& newLines, const Change* first, Hunk& hunk,
                              bool scanAll, bool ignoreBlankLines) const
{
    hunk = Hunk{};
    if (first == nullptr)
        return false;
    hunk.first0 = first->line0;
    hunk.first1 = first->line1;
    bool counts = false;
    for (const Change* change = first; change != nullptr; change = change->link) {
        // With nothing deleted the last line is one before the first: line0 = 0 and deleted = 0
        // give last0 = -1.
        hunk.last0 = change->line0 + change->deleted - 1;
        hunk.last1 = change->line1 + change->inserted - 1;
        hunk.deletes += change->deleted;
        hunk.inserts += change->inserted;
        // The verdict is settled, but the sums and last lines must still cover the remaining
        // changes.
        if (counts && !scanAll)
            continue;
        if (anyLineCounts(oldLines, change->line0, change->deleted, ignoreBlankLines) ||
            anyLineCounts(newLines, change->line1, change->inserted, ignoreBlankLines))
            counts = true;
    }
    return counts;
}

} // namespace diff
