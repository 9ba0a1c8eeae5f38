/*
 * Runs DataTypeDelta::compare over a table of old and new column types and checks which difference
 * flags come back under a given set of compare options. Rows hold factories instead of objects, so
 * every test builds its own pair of types and can hand out plain pointers to them. The result is
 * flattened to one string by describe and matched with the text in the row. Two further tests
 * write a result as XML and match it with golden files.
 */
#include "delta/DataTypeDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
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
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DataTypeDelta;
using delta::DeltaOptions;
using schema::DataType;
using sql::Identifier;
namespace dt = schema::datatype;

using TypeFactory = std::function<std::unique_ptr<DataType>()>;

// The code is fixed to kNumber, while precision and scale may each be null; passing kNull for one
// of them gives a NUMBER without that attribute.
TypeFactory number(bdt::NInteger precision, bdt::NInteger scale)
{
    return [=] { return std::make_unique<schema::NumericDataType>(dt::kNumber, precision, scale, bdt::NInteger()); };
}

// Leaves all three numeric attributes null, so two types made here can differ in nothing but their
// code.
TypeFactory numeric(int code)
{
    return [=] {
        return std::make_unique<schema::NumericDataType>(code, bdt::NInteger(), bdt::NInteger(), bdt::NInteger());
    };
}

TypeFactory character(int code, int length, bool inChars)
{
    return [=] { return std::make_unique<schema::CharacterDataType>(code, length, inChars); };
}

// The start field is fixed to kDay. A case that needs another start field, such as
// intervalStartField, has to build its IntervalDataType itself.
TypeFactory dayToSecond(int leading, int seconds)
{
    return [=] { return std::make_unique<schema::IntervalDataType>(schema::IntervalDataType::kDay, leading, seconds); };
}

// The lambda copies the two pointers, not the texts behind them, so the strings must outlive the
// factory. Wide string literals do.
TypeFactory userType(const wchar_t* owner, const wchar_t* name, bool isRef)
{
    return [=] {
        return std::make_unique<schema::UserDataType>(sql::QualifiedName(Identifier(owner), Identifier(name)), isRef);
    };
}

// The non-null flags as name=0/1 in row order; "type" first; "equivalent" for a null result.
std::string describe(const DataTypeDelta* delta)
{
    // This check must come first, because a null result is how compare says that nothing differs,
    // and the getters below need an object.
    if (!delta)
        return "equivalent";
    // The type flag is a plain yes or no and is written each time. The other flags have a third
    // state, null, and are left out then, so "type=0,scale=1" also tells that precision was not
    // compared.
    std::string text = delta->getTypeDiffers() ? "type=1" : "type=0";
    // The comma can go in front of each name without a special case, since the text already starts
    // with the type flag.
    const auto add = [&text](const char* name, const bdt::Boolean& flag) {
        if (!flag.isNull())
            text += std::string(",") + name + (flag.isTrue() ? "=1" : "=0");
    };
    // The order of these calls is part of the expected strings in kTypeCases; moving one breaks
    // the rows that list both flags.
    add("typeOwner", delta->getTypeOwnerDiffers());
    add("typeName", delta->getTypeNameDiffers());
    add("isReference", delta->getIsReferenceDiffers());
    add("length", delta->getLengthDiffers());
    add("lengthInChars", delta->getLengthInCharsDiffers());
    add("intervalOf", delta->getIntervalOfDiffers());
    add("intervalTo", delta->getIntervalToDiffers());
    add("precision", delta->getPrecisionDiffers());
    add("secondsPrecision", delta->getSecondsPrecisionDiffers());
    add("scale", delta->getScaleDiffers());
    return text;
}

// Each value is a separate bit, so a row can join them: P | S is 3 and turns on both numeric
// options.
enum Opt : unsigned { P = 1, S = 2, CharSem = 4, NcharSem = 8, CharLen = 16, MapBToA = 32 };

struct TypeCase {
    const char* name;
    TypeFactory oldType;
    TypeFactory newType;
    unsigned options;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages, in place
// of a generic dump of the struct.
void PrintTo(const TypeCase& param, std::ostream* out)
{
    *out << param.name;
}

class DataTypeCompareTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DataTypeCompareTest, flagsFollowTheCommonOptions)
{
    const TypeCase& param = GetParam();
    CompareOptions compareOptions;
    // All five options are written in both directions, on or off, so the rows do not depend on the
    // defaults CompareOptions has for them.
    compareOptions.setCommonNumericPrecision((param.options & P) != 0);
    compareOptions.setCommonNumericScale((param.options & S) != 0);
    compareOptions.setCommonCharLengthType((param.options & CharSem) != 0);
    compareOptions.setCommonNcharLengthType((param.options & NcharSem) != 0);
    compareOptions.setCommonCharacterLength((param.options & CharLen) != 0);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    // The old side's schema comes first and the new side's second: with this mapping a new owner B
    // is compared as if it were A.
    if (param.options & MapBToA)
        options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    // compare gets plain pointers, so the types stay owned here. Being declared before result,
    // they are also destroyed after it.
    const auto oldType = param.oldType();
    const auto newType = param.newType();
    const auto result = DataTypeDelta::compare(oldType.get(), newType.get(), options);
    EXPECT_EQ(describe(result.get()), param.expected);
}

// Must stay above kTypeCases. Objects of one source file are initialised in the order they are
// defined, and the factories copy this value while the table is being built.
const bdt::NInteger kNull;

// A row that expects type=1 expects no further flag, even where attributes differ too. With scale
// alone compared, NUMBER(10,0) against INTEGER is equivalent, but NUMBER(10,2) against INTEGER is
// type=1. With precision alone, NUMBER(10,0) against INTEGER is type=1, and a NUMBER without
// precision is equivalent to it. With both on, differing codes are enough for type=1. An owner
// mapping changes the new side only: B against B under the mapping becomes B against A and sets
// typeOwner.
const TypeCase kTypeCases[] = {
    // The numeric table, cell by cell.
    {"bothOnCodesDiffer", number(kNull, kNull), numeric(dt::kInteger), P | S, "type=1"},
    {"bothOnNumberScaleDiffers", number(10, 2), number(10, 3), P | S, "type=0,precision=0,scale=1"},
    {"bothOnNumberPrecisionDiffers", number(10, 2), number(12, 2), P | S, "type=0,precision=1,scale=0"},
    {"bothOnEqualFloatCodesSetNoFlag", numeric(dt::kBinaryFloat), numeric(dt::kBinaryFloat), P | S, "equivalent"},
    {"precisionOnNumberWithoutPrecisionAgainstInteger", number(kNull, 2), numeric(dt::kInteger), P, "equivalent"},
    {"precisionOnIntegerAgainstNumberWithoutPrecision", numeric(dt::kInteger), number(kNull, kNull), P, "equivalent"},
    {"precisionOnNumberWithPrecisionAgainstInteger", number(10, 0), numeric(dt::kInteger), P, "type=1"},
    {"precisionOnFloatAgainstBinaryDouble", numeric(dt::kFloat), numeric(dt::kBinaryDouble), P, "type=1"},
    {"precisionOnScaleIgnored", number(10, 2), number(10, 3), P, "equivalent"},
    {"precisionOnPrecisionDiffers", number(10, 2), number(12, 3), P, "type=0,precision=1"},
    {"scaleOnNumberScaleZeroAgainstInteger", number(10, 0), numeric(dt::kInteger), S, "equivalent"},
    {"scaleOnIntegerAgainstNumberScaleZero", numeric(dt::kInteger), number(12, 0), S, "equivalent"},
    {"scaleOnNumberScaleTwoAgainstInteger", number(10, 2), numeric(dt::kInteger), S, "type=1"},
    {"scaleOnFloatAgainstBinaryDouble", numeric(dt::kFloat), numeric(dt::kBinaryDouble), S, "equivalent"},
    {"scaleOnBinaryFloatAgainstFloat", numeric(dt::kBinaryFloat), numeric(dt::kFloat), S, "equivalent"},
    {"scaleOnNumberAgainstBinaryDouble", number(kNull, kNull), numeric(dt::kBinaryDouble), S, "type=1"},
    {"scaleOnScaleDiffers", number(10, 2), number(12, 3), S, "type=0,scale=1"},
    {"allOffNumberTenTwoAgainstNumberFive", number(10, 2), number(5, kNull), 0, "equivalent"},
    {"allOffNumberAgainstBinaryDouble", number(kNull, kNull), numeric(dt::kBinaryDouble), 0, "equivalent"},
    // Families and codes.
    {"familiesDiffer", number(10, 2), character(dt::kVarchar2, 10, false), P | S, "type=1"},
    {"allOffVarchar2CharAgainstChar", character(dt::kVarchar2, 10, true), character(dt::kChar, 10, true), 0, "type=1"},
    // Length semantics under their own options; the length under character-length.
    {"charSemanticsUnderCharOption", character(dt::kVarchar2, 10, false), character(dt::kVarchar2, 10, true), CharSem,
     "type=0,lengthInChars=1"},
    {"charSemanticsIgnoredUnderNcharOption", character(dt::kVarchar2, 10, false), character(dt::kVarchar2, 10, true),
     NcharSem, "equivalent"},
    {"ncharSemanticsUnderNcharOption", character(dt::kNVarchar2, 10, false), character(dt::kNVarchar2, 10, true),
     NcharSem, "type=0,lengthInChars=1"},
    {"ncharSemanticsIgnoredUnderCharOption", character(dt::kNVarchar2, 10, false), character(dt::kNVarchar2, 10, true),
     CharSem, "equivalent"},
    {"characterLength", character(dt::kChar, 10, false), character(dt::kChar, 20, false), CharLen, "type=0,length=1"},
    {"characterLengthOff", character(dt::kChar, 10, false), character(dt::kChar, 20, false), CharSem, "equivalent"},
    // Families compared without options.
    {"timestampPrecision", [] { return std::make_unique<schema::DateTimeDataType>(dt::kTimestamp, 6); },
     [] { return std::make_unique<schema::DateTimeDataType>(dt::kTimestamp, 3); }, 0, "type=0,precision=1"},
    {"intervalSecondsPrecision", dayToSecond(2, 6), dayToSecond(2, 3), 0,
     "type=0,intervalOf=0,intervalTo=0,precision=0,secondsPrecision=1"},
    {"intervalLeadingPrecision", dayToSecond(2, 6), dayToSecond(4, 6), 0,
     "type=0,intervalOf=0,intervalTo=0,precision=1,secondsPrecision=0"},
    {"intervalStartField",
     [] { return std::make_unique<schema::IntervalDataType>(schema::IntervalDataType::kHour, 2, 6); },
     dayToSecond(2, 6), 0, "type=0,intervalOf=1,intervalTo=0,precision=0,secondsPrecision=0"},
    {"rawLength", [] { return std::make_unique<schema::VarLengthDataType>(dt::kRaw, 16); },
     [] { return std::make_unique<schema::VarLengthDataType>(dt::kRaw, 32); }, 0, "type=0,length=1"},
    {"userTypeOwnerThroughMapping", userType(L"A", L"ADDRESS", false), userType(L"B", L"ADDRESS", false), MapBToA,
     "equivalent"},
    {"userTypeOwnerWithoutMapping", userType(L"A", L"ADDRESS", false), userType(L"B", L"ADDRESS", false), 0,
     "type=0,typeOwner=1,typeName=0,isReference=0"},
    {"userTypeMappingAppliesToTheNewSideOnly", userType(L"B", L"ADDRESS", false), userType(L"B", L"ADDRESS", false),
     MapBToA, "type=0,typeOwner=1,typeName=0,isReference=0"},
    {"userTypeReference", userType(L"A", L"ADDRESS", true), userType(L"A", L"ADDRESS", false), 0,
     "type=0,typeOwner=0,typeName=0,isReference=1"},
    {"userTypeNameCase", userType(L"A", L"ADDRESS", false), userType(L"A", L"Address", false), 0,
     "type=0,typeOwner=0,typeName=1,isReference=0"},
};

// The row name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, DataTypeCompareTest, ::testing::ValuesIn(kTypeCases),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// Only the seconds precision differs, 6 against 3, so the interval fields are equal on both sides
// and still have to appear in the written rows.
TEST(DataTypeDelta, intervalRowsShowTheFieldNamesOnBothSides)
{
    const auto oldType = dayToSecond(2, 6)();
    const auto newType = dayToSecond(2, 3)();
    DeltaOptions options;
    const auto result = DataTypeDelta::compare(oldType.get(), newType.get(), options);
    // Ends the test here on a null result, which the writeXml call below would otherwise
    // dereference.
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, false);
    delta::testing::expectGolden(out, "tables/data-type-interval.xml");
}

// Owner, name and reference flag all differ between the two types, so each of the three rows has a
// difference to show.
TEST(DataTypeDelta, userTypeRowsShowTheMappedNewOwner)
{
    const auto oldType = userType(L"A", L"ADDRESS", false)();
    const auto newType = userType(L"B", L"ADDR", true)();
    DeltaOptions options;
    // The new owner B is mapped to C, which neither type uses. C still differs from the old owner
    // A, and finding it in the output proves that the mapped name was written and not B.
    options.addSchemaMapping(Identifier(L"C"), Identifier(L"B"));
    const auto result = DataTypeDelta::compare(oldType.get(), newType.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 0, 2, &options, false);
    delta::testing::expectGolden(out, "tables/data-type-user.xml");
}

} // namespace
