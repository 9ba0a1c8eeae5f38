#include "foundation/util/Utf16.h"

#include <gtest/gtest.h>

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

} // namespace
