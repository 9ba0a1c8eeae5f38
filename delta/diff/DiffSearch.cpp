#include "delta/diff/DiffSearch.h"

#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextLines.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace diff {

namespace {

constexpr std::uint8_t kUnmarked = 0;
constexpr std::uint8_t kDiscardable = 1;
constexpr std::uint8_t kProvisional = 2;

// Takes the provisional lines of one end of a run back into the search, until three discardable lines in a row
// or a discardable line at position 8 or later; `step` is 1 from the start, -1 from the end.
void unmarkRunEnd(std::uint8_t* first, std::int32_t length, std::int32_t step)
{
    std::uint8_t* mark = step > 0 ? first : first + length - 1;
    std::int32_t consecutive = 0;
    for (std::int32_t position = 0; position < length; ++position, mark += step) {
        if (position >= 8 && *mark == kDiscardable)
            break;
        if (*mark == kProvisional) {
            consecutive = 0;
            *mark = kUnmarked;
        } else if (*mark == kDiscardable) {
            if (++consecutive == 3)
                break;
        } else {
            consecutive = 0;
        }
    }
}

void filterRuns(std::vector<std::uint8_t>& marks)
{
    const auto count = static_cast<std::int32_t>(marks.size());
    for (std::int32_t index = 0; index < count; ++index) {
        if (marks[index] == kProvisional) {
            marks[index] = kUnmarked;
            continue;
        }
        if (marks[index] != kDiscardable)
            continue;
        std::int32_t end = index;
        std::int32_t provisional = 0;
        for (; end < count && marks[end] != kUnmarked; ++end) {
            if (marks[end] == kProvisional)
                ++provisional;
        }
        while (marks[end - 1] == kProvisional) {
            marks[--end] = kUnmarked;
            --provisional;
        }
        const std::int32_t length = end - index;
        if (provisional * 4 > length) {
            for (std::int32_t line = index; line < end; ++line) {
                if (marks[line] == kProvisional)
                    marks[line] = kUnmarked;
            }
        } else {
            std::int32_t minimum = 1;
            for (std::int32_t t = length / 4; (t >>= 2) != 0;)
                minimum *= 2;
            ++minimum;
            for (std::int32_t line = index; line < end;) {
                if (marks[line] != kProvisional) {
                    ++line;
                    continue;
                }
                const std::int32_t subrun = line;
                while (line < end && marks[line] == kProvisional)
                    ++line;
                if (line - subrun >= minimum) {
                    for (std::int32_t unmark = subrun; unmark < line; ++unmark)
                        marks[unmark] = kUnmarked;
                }
            }
            unmarkRunEnd(marks.data() + index, length, 1);
            unmarkRunEnd(marks.data() + index, length, -1);
        }
        index = end - 1;
    }
}

struct Partition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool loMinimal = false;
    bool hiMinimal = false;
    /// The search gave up at its cost limit and the split is the best partial path.
    bool limitReached = false;
};

/// Per class, all zero between uses: its lines in the old and in the new range, and its last old position.
struct ClassCounts {
    explicit ClassCounts(std::int32_t classCount) : classCount_(classCount) {}

    void allocate()
    {
        if (x.empty()) {
            x.assign(static_cast<std::size_t>(classCount_), 0);
            y.assign(static_cast<std::size_t>(classCount_), 0);
            xPosition.assign(static_cast<std::size_t>(classCount_), 0);
        }
    }

    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
    std::vector<std::int32_t> xPosition;

private:
    std::int32_t classCount_;
};

/// The cost limit of a search over `lines` lines of both ranges: about their square root, at least 256.
std::int64_t costLimitFor(std::uint64_t lines)
{
    std::int64_t limit = 1;
    for (std::uint64_t t = lines; t != 0; t >>= 2)
        limit *= 2;
    return limit < 256 ? 256 : limit;
}

// Myers' divide-and-conquer search over the undiscarded class vectors of both texts.
class Search {
public:
    Search(const std::vector<std::int32_t>& xv, const std::vector<std::int32_t>& yv,
           const std::vector<std::int32_t>& xIndexes, const std::vector<std::int32_t>& yIndexes, std::uint8_t* xChanged,
           std::uint8_t* yChanged, ClassCounts& counts, int depth = 0)
        : xv_(xv.data()), yv_(yv.data()), xIndexes_(xIndexes.data()), yIndexes_(yIndexes.data()), xChanged_(xChanged),
          yChanged_(yChanged), xCount_(static_cast<std::int32_t>(xv.size())),
          yCount_(static_cast<std::int32_t>(yv.size())), counts_(counts), depth_(depth)
    {
        const std::size_t diagonals = static_cast<std::size_t>(xCount_) + static_cast<std::size_t>(yCount_) + 3;
        forward_.assign(diagonals, 0);
        backward_.assign(diagonals, 0);
        offset_ = yCount_ + 1;
        costLimit_ = costLimitFor(static_cast<std::uint64_t>(xCount_) + static_cast<std::uint64_t>(yCount_));
    }

    /// Marks the changed lines of the whole ranges.
    void run()
    {
        // A range between unique lines is split at its own unique lines before it is searched.
        if (depth_ > 0 && splitAtUniqueLines(0, xCount_, 0, yCount_))
            return;
        compareseq(0, xCount_, 0, yCount_, false);
    }

private:
    void compareseq(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim, bool findMinimal)
    {
        // The part after each split continues in this loop rather than in a nested call.
        for (;;) {
            while (xoff < xlim && yoff < ylim && xv_[xoff] == yv_[yoff]) {
                ++xoff;
                ++yoff;
            }
            while (xlim > xoff && ylim > yoff && xv_[xlim - 1] == yv_[ylim - 1]) {
                --xlim;
                --ylim;
            }
            if (xoff == xlim) {
                for (std::int32_t y = yoff; y < ylim; ++y)
                    yChanged_[yIndexes_[y]] = 1;
                return;
            }
            if (yoff == ylim) {
                for (std::int32_t x = xoff; x < xlim; ++x)
                    xChanged_[xIndexes_[x]] = 1;
                return;
            }
            Partition part;
            if (diag(xoff, xlim, yoff, ylim, findMinimal, part) == 1)
                throw std::logic_error("compareseq(): empty subsequence passed!");
            if (part.limitReached && splitAtUniqueLines(xoff, xlim, yoff, ylim))
                return;
            compareseq(xoff, part.x, yoff, part.y, part.loMinimal);
            xoff = part.x;
            yoff = part.y;
            findMinimal = part.hiMinimal;
        }
    }

    // Past the cost limit the ranges differ in many lines, as when blocks of lines were moved. Their lines that
    // occur once in each range are matched where they keep their order (the longest such chain), and the ranges
    // between those lines are searched on their own, each with the cost limit of its size: the cost stays linear
    // where the best partial path of the search would cost the limit again at every split. A search that never
    // reaches the limit never comes here. False when no line occurs once in each range.
    bool splitAtUniqueLines(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim)
    {
        // A range found without unique lines is not searched again for them until a part of half its size or
        // less is: the passes over the parts between stay within twice its length.
        const std::int64_t size = static_cast<std::int64_t>(xlim - xoff) + (ylim - yoff);
        if (depth_ >= kMaxSplitDepth || 2 * size > withoutUniqueLines_)
            return false;
        counts_.allocate();
        countClasses(xoff, xlim, yoff, ylim);
        // Unique lines in the new range's order; the chain is the longest run of increasing old positions.
        std::vector<std::int32_t> uniqueY;
        std::vector<std::int32_t> uniqueX;
        for (std::int32_t y = yoff; y < ylim; ++y) {
            const auto lineClass = static_cast<std::size_t>(yv_[y]);
            if (counts_.y[lineClass] == 1 && counts_.x[lineClass] == 1) {
                uniqueY.push_back(y);
                uniqueX.push_back(counts_.xPosition[lineClass]);
            }
        }
        clearClasses(xoff, xlim, yoff, ylim);
        if (uniqueY.empty()) {
            withoutUniqueLines_ = size;
            return false;
        }

        const std::vector<std::int32_t> chain = longestIncreasing(uniqueX);
        std::int32_t x = xoff;
        std::int32_t y = yoff;
        for (const std::int32_t unique : chain) {
            const std::int32_t xMatch = uniqueX[static_cast<std::size_t>(unique)];
            const std::int32_t yMatch = uniqueY[static_cast<std::size_t>(unique)];
            searchBetween(x, xMatch, y, yMatch);
            x = xMatch + 1;
            y = yMatch + 1;
        }
        searchBetween(x, xlim, y, ylim);
        return true;
    }

    void countClasses(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim)
    {
        for (std::int32_t x = xoff; x < xlim; ++x) {
            const auto lineClass = static_cast<std::size_t>(xv_[x]);
            ++counts_.x[lineClass];
            counts_.xPosition[lineClass] = x;
        }
        for (std::int32_t y = yoff; y < ylim; ++y)
            ++counts_.y[static_cast<std::size_t>(yv_[y])];
    }

    void clearClasses(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim)
    {
        for (std::int32_t x = xoff; x < xlim; ++x)
            counts_.x[static_cast<std::size_t>(xv_[x])] = 0;
        for (std::int32_t y = yoff; y < ylim; ++y)
            counts_.y[static_cast<std::size_t>(yv_[y])] = 0;
    }

    // A range between two matched unique lines, searched as a text of its own: its lines whose class does not
    // occur in the other side's range are changed and left out of the search, as the whole texts' are.
    void searchBetween(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim)
    {
        if (xoff == xlim && yoff == ylim)
            return;
        countClasses(xoff, xlim, yoff, ylim);
        std::vector<std::int32_t> xv;
        std::vector<std::int32_t> xIndexes;
        for (std::int32_t x = xoff; x < xlim; ++x) {
            if (counts_.y[static_cast<std::size_t>(xv_[x])] == 0) {
                xChanged_[xIndexes_[x]] = 1;
            } else {
                xv.push_back(xv_[x]);
                xIndexes.push_back(xIndexes_[x]);
            }
        }
        std::vector<std::int32_t> yv;
        std::vector<std::int32_t> yIndexes;
        for (std::int32_t y = yoff; y < ylim; ++y) {
            if (counts_.x[static_cast<std::size_t>(yv_[y])] == 0) {
                yChanged_[yIndexes_[y]] = 1;
            } else {
                yv.push_back(yv_[y]);
                yIndexes.push_back(yIndexes_[y]);
            }
        }
        clearClasses(xoff, xlim, yoff, ylim);
        if (xv.empty() && yv.empty())
            return;
        Search between(xv, yv, xIndexes, yIndexes, xChanged_, yChanged_, counts_, depth_ + 1);
        between.run();
    }

    // The indexes of the longest strictly increasing subsequence of `values`, in order (patience sorting: the
    // last value of the best subsequence of each length, and each value's predecessor).
    static std::vector<std::int32_t> longestIncreasing(const std::vector<std::int32_t>& values)
    {
        std::vector<std::int32_t> tails;
        std::vector<std::int32_t> previous(values.size(), -1);
        for (std::size_t index = 0; index < values.size(); ++index) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), values[index],
                                                [&values](std::int32_t tail, std::int32_t value) {
                                                    return values[static_cast<std::size_t>(tail)] < value;
                                                });
            if (place != tails.begin())
                previous[index] = *(place - 1);
            if (place == tails.end())
                tails.push_back(static_cast<std::int32_t>(index));
            else
                *place = static_cast<std::int32_t>(index);
        }
        std::vector<std::int32_t> chain(tails.size());
        std::int32_t index = tails.empty() ? -1 : tails.back();
        for (std::size_t position = chain.size(); position > 0; --position) {
            chain[position - 1] = index;
            index = previous[static_cast<std::size_t>(index)];
        }
        return chain;
    }

    std::int32_t& fd(std::int32_t diagonal) { return forward_[static_cast<std::size_t>(diagonal + offset_)]; }
    std::int32_t& bd(std::int32_t diagonal) { return backward_[static_cast<std::size_t>(diagonal + offset_)]; }

    // Finds the middle snake and returns the cost of the path through it; past the cost limit, without minimal
    // search, the best partial path instead.
    std::int64_t diag(std::int32_t xoff, std::int32_t xlim, std::int32_t yoff, std::int32_t ylim, bool findMinimal,
                      Partition& part)
    {
        const std::int32_t dmin = xoff - ylim;
        const std::int32_t dmax = xlim - yoff;
        const std::int32_t fmid = xoff - yoff;
        const std::int32_t bmid = xlim - ylim;
        std::int32_t fmin = fmid;
        std::int32_t fmax = fmid;
        std::int32_t bmin = bmid;
        std::int32_t bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd(fmid) = xoff;
        bd(bmid) = xlim;
        for (std::int64_t c = 1;; ++c) {
            if (fmin > dmin)
                fd(--fmin - 1) = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd(++fmax + 1) = -1;
            else
                --fmax;
            for (std::int32_t d = fmax; d >= fmin; d -= 2) {
                const std::int32_t tlo = fd(d - 1);
                const std::int32_t thi = fd(d + 1);
                std::int32_t x = tlo >= thi ? tlo + 1 : thi;
                std::int32_t y = x - d;
                while (x < xlim && y < ylim && xv_[x] == yv_[y]) {
                    ++x;
                    ++y;
                }
                fd(d) = x;
                if (odd && bmin <= d && d <= bmax && bd(d) <= x) {
                    part = Partition{x, y, true, true};
                    return 2 * c - 1;
                }
            }

            if (bmin > dmin)
                bd(--bmin - 1) = INT_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                bd(++bmax + 1) = INT_MAX;
            else
                --bmax;
            for (std::int32_t d = bmax; d >= bmin; d -= 2) {
                const std::int32_t tlo = bd(d - 1);
                const std::int32_t thi = bd(d + 1);
                std::int32_t x = tlo < thi ? tlo : thi - 1;
                std::int32_t y = x - d;
                while (x > xoff && y > yoff && xv_[x - 1] == yv_[y - 1]) {
                    --x;
                    --y;
                }
                bd(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd(d)) {
                    part = Partition{x, y, true, true};
                    return 2 * c;
                }
            }

            if (!findMinimal && c >= costLimit_) {
                std::int64_t forwardBest = -1;
                std::int32_t forwardX = xoff;
                for (std::int32_t d = fmax; d >= fmin; d -= 2) {
                    std::int32_t x = fd(d) < xlim ? fd(d) : xlim;
                    std::int32_t y = x - d;
                    if (ylim < y) {
                        x = ylim + d;
                        y = ylim;
                    }
                    if (forwardBest < static_cast<std::int64_t>(x) + y) {
                        forwardBest = static_cast<std::int64_t>(x) + y;
                        forwardX = x;
                    }
                }
                std::int64_t backwardBest = INT64_MAX;
                std::int32_t backwardX = xlim;
                for (std::int32_t d = bmax; d >= bmin; d -= 2) {
                    std::int32_t x = bd(d) > xoff ? bd(d) : xoff;
                    std::int32_t y = x - d;
                    if (y < yoff) {
                        x = yoff + d;
                        y = yoff;
                    }
                    if (static_cast<std::int64_t>(x) + y < backwardBest) {
                        backwardBest = static_cast<std::int64_t>(x) + y;
                        backwardX = x;
                    }
                }
                const std::int64_t ends = static_cast<std::int64_t>(xlim) + ylim;
                const std::int64_t starts = static_cast<std::int64_t>(xoff) + yoff;
                if (ends - backwardBest < forwardBest - starts)
                    part = Partition{forwardX, static_cast<std::int32_t>(forwardBest - forwardX), true, false, true};
                else
                    part = Partition{backwardX, static_cast<std::int32_t>(backwardBest - backwardX), false, true, true};
                return 2 * c - 1;
            }
        }
    }

    const std::int32_t* xv_;
    const std::int32_t* yv_;
    const std::int32_t* xIndexes_;
    const std::int32_t* yIndexes_;
    std::uint8_t* xChanged_;
    std::uint8_t* yChanged_;
    std::vector<std::int32_t> forward_;
    std::vector<std::int32_t> backward_;
    std::int32_t offset_ = 0;
    std::int64_t costLimit_ = 256;
    std::int32_t xCount_;
    std::int32_t yCount_;
    ClassCounts& counts_;
    /// Splits at unique lines around this search; each pass over a range costs its length, so they are bounded.
    int depth_;
    static constexpr int kMaxSplitDepth = 8;
    /// The size of the last range split at unique lines in vain; larger than any range before.
    std::int64_t withoutUniqueLines_ = INT64_MAX;
};

} // namespace

bool DiffSearch::run(TextLines& oldLines, TextLines& newLines, ChangeScript& script, bool reverse)
{
    discardConfusingLines(oldLines, newLines);
    ClassCounts counts(oldLines.classCount_);
    Search search(oldLines.undiscarded_, newLines.undiscarded_, oldLines.realIndexes_, newLines.realIndexes_,
                  oldLines.changed_.data() + 1, newLines.changed_.data() + 1, counts);
    search.run();
    shiftBoundaries(oldLines, newLines);
    shiftBoundaries(newLines, oldLines);
    buildScript(oldLines, newLines, script, reverse);
    return !script.isEmpty();
}

void DiffSearch::discardConfusingLines(TextLines& oldLines, TextLines& newLines)
{
    TextLines* const both[2] = {&oldLines, &newLines};
    std::vector<std::int32_t> counts[2];
    for (int side = 0; side < 2; ++side) {
        counts[side].assign(static_cast<std::size_t>(both[side]->classCount_), 0);
        for (const std::int32_t lineClass : both[side]->classes_)
            ++counts[side][static_cast<std::size_t>(lineClass)];
    }
    for (int side = 0; side < 2; ++side) {
        TextLines& lines = *both[side];
        const std::vector<std::int32_t>& otherCounts = counts[1 - side];
        const std::int32_t count = lines.hashedLines_;
        std::int32_t many = 5;
        for (std::int32_t t = count / 64; (t >>= 2) != 0;)
            many *= 2;
        std::vector<std::uint8_t> marks(static_cast<std::size_t>(count));
        for (std::int32_t index = 0; index < count; ++index) {
            const std::int32_t matches = otherCounts[static_cast<std::size_t>(lines.classes_[index])];
            marks[index] = matches == 0 ? kDiscardable : matches > many ? kProvisional : kUnmarked;
        }
        filterRuns(marks);
        std::uint8_t* changed = lines.changed_.data() + 1;
        lines.undiscarded_.clear();
        lines.realIndexes_.clear();
        for (std::int32_t index = 0; index < count; ++index) {
            if (marks[index] != kUnmarked) {
                changed[index] = 1;
            } else {
                lines.undiscarded_.push_back(lines.classes_[index]);
                lines.realIndexes_.push_back(index);
            }
        }
        lines.undiscardedCount_ = static_cast<std::int32_t>(lines.undiscarded_.size());
    }
}

void DiffSearch::shiftBoundaries(TextLines& lines, const TextLines& other)
{
    std::uint8_t* const changed = lines.changed_.data() + 1;
    const std::uint8_t* const otherChanged = other.changed_.data() + 1;
    const std::int32_t* const classes = lines.classes_.data();
    const std::int32_t end = lines.hashedLines_;
    // `other` walks the other text: at a run's end it is the partner of the first unchanged line after the run.
    std::int32_t index = 0;
    std::int32_t partner = 0;
    for (;;) {
        while (index < end && changed[index] == 0) {
            while (otherChanged[partner++] != 0) {
            }
            ++index;
        }
        if (index == end)
            break;
        std::int32_t start = index;
        while (changed[++index] != 0) {
        }
        while (otherChanged[partner] != 0)
            ++partner;

        std::int32_t runLength;
        std::int32_t corresponding;
        do {
            runLength = index - start;
            while (start > 0 && classes[start - 1] == classes[index - 1]) {
                changed[--start] = 1;
                changed[--index] = 0;
                while (changed[start - 1] != 0)
                    --start;
                while (otherChanged[--partner] != 0) {
                }
            }
            corresponding = otherChanged[partner - 1] != 0 ? index : end;
            while (index != end && classes[start] == classes[index]) {
                changed[start++] = 0;
                changed[index++] = 1;
                while (changed[index] != 0)
                    ++index;
                while (otherChanged[++partner] != 0)
                    corresponding = index;
            }
        } while (runLength != index - start);

        while (corresponding < index) {
            changed[--start] = 1;
            changed[--index] = 0;
            while (otherChanged[--partner] != 0) {
            }
        }
    }
}

void DiffSearch::buildScript(const TextLines& oldLines, const TextLines& newLines, ChangeScript& script, bool reverse)
{
    const std::uint8_t* const changed0 = oldLines.changed_.data() + 1;
    const std::uint8_t* const changed1 = newLines.changed_.data() + 1;
    const std::int32_t end0 = oldLines.hashedLines_;
    const std::int32_t end1 = newLines.hashedLines_;
    if (reverse) {
        std::int32_t line0 = 0;
        std::int32_t line1 = 0;
        for (;;) {
            if (changed0[line0] != 0 || changed1[line1] != 0) {
                const std::int32_t first0 = line0;
                const std::int32_t first1 = line1;
                while (changed0[line0] != 0)
                    ++line0;
                while (changed1[line1] != 0)
                    ++line1;
                script.addChange(first0, line0 - first0, first1, line1 - first1);
            }
            if (line0 >= end0 || line1 >= end1)
                break;
            ++line0;
            ++line1;
        }
        return;
    }
    std::int32_t line0 = end0;
    std::int32_t line1 = end1;
    for (;;) {
        if (changed0[line0 - 1] != 0 || changed1[line1 - 1] != 0) {
            const std::int32_t last0 = line0;
            const std::int32_t last1 = line1;
            while (changed0[line0 - 1] != 0)
                --line0;
            while (changed1[line1 - 1] != 0)
                --line1;
            script.addChange(line0, last0 - line0, line1, last1 - line1);
        }
        if (line0 <= 0 || line1 <= 0)
            break;
        --line0;
        --line1;
    }
}

} // namespace diff
