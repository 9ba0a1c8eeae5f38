/*
 * Checks UTF-16 lengths, the splitting of code points into units, and two orderings of wide
 * strings, by unit value and by stored bytes with the low byte first. The wide characters hold
 * whole code points, so one of them may stand for two units. The orderings are compared with a
 * plain unit-by-unit reference, over common prefixes of growing length.
 */
#include "foundation/util/Utf16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using orvo::util::compareUtf16Bytes;

TEST(Utf16, lengthCountsSupplementaryAsTwo)
{
    EXPECT_EQ(orvo::util::utf16Length(L""), 0u);
    EXPECT_EQ(orvo::util::utf16Length(L"abc"), 3u);
    EXPECT_EQ(orvo::util::utf16Length(L"a\U00010437"), 3u);
}

TEST(Utf16, splitsSurrogates)
{
    // 0x10437 - 0x10000 = 0x437: its upper ten bits, 1, give D801 and its lower ten, 0x37, give
    // DC37.
    const auto units = orvo::util::toUtf16Units(L'\U00010437');
    ASSERT_EQ(units.count, 2);
    EXPECT_EQ(units.unit[0], 0xD801);
    EXPECT_EQ(units.unit[1], 0xDC37);
    EXPECT_EQ(orvo::util::toUtf16Units(L'A').count, 1);
}

TEST(Utf16, byteOrderComparison)
{
    auto cmp = [](std::wstring_view a, std::wstring_view b) {
        return compareUtf16Bytes(a.data(), a.size(), b.data(), b.size());
    };
    // Stored as 41 02 and 42 01, so the larger value sorts first.
    EXPECT_LT(cmp(L"\u0241", L"\u0142"), 0);
    EXPECT_GT(cmp(L"b", L"a"), 0);
    EXPECT_EQ(cmp(L"ab", L"ab"), 0);
    EXPECT_LT(cmp(L"a", L"ab"), 0);
    // D801 DC37 against U+D801 followed by U+DC00: second unit decides.
    const std::wstring pairDc00{static_cast<wchar_t>(0xD801), static_cast<wchar_t>(0xDC00)};
    const std::wstring pairDc37{static_cast<wchar_t>(0xD801), static_cast<wchar_t>(0xDC37)};
    EXPECT_GT(cmp(L"\U00010437", pairDc00), 0);
    EXPECT_EQ(cmp(L"\U00010437", pairDc37), 0);
}

// Unit by unit, each unit by its value or, with `bytes`, as stored: the low byte first.
int referenceOrder(std::wstring_view a, std::wstring_view b, bool bytes)
{
    std::vector<std::uint32_t> left;
    std::vector<std::uint32_t> right;
    for (auto [text, keys] : {std::pair{a, &left}, std::pair{b, &right}}) {
        for (const wchar_t ch : text) {
            const auto units = orvo::util::toUtf16Units(ch);
            // Swapping the two bytes makes a plain number comparison follow storage order: 0x0241
            // becomes 0x4102, 0x0142 becomes 0x4201.
            for (int idx = 0; idx < units.count; ++idx)
                keys->push_back(bytes ? ((units.unit[idx] & 0xFFu) << 8) | (units.unit[idx] >> 8) : units.unit[idx]);
        }
    }
    // Vectors compare lexicographically, with a prefix as the smaller. The tests use equality, so
    // the compared functions must return exactly -1, 0 or 1.
    return left == right ? 0 : (left < right ? -1 : 1);
}

TEST(Utf16, longCommonPrefixesCompareAsUnitByUnit)
{
    // Differences before, inside and after each group of four units, in both orders.
    const std::wstring prefix = L"IDX_TABLE_000123_";
    // U+10437 starts with the unit D801 and so sorts below U+FFFF by units, though its code point
    // is larger.
    const std::wstring others[] = {L"a", L"b", L"\u0142", L"\u0241", L"\U00010437", L"\uFFFF"};
    for (std::size_t length = 0; length <= prefix.size(); ++length) {
        const std::wstring common = prefix.substr(0, length);
        for (const std::wstring& x : others) {
            for (const std::wstring& y : others) {
                // Only one side gets the tail, so that strings of unequal length are compared as
                // well.
                for (const std::wstring& tail : {std::wstring(), std::wstring(L"zzzzz")}) {
                    const std::wstring a = common + x + tail;
                    const std::wstring b = common + y;
                    SCOPED_TRACE(testing::Message() << "prefix " << length);
                    EXPECT_EQ(compareUtf16Bytes(a.data(), a.size(), b.data(), b.size()), referenceOrder(a, b, true));
                    EXPECT_EQ(compareUtf16Bytes(b.data(), b.size(), a.data(), a.size()), referenceOrder(b, a, true));
                    EXPECT_EQ(orvo::util::compareUtf16Units(a, b), referenceOrder(a, b, false));
                    EXPECT_EQ(orvo::util::compareUtf16Units(b, a), referenceOrder(b, a, false));
                }
            }
        }
        EXPECT_EQ(compareUtf16Bytes(common.data(), common.size(), prefix.data(), prefix.size()),
                  length == prefix.size() ? 0 : -1);
    }
}

} // namespace
