// The program unit, trigger and function-based index sections of the synchronisation script, seen in the
// script bodies of small deltas.
#include "ScriptBodyCases.h"

#include "delta/DeltaOptions.h"
#include "delta/UDTDelta.h"

#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::delta {

// Pairs two types as a comparison that paired them would.
struct DatabaseDeltaLists {
    static DeltaKindLists<schema::UDT>& udts(DatabaseDelta& delta) { return delta.udts_; }
};

} // namespace orvo::delta

namespace program_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::BodyCase;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

const Identifier kS(L"S");
const Identifier kA(L"A");
const char kGoldens[] = "program_sections.txt";

void bothSchemas(DeltaFixture& f, std::initializer_list<Identifier> owners = {kS})
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        for (const Identifier& owner : owners)
            model->schema(owner);
    }
}

/// A type T_ADDR with the given specification and body sources; an empty text leaves the part out.
void makeType(schema::Database& db, const std::wstring& spec, const std::wstring& body)
{
    schema::UDT* type = db.createUDT(kS, Identifier(L"T_ADDR"));
    if (!spec.empty()) {
        type->setDecl(new schema::UDTDecl());
        type->getDecl()->setSource(spec, false);
    }
    if (!body.empty()) {
        type->setBody(new schema::UDTBody());
        type->getBody()->setSource(body, false);
    }
}

const std::wstring kTypeSpec = L"TYPE T_ADDR AS OBJECT (N NUMBER, MEMBER FUNCTION F RETURN NUMBER);";
const std::wstring kTypeBody = L"TYPE BODY T_ADDR IS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END; END;";

/// A type with specification and body that only the working side has: one DROP, of the specification.
void droppedType(DeltaFixture& f)
{
    bothSchemas(f);
    makeType(f.workingDatabase(), kTypeSpec, kTypeBody);
}

/// A type whose body only the working side has: the body goes in the first section.
void workingOnlyTypeBody(DeltaFixture& f)
{
    bothSchemas(f);
    makeType(f.workingDatabase(), kTypeSpec, kTypeBody);
    makeType(f.referenceDatabase(), kTypeSpec, L"");
}

/// A type whose specification only the working side has: re-built under its own name, the old
/// specification dropped and the body written again.
void typeLosingItsSpecification(DeltaFixture& f)
{
    bothSchemas(f);
    makeType(f.workingDatabase(), kTypeSpec, kTypeBody);
    makeType(f.referenceDatabase(), L"", kTypeBody);
}

schema::StoredPackage& makePackage(schema::Database& db, const std::wstring& body)
{
    schema::StoredPackage* package = db.createPackage(kS, Identifier(L"PKG"));
    package->setDecl(new schema::PackageDecl());
    package->getDecl()->setSource(L"PACKAGE PKG IS PROCEDURE P; END;", false);
    package->setBody(new schema::PackageBody());
    package->getBody()->setSource(body, false);
    return *package;
}

/// The package body's source alone differs; the specification is granted on both sides alike.
void packageBodySource(DeltaFixture& f)
{
    bothSchemas(f);
    for (bool working : {true, false}) {
        schema::StoredPackage& package =
            makePackage(working ? f.workingDatabase() : f.referenceDatabase(),
                        working ? L"PACKAGE BODY PKG IS PROCEDURE P IS BEGIN NULL; END; END;"
                                : L"PACKAGE BODY PKG IS PROCEDURE P IS BEGIN RETURN; END; END;");
        ModelBuilder::grant(package.getDecl()->getGrants(), kS, Identifier(L"CLERK"), L"EXECUTE");
    }
}

schema::StoredFunction& makeFunction(schema::Database& db, const wchar_t* name)
{
    schema::StoredFunction* function = db.createFunction(kS, Identifier(name));
    function->setSource(L"FUNCTION " + std::wstring(name) + L" RETURN NUMBER IS BEGIN RETURN 1; END;", false);
    return *function;
}

/// A function that differs only in being valid.
void functionValidOnly(DeltaFixture& f)
{
    bothSchemas(f);
    makeFunction(f.workingDatabase(), L"F").setValid(false);
    makeFunction(f.referenceDatabase(), L"F").setValid(true);
}

/// A created table with a trigger, a created function and a created package: the trigger comes after
/// the function and the package body.
void triggerOfCreatedTable(DeltaFixture& f)
{
    bothSchemas(f, {kS, kA});
    schema::Table& table = f.reference().table(kS, Identifier(L"T"), {L"ID"});
    f.reference().tableTrigger(table, Identifier(L"T_BI"));
    makeFunction(f.referenceDatabase(), L"F");
    schema::StoredPackage* package = f.referenceDatabase().createPackage(kA, Identifier(L"PKG"));
    package->setDecl(new schema::PackageDecl());
    package->getDecl()->setSource(L"PACKAGE PKG IS END;", false);
    package->setBody(new schema::PackageBody());
    package->getBody()->setSource(L"PACKAGE BODY PKG IS END;", false);
}

/// A trigger of a table on both sides that the reference disables.
void triggerEnabledOnly(DeltaFixture& f)
{
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    f.working().tableTrigger(*working, Identifier(L"T_BI")).setEnabled(true);
    f.reference().tableTrigger(*reference, Identifier(L"T_BI")).setEnabled(false);
}

/// A created table with a trigger that the reference holds disabled, and a trigger of a table on both sides
/// whose body changes while the reference disables it: both are created and then disabled.
void disabledTriggersCreated(DeltaFixture& f)
{
    schema::Table& table = f.reference().table(kS, Identifier(L"NEW_T"), {L"ID"});
    f.reference().tableTrigger(table, Identifier(L"NEW_T_BI")).setEnabled(false);
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    f.working().tableTrigger(*working, Identifier(L"T_BI"));
    schema::Trigger& changed = f.reference().tableTrigger(*reference, Identifier(L"T_BI"));
    changed.setBody(L"BEGIN\n  :NEW.ID := :NEW.ID + 1;\nEND;");
    changed.setEnabled(false);
}

/// A function-based index on UPPER(V) of the table S.T on both sides; `change` alters the reference one.
template <class Change> void functionBasedIndex(DeltaFixture& f, const wchar_t* name, bool generated, Change change)
{
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID", L"V"});
    for (bool isWorking : {true, false}) {
        ModelBuilder& model = isWorking ? f.working() : f.reference();
        schema::Index& index = model.index(isWorking ? *working : *reference,
                                           Identifier(isWorking || !generated ? name : L"SYS_C0042"), {L"V"});
        index.getColumn(1)->setExpression(L"UPPER(\"V\")");
        index.setGenerated(generated);
        if (!isWorking)
            change(index);
    }
}

/// Function-based index deltas that have nothing to alter.
void functionBasedIndexWithoutAlteration(DeltaFixture& f)
{
    functionBasedIndex(f, L"I_UPPER", false, [](schema::Index& index) { index.setValid(false); });
}

/// A system-named function-based index whose logging changes: altered under the working index's name.
void generatedFunctionBasedIndex(DeltaFixture& f)
{
    functionBasedIndex(f, L"SYS_C0041", true, [](schema::Index& index) { index.setLogging(false); });
}

class ProgramSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ProgramSectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramSectionTest,
    ::testing::Values(
        BodyCase{"droppedType", droppedType, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"workingOnlyTypeBody", workingOnlyTypeBody, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"typeLosingItsSpecification", typeLosingItsSpecification, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"packageBodySource", packageBodySource, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"functionValidOnly", functionValidOnly}, BodyCase{"triggerOfCreatedTable", triggerOfCreatedTable},
        BodyCase{"triggerEnabledOnly", triggerEnabledOnly},
        BodyCase{"disabledTriggersCreated", disabledTriggersCreated, {}, {}, sync::testing::kOracle92, true},
        BodyCase{"functionBasedIndexWithoutAlteration", functionBasedIndexWithoutAlteration},
        BodyCase{"generatedFunctionBasedIndex", generatedFunctionBasedIndex}),
    [](const auto& info) { return info.param.name; });

/// No target renames a type: one paired with a type of another name is dropped under its old name.
TEST(ProgramSectionRebuildTest, dropsATypeRebuiltUnderANewName)
{
    DeltaFixture f;
    bothSchemas(f);
    schema::UDT* old = f.workingDatabase().createUDT(kS, Identifier(L"OLD_T"));
    schema::UDT* renamed = f.referenceDatabase().createUDT(kS, Identifier(L"NEW_T"));
    for (schema::UDT* type : {old, renamed}) {
        type->setDecl(new schema::UDTDecl());
        type->getDecl()->setSource(L"TYPE " + type->getName().toString() + L" AS OBJECT (N NUMBER);", false);
        type->setBody(new schema::UDTBody());
        type->getBody()->setSource(L"TYPE BODY " + type->getName().toString() + L" IS END;", false);
    }
    auto& delta = const_cast<delta::DatabaseDelta&>(*f.compare());
    auto& udts = delta::DatabaseDeltaLists::udts(delta);
    ASSERT_EQ(udts.absent.size(), 1u);
    ASSERT_EQ(udts.extra.size(), 1u);
    udts.absent.clear();
    udts.extra.clear();
    udts.addDelta(delta::UDTDelta::compare(old, renamed, f.deltaOptions()), old, renamed);

    std::wostringstream log;
    delta::SyncAnalysisOptions options;
    options.clock = [] { return dbi::Timestamp(); };
    delta::DbBrenix analysis(log, 2, delta, f.deltaOptions(), f.deltaOptions().getSchemaMappings(),
                             schema::DdlOptions(1, 1), options);
    ASSERT_EQ(analysis.lists().rebuildUDTs.size(), 1u);
    std::wostringstream out;
    analysis.writeSyncScript(out, delta::SyncScriptOptions());
    const std::wstring body = sync::testing::scriptBody(out.str());
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(body, rules);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    const auto expected = testsupport::readCaseTable(kGoldens);
    EXPECT_EQ(transcode::toUtf8Lenient(body), expected.at("body.typeRebuiltUnderNewName"));
}

} // namespace
} // namespace program_section_test
