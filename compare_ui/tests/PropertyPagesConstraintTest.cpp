// The pages of NOT NULL constraints, check constraints, primary and unique keys and foreign keys, as golden row
// dumps.
#include "PropertyPageHarness.h"

#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::Columns;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;

// Shared by every builder here, so that the schema the objects are made in is the one behind the
// APP caption in each path.
const Identifier kApp(L"APP");
// Given to the reference side only, wherever it is used here. The working side keeps the default
// state, or the generated one in the last check case, so the two sides differ in their state
// whatever their columns do.
constexpr ConstraintState kDeferrable{false, true, 1};

/// APP.T(ID, A, B, C) on both sides, each side's key made as given.
using KeyMaker = std::function<void(testsupport::ModelBuilder&, schema::Table&)>;
// The makers are captured by value because the returned function outlives the arguments. Both
// tables are made before either maker runs, and the maker for one side never sees the other side's
// table.
std::function<void(DeltaFixture&)> tableWith(KeyMaker working, KeyMaker reference)
{
    return [working, reference](DeltaFixture& f) {
        // bothTables yields pointers, the working table first and the reference table second.
        // Swapping the names would swap old and new in the dump.
        const auto [w, r] = f.bothTables(kApp, Identifier(L"T"), {L"ID", L"A", L"B", L"C"});
        working(f.working(), *w);
        reference(f.reference(), *r);
    };
}

// Returns a maker for tableWith and does not touch a model itself; the key is made when
// tableWith's function runs. The name is fixed to T_PK because it is also the last caption of the
// path in primaryKeyColumnsCase.
KeyMaker primaryKey(Columns columns, ConstraintState state = {})
{
    return [columns, state](testsupport::ModelBuilder& b, schema::Table& t) {
        b.primaryKey(t, Identifier(L"T_PK"), columns, state);
    };
}

/// A primary key changed from A, B to A, C and made deferrable, under unique-keys/columns as given.
PageCase primaryKeyColumnsCase(const char* name, bool uniqueKeyColumns)
{
    // A PageCase is filled by position: the case name, the golden file, the function that fills
    // the fixture, the captions down to the node, and the page operation expected there. The last
    // caption has to match the object name given to the builder.
    return {name,
            "constraints.txt",
            [uniqueKeyColumns](DeltaFixture& f) {
                // The option is the one thing that separates the two cases made here. Their models
                // are the same, so a difference between their golden rows comes from this setting.
                f.compareOptions().setUniqueKeyColumns(uniqueKeyColumns);
                // The first key column stays A while the second goes from B to C. The deferrable
                // state adds a difference that does not rest on the columns, so the key still
                // differs when the option leaves them out.
                tableWith(primaryKey({L"A", L"B"}), primaryKey({L"A", L"C"}, kDeferrable))(f);
            },
            {L"Tables", L"APP", L"T", L"Unique Constraints", L"T_PK"},
            DetailPageOp::UniqueKeyProperties};
}

// The condition is captured as a pointer, not as a copy of the text, so it must outlive the case.
// String literals do; the buffer of a temporary std::wstring would not.
KeyMaker check(const wchar_t* condition, Columns columns, ConstraintState state = {})
{
    return [condition, columns, state](testsupport::ModelBuilder& b, schema::Table& t) {
        // The columns are no argument of the builder's check call, so the constraint is made first
        // and its columns are added to it one by one.
        schema::CheckConstraint& made = b.check(t, Identifier(L"T_CK"), condition, state);
        // An empty list adds nothing, which is how the generated-name case gets a check constraint
        // without columns.
        for (const std::wstring& column : columns)
            made.addColumn(column);
    };
}

/// A check constraint whose columns and condition differ, under the two column options as given.
PageCase checkColumnsCase(const char* name, bool checkColumns, bool uniqueKeyColumns)
{
    // The callers pass (true, false) and (false, true), so exactly one of the two options is on in
    // each case. That tells apart which of them governs the columns of a check constraint.
    return {name,
            "constraints.txt",
            [checkColumns, uniqueKeyColumns](DeltaFixture& f) {
                // Both options are set explicitly, so that neither case depends on the fixture's
                // defaults.
                f.compareOptions().setCheckColumns(checkColumns);
                f.compareOptions().setUniqueKeyColumns(uniqueKeyColumns);
                // The condition changes together with the column, from A > 0 on A to B > 0 on B.
                // The constraint therefore differs even where its columns are not compared.
                tableWith(check(L"A > 0", {L"A"}), check(L"B > 0", {L"B"}))(f);
            },
            {L"Tables", L"APP", L"T", L"Check Constraints", L"T_CK"},
            DetailPageOp::CheckProperties};
}

/// APP.P(A, B) with the primary key P_PK on both sides, and APP.C(ID, A, B) with C_FK on A, B, referencing P_PK
/// where asked.
PageCase foreignKeyCase(const char* name, bool workingResolved, ConstraintState workingState,
                        ConstraintState referenceState)
{
    // The flag and both states are captured by value, since the function is kept in the returned
    // case after the parameters are gone.
    return {name,
            "constraints.txt",
            [workingResolved, workingState, referenceState](DeltaFixture& f) {
                // The referenced table and its key come first because the foreign key below takes
                // the address of that key.
                const auto [wp, rp] = f.bothTables(kApp, Identifier(L"P"), {L"A", L"B"});
                // Held by reference, not copied: the foreign key must point at the key that
                // belongs to the model.
                schema::PrimaryKey& wpk = f.working().primaryKey(*wp, Identifier(L"P_PK"), {L"A", L"B"});
                schema::PrimaryKey& rpk = f.reference().primaryKey(*rp, Identifier(L"P_PK"), {L"A", L"B"});
                const auto [wc, rc] = f.bothTables(kApp, Identifier(L"C"), {L"ID", L"A", L"B"});
                // A null key leaves the working foreign key without a resolved target, although
                // P_PK exists in the same database. The columns are given either way, so only the
                // reference to the key is lacking.
                f.working().foreignKey(*wc, Identifier(L"C_FK"), {L"A", L"B"}, workingResolved ? &wpk : nullptr,
                                       workingState);
                // The reference side is resolved in both cases, so the unresolved case shows a
                // missing target against a known one.
                f.reference().foreignKey(*rc, Identifier(L"C_FK"), {L"A", L"B"}, &rpk, referenceState);
            },
            {L"Tables", L"APP", L"C", L"Foreign Keys", L"C_FK"},
            DetailPageOp::ForeignKeyProperties};
}

std::vector<PageCase> constraintCases()
{
    // Only the delete action departs from the default state, so in the case that uses it the
    // foreign keys differ in nothing else.
    ConstraintState cascade;
    cascade.deleteAction = 2;
    // Marks the name as generated for the working side only. Both constraints are still called
    // T_CK, which keeps one path valid for the pair.
    ConstraintState generated;
    generated.generated = true;
    std::vector<PageCase> cases{
        {"not_null_on_a_column",
         "constraints.txt",
         [](DeltaFixture& f) {
             // The constraint is reached through its column, so the path runs over the Columns
             // folder and NAME before it gets to NN_NAME.
             const auto [w, r] = f.bothTables(kApp, Identifier(L"T"), {L"ID", L"NAME"});
             f.working().notNull(*w, Identifier(L"NN_NAME"), L"NAME");
             // Name and column equal the working side's; the deferrable state is the only
             // difference.
             f.reference().notNull(*r, Identifier(L"NN_NAME"), L"NAME", kDeferrable);
         },
         {L"Tables", L"APP", L"T", L"Columns", L"NAME", L"NN_NAME"},
         DetailPageOp::NotNullProperties},
        primaryKeyColumnsCase("primary_key_columns_unique_key_columns_on", true),
        primaryKeyColumnsCase("primary_key_columns_unique_key_columns_off", false),
        checkColumnsCase("check_columns_check_columns_on", true, false),
        checkColumnsCase("check_columns_only_unique_key_columns_on", false, true),
        // The key names its supporting index; only the reference side has that index.
        {"unique_key_without_a_supporting_index",
         "constraints.txt",
         tableWith(
             [](testsupport::ModelBuilder& b, schema::Table& t) {
                 // No index is made on this side. The key still carries the name T_UK, under which
                 // the other side has its index.
                 b.uniqueKey(t, Identifier(L"T_UK"), {L"A", L"B"});
             },
             [](testsupport::ModelBuilder& b, schema::Table& t) {
                 // Made before the key, with the key's own name and columns.
                 b.index(t, Identifier(L"T_UK"), {L"A", L"B"}, schema::Index::kNormal, true);
                 b.uniqueKey(t, Identifier(L"T_UK"), {L"A", L"B"}, kDeferrable);
             }),
         {L"Tables", L"APP", L"T", L"Unique Constraints", L"T_UK"},
         DetailPageOp::UniqueKeyProperties},
        {"unique_key_index_columns_differ",
         "constraints.txt",
         tableWith(
             [](testsupport::ModelBuilder& b, schema::Table& t) {
                 // Here both sides have an index named like the key, unlike the case before.
                 b.index(t, Identifier(L"T_UK"), {L"A", L"B"}, schema::Index::kNormal, true);
                 b.uniqueKey(t, Identifier(L"T_UK"), {L"A", L"B"});
             },
             [](testsupport::ModelBuilder& b, schema::Table& t) {
                 // The index columns are B, A against A, B on the working side, while both keys
                 // stay on A, B. The difference lies in the supporting index and not in the key.
                 b.index(t, Identifier(L"T_UK"), {L"B", L"A"}, schema::Index::kNormal, true);
                 b.uniqueKey(t, Identifier(L"T_UK"), {L"A", L"B"});
             }),
         {L"Tables", L"APP", L"T", L"Unique Constraints", L"T_UK"},
         DetailPageOp::UniqueKeyProperties},
        foreignKeyCase("foreign_key_unresolved_on_the_working_side", false, {}, {}),
        // "Columns" joins with ", ", "Ref'd Columns" with "," alone.
        foreignKeyCase("foreign_key_column_separators", true, {}, cascade),
        {"generated_check_name_on_the_working_side",
         "constraints.txt",
         tableWith(check(L"A > 0", {}, generated), check(L"A > 0", {}, kDeferrable)),
         {L"Tables", L"APP", L"T", L"Check Constraints", L"T_CK"},
         DetailPageOp::CheckProperties},
    };
    return cases;
}

// Adds no state of its own. It gives the suite its name and the type of its parameter.
class ConstraintPages : public ::testing::TestWithParam<PageCase> {};

// Runs once for each entry of constraintCases, so a new case needs an entry there and its rows in
// the golden file, but no new test.
TEST_P(ConstraintPages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// GoogleTest evaluates the case list while it registers the tests, but the functions inside the
// cases are only stored at that point. The last argument turns the case name into the test's
// suffix, as in rowsMatchTheGolden/not_null_on_a_column. Names must therefore be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConstraintPages, ::testing::ValuesIn(constraintCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo::test
