// Line-by-line comparison of two texts under an option mask.
#pragma once

#include <string>
#include <vector>

namespace diff {

class TextLines;
class ChangeScript;
struct Change;
struct Hunk;

class TextCompare {
public:
    /// Option bits.
    static constexpr int kSqlSyntax = 4;
    /// With kSqlSyntax: comments are ignored.
    static constexpr int kIgnoreComments = 8;
    static constexpr int kIgnoreCase = 16;
    static constexpr int kIgnoreAllSpace = 32;
    static constexpr int kIgnoreSpaceChange = 64;
    /// A change of blank lines only does not count.
    static constexpr int kIgnoreBlankLines = 128;

    explicit TextCompare(int options = 0);
    virtual ~TextCompare();

    /// Sets the mask; kSqlSyntax always brings kIgnoreBlankLines.
    void setOptions(int options);
    int getOptions() const noexcept { return options_; }
    /// Lines to ignore by pattern: none, there are no pattern rules.
    const std::vector<std::wstring>& getIgnorePatterns() const noexcept;

    /// Compares the texts into `script` (cleared first), which receives every change; true when a change counts.
    /// With verdictOnly the lines of the common prefix and suffix are not kept in the line tables.
    bool compare(TextLines& oldLines, TextLines& newLines, ChangeScript& script, bool reverse = false,
                 bool verdictOnly = false) const;
    /// Whether the texts differ in a way that counts.
    bool differs(TextLines& oldLines, TextLines& newLines) const;

    /// The lines of the changes linked from `first` to the end of its list, with summed counts; true when one of
    /// them counts (a line of class 1 does not when blank lines are ignored). Without scanAll the scan for such a
    /// line stops at the first one; the counts are always complete.
    bool analyzeHunk(const TextLines& oldLines, const TextLines& newLines, const Change* first, Hunk& hunk,
                     bool scanAll, bool ignoreBlankLines) const;

private:
    int options_ = 0;
};

} // namespace diff
