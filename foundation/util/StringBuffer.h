// Growable text buffer for assembling long texts from many pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvo::util {

/// Holds no terminating NUL: read data() and length(). Sizes count wide characters.
class StringBuffer {
public:
    static constexpr std::uint32_t kDefaultIncrement = 65536;

    /// An increment of 0 means kDefaultIncrement.
    explicit StringBuffer(std::uint32_t increment = 0) noexcept;

    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;

    /// Nothing for a null text or a length of 0. Grows to whole increments above the new length.
    void append(const wchar_t* text, std::uint32_t count);
    void append(const wchar_t* text);
    void append(const std::wstring& text);
    void assign(const wchar_t* text, std::uint32_t count);
    void assign(const wchar_t* text);

    const wchar_t* data() const noexcept { return chars_.get(); }
    std::uint32_t length() const noexcept { return length_; }
    std::uint32_t capacity() const noexcept { return capacity_; }

private:
    std::unique_ptr<wchar_t[]> chars_;
    std::uint32_t length_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t increment_;
};

} // namespace orvo::util
