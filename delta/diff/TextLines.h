// One text split into lines for comparison, with the per-line data of the comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace diff {

class LineClassifier;
class DiffSearch;
class Line;

class TextLines {
public:
    /// Uses the caller's text where it ends in a line feed; the text must then outlive this object.
    explicit TextLines(const std::wstring& text);
    /// A temporary would be destroyed while this object still points into it.
    explicit TextLines(std::wstring&& text) = delete;
    /// The same for a buffer of `length` code units.
    TextLines(const wchar_t* text, std::size_t length);
    virtual ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    /// The lines that were classed: those between the common prefix and the common suffix.
    std::int32_t lineCount() const noexcept { return hashedLines_; }
    /// The addressable lines from index 0: the classed lines and the recorded suffix lines.
    std::int32_t validLines() const noexcept { return validLines_; }
    /// Lines of the common prefix, kept in the line table or not.
    std::int32_t prefixLines() const noexcept { return prefixLines_; }
    /// Kept prefix lines, addressable with indexes from -keptPrefixLines().
    std::int32_t keptPrefixLines() const noexcept { return base_; }
    /// One byte per classed line, 1 for a changed line; index -1 and lineCount() are zero guards.
    const std::uint8_t* changedFlags() const noexcept { return changed_.data() + 1; }
    /// Equivalence class of a classed line (1 a blank line, 2 a blank line inside an SQL literal).
    std::int32_t lineClass(std::int32_t index) const;
    /// One past the highest class number used by both texts of the last comparison.
    std::int32_t classCount() const noexcept { return classCount_; }
    /// Lexical SQL state at the first classed line.
    int sqlStateAtPrefixEnd() const noexcept { return sqlState_; }

    const wchar_t* text() const noexcept { return text_; }
    std::size_t textLength() const noexcept { return length_; }

    /// Drops `count` kept prefix lines from the front of the line table.
    void advanceBase(std::int32_t count);

private:
    friend class LineClassifier;
    friend class DiffSearch;
    friend class Line;

    void reset();
    /// Entry `index` of the line table: the start of that line and the end of the one before.
    const wchar_t* const* entry(std::int32_t index) const noexcept { return table_.data() + first_ + base_ + index; }

    std::wstring ownCopy_;
    const wchar_t* text_ = nullptr;
    std::size_t length_ = 0;
    std::vector<const wchar_t*> table_;
    std::size_t first_ = 0;
    std::int32_t base_ = 0;
    std::int32_t hashedLines_ = 0;
    std::int32_t validLines_ = 0;
    std::int32_t prefixLines_ = 0;
    const wchar_t* prefixEnd_ = nullptr;
    const wchar_t* suffixStart_ = nullptr;
    int sqlState_ = 0;
    std::vector<std::int32_t> classes_;
    std::int32_t classCount_ = 0;
    std::vector<std::int32_t> undiscarded_;
    std::vector<std::int32_t> realIndexes_;
    std::int32_t undiscardedCount_ = 0;
    std::vector<std::uint8_t> changed_;
};

} // namespace diff
