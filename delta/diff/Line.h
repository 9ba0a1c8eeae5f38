// A handle to one line of a TextLines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace diff {

class TextLines;

class Line {
public:
    /// Negative indexes address kept prefix lines; throws std::out_of_range outside the table.
    Line(const TextLines& lines, std::int32_t index);

    const wchar_t* begin() const noexcept { return entry_[0]; }
    /// After the line feed.
    const wchar_t* end() const noexcept { return entry_[1]; }
    /// Code units including the line feed.
    std::size_t length() const noexcept { return static_cast<std::size_t>(entry_[1] - entry_[0]); }

private:
    const wchar_t* const* entry_;
};

} // namespace diff
