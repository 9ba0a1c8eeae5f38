// An Oracle NUMBER held in its internal byte form; bytewise order is numeric order.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace dbi {

class Number {
public:
    /// Bytes of the longest internal form.
    static constexpr unsigned kMaxLength = 21;

    /// Null.
    Number() noexcept = default;
    Number(std::int32_t value) noexcept;
    Number(std::uint32_t value) noexcept;
    /// The shortest decimal text that reads back as the same double; 0.0 of either sign is zero.
    Number(double value);
    /// A null pointer or an empty text gives null.
    Number(const wchar_t* text, wchar_t decimalPoint);
    /// An empty text gives null.
    Number(const std::wstring& text, wchar_t decimalPoint);

    Number(const Number& other) noexcept = default;
    Number& operator=(const Number& other) noexcept = default;
    Number& operator=(std::int32_t value) noexcept;

    /// Stores internal-form bytes as they are; more than kMaxLength bytes raise std::length_error.
    void setData(const unsigned char* bytes, unsigned length);
    /// Copies the used bytes (at most kMaxLength) and returns their count.
    unsigned getData(unsigned char* bytes) const noexcept;

    bool isNull() const noexcept { return length_ == 0; }

    /// Truncated toward zero; 0 when null.
    std::int32_t toLong() const;
    /// Truncated toward zero; 0 when null.
    std::uint32_t toULong() const;
    /// 0.0 when null.
    double toDouble() const;
    /// Empty when null.
    std::wstring toString(wchar_t decimalPoint) const;

    bool operator==(const Number& other) const noexcept;
    /// Null is below every value; otherwise the bytes decide.
    bool operator<(const Number& other) const noexcept;
    bool operator<=(const Number& other) const noexcept;

private:
    void encode(std::uint32_t magnitude, bool negative) noexcept;
    void parse(const wchar_t* text, wchar_t decimalPoint);

    unsigned char data_[kMaxLength] = {};
    unsigned char length_ = 0;
};

/// Writes toString('.'); nothing for null.
std::wostream& operator<<(std::wostream& os, const Number& number);

} // namespace dbi
