/*
 * Checks how a difference in one column is judged: what the analysis logs as the reason and which
 * action it chooses. Each table entry names a server, a function that builds the two models, an
 * optional change to options or generator capabilities, and a function that asks for the decision.
 * The shared runner compares the outcome with a golden file, so the expected results are not in
 * this code. The remaining tests call the static type comparisons directly, with the expected
 * answers beside the inputs.
 */
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "delta/TableColDelta.h"
#include "schema/CharacterDataType.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgClustered.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using schema::DataType;
using sql::Identifier;
using testsupport::DeltaFixture;
namespace dt = schema::datatype;

const Identifier kS(L"S");
const Identifier kT(L"T");

// Like the other type helpers below, it returns a new object on each call and leaves it to the
// receiver, so one result must not be used for two columns.
DataType* character(int code, int length)
{
    return new schema::CharacterDataType(code, length, false);
}
// An empty precision or scale means that none is given. FLOAT cases use this to pass a precision
// without a scale.
DataType* number(const bdt::NInteger& precision, const bdt::NInteger& scale, int code = dt::kNumber)
{
    return new schema::NumericDataType(code, precision, scale, {});
}
// Gives a type without precision and scale: an unconstrained NUMBER, but also BINARY_FLOAT and
// BINARY_DOUBLE, which take neither.
DataType* plain(int code)
{
    return number({}, {}, code);
}
// DATE cases pass an empty precision; TIMESTAMP cases give the number of fractional digits.
DataType* dateTime(int code, const bdt::NInteger& precision)
{
    return new schema::DateTimeDataType(code, precision);
}
DataType* dayToSecond(int leading, int fractional)
{
    return new schema::IntervalDataType(schema::IntervalDataType::kDay, leading, fractional);
}
// The type name is fixed, so two calls with different owners differ in nothing but the owner.
DataType* userType(const wchar_t* owner)
{
    return new schema::UserDataType(sql::QualifiedName(Identifier(owner), Identifier(L"ADDRESS")), false);
}

// Describes one side's column. The cases fill the fields by position, so their order matters: a
// case that sets notNull has to spell out name and default text first.
struct Column {
    // A function instead of a finished object, because descriptions are copied into closures and
    // every model needs a type object of its own.
    std::function<DataType*()> type;
    // Name and default text are kept as bare pointers, so they have to outlive the case; the table
    // below passes literals.
    const wchar_t* name = L"C";
    const wchar_t* defaultText = L"";
    bool notNull = false;
    // Has an effect only together with notNull, since it is stored in the constraint.
    int deferrability = 0;
};

schema::TableColumn& addColumn(testsupport::ModelBuilder& model, schema::Table& table, const Column& c)
{
    schema::TableColumn& column = model.column(table, Identifier(c.name), c.type(), !c.notNull);
    column.setDataDefault(c.defaultText);
    // NOT NULL is recorded twice: as the column's nullability above and as a constraint attached
    // to the column. The constraint is called NN_C on both sides, so its name never adds a
    // difference to the one under test.
    if (c.notNull) {
        testsupport::ConstraintState state;
        state.deferrability = c.deferrability;
        column.setNotNullConstraint(&model.notNull(table, Identifier(L"NN_C"), c.name, state));
    }
    return column;
}

// S.T (ID, C) on both sides, C as given.
std::function<void(DeltaFixture&)> heap(Column working, Column reference)
{
    // Captures by value, because the returned function runs long after the arguments of heap() are
    // gone.
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID"});
        addColumn(f.working(), *w, working);
        addColumn(f.reference(), *r, reference);
        // Compares texts, not pointers. When the names differ, the rename is registered so that
        // OLD and NEW are treated as one column; equal names need no mapping.
        if (std::wstring(working.name) != reference.name) {
            f.renameColumn(kS, kT, Identifier(working.name), Identifier(reference.name));
        }
    };
}

// S.T clustered in S.CL on its key column K, C being the key column.
std::function<void(DeltaFixture&)> clustered(Column working, Column reference)
{
    return [=](DeltaFixture& f) {
        for (auto* model : {&f.working(), &f.reference()}) {
            model->schema(kS);
            const Column& c = model == &f.working() ? working : reference;
            // The cluster key takes the column's own name, so in the rename case the key is OLD in
            // the working model and NEW in the reference.
            auto& cluster = model->cluster(kS, Identifier(L"CL"), {c.name});
            schema::Table& table = *model->database().createTable(kS, kT);
            addColumn(*model, table, c);
            auto organization = std::make_unique<schema::TableOrgClustered>();
            // The table receives the released pointer, so this second one is kept to add the
            // cluster column afterwards.
            schema::TableOrgClustered* held = organization.get();
            table.setOrganization(organization.release());
            // Key positions start at 1. Table and cluster are then linked from both ends: the
            // organization names the key column, and the cluster lists the table.
            held->addClusterColumn(1, Identifier(c.name));
            cluster.addTable(&table);
        }
        if (std::wstring(working.name) != reference.name) {
            f.renameColumn(kS, kT, Identifier(working.name), Identifier(reference.name));
        }
    };
}

// The column is looked up by its name in the working model, which is why the rename cases pass OLD
// and not NEW.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> decide(const wchar_t* column = L"C")
{
    return [column](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineColumnAction(f.columnDelta(kS, kT, Identifier(column))));
    };
}

// Sets up a server that cannot drop a default but can alter one, with the option that forces
// defaults to be dropped. Its case uses the same models as removedNullDefaultIgnored, so these
// settings are all that separates the two.
auto forceDropDefaults = [](delta::SyncAnalysisOptions& o, testsupport::RecordingDdlGenerator& g) {
    o.forceDropColumnDefaults = true;
    g.setCapability(&schema::DdlGenerator::canDropColumnDefault, false);
    g.setCapability(&schema::DdlGenerator::canAlterColumnDefault, true);
};

// Takes away the ability to change the deferrability of NOT NULL, for the case in which that is
// the only difference between the columns.
auto noNotNullDeferrability = [](delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator& g) {
    g.setCapability(&schema::DdlGenerator::canAlterNotNullDeferrability, false);
};

// Built on the first call and then shared, so the parameterised test and the completeness check
// work on the same list.
const std::vector<DecisionCase>& columnCases()
{
    // Names have to be unique, as they become test names. Several cases form groups that vary one
    // thing: the six notNullAddedToClusterColumn entries use the same models and change only the
    // server, and the two plain renames differ only in 9.0 against 9.2. Some changes lose room
    // without looking like it: NUMBER(10,2) to NUMBER(10,3) keeps the precision but leaves 7
    // digits before the point instead of 8.
    static const std::vector<DecisionCase> cases = {
        {"varchar2ToWiderNvarchar2", kOracle92,
         heap({[] { return character(dt::kVarchar2, 20); }}, {[] { return character(dt::kNVarchar2, 30); }}), nullptr,
         decide()},
        {"nvarchar2ToVarchar2", kOracle92,
         heap({[] { return character(dt::kNVarchar2, 20); }}, {[] { return character(dt::kVarchar2, 20); }}), nullptr,
         decide()},
        {"varchar2Shortened", kOracle92,
         heap({[] { return character(dt::kVarchar2, 30); }}, {[] { return character(dt::kVarchar2, 20); }}), nullptr,
         decide()},
        {"numberWidened", kOracle92, heap({[] { return number(10, 2); }}, {[] { return number(12, 2); }}), nullptr,
         decide()},
        {"numberToUnconstrained", kOracle92, heap({[] { return number(10, 2); }}, {[] { return plain(dt::kNumber); }}),
         nullptr, decide()},
        {"numberScaleRaised", kOracle92, heap({[] { return number(10, 2); }}, {[] { return number(10, 3); }}), nullptr,
         decide()},
        {"unconstrainedToNumber38", kOracle92,
         heap({[] { return plain(dt::kNumber); }}, {[] { return number(38, 0); }}), nullptr, decide()},
        {"numberToBinaryDouble", kOracle92,
         heap({[] { return plain(dt::kNumber); }}, {[] { return plain(dt::kBinaryDouble); }}), nullptr, decide()},
        {"binaryFloatToBinaryDouble", kOracle92,
         heap({[] { return plain(dt::kBinaryFloat); }}, {[] { return plain(dt::kBinaryDouble); }}), nullptr, decide()},
        {"numberToFloat23", kOracle92,
         heap({[] { return number(10, 2); }}, {[] { return number(23, {}, dt::kFloat); }}), nullptr, decide()},
        {"numberToFloat24", kOracle92,
         heap({[] { return number(10, 2); }}, {[] { return number(24, {}, dt::kFloat); }}), nullptr, decide()},
        {"dateToTimestamp6", kOracle92,
         heap({[] { return dateTime(dt::kDate, {}); }}, {[] { return dateTime(dt::kTimestamp, 6); }}), nullptr,
         decide()},
        {"timestampToDate", kOracle92,
         heap({[] { return dateTime(dt::kTimestamp, 6); }}, {[] { return dateTime(dt::kDate, {}); }}), nullptr,
         decide()},
        {"timestamp6ToTimestamp3", kOracle92,
         heap({[] { return dateTime(dt::kTimestamp, 6); }}, {[] { return dateTime(dt::kTimestamp, 3); }}), nullptr,
         decide()},
        {"intervalLeadingReduced", kOracle92,
         heap({[] { return dayToSecond(4, 6); }}, {[] { return dayToSecond(2, 6); }}), nullptr, decide()},
        {"intervalFractionReduced", kOracle92,
         heap({[] { return dayToSecond(2, 6); }}, {[] { return dayToSecond(2, 3); }}), nullptr, decide()},
        {"rawShortened", kOracle92, heap({[] { return new schema::VarLengthDataType(dt::kRaw, 10); }}, {[] {
                                             // The length falls from 10 to 5, so working values of
                                             // 6 to 10 bytes would no longer fit.
                                             return new schema::VarLengthDataType(dt::kRaw, 5);
                                         }}),
         nullptr, decide()},
        {"userTypeOwnerChanged", kOracle92, heap({[] { return userType(L"A"); }}, {[] { return userType(L"B"); }}),
         nullptr, decide()},
        {"clusterColumnWidened", kOracle92, clustered({[] { return number(10, 0); }}, {[] { return number(12, 0); }}),
         nullptr, decide()},
        {"renameOn9_0", kOracle90, heap({[] { return number(10, 0); }, L"OLD"}, {[] { return number(10, 0); }, L"NEW"}),
         nullptr, decide(L"OLD")},
        {"renameOn9_2", kOracle92, heap({[] { return number(10, 0); }, L"OLD"}, {[] { return number(10, 0); }, L"NEW"}),
         nullptr, decide(L"OLD")},
        {"renameClusterColumn", kOracle92,
         clustered({[] { return number(10, 0); }, L"OLD"}, {[] { return number(10, 0); }, L"NEW"}),
         [](delta::SyncAnalysisOptions&, testsupport::RecordingDdlGenerator& g) {
             // Renaming is allowed in general and refused only for clustered columns, so the
             // outcome depends on the column being part of the cluster key.
             g.setCapability(&schema::DdlGenerator::canRenameColumn, true);
             g.setCapability(&schema::DdlGenerator::canRenameClusteredColumn, false);
         },
         decide(L"OLD")},
        {"removedNullDefaultIgnored", kOracle92,
         heap({[] { return number(10, 0); }, L"C", L"null "}, {[] { return number(10, 0); }}), nullptr, decide()},
        {"removedNullDefaultForced", kOracle92,
         heap({[] { return number(10, 0); }, L"C", L"null "}, {[] { return number(10, 0); }}), forceDropDefaults,
         decide()},
        {"notNullAddedToClusterColumnOn7_3", kOracle73,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"notNullAddedToClusterColumnOnSql92", kSql92,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"notNullAddedToClusterColumnOn8_0", kOracle80,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"notNullAddedToClusterColumnOn8_1", kOracle817,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"notNullAddedToClusterColumnOn9_0", kOracle90,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"notNullAddedToClusterColumnOn9_2", kOracle92,
         clustered({[] { return number(10, 0); }}, {[] { return number(10, 0); }, L"C", L"", true}), nullptr, decide()},
        {"clusterColumnNotNullMadeDeferrable", kOracle92,
         clustered({[] { return number(10, 0); }, L"C", L"", true},
                   {[] { return number(10, 0); }, L"C", L"", true, schema::deferrability::kInitiallyImmediate}),
         noNotNullDeferrability, decide()},
    };
    return cases;
}

class ColumnDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

// Adding a case to the table also needs its entry in the golden file, since the expectation is
// read from there.
TEST_P(ColumnDecisionTest, logsTheReasonAndVerdict)
{
    expectCase("column_decisions.txt", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnDecisionTest, ::testing::ValuesIn(columnCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// Covers the other direction: a golden entry whose case was renamed or removed would otherwise
// stay behind unnoticed.
TEST(ColumnDecisionTableTest, everyGoldenCaseIsRun)
{
    expectEveryGoldenCaseListed("column_decisions.txt", columnCases());
}

// Both types are functions, so the case can be copied freely while each run creates its own
// objects.
struct PrecisionCase {
    std::string name;
    std::function<DataType*()> working;
    std::function<DataType*()> reference;
    bool reduced;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages; without it,
// the raw bytes of the structure would be shown.
void PrintTo(const PrecisionCase& c, std::ostream* out)
{
    *out << c.name;
}

class NumericPrecisionTest : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(NumericPrecisionTest, followsItsSteps)
{
    // The unique pointers take over the new objects. The order of the arguments matters: working
    // comes first, and an unconstrained NUMBER is no reduction as the reference but is one as the
    // working type.
    const std::unique_ptr<DataType> working(GetParam().working());
    const std::unique_ptr<DataType> reference(GetParam().reference());
    EXPECT_EQ(DbBrenix::isNumericPrecisionReduced(*working, *reference), GetParam().reduced);
}

// The step in each name is the rule meant to decide, so the cases follow the order of the rules.
// Step 7 compares digits before the point: NUMBER(10,2) has 8, NUMBER(10,3) only 7 and counts as
// reduced, while NUMBER(12,2) has 10 and does not. In step 5 a scale of 2 would be lost in an
// INTEGER, a scale of 0 loses nothing. Step 6 has its edge between FLOAT(23), which is reduced,
// and FLOAT(24), which is not.
INSTANTIATE_TEST_SUITE_P(
    Steps, NumericPrecisionTest,
    ::testing::Values(PrecisionCase{"step1ReferenceUnconstrained", [] { return number(10, 2); },
                                    [] { return plain(dt::kNumber); }, false},
                      PrecisionCase{"step2WorkingUnconstrained", [] { return plain(dt::kNumber); },
                                    [] { return number(38, 0); }, true},
                      PrecisionCase{"step3IntegerToNumber", [] { return number(38, 0, dt::kInteger); },
                                    [] { return number(38, 0); }, true},
                      PrecisionCase{"step3IntegerToInteger", [] { return number(38, 0, dt::kInteger); },
                                    [] { return number(38, 0, dt::kInteger); }, false},
                      PrecisionCase{"step4FloatNarrowed", [] { return number(53, {}, dt::kFloat); },
                                    [] { return number(24, {}, dt::kFloat); }, true},
                      PrecisionCase{"step4FloatToNumber", [] { return number(24, {}, dt::kFloat); },
                                    [] { return number(38, 10); }, true},
                      PrecisionCase{"step5ScaleToInteger", [] { return number(10, 2); },
                                    [] { return number(38, 0, dt::kInteger); }, true},
                      PrecisionCase{"step5WholeToInteger", [] { return number(10, 0); },
                                    [] { return number(38, 0, dt::kInteger); }, false},
                      PrecisionCase{"step6FloatAtTheBound", [] { return number(10, 2); },
                                    [] { return number(23, {}, dt::kFloat); }, true},
                      PrecisionCase{"step6FloatAboveTheBound", [] { return number(10, 2); },
                                    [] { return number(24, {}, dt::kFloat); }, false},
                      PrecisionCase{"step7IntegerDigitsReduced", [] { return number(10, 2); },
                                    [] { return number(10, 3); }, true},
                      PrecisionCase{"step7Widened", [] { return number(10, 2); }, [] { return number(12, 2); }, false}),
    [](const ::testing::TestParamInfo<PrecisionCase>& info) { return info.param.name; });

// Equivalence covers different names for the same kind of type, such as VARCHAR2 and CHAR VARYING,
// but not fixed against varying length.
TEST(CharacterTypePairsTest, equivalentAndConvertiblePairs)
{
    EXPECT_TRUE(DbBrenix::isEquivalentCharacterType(dt::kVarchar2, dt::kCharVarying));
    EXPECT_TRUE(DbBrenix::isEquivalentCharacterType(dt::kChar, dt::kChar));
    EXPECT_FALSE(DbBrenix::isEquivalentCharacterType(dt::kChar, dt::kVarchar2));
    // Conversion has a direction, from the first type to the second. A plain type may become a
    // national one and a national one may become another national one, but the way back from
    // national to plain is refused.
    EXPECT_TRUE(DbBrenix::isConvertibleCharacterType(dt::kChar, dt::kNVarchar2));
    EXPECT_TRUE(DbBrenix::isConvertibleCharacterType(dt::kNCharVarying, dt::kNChar));
    EXPECT_FALSE(DbBrenix::isConvertibleCharacterType(dt::kNVarchar2, dt::kVarchar2));
    EXPECT_FALSE(DbBrenix::isConvertibleCharacterType(dt::kNChar, dt::kChar));
    // An unknown code is not convertible even to itself, so two equal codes alone are not enough
    // for a yes.
    EXPECT_FALSE(DbBrenix::isConvertibleCharacterType(-1, -1));
}

} // namespace
