/*
 * Table-driven tests of the decisions that DbBrenix takes for check constraint, key and foreign
 * key deltas. A case pairs a closure that fills the working and the reference model with a closure
 * that asks for one decision on the resulting delta. The helpers below return such closures, so no
 * model exists until runCase applies them to a fresh fixture. The log and verdict are compared
 * with the text stored under the case's name in constraint_decisions.txt, and a second test walks
 * that file the other way to find entries without a case.
 */
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "schema/CheckConstraint.h"
#include "schema/ForeignKey.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"

#include <gtest/gtest.h>

namespace constraint_decision_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using sql::Identifier;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;
using testsupport::RecordingDdlGenerator;
using Setup = std::function<void(delta::SyncAnalysisOptions&, RecordingDdlGenerator&)>;

const Identifier kS(L"S");
const Identifier kT(L"T");

// The state of a system-named constraint such as SYS_C0001; all other fields keep the defaults of
// ConstraintState.
ConstraintState generated()
{
    ConstraintState state;
    state.generated = true;
    return state;
}

// The code goes into the state unchecked: initiallyDeferredToImmediateOn8_0 passes 2 for the
// working side and 1 for the reference side.
ConstraintState deferrability(int code)
{
    ConstraintState state;
    state.deferrability = code;
    return state;
}

// Holds pointers and not copies of the text, so name and condition must outlive the closure that
// captures the struct; string literals do.
struct Check {
    const wchar_t* name;
    const wchar_t* condition;
    ConstraintState state;
};

// A check constraint on S.T (ID, V) of each side.
std::function<void(DeltaFixture&)> checks(Check working, Check reference)
{
    // Captures by value, because the closure runs long after the parameters of the enclosing
    // function are gone.
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID", L"V"});
        f.working().check(*w, Identifier(working.name), working.condition, working.state);
        f.reference().check(*r, Identifier(reference.name), reference.condition, reference.state);
    };
}

// The same, and the reference schema R also holds R.U with a check constraint CK_V.
std::function<void(DeltaFixture&)> clashingCheck(const wchar_t* workingOwner, const wchar_t* referenceOwner)
{
    return [=](DeltaFixture& f) {
        const Identifier wOwner(workingOwner);
        const Identifier rOwner(referenceOwner);
        // The owners may differ, so bothTables does not fit here: each side gets its own schema
        // and then its own table.
        f.working().schema(wOwner);
        f.reference().schema(rOwner);
        auto& w = f.working().table(wOwner, kT, {L"ID", L"V"});
        auto& r = f.reference().table(rOwner, kT, {L"ID", L"V"});
        f.working().check(w, Identifier(L"CK_V"), L"V > 0");
        // T's check has a generated name on the reference side, where CK_V belongs to U instead.
        // That is the clash: the name the working T uses is already taken in the reference schema.
        f.reference().check(r, Identifier(L"SYS_C0001"), L"V > 0", generated());
        auto& other = f.reference().table(rOwner, Identifier(L"U"), {L"ID", L"V"});
        f.reference().check(other, Identifier(L"CK_V"), L"V < 9");
        // U is built alike on both sides, so it brings in the taken name without being a change of
        // its own.
        auto& otherWorking = f.working().table(wOwner, Identifier(L"U"), {L"ID", L"V"});
        f.working().check(otherWorking, Identifier(L"CK_V"), L"V < 9");
        // With S on both sides the names agree and no mapping is set. With W and R the mapping is
        // what pairs W.T with R.T.
        if (wOwner != rOwner) {
            f.mapSchema(wOwner, rOwner);
        }
    };
}

// The delta is looked up by the working side's owner and constraint name. The rename cases
// therefore ask for CK_A and not CK_B, and the mapped case asks for owner W and not R.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> decideCheck(const wchar_t* name,
                                                                             const wchar_t* owner = L"S")
{
    return [=](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineCheckAction(f.checkDelta(Identifier(owner), kT, Identifier(name))));
    };
}

// Keys on S.T (A, B): the working one made by `working`, the reference one by `reference`.
using KeyMaker = std::function<void(testsupport::ModelBuilder&, schema::Table&)>;

// Each maker gets the builder and the table of its own side, so the two sides can hold different
// kinds of key, as in primaryKeyAgainstUniqueKey.
std::function<void(DeltaFixture&)> keys(KeyMaker working, KeyMaker reference)
{
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"A", L"B"});
        working(f.working(), *w);
        reference(f.reference(), *r);
    };
}

// The key is on A, B in that order whatever indexColumns says, and the unique index bears the
// key's name. Passing {B, A} for one side thus leaves the keys equal and makes only the indexes
// differ. The closure copies what the two references name, which it must, as callers pass
// temporaries.
KeyMaker uniqueKey(const Identifier& name, const testsupport::Columns& indexColumns)
{
    return [=](testsupport::ModelBuilder& model, schema::Table& table) {
        model.uniqueKey(table, name, {L"A", L"B"});
        model.index(table, name, indexColumns, schema::Index::kNormal, true);
    };
}

// The two supportingIndex cases build the same models and differ in testIndex alone, so their
// golden texts show the effect of that flag.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> decideKey(const wchar_t* name, bool testIndex)
{
    return [=](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineUniqueKeyAction(f.uniqueKeyDelta(kS, kT, Identifier(name)), testIndex));
    };
}

// S.T (ID, PID) with FK_T on PID referencing the primary key of the parent, per side.
struct Parent {
    const wchar_t* owner;
    const wchar_t* table;
    const wchar_t* keyColumn = L"ID";
    // Lets a rename of the parent be tried in a core schema (S.P against S.Q) and in a referenced
    // one (Z.P against Z.Q).
    int schemaType = schema::Schema::kCore;
    // When false, the parent table and its key are still built, but the foreign key is made with a
    // null referenced key.
    bool resolved = true;
};

// The two states go to FK_T of the working and the reference side. `more` runs last, when both
// models are complete, and can add what a single case needs, such as a schema mapping.
std::function<void(DeltaFixture&)> foreignKeys(Parent working, Parent reference, ConstraintState workingState = {},
                                               ConstraintState referenceState = {},
                                               std::function<void(DeltaFixture&)> more = nullptr)
{
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID", L"PID"});
        // One body serves both sides; comparing the builder's address tells which Parent, child
        // table and state belong to this pass.
        for (auto* model : {&f.working(), &f.reference()}) {
            const bool isWorking = model == &f.working();
            const Parent& p = isWorking ? working : reference;
            schema::Table& child = isWorking ? *w : *r;
            model->schema(Identifier(p.owner), p.schemaType);
            auto& parent = model->table(Identifier(p.owner), Identifier(p.table), {p.keyColumn});
            // The key is named PK_P on both sides whatever the parent is called, so ID against
            // CODE in referencedKeyColumns changes the key's column and not its name.
            auto& key = model->primaryKey(parent, Identifier(L"PK_P"), {p.keyColumn});
            model->foreignKey(child, Identifier(L"FK_T"), {L"PID"}, p.resolved ? &key : nullptr,
                              isWorking ? workingState : referenceState);
        }
        // The default is an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (more) {
            more(f);
        }
    };
}

// Mind the order of the arguments: update, delete, match. Against rules(0, 0, 0), rules(0, 3, 0)
// changes the delete rule and nothing else.
ConstraintState rules(int update, int del, int match)
{
    ConstraintState state;
    state.updateAction = update;
    state.deleteAction = del;
    state.matchType = match;
    return state;
}

std::function<std::string(const DbBrenix&, const DeltaFixture&)> decideForeignKey()
{
    return [](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineForeignKeyAction(f.foreignKeyDelta(kS, kT, Identifier(L"FK_T"))));
    };
}

// analyse sets forceConstraintRenames to false before it calls the set-up, so the option has to be
// turned on here. The capability goes with it, so that the generator also reports that it can
// rename.
Setup forceRenames = [](delta::SyncAnalysisOptions& o, RecordingDdlGenerator& g) {
    o.forceConstraintRenames = true;
    g.setCapability(&schema::DdlGenerator::canRenameConstraint, true);
};

// Switches one capability off and leaves the generator's other answers alone, so a case can look
// at a change that cannot be made by an alteration.
Setup lacking(RecordingDdlGenerator::Capability capability)
{
    return [capability](delta::SyncAnalysisOptions&, RecordingDdlGenerator& g) { g.setCapability(capability, false); };
}

// The counterpart of lacking, for a case that needs the capability whatever the generator would
// answer by itself.
Setup having(RecordingDdlGenerator::Capability capability)
{
    return [capability](delta::SyncAnalysisOptions&, RecordingDdlGenerator& g) { g.setCapability(capability, true); };
}

const std::vector<DecisionCase>& constraintCases()
{
    // Built on the first call and then shared by the instantiation and the completeness test, so
    // both see the same list.
    static const std::vector<DecisionCase> cases = {
        {"userToGeneratedNameKept", kOracle92, checks({L"CK_V", L"V > 0", {}}, {L"SYS_C0001", L"V > 0", generated()}),
         nullptr, decideCheck(L"CK_V")},
        {"userToGeneratedForced", kOracle92, checks({L"CK_V", L"V > 0", {}}, {L"SYS_C0001", L"V > 0", generated()}),
         forceRenames, decideCheck(L"CK_V")},
        {"userToGeneratedClash", kOracle92, clashingCheck(L"S", L"S"), nullptr, decideCheck(L"CK_V")},
        {"userToGeneratedClashUnderMapping", kOracle92, clashingCheck(L"W", L"R"), nullptr, decideCheck(L"CK_V", L"W")},
        {"userRenameOn9_0", kOracle90, checks({L"CK_A", L"V > 0", {}}, {L"CK_B", L"V > 0", {}}), nullptr,
         decideCheck(L"CK_A")},
        {"userRenameOn9_2", kOracle92, checks({L"CK_A", L"V > 0", {}}, {L"CK_B", L"V > 0", {}}), nullptr,
         decideCheck(L"CK_A")},
        {"initiallyDeferredToImmediateOn8_0", kOracle80,
         checks({L"CK_V", L"V > 0", deferrability(2)}, {L"CK_V", L"V > 0", deferrability(1)}), nullptr,
         decideCheck(L"CK_V")},
        {"enabledStatus", kOracle92,
         checks({L"CK_V", L"V > 0", {}}, {L"CK_V", L"V > 0", ConstraintState{false, false}}),
         lacking(&schema::DdlGenerator::canAlterCheckState), decideCheck(L"CK_V")},
        {"searchCondition", kOracle92, checks({L"CK_V", L"V > 0", {}}, {L"CK_V", L"V > 1", {}}), nullptr,
         decideCheck(L"CK_V")},
        {"primaryKeyAgainstUniqueKey", kOracle92,
         keys(
             [](auto& m, auto& t) {
                 // Name and columns agree with the reference key, so the kind of key is the one
                 // difference.
                 m.primaryKey(t, Identifier(L"K_T"), {L"A", L"B"});
             },
             [](auto& m, auto& t) {
                 m.uniqueKey(t, Identifier(L"K_T"), {L"A", L"B"});
             }),
         nullptr, decideKey(L"K_T", false)},
        {"supportingIndexTested", kOracle92,
         keys(uniqueKey(Identifier(L"UK_T"), {L"A", L"B"}), uniqueKey(Identifier(L"UK_T"), {L"B", L"A"})), nullptr,
         decideKey(L"UK_T", true)},
        {"supportingIndexNotTested", kOracle92,
         keys(uniqueKey(Identifier(L"UK_T"), {L"A", L"B"}), uniqueKey(Identifier(L"UK_T"), {L"B", L"A"})), nullptr,
         decideKey(L"UK_T", false)},
        {"updateRule", kOracle92, foreignKeys({L"S", L"P"}, {L"S", L"P"}, rules(0, 0, 0), rules(2, 0, 0)),
         lacking(&schema::DdlGenerator::canAlterUpdateRule), decideForeignKey()},
        {"deleteRule", kOracle92, foreignKeys({L"S", L"P"}, {L"S", L"P"}, rules(0, 0, 0), rules(0, 3, 0)),
         lacking(&schema::DdlGenerator::canAlterDeleteRule), decideForeignKey()},
        {"matchType", kOracle92, foreignKeys({L"S", L"P"}, {L"S", L"P"}, rules(0, 0, 0), rules(0, 0, 2)),
         lacking(&schema::DdlGenerator::canAlterMatchType), decideForeignKey()},
        {"referencedTableInAnotherSchemaThroughMapping", kOracle92,
         foreignKeys({L"S", L"P"}, {L"X", L"P"}, {}, {},
                     [](DeltaFixture& f) {
                         // The parents are S.P and X.P. X is the mapped name of Y and not of S, so
                         // the mapping does not turn them into the same table.
                         f.working().schema(Identifier(L"Y"));
                         f.mapSchema(Identifier(L"Y"), Identifier(L"X"));
                     }),
         nullptr, decideForeignKey()},
        {"referencedTableRenamedInCoreSchema", kOracle92, foreignKeys({L"S", L"P"}, {L"S", L"Q"}), nullptr,
         decideForeignKey()},
        {"referencedTableRenamedInRefSchema", kOracle92,
         foreignKeys({L"Z", L"P", L"ID", schema::Schema::kReferenced},
                     {L"Z", L"Q", L"ID", schema::Schema::kReferenced}),
         nullptr, decideForeignKey()},
        {"referencedKeyColumns", kOracle92, foreignKeys({L"S", L"P", L"ID"}, {L"S", L"P", L"CODE"}), nullptr,
         decideForeignKey()},
        {"unresolvedReferencedKeys", kOracle92,
         foreignKeys({L"S", L"P", L"ID", schema::Schema::kCore, false},
                     {L"S", L"P", L"ID", schema::Schema::kCore, false}, {}, ConstraintState{false, false}),
         having(&schema::DdlGenerator::canAlterForeignKeyState), decideForeignKey()},
    };
    return cases;
}

class ConstraintDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(ConstraintDecisionTest, logsTheReasonAndVerdict)
{
    expectCase("constraint_decisions.txt", GetParam());
}

// The case name becomes part of the test name. gtest accepts letters, digits and underscores there
// and wants unique names, which is why a version is written as 9_0 and not 9.0.
INSTANTIATE_TEST_SUITE_P(Constraints, ConstraintDecisionTest, ::testing::ValuesIn(constraintCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// Finds golden texts left behind by a renamed or removed case. The parameterised test cannot
// notice them, because it starts from the cases.
TEST(ConstraintDecisionTableTest, everyGoldenCaseIsRun)
{
    expectEveryGoldenCaseListed("constraint_decisions.txt", constraintCases());
}

} // namespace
} // namespace constraint_decision_test
