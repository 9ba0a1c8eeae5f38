/*
 * Checks the data type classes of the schema model, from the table that links type names, codes
 * and families to the SQL text each class produces. Many tests walk a table of constructor
 * arguments and compare the resulting text, code or error message. Constructors may fill in, drop
 * or replace what they are given, so the getters are checked next to the text. The one state
 * shared between tests is the length unit display mode of character types, which is process-wide
 * and therefore reset by a fixture.
 */
#include "schema/DataType.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using bdt::NInteger;
using sql::Identifier;
using sql::QualifiedName;

// A default-constructed NInteger is the null value and is not the same as zero. For code 7 a null
// precision with scale 0 gives NUMBER (*,0), while precision 0 with a null scale is refused.
const NInteger null;

// Runs fn and returns the text of the error it throws. Only std::runtime_error and its subclasses
// are caught, so another kind of exception leaves this function and fails the test. When nothing
// is thrown, the fixed text makes the comparison fail with a readable message.
std::string thrownMessage(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// Restores the process-wide display mode after each test.
class CharacterDataTypeTest : public ::testing::Test {
protected:
    // GoogleTest calls this even when a fatal assertion ended the test body early, so a mode set
    // in the loop below cannot change the texts that later tests expect.
    void TearDown() override { CharacterDataType::setLengthUnitDisplayMode(1); }
};

TEST(DataTypeTableTest, namesCodesAndFamilies)
{
    // Two names lead to code 3, but the way back gives one of them: a type read as VARCHAR is
    // written as CHAR VARYING.
    EXPECT_EQ(DataType::getTypeCode(L"VARCHAR"), 3);
    EXPECT_EQ(DataType::getTypeCode(L"CHAR VARYING"), 3);
    EXPECT_EQ(DataType::getTypeName(3), L"CHAR VARYING");
    // The lookup is exact. Lower case or a trailing blank is enough to miss, and a miss gives 0
    // instead of an error.
    EXPECT_EQ(DataType::getTypeCode(L"varchar2"), 0);
    EXPECT_EQ(DataType::getTypeCode(L"VARCHAR2 "), 0);
    // The table name spells TIMEZONE as one word, while DateTimeDataType writes TIME ZONE as two
    // for the same code 28.
    EXPECT_EQ(DataType::getTypeCode(L"TIMESTAMP WITH LOCAL TIMEZONE"), 28);
    EXPECT_EQ(DataType::getTypeCode(L"USER-DEFINED"), 34);
    // Each code must survive the trip through its own name. Code 0 proves less than the others
    // here, because an unknown name also returns 0.
    for (int code = 0; code <= 34; ++code)
        EXPECT_EQ(DataType::getTypeCode(DataType::getTypeName(code)), code) << code;

    // The position in the array is the type code. Codes 1 to 6 are in family 1, 7 to 11 in family
    // 2, 23 to 28 in family 3, 29 and 30 in family 4, and 34 alone in family 5. Family 6 has 13,
    // 15, 32 and 33, and family 7 takes the rest. A new type code needs an entry here and higher
    // loop limits.
    const int families[35] = {7, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 7, 6, 7, 6, 7, 7,
                              7, 7, 7, 7, 7, 3, 3, 3, 3, 3, 3, 4, 4, 7, 6, 6, 5};
    for (int code = 0; code <= 34; ++code)
        EXPECT_EQ(DataType::getTypeFamily(code), families[code]) << code;
    // Codes just outside either end of the table give 0, a family that no code from 0 to 34 has.
    EXPECT_EQ(DataType::getTypeFamily(-1), 0);
    EXPECT_EQ(DataType::getTypeFamily(35), 0);
}

TEST_F(CharacterDataTypeTest, lengthUnitSuffixFollowsTheDisplayMode)
{
    // The arguments are type code, length and whether the length counts characters instead of
    // bytes. The eight objects are built once, before a mode is set.
    const CharacterDataType charOneChars(1, 1, true);
    const CharacterDataType charTenBytes(1, 10, false);
    const CharacterDataType varchar2Bytes(4, 10, false);
    const CharacterDataType varchar2Chars(4, 10, true);
    const CharacterDataType charVarying(3, 5, true);
    const CharacterDataType ncharOne(2, 1, true);
    const CharacterDataType nvarchar2(6, 20, false);
    const CharacterDataType ncharVarying(5, 20, true);

    // Mode 1 shows the BYTE unit, mode 2 the CHAR unit, mode 3 both and mode 0 neither. Mode 7 is
    // stored as given but yields the texts of mode 1. National types never show a unit. A length
    // of 1 is left out for CHAR unless a unit has to be shown: the first type is CHAR in mode 1
    // and CHAR (1 CHAR) in mode 2.
    const struct {
        int mode;
        const wchar_t* texts[8];
    } cases[] = {
        {0,
         {L"CHAR", L"CHAR (10)", L"VARCHAR2 (10)", L"VARCHAR2 (10)", L"CHAR VARYING (5)", L"NCHAR", L"NVARCHAR2 (20)",
          L"NCHAR VARYING (20)"}},
        {1,
         {L"CHAR", L"CHAR (10 BYTE)", L"VARCHAR2 (10 BYTE)", L"VARCHAR2 (10)", L"CHAR VARYING (5)", L"NCHAR",
          L"NVARCHAR2 (20)", L"NCHAR VARYING (20)"}},
        {2,
         {L"CHAR (1 CHAR)", L"CHAR (10)", L"VARCHAR2 (10)", L"VARCHAR2 (10 CHAR)", L"CHAR VARYING (5 CHAR)", L"NCHAR",
          L"NVARCHAR2 (20)", L"NCHAR VARYING (20)"}},
        {3,
         {L"CHAR (1 CHAR)", L"CHAR (10 BYTE)", L"VARCHAR2 (10 BYTE)", L"VARCHAR2 (10 CHAR)", L"CHAR VARYING (5 CHAR)",
          L"NCHAR", L"NVARCHAR2 (20)", L"NCHAR VARYING (20)"}},
        {7,
         {L"CHAR", L"CHAR (10 BYTE)", L"VARCHAR2 (10 BYTE)", L"VARCHAR2 (10)", L"CHAR VARYING (5)", L"NCHAR",
          L"NVARCHAR2 (20)", L"NCHAR VARYING (20)"}},
    };
    // The order must match the columns of texts above, since both are read with the same index.
    const CharacterDataType* types[8] = {&charOneChars, &charTenBytes, &varchar2Bytes, &varchar2Chars,
                                         &charVarying,  &ncharOne,     &nvarchar2,     &ncharVarying};
    for (const auto& c : cases) {
        // The same objects give different texts as the mode changes, so the unit must be decided
        // when getText() runs and not stored at construction.
        setCharLengthUnitDisplay(c.mode);
        EXPECT_EQ(CharacterDataType::getLengthUnitDisplayMode(), c.mode);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(types[i]->getText(), c.texts[i]) << "mode " << c.mode << " type " << i;
    }
}

TEST_F(CharacterDataTypeTest, refusesBadCodesAndLengths)
{
    // The message names the type when the code is in the table, as NUMBER for 7, and falls back to
    // the bare number for an unknown code such as 99. Null and negative lengths have separate
    // messages.
    EXPECT_EQ(thrownMessage([] { CharacterDataType(7, 10, true); }),
              "CharacterDataType::setProperties(): Data type NUMBER is not a valid character data type.");
    EXPECT_EQ(thrownMessage([] { CharacterDataType(4, null, true); }),
              "CharacterDataType::setProperties(): Length must not be NULL for character data type [ VARCHAR2 ].");
    EXPECT_EQ(
        thrownMessage([] { CharacterDataType(1, -1, false); }),
        "CharacterDataType::setProperties(): Length must not be less than zero for character data type [ CHAR ].");
    EXPECT_EQ(thrownMessage([] { CharacterDataType(99, 1, false); }),
              "CharacterDataType::setProperties(): Data type 99 is not a valid character data type.");
}

TEST_F(CharacterDataTypeTest, propertiesAndEquality)
{
    const CharacterDataType nchar(2, 5, true);
    EXPECT_TRUE(nchar.isNational());
    EXPECT_TRUE(nchar.isCharacter());
    EXPECT_EQ(nchar.getLength(), NInteger(5));
    EXPECT_EQ(nchar.getDataTypeClass(), 1);
    EXPECT_FALSE(CharacterDataType(4, 5, true).isNational());

    // Only the length unit differs between these two, and that alone makes them unequal.
    const CharacterDataType chars(1, 3, true);
    const CharacterDataType bytes(1, 3, false);
    EXPECT_FALSE(chars.equals(&bytes));
    EXPECT_TRUE(chars.notEquals(&bytes));
    EXPECT_TRUE(chars.equals(chars.clone().get()));
    // Comparing with another class is allowed and gives false from either side, so callers need
    // not check the class first.
    const NumericDataType number(7, 3, null, null);
    EXPECT_FALSE(chars.equals(&number));
    EXPECT_FALSE(number.equals(&chars));
}

TEST(NumericDataTypeTest, normalisesNumberDeclarations)
{
    // Code 7 is rewritten according to which arguments are null. A null precision with scale 0
    // becomes code 8, and a precision without a scale becomes FLOAT, code 9, so (7, 5, null) reads
    // FLOAT (5). The full binary precision of 126 is left out of the text. Code 9 accepts 200 and
    // prints plain FLOAT, whereas code 7 refuses 127. Codes 8 and 10 print the same text whatever
    // precision and scale they get.
    const struct {
        int code;
        NInteger precision;
        NInteger scale;
        int resultCode;
        const wchar_t* text;
    } cases[] = {
        {7, 10, 2, 7, L"NUMBER (10,2)"},        {7, 10, 0, 7, L"NUMBER (10)"},       {7, null, 0, 8, L"NUMBER (*,0)"},
        {7, null, 3, 7, L"NUMBER (*,3)"},       {7, 5, null, 9, L"FLOAT (5)"},       {7, 126, null, 9, L"FLOAT"},
        {7, null, null, 7, L"NUMBER"},          {9, null, null, 9, L"FLOAT"},        {9, 200, null, 9, L"FLOAT"},
        {9, 53, null, 9, L"FLOAT (53)"},        {8, 5, 5, 8, L"NUMBER (*,0)"},       {10, 5, 5, 10, L"BINARY_FLOAT"},
        {11, null, null, 11, L"BINARY_DOUBLE"}, {7, 38, -84, 7, L"NUMBER (38,-84)"},
    };
    for (const auto& c : cases) {
        const NumericDataType type(c.code, c.precision, c.scale, null);
        EXPECT_EQ(type.getDataType(), c.resultCode) << c.text;
        EXPECT_EQ(type.getText(), c.text);
    }
    // The last argument is the length. It is dropped when the type turns into NUMBER (*,0), but
    // BINARY_FLOAT keeps its 4.
    const NumericDataType integer(7, null, 0, 4);
    EXPECT_TRUE(integer.getPrecision().isNull());
    EXPECT_EQ(integer.getScale(), NInteger(0));
    EXPECT_TRUE(integer.getLength().isNull());
    EXPECT_EQ(NumericDataType(10, null, null, 4).getLength(), NInteger(4));
}

TEST(NumericDataTypeTest, refusesOutOfRangeDeclarations)
{
    // The null pattern picks the check: both values given tests NUMBER(p,s), a null precision
    // tests the scale alone, and a null scale tests a binary precision. The values sit one step
    // outside the limits, such as 39 against 38, -85 against -84 and 127 against 126.
    const struct {
        int code;
        NInteger precision;
        NInteger scale;
        const char* message;
    } cases[] = {
        {7, 39, 0, "NumericDataType::setProperties(): precision of a NUMBER(p,s) must be in range 1 to 38."},
        {7, 10, 127, "NumericDataType::setProperties(): scale of a NUMBER(p,s) must be in range -84 to +126."},
        {7, null, -85, "NumericDataType::setProperties(): scale of a NUMBER(*,s) must be in range -84 to +126."},
        {7, null, 127, "NumericDataType::setProperties(): scale of a NUMBER(*,s) must be in range -84 to +126."},
        {7, 127, null, "NumericDataType::setProperties(): binary precision of a FLOAT must be in range 1 to 126."},
        {7, 0, null, "NumericDataType::setProperties(): binary precision of a FLOAT must be in range 1 to 126."},
        {4, null, null, "NumericDataType::setProperties(): Data type VARCHAR2 is not a numeric data type."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrownMessage([&] { NumericDataType(c.code, c.precision, c.scale, null); }), c.message);
}

TEST(NumericDataTypeTest, equalityComparesAllAttributes)
{
    const NumericDataType a(7, 10, 2, null);
    EXPECT_TRUE(a.equals(NumericDataType(7, 10, 2, null).clone().get()));
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer from
    // get() stays valid during the comparison.
    EXPECT_FALSE(a.equals(std::make_unique<NumericDataType>(7, 10, 3, null).get()));
    EXPECT_TRUE(
        NumericDataType(10, null, null, 4).notEquals(std::make_unique<NumericDataType>(10, null, null, 8).get()));
}

TEST(DateTimeDataTypeTest, textsAndDefaultPrecision)
{
    // A null precision becomes 6, while 0 is a real precision and is printed. DATE has none, so
    // the 3 passed with code 23 is thrown away and reads back as null.
    const struct {
        int code;
        NInteger precision;
        const wchar_t* text;
    } cases[] = {
        {23, 3, L"DATE"},
        {24, null, L"TIME (6)"},
        {25, 2, L"TIME (2) WITH TIME ZONE"},
        {26, null, L"TIMESTAMP (6)"},
        {26, 0, L"TIMESTAMP (0)"},
        {27, 9, L"TIMESTAMP (9) WITH TIME ZONE"},
        {28, 3, L"TIMESTAMP (3) WITH LOCAL TIME ZONE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeDataType(c.code, c.precision).getText(), c.text);
    EXPECT_EQ(DateTimeDataType().getText(), L"DATE");
    EXPECT_TRUE(DateTimeDataType(23, 3).getPrecision().isNull());
    EXPECT_EQ(thrownMessage([] { DateTimeDataType(22, null); }),
              "DateTimeDataType(): Data type CFILE is not a valid date-time datatype.");
    EXPECT_FALSE(DateTimeDataType(26, 6).equals(std::make_unique<DateTimeDataType>(27, 6).get()));
    // Since null is replaced by 6 on construction, the default and an explicit 6 compare equal.
    EXPECT_TRUE(DateTimeDataType(26, null).equals(std::make_unique<DateTimeDataType>(26, 6).get()));
}

TEST(IntervalDataTypeTest, textsOfTheFieldRanges)
{
    using I = IntervalDataType;
    // With three arguments the end field is implied: YEAR runs to MONTH, DAY runs to SECOND, and
    // MONTH and SECOND stand alone. With four arguments the end field is the third. A null leading
    // precision becomes 2 and a null seconds precision becomes 6 where seconds are part of the
    // range. A lone SECOND puts both numbers in one pair of brackets, as in (4,2). Ranges of years
    // and months have code 29, the others 30.
    const struct {
        I type;
        int code;
        const wchar_t* text;
    } cases[] = {
        {I(I::kYear, null, null), 29, L"INTERVAL YEAR (2) TO MONTH"},
        {I(I::kMonth, 4, null), 29, L"INTERVAL MONTH (4)"},
        {I(I::kYear, 3, I::kYear, null), 29, L"INTERVAL YEAR (3)"},
        {I(I::kDay, null, null), 30, L"INTERVAL DAY (2) TO SECOND (6)"},
        {I(I::kHour, null, I::kMinute, null), 30, L"INTERVAL HOUR (2) TO MINUTE"},
        {I(I::kDay, 5, I::kSecond, 3), 30, L"INTERVAL DAY (5) TO SECOND (3)"},
        {I(I::kMinute, 2, I::kMinute, null), 30, L"INTERVAL MINUTE (2)"},
        {I(I::kSecond, null, null), 30, L"INTERVAL SECOND (2,6)"},
        {I(I::kSecond, 4, I::kSecond, 2), 30, L"INTERVAL SECOND (4,2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.getText(), c.text);
        EXPECT_EQ(c.type.getDataType(), c.code) << c.text;
    }
    const I yearToMonth(I::kYear, 5, null);
    // The seconds default applies only to ranges with seconds, so here the value stays null.
    EXPECT_TRUE(yearToMonth.getSecondsPrecision().isNull());
    EXPECT_EQ(yearToMonth.getPrecision(), NInteger(5));
    EXPECT_EQ(yearToMonth.getEndField(), I::kMonth);
    EXPECT_STREQ(I::getFieldNames()[I::kMinute], L"MINUTE");
    // The array ends with a null pointer after the six field names, so a loop can stop there
    // without knowing the count.
    EXPECT_EQ(I::getFieldNames()[6], nullptr);
}

TEST(IntervalDataTypeTest, refusesReversedAndMixedRanges)
{
    using I = IntervalDataType;
    // A range may not cross from the year and month fields into the day and time fields, even
    // though MONTH to DAY runs forward. The second case stays in one group but runs backwards.
    EXPECT_EQ(thrownMessage([] { I(I::kMonth, null, I::kDay, null); }),
              "IntervalDataType::setInterval(): Enumerated value for interval end cannot be greater than MONTH.");
    EXPECT_EQ(thrownMessage([] { I(I::kMinute, null, I::kHour, null); }),
              "IntervalDataType::setInterval(): Enumerated value for interval start is greater than end.");

    I type(I::kDay, 3, null);
    // An out-of-range start is ignored without an error. Both 9s are dropped with it, leaving the
    // precision of 3 and the default seconds precision of 6.
    type.setInterval(-1, 9, I::kSecond, 9);
    EXPECT_EQ(type.getText(), L"INTERVAL DAY (3) TO SECOND (6)") << "a start outside the fields changes nothing";
    EXPECT_FALSE(type.equals(std::make_unique<I>(I::kDay, 3, 5).get()));
    EXPECT_TRUE(type.equals(type.clone().get()));
}

TEST(VarLengthDataTypeTest, textsAndLengthChecks)
{
    // BIT leaves out a length of 1, but BIT VARYING prints it.
    EXPECT_EQ(VarLengthDataType(32, 1).getText(), L"BIT");
    EXPECT_EQ(VarLengthDataType(32, 8).getText(), L"BIT (8)");
    EXPECT_EQ(VarLengthDataType(15, 2000).getText(), L"RAW (2000)");
    EXPECT_EQ(VarLengthDataType(33, 1).getText(), L"BIT VARYING (1)");
    EXPECT_EQ(VarLengthDataType(13, 4000).getLength(), NInteger(4000));
    EXPECT_EQ(thrownMessage([] { VarLengthDataType(15, null); }),
              "VarLengthDataType::setProperties(): Length must not be NULL for variable length data type [ RAW ].");
    EXPECT_EQ(thrownMessage([] { VarLengthDataType(13, -4); }),
              "VarLengthDataType::setProperties(): Length must not be "
              "less than zero for variable length data type [ UROWID ].");
    EXPECT_FALSE(VarLengthDataType(15, 1).equals(std::make_unique<VarLengthDataType>(32, 1).get()));
}

TEST(SimpleDataTypeTest, acceptsOnlySimpleCodes)
{
    // These are exactly the codes of family 7 in the table test above. Their text is the table
    // name unchanged, as they carry no length or precision.
    for (int code : {0, 12, 14, 16, 17, 18, 19, 20, 21, 22, 31})
        EXPECT_EQ(SimpleDataType(code).getText(), DataType::getTypeName(code)) << code;
    EXPECT_EQ(SimpleDataType(17).getText(), L"LONG RAW");
    EXPECT_EQ(SimpleDataType().getDataType(), 0);
    // The braces matter: with round ones the statement would declare a default-constructed
    // variable named code, and nothing would be thrown.
    for (int code : {1, 13, 15, 23, 32, 34, -1})
        EXPECT_THROW(SimpleDataType{code}, std::runtime_error) << code;
    EXPECT_EQ(thrownMessage([] { SimpleDataType(15); }),
              "SimpleDataType::setDataType(): data type RAW is not a simple data type.");
    EXPECT_TRUE(SimpleDataType(19).equals(std::make_unique<SimpleDataType>(19).get()));
    EXPECT_FALSE(SimpleDataType(19).equals(std::make_unique<SimpleDataType>(20).get()));
}

TEST(UserDataTypeTest, refTextAndMappedOwner)
{
    const UserDataType ref(QualifiedName(L"S", L"T"), true);
    const UserDataType plain(QualifiedName(L"S", L"T"), false);
    EXPECT_EQ(ref.getText(), L"REF S . T");
    EXPECT_EQ(plain.getText(), L"S . T");
    EXPECT_TRUE(ref.isReference());
    EXPECT_EQ(ref.getDataType(), 34);
    EXPECT_TRUE(ref.isUserDefined());

    // The map renames owner S to M, but only in the getters that receive it. The type itself keeps
    // S, so the text and equality do not change.
    const IdentMap map{{Identifier(L"S"), Identifier(L"M")}};
    EXPECT_EQ(ref.getTypeOwner(&map), L"M");
    EXPECT_EQ(ref.getQualifiedTypeName(&map), QualifiedName(L"M", L"T"));
    EXPECT_EQ(ref.getUserTypeName(), L"T");
    const UserDataType mapped(ref.getQualifiedTypeName(&map), true);
    EXPECT_EQ(ref.getText(), L"REF S . T") << "the text is never mapped";
    EXPECT_FALSE(ref.equals(&plain));
    EXPECT_FALSE(ref.equals(&mapped));
    EXPECT_TRUE(ref.equals(ref.clone().get()));

    // A type that is not user-defined answers the same calls with empty values, even when a map is
    // passed.
    const SimpleDataType other(19);
    EXPECT_TRUE(other.getTypeOwner(&map).empty());
    EXPECT_TRUE(other.getUserTypeName().empty());
    EXPECT_TRUE(other.getLength().isNull());
}

} // namespace
} // namespace orvo::schema
