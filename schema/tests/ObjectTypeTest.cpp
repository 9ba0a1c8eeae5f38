/*
 * Checks the two-way lookup between object type codes and their names in DbObject. The mapping is
 * not one to one: some codes share a name and one code has two names, so going from code to name
 * and back can end at a different code. Unknown input yields UNKNOWN or 0 instead of an error.
 * Names are returned by reference, and the last test checks that those references stay stable.
 */
#include "schema/DbObject.h"

#include <gtest/gtest.h>

namespace orvo::schema {
namespace {

TEST(ObjectTypeTest, namesEveryCodeOfTheTable)
{
    // Codes 23 and 24 share the name PACKAGE, and 26 and 27 share TYPE.
    const struct {
        int code;
        const wchar_t* name;
    } cases[] = {
        {0, L"UNKNOWN"},
        {1, L"NON EXISTENT"},
        {2, L"DATABASE"},
        {8, L"TABLE"},
        {13, L"TABLE CONSTRAINT COLUMN"},
        {18, L"MATERIALIZED VIEW LOG"},
        {23, L"PACKAGE"},
        {24, L"PACKAGE"},
        {25, L"PACKAGE BODY"},
        {26, L"TYPE"},
        {27, L"TYPE"},
        {28, L"TYPE BODY"},
        {32, L"DATABASE LINK"},
        {39, L"COLUMN"},
        {47, L"JAVA_DATA"},
        {50, L"CAPTURE"},
        {60, L"FILE_GROUP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbObject::getTypeName(c.code), c.name) << c.code;
}

TEST(ObjectTypeTest, sharedCodeFortyNineNamesRuleAndFortyEightIsUnknown)
{
    EXPECT_EQ(DbObject::getTypeName(49), L"RULE");
    // 48 is a gap between named codes, while -1 and 61 lie outside the range; all three give the
    // same text.
    EXPECT_EQ(DbObject::getTypeName(48), L"UNKNOWN");
    EXPECT_EQ(DbObject::getTypeName(-1), L"UNKNOWN");
    EXPECT_EQ(DbObject::getTypeName(61), L"UNKNOWN");
}

TEST(ObjectTypeTest, namesGiveTheLaterCodeAndUnknownNamesZero)
{
    // Where codes share a name, the higher one wins, and both names of 49 lead back to it. The
    // match is exact: lower case or a trailing blank gives 0.
    const struct {
        const wchar_t* name;
        int code;
    } cases[] = {
        {L"SECURITY_PROFILE", 49}, {L"RULE", 49},   {L"PACKAGE", 24}, {L"TYPE", 27}, {L"TABLE", 8},
        {L"PACKAGE BODY", 25},     {L"UNKNOWN", 0}, {L"table", 0},    {L"", 0},      {L"PACKAGE BODY ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbObject::getTypeCode(c.name), c.code) << std::wstring(c.name).size();
}

TEST(ObjectTypeTest, modelCodesReadBackExceptPackageAndTypeSpecifications)
{
    const int modelCodes[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                              19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32, 34, 35, 39};
    for (int code : modelCodes) {
        // Code 23 becomes PACKAGE and then 24, and 26 becomes TYPE and then 27. The other codes
        // listed must come back unchanged.
        const int expected = code == 23 ? 24 : code == 26 ? 27 : code;
        EXPECT_EQ(DbObject::getTypeCode(DbObject::getTypeName(code)), expected) << code;
    }
}

TEST(ObjectTypeTest, returnedNameStaysValid)
{
    // Keeps the address rather than the text, so the later comparison fails if another lookup
    // moved or rebuilt the string.
    const std::wstring* first = &DbObject::getTypeName(8);
    DbObject::getTypeName(9);
    DbObject::getTypeCode(L"VIEW");
    EXPECT_EQ(first, &DbObject::getTypeName(8));
    // An unknown code returns the very string object of code 0, not an equal copy.
    EXPECT_EQ(&DbObject::getTypeName(48), &DbObject::getTypeName(0));
}

} // namespace
} // namespace orvo::schema
