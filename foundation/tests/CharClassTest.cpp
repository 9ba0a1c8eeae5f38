/*
 * Pins down the character tables behind charCategory, the bracket-expression classes, digit values
 * and simple case mappings. Most tests walk a list of characters with expected results and label a
 * failure with the code point from hexOf. The last test instead sweeps U+0000 to U+FFFF and checks
 * that the separate lookups agree with one another, then compares totals, so a changed table entry
 * can show up there even if no list names it.
 */
#include "foundation/util/CharClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

using orvo::util::CharCategory;

std::string hexOf(wchar_t ch)
{
    // The longest result is "U+" with eight hex digits and the terminator, 11 characters for a
    // 32-bit value. The cast gives %X the unsigned type it requires, so -1 prints as U+FFFFFFFF.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

// In the large blocks just the first and last code points count as assigned: U+3400 and U+4DB5 are
// Lo, while U+3401 between them is Unassigned. Values outside 0 to 0xFFFF, including -1, come out
// as Cs rather than Unassigned.
TEST(CharClass, categoriesKeepOnlyEndPointsOfRanges)
{
    struct Case {
        wchar_t ch;
        CharCategory category;
    };
    // The -1 entry compiles only where wchar_t is signed, since a negative constant in braces may
    // not be narrowed to an unsigned type.
    const Case cases[] = {
        {L'A', CharCategory::Lu},
        {0x01C5, CharCategory::Lt},
        {0x0300, CharCategory::Mn},
        {0x200B, CharCategory::Zs},
        {0xFEFF, CharCategory::Cf},
        {0x20AC, CharCategory::Sc},
        {0x0220, CharCategory::Unassigned},
        {0x3400, CharCategory::Lo},
        {0x3401, CharCategory::Unassigned},
        {0x4DB5, CharCategory::Lo},
        {0x4E00, CharCategory::Lo},
        {0x4E01, CharCategory::Unassigned},
        {0x9FA5, CharCategory::Lo},
        {0x9FA6, CharCategory::Unassigned},
        {0xAC00, CharCategory::Lo},
        {0xAC01, CharCategory::Unassigned},
        {0xD7A3, CharCategory::Lo},
        {0xD800, CharCategory::Cs},
        {0xD801, CharCategory::Unassigned},
        {0xDB7F, CharCategory::Cs},
        {0xDC00, CharCategory::Cs},
        {0xDFFF, CharCategory::Cs},
        {0xE000, CharCategory::Co},
        {0xE001, CharCategory::Unassigned},
        {0xF8FF, CharCategory::Co},
        {0xFFFF, CharCategory::Unassigned},
        {0x10000, CharCategory::Cs},
        {0x1D400, CharCategory::Cs},
        {-1, CharCategory::Cs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvo::util::charCategory(c.ch), c.category) << hexOf(c.ch);
}

TEST(CharClass, majorClassMasksLowBits)
{
    using orvo::util::majorClass;
    EXPECT_EQ(majorClass(CharCategory::Lo), CharCategory::Letter);
    EXPECT_EQ(majorClass(CharCategory::Zp), CharCategory::Separator);
    EXPECT_EQ(majorClass(CharCategory::Po), CharCategory::Punctuation);
    // Unassigned is its own major class, so masking leaves it unchanged.
    EXPECT_EQ(majorClass(CharCategory::Unassigned), CharCategory::Unassigned);
    EXPECT_EQ(orvo::util::minorClass(CharCategory::Sc), CharCategory::Sc);
}

// One letter per class, in order: alnum (n) alpha blank cntrl digit graph lower print punct (!) space upper xdigit.
TEST(CharClass, classesOfBracketExpressions)
{
    // A flags string has twelve positions, with a dot where the character is not in the class. For
    // example U+0663 expects n, d and x: a digit outside ASCII is alnum and xdigit, yet neither
    // graph nor print.
    struct Case {
        wchar_t ch;
        const char* flags;
    };
    // clang-format off
    const Case cases[] = {
        {0x0000, "...c........"},
        {0x0009, "..bc.....s.."},
        {0x000A, "...c.....s.."},
        {0x0020, "..b......s.."},
        {0x0085, "...c.....s.."},
        {0x00A0, ".........s.."},
        {0x200B, ".........s.."},
        {0x2028, ".........s.."},
        {0x3000, ".........s.."},
        {0xFEFF, "............"},
        {L'A', "na...g.p..ux"},
        {L'f', "na...glp...x"},
        {L'G', "na...g.p..u."},
        {L'7', "n...dg.p...x"},
        {L'-', ".....g.p!..."},
        {L'_', ".....g.p!..."},
        {L'~', ".....g.p!..."},
        {0x00E9, "na....l....."},
        {0x00B2, "............"},
        {0x0663, "n...d......x"},
        {0x0BE7, "n...d......x"},
        {0x20AC, "........!..."},
        {0x00B5, "na....l....."},
        {0x0220, "............"},
        {0x4E00, "na.........."},
        {0x4E01, "............"},
        {0xD800, "............"},
        {0x10400, "............"},
        {0x1D7CE, "............"},
    };
    // clang-format on
    using namespace orvo::util;
    for (const Case& c : cases) {
        const wchar_t ch = c.ch;
        // The order of these calls must match the letters in the string below and the positions in
        // the expected flags; moving one means moving all three.
        const bool actual[] = {isAlnum(ch), isLetter(ch), isBlank(ch), isCntrl(ch), isDigit(ch), isGraph(ch),
                               isLower(ch), isPrint(ch),  isPunct(ch), isSpace(ch), isUpper(ch), isXDigit(ch)};
        std::string flags;
        for (std::size_t flagIdx = 0; flagIdx < std::size(actual); ++flagIdx)
            flags += actual[flagIdx] ? "nabcdglp!sux"[flagIdx] : '.';
        EXPECT_EQ(flags, c.flags) << hexOf(ch);
    }
}

// A character without a digit value gives -1, and toAsciiDigit then returns it unchanged, as with
// U+2460. Having a value is wider than being in the digit class: U+00B2 is worth 2 here, although
// the class test above expects isDigit to be false for it.
TEST(CharClass, digitValues)
{
    struct Case {
        wchar_t ch;
        int value;
        wchar_t ascii;
    };
    const Case cases[] = {
        {L'0', 0, L'0'},   {L'9', 9, L'9'},      {0x0663, 3, L'3'}, {0x0BE7, 1, L'1'},    {0x0BEF, 9, L'9'},
        {0x1369, 1, L'1'}, {0x1371, 9, L'9'},    {0x0F29, 9, L'9'}, {0xFF10, 0, L'0'},    {0x00B2, 2, L'2'},
        {0x2089, 9, L'9'}, {0x2460, -1, 0x2460}, {L'A', -1, L'A'},  {0x0BE6, -1, 0x0BE6}, {0x1D7CE, -1, 0x1D7CE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvo::util::digitValue(c.ch), c.value) << hexOf(c.ch);
        EXPECT_EQ(orvo::util::toAsciiDigit(c.ch), c.ascii) << hexOf(c.ch);
    }
}

// The mappings are one character to one character and need not be reversible: U+017F goes up to
// U+0053, but U+0053 does not come back down to it. U+01C5 differs from both its upper and its
// lower form. U+10400 and U+10428, beyond 0xFFFF, map to themselves.
TEST(CharClass, simpleCaseMappings)
{
    struct Case {
        wchar_t ch;
        wchar_t upper;
        wchar_t lower;
    };
    const Case cases[] = {
        {L'a', L'A', L'a'},       {L'Z', L'Z', L'z'},          {0x00DF, 0x00DF, 0x00DF},    {0x017F, 0x0053, 0x017F},
        {0x01C4, 0x01C4, 0x01C6}, {0x01C5, 0x01C4, 0x01C6},    {0x01C6, 0x01C4, 0x01C6},    {0x0130, 0x0130, 0x0069},
        {0x0131, 0x0049, 0x0131}, {L'i', L'I', L'i'},          {0x00B5, 0x039C, 0x00B5},    {0x03C2, 0x03A3, 0x03C2},
        {0x00FF, 0x0178, 0x00FF}, {0x212A, 0x212A, L'k'},      {0xFF41, 0xFF21, 0xFF41},    {0x0220, 0x0220, 0x0220},
        {0x4E00, 0x4E00, 0x4E00}, {0x10428, 0x10428, 0x10428}, {0x10400, 0x10400, 0x10400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvo::util::toUpper(c.ch), c.upper) << hexOf(c.ch);
        EXPECT_EQ(orvo::util::toLower(c.ch), c.lower) << hexOf(c.ch);
    }
}

// Over the whole table: what ties rows, categories and digit values together.
TEST(CharClass, tableSweep)
{
    using namespace orvo::util;
    int assigned = 0;
    int decimalDigits = 0;
    // The loop ends only if wchar_t is wider than 16 bits; a 16-bit type would wrap from 0xFFFF to
    // 0.
    for (wchar_t ch = 0; ch <= 0xFFFF; ++ch) {
        const CharCategory category = charCategory(ch);
        if (category != CharCategory::Unassigned)
            ++assigned;
        // Nd demands a digit value, while the check after it goes the other way and also admits
        // No, because characters such as superscripts carry values too.
        if (category == CharCategory::Nd) {
            ++decimalDigits;
            EXPECT_GE(digitValue(ch), 0) << hexOf(ch);
        }
        if (digitValue(ch) >= 0) {
            EXPECT_TRUE(category == CharCategory::Nd || category == CharCategory::No) << hexOf(ch);
        }
        // A character without a category must not have a case mapping either.
        if (category == CharCategory::Unassigned) {
            EXPECT_EQ(toUpper(ch), ch) << hexOf(ch);
            EXPECT_EQ(toLower(ch), ch) << hexOf(ch);
        }
        // A lower-case form has to be an assigned character itself, or the case and category data
        // have drifted apart.
        if (toLower(ch) != ch) {
            EXPECT_NE(charCategory(toLower(ch)), CharCategory::Unassigned) << hexOf(ch);
        }
    }
    // Totals for the whole sweep; adding or dropping a single category entry changes them, even
    // where the checks above still hold.
    EXPECT_EQ(assigned, 10617);
    EXPECT_EQ(decimalDigits, 198);
}

} // namespace
