// Tables altered in place, seen in the script bodies of small deltas: the table and column changes, the
// table attributes, grants and check constraints of "-- Modifying tables --".
#include "OracleScript.h"
#include "ScriptBodyCases.h"

#include "schema/CheckConstraint.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgIot.h"

#include <gtest/gtest.h>

#include <memory>

namespace table_modify_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::BodyCase;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const Identifier kT(L"T");
const char kGoldens[] = "table_modify_sections.txt";

schema::TableColumn& column(schema::Table& table, const wchar_t* name)
{
    // The table hands its columns out read-only; the test changes one it built.
    return const_cast<schema::TableColumn&>(*table.getColumn(Identifier(name)));
}

/// A NOT NULL constraint whose validated and rely flags the builder does not offer.
void notNull(schema::Table& table, const wchar_t* name, const wchar_t* columnName, bool generated, bool enabled,
             bool validated)
{
    auto constraint =
        std::make_unique<schema::NotNullConstraint>(Identifier(name), generated, enabled, 0, validated, false, false);
    constraint->addColumn(columnName);
    table.addNotNullConstraint(constraint.get());
    constraint.release();
}

void check(schema::Table& table, const wchar_t* name, bool generated, bool enabled, int deferrability, bool rely,
           const wchar_t* condition)
{
    auto constraint = std::make_unique<schema::CheckConstraint>(Identifier(name), generated, enabled, deferrability,
                                                                enabled, false, rely, condition);
    table.addCheckConstraint(constraint.get());
    constraint.release();
}

/// The schema S on both sides, for tables that differ in their columns.
void core(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
}

/// S.T gets a new comment, S.U loses its comment.
void comments(DeltaFixture& f)
{
    auto [wt, rt] = f.bothTables(kS, kT, {L"ID"});
    wt->setComment(L"old");
    rt->setComment(L"new");
    auto [wu, ru] = f.bothTables(kS, Identifier(L"U"), {L"ID"});
    wu->setComment(L"gone");
    (void)ru;
}

/// S.T loses the columns A and B on a target that drops columns.
void droppedColumns(DeltaFixture& f)
{
    core(f);
    f.working().table(kS, kT, {L"ID", L"A", L"B"});
    f.reference().table(kS, kT, {L"ID"});
}

void dropsColumns(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canDropColumn, true);
    generator.setCapability(&schema::DdlGenerator::canDropColumns, true);
    generator.setCapability(&schema::DdlGenerator::canSetColumnUnused, true);
    generator.setCapability(&schema::DdlGenerator::canReorderColumns, true);
}

void dropsOneAtATime(delta::SyncAnalysisOptions& options, RecordingDdlGenerator& generator)
{
    dropsColumns(options, generator);
    generator.setCapability(&schema::DdlGenerator::canDropColumns, false);
}

void setUnused(delta::SyncScriptOptions& options)
{
    options.setDroppedUnused = true;
}

void oneColumnAtATime(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canDropColumns, false);
    generator.setCapability(&schema::DdlGenerator::canAddColumns, false);
}

/// A and B swap names; C becomes D and D becomes E; F becomes the free name Z.
void renamedColumns(DeltaFixture& f)
{
    core(f);
    f.working().table(kS, kT, {L"ID", L"A", L"B", L"C", L"D", L"F"});
    f.reference().table(kS, kT, {L"ID", L"B", L"A", L"D", L"E", L"Z"});
    f.renameColumn(kS, kT, Identifier(L"A"), Identifier(L"B"));
    f.renameColumn(kS, kT, Identifier(L"B"), Identifier(L"A"));
    f.renameColumn(kS, kT, Identifier(L"C"), Identifier(L"D"));
    f.renameColumn(kS, kT, Identifier(L"D"), Identifier(L"E"));
    f.renameColumn(kS, kT, Identifier(L"F"), Identifier(L"Z"));
}

/// A becomes NOT NULL (validated), B becomes NOT NULL not validated, C's user-named NOT NULL becomes
/// disabled and D's system-named one becomes enabled without validation.
void notNulls(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, kT, {L"ID", L"A", L"B", L"C", L"D"});
    notNull(*r, L"NN_A", L"A", false, true, true);
    notNull(*r, L"SYS_C0001", L"B", true, true, false);
    notNull(*w, L"NN_C", L"C", false, true, true);
    notNull(*r, L"NN_C", L"C", false, false, false);
    notNull(*w, L"SYS_C0002", L"D", true, false, false);
    notNull(*r, L"SYS_C0002", L"D", true, true, false);
}

/// V widens from NUMBER(5) to NUMBER(12).
void widenedType(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, kT, {L"ID"});
    f.working().column(*w, Identifier(L"V"),
                       new schema::NumericDataType(schema::datatype::kNumber, 5, 0, bdt::NInteger()), true);
    f.reference().column(*r, Identifier(L"V"),
                         new schema::NumericDataType(schema::datatype::kNumber, 12, 0, bdt::NInteger()), true);
}

/// A gets a default, B loses its default, C's default changes.
void defaults(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, kT, {L"ID", L"A", L"B", L"C"});
    column(*r, L"A").setDataDefault(L"1");
    column(*w, L"B").setDataDefault(L"2");
    column(*w, L"C").setDataDefault(L"3");
    column(*r, L"C").setDataDefault(L"4");
}

/// Added B (NOT NULL, default, comment) and A (a grant); listed in column order A, B.
void addedColumns(DeltaFixture& f)
{
    core(f);
    f.working().table(kS, kT, {L"ID"});
    schema::Table& r = f.reference().table(kS, kT, {L"ID", L"A", L"B"});
    notNull(r, L"NN_B", L"B", false, true, true);
    column(r, L"B").setDataDefault(L"0");
    column(r, L"B").setComment(L"bee");
    ModelBuilder::grant(column(r, L"A").getGrants(), kS, Identifier(L"READER"), L"UPDATE");
}

void withNotNullAndDefault(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canAddNotNullColumn, true);
    generator.setCapability(&schema::DdlGenerator::canAddColumnWithDefault, true);
}

void defaultAfterwards(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canAddNotNullColumn, false);
    generator.setCapability(&schema::DdlGenerator::canAddColumnWithDefault, false);
    generator.setCapability(&schema::DdlGenerator::canAddColumnDefault, true);
}

void noDefault(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canAddNotNullColumn, false);
    generator.setCapability(&schema::DdlGenerator::canAddColumnWithDefault, false);
    generator.setCapability(&schema::DdlGenerator::canAddColumnDefault, false);
}

/// A grant added on column A of a table that grants SELECT already: every grant is written.
void columnGrant(DeltaFixture& f)
{
    sync::testing::compareGrants(f);
    auto [w, r] = f.bothTables(kS, kT, {L"ID", L"A"});
    for (schema::Table* table : {w, r})
        ModelBuilder::grant(table->getGrants(), kS, Identifier(L"READER"), L"SELECT");
    ModelBuilder::grant(column(*r, L"A").getGrants(), kS, Identifier(L"WRITER"), L"UPDATE");
}

/// A system-named check becomes disabled; another becomes initially deferred and rely (the warning
/// twice, the counter by three); a user-named one changes deferral; one is new.
void checks(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, kT, {L"ID", L"V"});
    check(*w, L"SYS_C0010", true, true, 0, false, L"V > 1");
    check(*r, L"SYS_C0010", true, false, 0, false, L"V > 1");
    check(*w, L"SYS_C0011", true, true, 0, false, L"V > 2");
    check(*r, L"SYS_C0011", true, false, schema::deferrability::kInitiallyDeferred, true, L"V > 2");
    check(*w, L"CK_NAMED", false, true, 0, false, L"V > 3");
    check(*r, L"CK_NAMED", false, true, schema::deferrability::kInitiallyDeferred, false, L"V > 3");
    check(*r, L"CK_NEW", false, true, 0, false, L"V > 4");
}

/// Index-organised S.T's top index stops logging (altered through the table); S.U's top index differs only
/// in monitoring, which alters nothing (no CONNECT either).
void indexTables(DeltaFixture& f)
{
    for (const wchar_t* name : {L"T", L"U"}) {
        auto [w, r] = f.bothTables(kS, Identifier(name), {L"ID"});
        for (ModelBuilder* model : {&f.working(), &f.reference()}) {
            schema::Table& table = model == &f.working() ? *w : *r;
            table.setOrganization(new schema::TableOrgIot());
            const Identifier key(std::wstring(L"PK_") + name);
            model->primaryKey(table, key, {L"ID"});
            schema::Index& top = model->index(table, key, {L"ID"}, schema::Index::kIotTop, true);
            top.setMonitoring(false);
        }
        schema::Index& changed = *r->findIndex(kS, Identifier(std::wstring(L"PK_") + name));
        if (name == std::wstring(L"T"))
            changed.setLogging(false);
        else
            changed.setMonitoring(true);
    }
}

/// External S.T whose reject limit and access parameters change: the reject limit in a statement of its own.
void externalTable(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, kT, {L"ID"});
    for (schema::Table* table : {w, r}) {
        auto organization = std::make_unique<schema::TableOrgExternal>();
        organization->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
        organization->setDefaultDirName(Identifier(L"DATA_DIR"));
        organization->setAccessParameters(table == w ? L"FIELDS TERMINATED BY ','" : L"FIELDS TERMINATED BY ';'");
        organization->setRejectLimit(dbi::Number(table == w ? 0 : 10));
        table->setOrganization(organization.release());
    }
}

class TableModifySectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TableModifySectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableModifySectionTest,
    ::testing::Values(BodyCase{"comments", comments}, BodyCase{"droppedColumns", droppedColumns, dropsColumns},
                      BodyCase{"droppedColumnsOneByOne", droppedColumns, dropsOneAtATime},
                      BodyCase{"droppedColumnsUnused", droppedColumns, dropsColumns, setUnused},
                      BodyCase{"renamedColumns", renamedColumns}, BodyCase{"notNulls", notNulls},
                      BodyCase{"defaults", defaults}, BodyCase{"widenedType", widenedType},
                      BodyCase{"addedColumnsWithNotNullAndDefault", addedColumns, withNotNullAndDefault},
                      BodyCase{"addedColumnsDefaultAfterwards", addedColumns, defaultAfterwards},
                      BodyCase{"addedColumnsOneByOneNoDefault", addedColumns,
                               [](delta::SyncAnalysisOptions& o, RecordingDdlGenerator& g) {
                                   noDefault(o, g);
                                   oneColumnAtATime(o, g);
                               }},
                      BodyCase{"columnGrant", columnGrant}, BodyCase{"checks", checks},
                      BodyCase{"indexTables", indexTables}, BodyCase{"externalTable", externalTable},
                      BodyCase{"modifiedTableOnOracle92", addedColumns, {}, {}, sync::testing::kOracle92, true}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

} // namespace
} // namespace table_modify_section_test
