/*
 * Measures and orders 32-bit wide text as if it were stored in UTF-16, without building a
 * converted copy. Both comparisons skip equal groups of four characters, then go character by
 * character, and change to two UnitCursor objects at the first difference that involves a code
 * point above U+FFFF. They differ in the key of a code unit: its plain value, or its two bytes
 * with the low one first.
 */
#include "foundation/util/Utf16.h"

#include <cstring>

namespace orvo::util {

std::size_t utf16Length(const wchar_t* text, std::size_t count) noexcept
{
    std::size_t length = count;
    for (std::size_t idx = 0; idx < count; ++idx)
        if (isSupplementary(text[idx]))
            ++length;
    return length;
}

namespace {

// A code unit in memory order: the low byte decides before the high byte.
constexpr std::uint32_t byteKey(char16_t unit) noexcept
{
    // Swaps the two bytes: 0x0100 becomes 0x0001 and 0x0041 becomes 0x4100, so U+0100 sorts before
    // U+0041.
    return (static_cast<std::uint32_t>(unit & 0xFF) << 8) | (static_cast<std::uint32_t>(unit) >> 8);
}

// Walks the code units of a text, splitting supplementary code points.
class UnitCursor {
public:
    UnitCursor(const wchar_t* text, std::size_t count) noexcept : text_(text), end_(text + count) {}

    bool atEnd() const noexcept { return text_ == end_; }

    // A code point above U+FFFF takes two calls: the first returns the high surrogate and leaves
    // text_ in place, the second returns the low one and advances. Call it only while atEnd is
    // false, since it reads *text_ at once.
    char16_t next() noexcept
    {
        const Utf16Units units = toUtf16Units(*text_);
        if (units.count == 1 || second_) {
            const char16_t unit = units.unit[second_ ? 1 : 0];
            second_ = false;
            ++text_;
            return unit;
        }
        second_ = true;
        return units.unit[0];
    }

private:
    const wchar_t* text_;
    const wchar_t* end_;
    bool second_ = false;
};

// The length of the common prefix, four units at a time; what is left of it after the last group of four
// the caller finds unit by unit.
inline std::size_t skipEqualUnits(const wchar_t* lhs, const wchar_t* rhs, std::size_t common) noexcept
{
    std::size_t idx = 0;
    // A group that differs ends the loop with idx at its start: with 10 common characters and the
    // first difference at 6, the result is 4.
    while (common - idx >= 4 && std::memcmp(lhs + idx, rhs + idx, 4 * sizeof(wchar_t)) == 0)
        idx += 4;
    return idx;
}

} // namespace

int compareUtf16Bytes(const wchar_t* lhs, std::size_t lhsCount, const wchar_t* rhs, std::size_t rhsCount) noexcept
{
    const std::size_t common = lhsCount < rhsCount ? lhsCount : rhsCount;
    std::size_t idx = skipEqualUnits(lhs, rhs, common);
    for (; idx < common; ++idx) {
        const wchar_t a = lhs[idx];
        const wchar_t b = rhs[idx];
        if (a == b)
            continue;
        // One side may now have two units where the other has one, so positions in characters no
        // longer match positions in units.
        if (isSupplementary(a) || isSupplementary(b))
            break;
        return byteKey(static_cast<char16_t>(a)) < byteKey(static_cast<char16_t>(b)) ? -1 : 1;
    }
    if (idx == common)
        return lhsCount == rhsCount ? 0 : (lhsCount < rhsCount ? -1 : 1);

    // A supplementary code point differs: continue unit by unit.
    UnitCursor left(lhs + idx, lhsCount - idx);
    UnitCursor right(rhs + idx, rhsCount - idx);
    while (!left.atEnd() && !right.atEnd()) {
        const std::uint32_t a = byteKey(left.next());
        const std::uint32_t b = byteKey(right.next());
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Texts that differ as code points can still be equal here: a surrogate pair held as two
    // characters gives the same units as the single code point it encodes.
    if (left.atEnd() && right.atEnd())
        return 0;
    return left.atEnd() ? -1 : 1;
}

int compareUtf16Units(const wchar_t* lhs, std::size_t lhsCount, const wchar_t* rhs, std::size_t rhsCount) noexcept
{
    const std::size_t common = lhsCount < rhsCount ? lhsCount : rhsCount;
    std::size_t idx = skipEqualUnits(lhs, rhs, common);
    for (; idx < common; ++idx) {
        const wchar_t a = lhs[idx];
        const wchar_t b = rhs[idx];
        if (a == b)
            continue;
        if (isSupplementary(a) || isSupplementary(b))
            break;
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b) ? -1 : 1;
    }
    if (idx == common)
        return lhsCount == rhsCount ? 0 : (lhsCount < rhsCount ? -1 : 1);

    // With U+FFFF against U+10000, the first units are 0xFFFF and 0xD800, so the larger code point
    // sorts first.
    UnitCursor left(lhs + idx, lhsCount - idx);
    UnitCursor right(rhs + idx, rhsCount - idx);
    while (!left.atEnd() && !right.atEnd()) {
        const char16_t a = left.next();
        const char16_t b = right.next();
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (left.atEnd() && right.atEnd())
        return 0;
    return left.atEnd() ? -1 : 1;
}

} // namespace orvo::util
