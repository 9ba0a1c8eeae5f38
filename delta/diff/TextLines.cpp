/*
 * Holds a text that is sure to end in a line feed, together with the line data a comparison fills
 * in. The constructor copies the text only if it is empty or lacks its last line feed, and reset()
 * returns the line data to the state before a comparison.
 */
#include "delta/diff/TextLines.h"

#include <stdexcept>

namespace diff {

TextLines::TextLines(const std::wstring& text) : TextLines(text.data(), text.size()) {}

TextLines::TextLines(const wchar_t* text, std::size_t length)
{
    if (length == 0) {
        ownCopy_ = L"\n";
    } else if (text[length - 1] != L'\n') {
        ownCopy_.reserve(length + 1);
        ownCopy_.assign(text, length);
        ownCopy_.push_back(L'\n');
    }
    // A copy is never empty, so an empty ownCopy_ means that the caller's buffer is used.
    if (!ownCopy_.empty()) {
        text_ = ownCopy_.data();
        length_ = ownCopy_.size();
    } else {
        text_ = text;
        length_ = length;
    }
    reset();
}

TextLines::~TextLines() = default;

void TextLines::reset()
{
    table_.clear();
    first_ = 0;
    base_ = 0;
    hashedLines_ = 0;
    validLines_ = 0;
    prefixLines_ = 0;
    prefixEnd_ = text_;
    suffixStart_ = text_ + length_;
    sqlState_ = 0;
    classes_.clear();
    classCount_ = 0;
    undiscarded_.clear();
    realIndexes_.clear();
    undiscardedCount_ = 0;
    // The two zeros are the guards at index -1 and lineCount(), here with no lines between them.
    changed_.assign(2, 0);
}

std::int32_t TextLines::lineClass(std::int32_t index) const
{
    if (index < 0 || index >= hashedLines_)
        throw std::out_of_range("TextLines::lineClass(): line not classed");
    return classes_[static_cast<std::size_t>(index)];
}

void TextLines::advanceBase(std::int32_t count)
{
    if (count < 0 || count > base_)
        throw std::logic_error("TextLines::advanceBase(): too far");
    first_ += static_cast<std::size_t>(count);
    base_ -= count;
}

} // namespace diff
