// The drop phase of the synchronisation script, stage by stage, seen in the script bodies of small deltas.
#include "ScriptBodyCases.h"

#include "dbi/Number.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"

#include <gtest/gtest.h>

namespace drop_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sql::QualifiedName;
using sync::testing::BodyCase;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const Identifier kA(L"A");
const Identifier kB(L"B");
const char kGoldens[] = "drop_sections.txt";

/// Objects of the working model only, of every kind that stages 1 to 7 drop, made in an order that the
/// stages sort.
void droppedObjects(DeltaFixture& f)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        for (const Identifier& owner : {kS, kA, kB})
            model->schema(owner);
    }
    schema::Database& working = f.workingDatabase();
    f.working().schemaTrigger(kS, Identifier(L"TRG_LOGON"), kS);
    f.working().view(kB, Identifier(L"V2"), L"SELECT 1 X FROM DUAL", {L"X"});
    f.working().view(kB, Identifier(L"V1"), L"SELECT 1 X FROM DUAL", {L"X"});
    f.working().view(kA, Identifier(L"V9"), L"SELECT 1 X FROM DUAL", {L"X"});
    working.createSynonym(kS, Identifier(L"SYN"))->setObjectName(QualifiedName(kS, Identifier(L"EMP")));
    working.createDatabaseLink(kS, Identifier(L"LNK"))->setHost(L"remote");
    for (const wchar_t* name : {L"SEQ_B", L"SEQ_A"})
        working.createSequence(kS, Identifier(name))->setIncrement(dbi::Number(1));
    for (bool dynamic : {true, false}) {
        schema::Library* library = working.createLibrary(kS, Identifier(dynamic ? L"LIB_DYN" : L"LIB_STATIC"));
        library->setDynamic(dynamic);
        library->setFileName(L"/lib/x.so");
        library->setValid(true);
    }
}

/// A dropped package and procedure, and a package whose body is gone from the reference; listed body
/// first, then procedure, then package, and dropped in name order.
void droppedProgramUnits(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    for (schema::Database* db : {&f.workingDatabase(), &f.referenceDatabase()}) {
        schema::StoredPackage* package = db->createPackage(kS, Identifier(L"Z_PKG"));
        package->setDecl(new schema::PackageDecl());
        package->getDecl()->setSource(L"PACKAGE Z_PKG IS END;", false);
        if (db == &f.workingDatabase()) {
            package->setBody(new schema::PackageBody());
            package->getBody()->setSource(L"PACKAGE BODY Z_PKG IS END;", false);
        }
    }
    schema::Database& working = f.workingDatabase();
    working.createProcedure(kS, Identifier(L"M_PROC"))->setSource(L"PROCEDURE M_PROC IS BEGIN NULL; END;", false);
    schema::StoredPackage* dropped = working.createPackage(kS, Identifier(L"A_PKG"));
    dropped->setDecl(new schema::PackageDecl());
    dropped->getDecl()->setSource(L"PACKAGE A_PKG IS END;", false);
    dropped->setBody(new schema::PackageBody());
    dropped->getBody()->setSource(L"PACKAGE BODY A_PKG IS END;", false);
}

/// The key is disabled: it has no supporting index.
void disable(schema::UniqueConstraint& key)
{
    key.setSupportingIndex(QualifiedName(Identifier(), key.getName()));
}

/// Altered tables A.T1 and B.T2: foreign keys that become disabled (names FK_A, FK_B, FK_C across the two
/// owners), a system-named foreign key that goes, a unique key that becomes disabled and a primary key that
/// goes.
void keysOfTwoOwners(DeltaFixture& f)
{
    auto [w1, r1] = f.bothTables(kA, Identifier(L"T1"), {L"ID", L"V"});
    auto [w2, r2] = f.bothTables(kB, Identifier(L"T2"), {L"ID", L"V"});
    const ConstraintState disabled{.enabled = false};
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const bool working = model == &f.working();
        schema::Table& t1 = working ? *w1 : *r1;
        schema::Table& t2 = working ? *w2 : *r2;
        model->foreignKey(t1, Identifier(L"FK_B"), {L"V"}, nullptr, working ? ConstraintState{} : disabled);
        model->foreignKey(t2, Identifier(L"FK_C"), {L"V"}, nullptr, working ? ConstraintState{} : disabled);
        model->foreignKey(t2, Identifier(L"FK_A"), {L"V"}, nullptr, working ? ConstraintState{} : disabled);
        schema::UniqueKey& key = model->uniqueKey(t2, Identifier(L"UK_V"), {L"V"});
        if (!working)
            disable(key);
    }
    f.working().foreignKey(*w1, Identifier(L"SYS_C0099"), {L"ID"}, nullptr, {.generated = true});
    f.working().primaryKey(*w1, Identifier(L"PK_T1"), {L"ID"});
}

/// The altered table S.K: its system-named unique key becomes disabled and its system-named primary key goes.
void generatedKeys(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, Identifier(L"K"), {L"ID", L"V"});
    f.working().uniqueKey(*w, Identifier(L"SYS_C0200"), {L"V"}, {.generated = true});
    disable(f.reference().uniqueKey(*r, Identifier(L"SYS_C0200"), {L"V"}, {.generated = true}));
    f.working().primaryKey(*w, Identifier(L"SYS_C0201"), {L"ID"}, {.generated = true});
}

/// Keys are addressed by name only.
void keysByName(delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator)
{
    generator.setCapability(&schema::DdlGenerator::canDropPrimaryKeyByIdentity, false);
    generator.setCapability(&schema::DdlGenerator::canDropUniqueKeyByIdentity, false);
}

/// The altered heap table S.H loses a user-named and a system-named NOT NULL and a user-named and a
/// system-named check; the altered clustered table S.CT loses the system-named NOT NULL of its cluster key.
void notNullsAndChecks(DeltaFixture& f)
{
    auto [wh, rh] = f.bothTables(kS, Identifier(L"H"), {L"ID", L"A", L"B"});
    f.working().notNull(*wh, Identifier(L"NN_A"), L"A");
    f.working().notNull(*wh, Identifier(L"SYS_C0001"), L"B", {.generated = true});
    f.working().check(*wh, Identifier(L"CK_USER"), L"A > 0");
    f.working().check(*wh, Identifier(L"SYS_C0003"), L"B > 0", {.generated = true}).addColumn(L"B");
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        schema::Cluster& cluster = model->cluster(kS, Identifier(L"CL"), {L"K"});
        model->clusterIndex(cluster, Identifier(L"CL_IX"));
        schema::Table& table = model->clusteredTable(cluster, kS, Identifier(L"CT"), {L"K", L"V"});
        if (model == &f.working())
            model->notNull(table, Identifier(L"SYS_C0002"), L"K", {.generated = true});
    }
}

/// The NOT NULL constraint NN_0 that goes has lost its table; NN_A beside it has one.
void notNullWithoutTable(DeltaFixture& f)
{
    auto [w, r] = f.bothTables(kS, Identifier(L"H"), {L"ID", L"A", L"B"});
    f.working().notNull(*w, Identifier(L"NN_A"), L"A");
    f.working().notNull(*w, Identifier(L"NN_0"), L"B").setTable(nullptr);
}

void avoidGeneratedNames(delta::SyncAnalysisOptions& options, RecordingDdlGenerator&)
{
    options.avoidGeneratedNames = true;
}

/// A dropped table, indexes that go from an altered table, a dropped cluster, a cluster whose
/// system-named index goes, and a rebuilt sequence (its renaming section comes before the clusters).
void indexesTablesAndClusters(DeltaFixture& f)
{
    auto [wm, rm] = f.bothTables(kS, Identifier(L"M"), {L"ID", L"V"});
    f.working().index(*wm, Identifier(L"SYS_IX"), {L"V"}).setGenerated(true);
    f.working().index(*wm, Identifier(L"IX_M"), {L"ID", L"V"});
    f.working().table(kS, Identifier(L"DROPPED"), {L"ID"});
    f.working().cluster(kS, Identifier(L"OLD_C"), {L"K"});
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        schema::Cluster& cluster = model->cluster(kS, Identifier(L"MC"), {L"K"});
        if (model == &f.working())
            model->clusterIndex(cluster, Identifier(L"SYS_C_IX")).setGenerated(true);
        schema::Sequence* sequence = model->database().createSequence(kS, Identifier(L"SEQ"));
        sequence->setMinValue(dbi::Number(model == &f.working() ? 1 : 0));
        sequence->setMaxValue(dbi::Number(1000));
        sequence->setIncrement(dbi::Number(1));
        sequence->setLastNumber(dbi::Number(100));
    }
}

/// A static library whose file alone changes: a difference that writes no statement.
void libraryFileChange(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    for (schema::Database* db : {&f.workingDatabase(), &f.referenceDatabase()}) {
        schema::Library* library = db->createLibrary(kS, Identifier(L"LIB"));
        library->setDynamic(false);
        library->setFileName(db == &f.workingDatabase() ? L"/lib/old.so" : L"/lib/new.so");
        library->setValid(true);
    }
}

class DropSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(DropSectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

/// Materialized views that only the working model holds, besides a plain table S.DROPPED: the view S.MV goes
/// with its container; the prebuilt S.PB leaves its table, which goes after it.
void droppedMatViews(DeltaFixture& f)
{
    f.bothTables(kS, Identifier(L"PLAIN"), {L"ID"});
    f.working().table(kS, Identifier(L"DROPPED"), {L"ID"});
    f.working().matView(kS, Identifier(L"MV"), L"select id from plain", {L"ID"});
    f.working().matView(kS, Identifier(L"PB"), L"select id from plain", {L"ID"}).setPrebuilt(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropSectionTest,
    ::testing::Values(BodyCase{"objectsInObjectOrder", droppedObjects},
                      BodyCase{"programUnits", droppedProgramUnits, {}, {}, sync::testing::kOracle92, true},
                      BodyCase{"keysOnOracle92", keysOfTwoOwners},
                      BodyCase{"keysOnOracle81", keysOfTwoOwners, {}, {}, sync::testing::kOracle817},
                      BodyCase{"generatedKeysByIdentity", generatedKeys},
                      BodyCase{"generatedKeysByName", generatedKeys, keysByName},
                      BodyCase{"notNullsAndChecks", notNullsAndChecks},
                      BodyCase{"notNullsAndChecksAvoidingGeneratedNames", notNullsAndChecks, avoidGeneratedNames},
                      BodyCase{"notNullWithoutTableSkipped", notNullWithoutTable},
                      BodyCase{"indexesTablesAndClusters", indexesTablesAndClusters},
                      BodyCase{"nothingToDrop", libraryFileChange},
                      BodyCase{"matViewsWithTheirContainers", droppedMatViews, {}, {}, sync::testing::kOracle92, true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace drop_section_test
