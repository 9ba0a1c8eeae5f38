/*
 * Checks how the nullable value types Boolean, NInteger and Long tell null apart from ordinary
 * values, and what their accessors give back for a null.
 */
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"

#include <gtest/gtest.h>

namespace {

TEST(Boolean, nullFalseAndTrue)
{
    EXPECT_TRUE(bdt::Boolean().isNull());
    EXPECT_TRUE(bdt::Boolean(-1).isNull());
    EXPECT_FALSE(bdt::Boolean(-1).isTrue());
    EXPECT_FALSE(bdt::Boolean(0).isNull());
    EXPECT_FALSE(bdt::Boolean(0).isTrue());
    EXPECT_TRUE(bdt::Boolean(7).isTrue());
    // 7 comes back as 1, so raw() does not keep the number passed in.
    EXPECT_EQ(bdt::Boolean(7).raw(), 1);
    EXPECT_EQ(bdt::Boolean(false).raw(), 0);
    bdt::Boolean value;
    value = true;
    EXPECT_TRUE(value.isTrue());
    EXPECT_FALSE(value.isNull());
}

TEST(NInteger, nullIsTheSmallestValue)
{
    EXPECT_EQ(bdt::NInteger().toString(), L"");
    EXPECT_EQ(bdt::NInteger(0).toString(), L"0");
    EXPECT_FALSE(bdt::NInteger(0).isNull());
    // Written as a subtraction because the literal 2147483648 is too large for a 32-bit int, so it
    // cannot simply be negated.
    EXPECT_TRUE(bdt::NInteger(-2147483647 - 1).isNull());
    EXPECT_EQ(bdt::NInteger(-2147483647 - 1).toString(), L"");
    EXPECT_EQ(bdt::NInteger(-42).toString(), L"-42");
    EXPECT_EQ(bdt::NInteger(), bdt::NInteger());
    EXPECT_NE(bdt::NInteger(), bdt::NInteger(0));
    bdt::NInteger value(5);
    value.setNull();
    EXPECT_TRUE(value.isNull());
    // A null reads as 0 here, so getValue() alone cannot reveal it; isNull() has to be asked.
    EXPECT_EQ(value.getValue(), 0);
}

TEST(Long, nullIsTheSmallestValue)
{
    EXPECT_EQ(bdt::Long().getValue(), 0);
    EXPECT_TRUE(bdt::Long().isNull());
    EXPECT_EQ(bdt::Long(2147483647).toString(), L"2147483647");
    EXPECT_EQ(bdt::Long().toString(), L"");
    EXPECT_EQ(bdt::Long(3), bdt::Long(3));
}

} // namespace
