/*
 * Collects text in one array that grows by whole increments. Each append and assign ends in the
 * counted append, which alone allocates and copies.
 */
#include "foundation/util/StringBuffer.h"

#include <cwchar>
#include <limits>
#include <stdexcept>

namespace orvo::util {

StringBuffer::StringBuffer(std::uint32_t increment) noexcept
    : increment_(increment == 0 ? kDefaultIncrement : increment)
{
}

void StringBuffer::append(const wchar_t* text, std::uint32_t count)
{
    if (text == nullptr || count == 0)
        return;
    const std::uint64_t needed = std::uint64_t{length_} + count;
    if (needed >= capacity_) {
        // Rounds to the next multiple strictly above needed: with an increment of 65536, a length
        // of 65536 gets 131072.
        const std::uint64_t capacity = (needed / increment_ + 1) * increment_;
        if (capacity > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("StringBuffer: text too long");
        std::unique_ptr<wchar_t[]> grown(new wchar_t[capacity]);
        if (length_ != 0)
            std::wmemcpy(grown.get(), chars_.get(), length_);
        // The old array lives until the copy is done: text may point into it.
        std::wmemcpy(grown.get() + length_, text, count);
        chars_.swap(grown);
        capacity_ = static_cast<std::uint32_t>(capacity);
    } else {
        // The source may lie inside this buffer and overlap the target, which wmemmove allows.
        std::wmemmove(chars_.get() + length_, text, count);
    }
    length_ += count;
}

void StringBuffer::append(const wchar_t* text)
{
    if (text != nullptr)
        append(text, static_cast<std::uint32_t>(std::wcslen(text)));
}

void StringBuffer::append(const std::wstring& text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("StringBuffer: text too long");
    append(text.data(), static_cast<std::uint32_t>(text.size()));
}

void StringBuffer::assign(const wchar_t* text, std::uint32_t count)
{
    // Keeps the array for reuse. A null or empty text therefore leaves the buffer empty with its
    // capacity unchanged.
    length_ = 0;
    append(text, count);
}

void StringBuffer::assign(const wchar_t* text)
{
    length_ = 0;
    append(text);
}

} // namespace orvo::util
