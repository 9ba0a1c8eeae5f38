/*
 * Reduces a line to the units that count under the rules, to hash it and to test two lines for
 * equality. key() and equal() work from the same reduced form, so lines that equal() accepts have
 * the same hash and significant length, and a table can filter by key before calling equal(). SQL
 * rules take precedence over the white-space and case rules. The two form buffers are reused, so a
 * later call overwrites what an earlier one left there.
 */
#include "delta/diff/LineMatcher.h"

#include "delta/diff/SqlLineScanner.h"
#include "foundation/util/CharClass.h"

#include <algorithm>

namespace diff {

namespace {

// Yields the code units that the white-space and case rules keep of one line, in order.
class UnitReader {
public:
    // Under the amount rule a line reads as if white space came before it: one blank is owed and
    // the run is already open, so "a" and "  a" both give blank, a, blank.
    UnitReader(const LineRules& rules, const wchar_t* begin) noexcept
        : p_(begin), ignoreCase_(rules.ignoreCase), all_(rules.ignoreAllSpace),
          amount_(!rules.ignoreAllSpace && rules.ignoreSpaceChange), inSpace_(amount_), pendingBlank_(amount_)
    {
    }

    /// The next kept unit, or -1 after the line.
    std::int32_t next() noexcept
    {
        if (pendingBlank_) {
            pendingBlank_ = false;
            return L' ';
        }
        for (;;) {
            if (done_)
                return -1;
            const wchar_t ch = *p_++;
            // Remembered because the line feed may still yield a blank; the call after that must
            // stop instead of reading into the next line.
            if (ch == L'\n')
                done_ = true;
            if (all_ || amount_) {
                // The line feed is white space: under the amount rule it ends the last run.
                if (orvo::util::isSpace(ch) || ch == L'\n') {
                    if (amount_ && !inSpace_) {
                        inSpace_ = true;
                        return L' ';
                    }
                    continue;
                }
                inSpace_ = false;
            } else if (ch == L'\n') {
                return -1;
            }
            return ignoreCase_ && orvo::util::isUpper(ch) ? orvo::util::toLower(ch) : ch;
        }
    }

private:
    const wchar_t* p_;
    bool ignoreCase_;
    bool all_;
    // Declared before inSpace_ and pendingBlank_, which are initialized from it.
    bool amount_;
    bool inSpace_;
    bool pendingBlank_;
    bool done_ = false;
};

std::uint32_t formHash(const std::wstring& form) noexcept
{
    std::uint32_t hash = 0;
    for (const wchar_t ch : form)
        hash = LineMatcher::step(hash, static_cast<std::uint32_t>(ch));
    return hash;
}

} // namespace

LineMatcher::LineMatcher(const LineRules& rules)
    : rules_(rules), anyRule_(rules.ignoreCase || rules.ignoreAllSpace || rules.ignoreSpaceChange || rules.sql)
{
    form0_.reserve(4096);
    form1_.reserve(4096);
}

LineMatcher::Key LineMatcher::key(const wchar_t* begin, const wchar_t* lineFeed, int state)
{
    Key result;
    result.nextState = state;
    if (rules_.sql) {
        result.nextState = SqlLineScanner::normalize(begin, state, rules_.sqlIgnoreComments, form0_);
        result.hash = formHash(form0_);
        result.significantLength = static_cast<std::int32_t>(form0_.size());
        return result;
    }
    std::uint32_t hash = 0;
    // With no rule the raw units are the form; lineFeed is used only here.
    if (!anyRule_) {
        for (const wchar_t* p = begin; p != lineFeed; ++p)
            hash = step(hash, static_cast<std::uint32_t>(*p));
        result.hash = hash;
        result.significantLength = static_cast<std::int32_t>(lineFeed - begin);
        return result;
    }
    UnitReader reader(rules_, begin);
    std::int32_t count = 0;
    for (std::int32_t unit = reader.next(); unit >= 0; unit = reader.next()) {
        hash = step(hash, static_cast<std::uint32_t>(unit));
        ++count;
    }
    result.hash = hash;
    result.significantLength = count;
    return result;
}

bool LineMatcher::equal(const wchar_t* line0, std::size_t length0, int state0, const wchar_t* line1,
                        std::size_t length1, int state1)
{
    const bool sameText = length0 == length1 && std::equal(line0, line0 + length0, line1);
    if (rules_.sql) {
        // Lines whose states differ in the low two bits are unequal even when their text is the
        // same.
        if ((state0 & 3) != (state1 & 3))
            return false;
        // Equal text may skip normalizing only when the whole state agrees, since the state feeds
        // the normalized form.
        if (sameText && state0 == state1)
            return true;
        SqlLineScanner::normalize(line0, state0, rules_.sqlIgnoreComments, form0_);
        SqlLineScanner::normalize(line1, state1, rules_.sqlIgnoreComments, form1_);
        return form0_ == form1_;
    }
    if (sameText)
        return true;
    if (!anyRule_)
        return false;
    UnitReader reader0(rules_, line0);
    UnitReader reader1(rules_, line1);
    // Both readers must end together; -1 from one side alone counts as a difference.
    for (;;) {
        const std::int32_t unit0 = reader0.next();
        if (unit0 != reader1.next())
            return false;
        if (unit0 < 0)
            return true;
    }
}

} // namespace diff
