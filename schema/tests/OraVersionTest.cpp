/*
 * Checks how OraVersion parses dotted version texts, derives a server type from them and compares
 * versions. Up to five numbers are read and missing ones count as 0, while the original text is
 * kept as given. An object ends up in one of three states: empty, valid, or failed with a major
 * number of -1. Ordering uses just the first three numbers, so versions that differ later are
 * equivalent.
 */
#include "schema/OraVersion.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using orvo::schema::OraVersion;

std::array<long, 5> numbersOf(const OraVersion& version)
{
    return {version.getMajor(), version.getMinor(), version.getRelease(), version.getPatch(), version.getPort()};
}

TEST(OraVersion, parsesVersionTexts)
{
    const struct {
        const wchar_t* text;
        std::array<long, 5> numbers;
        int serverType;
    } cases[] = {
        {L"9.2.0.6", {9, 2, 0, 6, 0}, 11},
        {L"9.2.0.5", {9, 2, 0, 5, 0}, 10},
        {L"9.2.1", {9, 2, 1, 0, 0}, 11},
        {L"9.3", {9, 3, 0, 0, 0}, 11},
        {L"9.1.0.1", {9, 1, 0, 1, 0}, 9},
        {L"8.1.7.4.1", {8, 1, 7, 4, 1}, 8},
        {L"8.0.6", {8, 0, 6, 0, 0}, 5},
        {L"8.1.6", {8, 1, 6, 0, 0}, 7},
        {L"8.1.5", {8, 1, 5, 0, 0}, 6},
        {L"7.2.3", {7, 2, 3, 0, 0}, 3},
        {L"7.3.4", {7, 3, 4, 0, 0}, 4},
        {L"6.0", {6, 0, 0, 0, 0}, 2},
        {L"5.1", {5, 1, 0, 0, 0}, 1},
        {L"4.9", {4, 9, 0, 0, 0}, 0},
        {L"10.1.0.5", {10, 1, 0, 5, 0}, 12},
        {L" 10 . 2 ", {10, 2, 0, 0, 0}, 13},
        {L"010.02", {10, 2, 0, 0, 0}, 13},
        {L"11.1.0.7", {11, 1, 0, 7, 0}, 14},
        {L"11.2.0.4.0", {11, 2, 0, 4, 0}, 15},
        {L"12.1.0.2", {12, 1, 0, 2, 0}, 16},
        {L"99.999999.999999.999999.999999", {99, 999999, 999999, 999999, 999999}, 16},
        {L"9.2.", {9, 2, 0, 0, 0}, 10},
        {L"", {0, 0, 0, 0, 0}, 0},
        {L"   ", {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const OraVersion version(c.text);
        EXPECT_EQ(numbersOf(version), c.numbers) << c.text;
        EXPECT_EQ(version.getServerType(), c.serverType) << c.text;
        // The text comes back as written, including blanks and zeros, and is not rebuilt from the
        // numbers.
        EXPECT_EQ(version.toString(), c.text);
    }
}

TEST(OraVersion, failedTextsAreNeitherEmptyNorValid)
{
    // These fail for a missing second number, a major of 100, stray letters, an empty part, a
    // sixth number or seven digits.
    for (const wchar_t* text : {L"10", L"100.1", L"9.2a", L"9..2", L"9.2.0.1.0.1", L"9.1234567", L".9", L"9.2.x"}) {
        // Starting from 8.1.7 makes leftovers visible: after the failed 9.2a, the minor number is
        // still 1 and not 2.
        OraVersion version(L"8.1.7");
        version = text;
        EXPECT_EQ(version.getMajor(), -1) << text;
        EXPECT_EQ(version.getMinor(), 1u) << text; // the other numbers keep their values
        EXPECT_EQ(version.toString(), text);
        // Type 0 also belongs to empty and very old versions such as 4.9, so it cannot signal a
        // failure by itself.
        EXPECT_EQ(version.getServerType(), 0);
        EXPECT_FALSE(version.isValid());
        EXPECT_FALSE(version.isEmpty());
    }
}

TEST(OraVersion, emptyAndValid)
{
    const OraVersion none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.toString(), L"");
    // A null text pointer counts as empty, just like default construction.
    EXPECT_TRUE(OraVersion(static_cast<const wchar_t*>(nullptr)).isEmpty());
    const OraVersion version(std::wstring(L"9.2.0.8"));
    EXPECT_TRUE(version.isValid());
    EXPECT_FALSE(version.isEmpty());
    OraVersion copy;
    copy = version;
    EXPECT_EQ(copy.toString(), L"9.2.0.8");
    EXPECT_EQ(numbersOf(copy), numbersOf(version));
}

TEST(OraVersion, ordersOnThreeNumbers)
{
    const OraVersion v9201(L"9.2.0.1");
    const OraVersion v9208(L"9.2.0.8");
    // Neither is less than the other because both reduce to 9.2.0. A container ordered by this
    // operator would treat them as the same key.
    EXPECT_FALSE(v9201 < v9208);
    EXPECT_FALSE(v9208 < v9201);
    EXPECT_TRUE(v9201 <= v9208);
    EXPECT_TRUE(v9208 <= v9201);
    EXPECT_TRUE(v9201 >= v9208);
    EXPECT_TRUE(OraVersion(L"10.1.0.5") < OraVersion(L"10.2.0.1"));
    EXPECT_TRUE(OraVersion(L"9.2.1") < OraVersion(L"10.1"));
    EXPECT_FALSE(OraVersion(L"9.2.1") <= OraVersion(L"9.2.0"));
    // A failed version has major -1 and an empty one 0, so they sort as failed, empty, then real
    // versions.
    EXPECT_TRUE(OraVersion(L"x") < OraVersion());
    EXPECT_TRUE(OraVersion() < OraVersion(L"5.0"));
}

} // namespace
