/*
 * Checks how two versions of a table column are compared and how the resulting delta is written as
 * XML. The fixture puts a matching column into two separate models, and each case then changes one
 * or both sides, switches on the options it needs and inspects the returned delta. A null result
 * means that nothing under comparison differs. States are seen from the new side: Extra is
 * something the second argument alone has, Absent something the first alone has. The options
 * object has to be filled before the comparison and is handed on to the writer as well.
 */
#include "delta/TableColDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjGrants.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::TableColDelta;
using sql::Identifier;
using testsupport::ModelBuilder;

schema::DataType* number(int precision)
{
    return new schema::NumericDataType(schema::datatype::kNumber, precision, 0, bdt::NInteger());
}

// One column C in A.T of each model.
class TableColumnTest : public ::testing::Test {
protected:
    TableColumnTest()
        : oldTable(work.table(Identifier(L"A"), Identifier(L"T"), {})),
          newTable(ref.table(Identifier(L"A"), Identifier(L"T"), {})),
          oldColumn(work.column(oldTable, Identifier(L"C"), number(10), true)),
          newColumn(ref.column(newTable, Identifier(L"C"), number(10), true))
    {
    }

    // Starts from fresh compare options, so settings of an earlier call do not carry over. They
    // stay stored in the fixture's options, and a later direct call of TableColDelta::compare runs
    // under the same settings.
    std::unique_ptr<TableColDelta> compare(const std::function<void(CompareOptions&)>& set)
    {
        CompareOptions compareOptions;
        set(compareOptions);
        options.setCompareOptions(compareOptions);
        return TableColDelta::compare(&oldColumn, &newColumn, options);
    }

    void expectElement(const TableColDelta& delta, const std::string& golden)
    {
        std::wostringstream out;
        delta.writeXml(out, 1, 2, &options, true);
        delta::testing::expectGolden(out, golden);
    }

    // The builders must stay declared before the references: members are initialised in
    // declaration order, and the tables and columns below are created by these two objects.
    ModelBuilder work;
    ModelBuilder ref;
    schema::Table& oldTable;
    schema::Table& newTable;
    schema::TableColumn& oldColumn;
    schema::TableColumn& newColumn;
    DeltaOptions options;
};

// One comparison of two default expressions. An empty string stands for a column without a
// default, so a value against an empty string is Absent and the reverse is Extra.
struct DefaultCase {
    const char* name;
    const wchar_t* oldDefault;
    const wchar_t* newDefault;
    // When set, the bare expression NULL counts as having no default: NULL against an empty string
    // is Equal with it and Absent without it.
    bool nullIsEmpty;
    delta::DeltaState state;
};

void PrintTo(const DefaultCase& param, std::ostream* out)
{
    *out << param.name;
}

// The parameter interface is mixed in separately because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class DataDefaultTest : public TableColumnTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DataDefaultTest, stateFollowsTheDefaultComparison)
{
    const DefaultCase& param = GetParam();
    oldColumn.setDataDefault(param.oldDefault);
    newColumn.setDataDefault(param.newDefault);
    const auto result = compare([&](CompareOptions& o) {
        o.setColumnDefaultValue(true);
        o.setColumnNullExprIsEmptyDefault(param.nullIsEmpty);
    });
    // With equal defaults there is nothing left to report and the result may be null, so null is
    // read as Equal instead of being dereferenced.
    EXPECT_EQ(result ? result->getDataDefaultState() : delta::DeltaState::Equal, param.state);
}

// Blanks, comments and letter case outside literals do not count. For example " null -- none\n"
// reduces to NULL and, under the option, equals a missing default, while 'NULL' in quotes is a
// string value and stays Absent on the new side.
INSTANTIATE_TEST_SUITE_P(
    Defaults, DataDefaultTest,
    ::testing::Values(DefaultCase{"blanksAround", L"SYSDATE", L"  SYSDATE\n", false, delta::DeltaState::Equal},
                      DefaultCase{"wordCase", L"sysdate", L"SYSDATE", false, delta::DeltaState::Equal},
                      DefaultCase{"commentDropped", L"SYSDATE /* now */", L"SYSDATE", false, delta::DeltaState::Equal},
                      DefaultCase{"literalsKeepTheirCase", L"'a'", L"'A'", false, delta::DeltaState::NotEqual},
                      DefaultCase{"differentValues", L"1", L"2", false, delta::DeltaState::NotEqual},
                      DefaultCase{"nullAgainstNoneUnderTheOption", L"NULL", L"", true, delta::DeltaState::Equal},
                      DefaultCase{"nullAgainstNoneWithoutTheOption", L"NULL", L"", false, delta::DeltaState::Absent},
                      DefaultCase{"noneAgainstLowerCaseNullUnderTheOption", L"", L" null -- none\n", true,
                                  delta::DeltaState::Equal},
                      DefaultCase{"noneAgainstNullWithoutTheOption", L"", L"NULL", false, delta::DeltaState::Extra},
                      DefaultCase{"noneAgainstAValueUnderTheOption", L"", L"0", true, delta::DeltaState::Extra},
                      DefaultCase{"quotedNullIsNotNull", L"'NULL'", L"", true, delta::DeltaState::Absent}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// The second column differs in name, type, nullability, default, comment, constraint and grant, so
// a null result shows that each of these needs its option switched on.
TEST_F(TableColumnTest, everyOptionOffGivesNoDelta)
{
    auto& renamed = ref.column(newTable, Identifier(L"D"),
                               new schema::NumericDataType(schema::datatype::kInteger, {}, {}, bdt::NInteger()), false);
    renamed.setDataDefault(L"5");
    renamed.setComment(L"note");
    ref.notNull(newTable, Identifier(L"NN"), L"D");
    ModelBuilder::grant(renamed.getGrants(), Identifier(L"A"), Identifier(L"B"), L"UPDATE");
    options.setCompareOptions(CompareOptions());
    EXPECT_FALSE(TableColDelta::compare(&oldColumn, &renamed, options));
}

TEST_F(TableColumnTest, gainedNotNullIsExtra)
{
    ref.notNull(newTable, Identifier(L"NN_C"), L"C");
    const auto result = compare([](CompareOptions& o) { o.setNotNullInclude(true); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getNotNullState(), delta::DeltaState::Extra);
    // A nested delta needs a constraint on both sides; with one side missing the state alone
    // carries the difference.
    EXPECT_FALSE(result->getNotNullDelta());
    // Swapping the arguments turns Extra into Absent. The options set by the compare call above
    // are still in force.
    const auto reverse = TableColDelta::compare(&newColumn, &oldColumn, options);
    ASSERT_TRUE(reverse);
    EXPECT_EQ(reverse->getNotNullState(), delta::DeltaState::Absent);
}

TEST_F(TableColumnTest, differingNotNullConstraintsHoldTheirDelta)
{
    work.notNull(oldTable, Identifier(L"NN_1"), L"C");
    ref.notNull(newTable, Identifier(L"NN_2"), L"C");
    // NN_1 and NN_2 differ in nothing but their names, so without the name option the constraints
    // are equal and the whole column delta is null.
    EXPECT_FALSE(compare([](CompareOptions& o) { o.setNotNullInclude(true); })) << "the name is not compared";
    const auto result = compare([](CompareOptions& o) {
        o.setNotNullInclude(true);
        o.setNotNullName(true);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getNotNullState(), delta::DeltaState::NotEqual);
    ASSERT_TRUE(result->getNotNullDelta());
    EXPECT_TRUE(result->getNotNullDelta()->getNameDiffers().isTrue());
}

TEST_F(TableColumnTest, columnWithTypeDefaultNotNullAndGrantDifferences)
{
    auto& oldWide = work.column(oldTable, Identifier(L"W"), number(10), true);
    // The types differ in precision alone, 10 against 12; the scale is 0 on both sides, so its
    // option is on without a difference to show.
    auto& newWide = ref.column(newTable, Identifier(L"W"), number(12), false);
    oldWide.setDataDefault(L"0");
    newWide.setDataDefault(L"1");
    oldWide.setComment(L"width");
    ref.notNull(newTable, Identifier(L"NN_W"), L"W");
    ModelBuilder::grant(newWide.getGrants(), Identifier(L"A"), Identifier(L"B"), L"UPDATE");
    CompareOptions compareOptions;
    compareOptions.setColumnName(true);
    compareOptions.setColumnDataType(true);
    compareOptions.setTableComments(true);
    compareOptions.setColumnDefaultValue(true);
    compareOptions.setNotNullInclude(true);
    compareOptions.setTableGrants(true, false);
    compareOptions.setCommonNumericPrecision(true);
    compareOptions.setCommonNumericScale(true);
    options.setCompareOptions(compareOptions);
    const auto result = TableColDelta::compare(&oldWide, &newWide, options);
    ASSERT_TRUE(result);
    expectElement(*result, "tables/column-all-differences.xml");
}

// The grant on the old column is the one compared difference and keeps the delta alive. The
// constraints have other names, but the name option is off, so their state is Equal rather than
// NotEqual.
TEST_F(TableColumnTest, equalNotNullWithOtherNamesAndGrantsOnlyWriteEmptyElements)
{
    work.notNull(oldTable, Identifier(L"NN_1"), L"C");
    ref.notNull(newTable, Identifier(L"NN_2"), L"C");
    ModelBuilder::grant(oldColumn.getGrants(), Identifier(L"A"), Identifier(L"B"), L"UPDATE");
    const auto result = compare([](CompareOptions& o) {
        o.setColumnName(true);
        o.setColumnDataType(true);
        o.setNotNullInclude(true);
        o.setTableGrants(true, false);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getNotNullState(), delta::DeltaState::Equal);
    expectElement(*result, "tables/column-grants-only.xml");
}

} // namespace
