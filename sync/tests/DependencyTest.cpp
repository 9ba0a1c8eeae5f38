// The dependency analysis of the synchronisation script: each case's golden is the analysis log followed by
// every non-empty work list with its members' qualified names in order.
#include "DecisionCases.h"

#include "delta/CkDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/NNDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UkDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/RelationalTable.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "sync/QualifiedNames.h"
#include "testsupport/CaseTable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dependency_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::number;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const Identifier kRef(L"R");

// These overloads let one dump template print lists of objects, constraints and deltas; a delta
// goes by the name of its old side. They must stand above the templates: at instantiation,
// argument-dependent lookup searches the namespaces of the element types and would not find an
// overload declared here later on.
void name(std::wostream& out, const schema::SchemaObject* object)
{
    delta::writeQualifiedName(out, *object);
}
void name(std::wostream& out, const schema::TableConstraint* constraint)
{
    out << constraint->getQualifiedName(nullptr);
}
void name(std::wostream& out, const delta::ConstraintDelta* delta)
{
    name(out, delta->getOldConstraint());
}
void name(std::wostream& out, const delta::IndexDelta* delta)
{
    name(out, delta->getOld());
}
void name(std::wostream& out, const delta::TrgDelta* delta)
{
    name(out, delta->getOld());
}

// Writes one line with the title and the names in list order, so a change of order shows in the
// golden text. An empty list writes nothing at all, and a list that a case does not fill therefore
// leaves no trace in its text.
template <class List> void dump(std::wostream& out, const char* title, const List& list)
{
    if (list.empty())
        return;
    out << title << L":";
    for (const auto* element : list) {
        out << L' ';
        name(out, element);
    }
    out << L'\n';
}

// Prints the working table of each pair and leaves out its reference partner.
template <class T>
void dumpPairs(std::wostream& out, const char* title, const std::vector<std::pair<const T*, const T*>>& list)
{
    if (list.empty())
        return;
    out << title << L":";
    for (const auto& [working, reference] : list) {
        out << L' ';
        name(out, working);
    }
    out << L'\n';
}

// The order of the calls is the order of the lines in dependencies.txt, and the titles are part of
// that text, so moving a call or changing a title alters the golden texts of the cases that fill
// the list. The work lists are the result of the analysis, while the trigger lists at the end are
// kept by the analysis object.
std::wstring dump(const delta::SyncWorkLists& w, const delta::SyncAnalysisLists& l)
{
    std::wostringstream out;
    dump(out, "tablesToCreate", w.tablesToCreate);
    dump(out, "tablesToDrop", w.tablesToDrop);
    dump(out, "rebuiltTablesToDrop", w.rebuiltTablesToDrop);
    dumpPairs(out, "clusteredTableRebuilds", w.clusteredTableRebuilds);
    dumpPairs(out, "otherTableRebuilds", w.otherTableRebuilds);
    dump(out, "tablesWithObjects", w.tablesWithObjects);
    // Both maps have the same type, so one loop prints them and picks the title by address. The
    // entries are written as name=number; in the warnings tested below, 1 is reported as CREATE
    // and 2 as DROP.
    for (const auto* map : {&w.partitionedTables, &w.partitionedIndexes}) {
        if (map->empty())
            continue;
        out << (map == &w.partitionedTables ? L"partitionedTables:" : L"partitionedIndexes:");
        for (const auto& [key, value] : *map)
            out << L' ' << key << L'=' << value;
        out << L'\n';
    }
    dump(out, "clustersBeingDropped", w.clustersBeingDropped.items());
    dump(out, "clusterIndexesToDrop", w.clusterIndexesToDrop);
    dump(out, "clusterIndexesToCreate", w.clusterIndexesToCreate);
    dump(out, "clusterIndexDeltas", w.clusterIndexDeltas);
    dump(out, "indexesToDrop", w.indexesToDrop);
    dump(out, "indexesToCreate", w.indexesToCreate);
    dump(out, "functionBasedIndexesToCreate", w.functionBasedIndexesToCreate);
    dump(out, "indexTableIndexDeltas", w.indexTableIndexDeltas);
    dump(out, "indexDeltasToAlter", w.indexDeltasToAlter);
    dump(out, "functionBasedIndexDeltas", w.functionBasedIndexDeltas);
    dump(out, "constraintRenames", w.constraintRenames);
    dump(out, "notNullsToDrop", w.notNullsToDrop);
    dump(out, "notNullDeltasToRebuild", w.notNullDeltasToRebuild);
    dump(out, "checksToDrop", w.checksToDrop);
    dump(out, "checkDeltasToRebuild", w.checkDeltasToRebuild);
    dump(out, "keysToDisable", w.keysToDisable);
    dump(out, "keysToDrop", w.keysToDrop);
    dump(out, "keysToCreate", w.keysToCreate);
    dump(out, "keyDeltasToEnable", w.keyDeltasToEnable);
    dump(out, "keyDeltasDeferRely", w.keyDeltasDeferRely);
    dump(out, "keyDeltasValidated", w.keyDeltasValidated);
    dump(out, "foreignKeysToDisable", w.foreignKeysToDisable.items());
    dump(out, "foreignKeysToDrop", w.foreignKeysToDrop.items());
    dump(out, "foreignKeysToCreate", w.foreignKeysToCreate.items());
    dump(out, "foreignKeyDeltas", w.foreignKeyDeltas);
    dump(out, "foreignKeyDeltasToEnable", w.foreignKeyDeltasToEnable);
    dump(out, "foreignKeyDeltasDeferRely", w.foreignKeyDeltasDeferRely);
    dump(out, "foreignKeyDeltasValidated", w.foreignKeyDeltasValidated);
    if (!w.inwardsReferences.empty()) {
        out << L"inwardsReferences:";
        // An entry reads as the foreign key, an arrow and the key it was matched with. Both
        // pointers are dereferenced by name, so neither may be null.
        for (const auto& [key, match] : w.inwardsReferences) {
            out << L' ';
            name(out, key);
            out << L"->";
            name(out, match);
        }
        out << L'\n';
    }
    dump(out, "dropSchemaTriggers", l.dropSchemaTriggers);
    dump(out, "createSchemaTriggers", l.createSchemaTriggers);
    dump(out, "modifySchemaTriggers", l.modifySchemaTriggers);
    dump(out, "rebuildSchemaTriggers", l.rebuildSchemaTriggers);
    return out.str();
}

/// S.T (ID, V) on both sides; V narrows from NUMBER(12) to NUMBER(10), so the table is rebuilt.
std::pair<schema::Table*, schema::Table*> rebuiltTable(DeltaFixture& f, const wchar_t* table = L"T")
{
    auto [w, r] = f.bothTables(kS, Identifier(table), {L"ID"});
    // Each side needs its own type object because the column takes it over; one object could not
    // serve both columns.
    f.working().column(*w, Identifier(L"V"), number(12), true);
    f.reference().column(*r, Identifier(L"V"), number(10), true);
    return {w, r};
}

/// Named and system-named constraints, an index and a trigger on both sides of the rebuilt table.
void withChildren(DeltaFixture& f, schema::Table& w, schema::Table& r)
{
    // Both sides get the same children, so the children do not differ in themselves, and what the
    // lists say of them follows from the rebuild of their table.
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        schema::Table& table = model == &f.working() ? w : r;
        auto& pk = model->primaryKey(table, Identifier(L"PK_T"), {L"ID"});
        // The unique index bears the name and the column of the primary key it supports.
        model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kNormal, true);
        model->notNull(table, Identifier(L"NN_V"), L"V");
        model->check(table, Identifier(L"CK_V"), L"V > 0");
        // The first field of ConstraintState is `generated`, so {true} makes a system-named
        // constraint and leaves the other fields at their defaults.
        model->check(table, Identifier(L"SYS_C001"), L"V < 100", {true});
        model->uniqueKey(table, Identifier(L"SYS_C002"), {L"V"}, {true});
        model->index(table, Identifier(L"IX_V"), {L"V"});
        // An index takes no ConstraintState, so the generated mark is set on the index that the
        // builder returns.
        model->index(table, Identifier(L"SYS_IX"), {L"ID", L"V"}).setGenerated(true);
        // References the primary key of its own table, so the rebuild touches both ends of this
        // foreign key at once.
        model->foreignKey(table, Identifier(L"FK_SELF"), {L"V"}, &pk);
        model->tableTrigger(table, Identifier(L"TR_T"));
    }
}

// The defaults describe a run that preserves data on Oracle 9.2 with an untouched generator and
// the policy kAny, so a case states only what departs from that. The fields are given by position:
// to reach a later one, those before it must be written out, as in `true, {}` ahead of a policy.
struct DependencyCase {
    std::string name;
    std::function<void(DeltaFixture&)> build;
    // Becomes SyncScriptOptions::preserveData; the two export cases are the ones that set it to
    // false.
    bool preserve = true;
    std::function<void(RecordingDdlGenerator&)> setUp = {};
    delta::ClusterEscalationPolicy policy = delta::ClusterEscalationPolicy::kAny;
    sync::testing::Profile profile = sync::testing::kOracle92;
};

// gtest finds this by argument-dependent lookup and uses it in messages; without it a parameter
// would be printed as raw bytes.
void PrintTo(const DependencyCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Runs the case on a fixture that c.build has filled.
std::string run(const DependencyCase& c, DeltaFixture& fixture)
{
    // analyse calls this before it makes the object, so the policy and the capabilities are in
    // force from the constructor on. A case without a set-up leaves setUp empty, which must not be
    // called.
    const auto analysis = sync::testing::analyse(fixture, c.profile, [&](auto& options, auto& generator) {
        options.clusterEscalationPolicy = c.policy;
        if (c.setUp)
            c.setUp(generator);
    });
    delta::SyncScriptOptions options;
    options.preserveData = c.preserve;
    // Kept as a statement of its own, because the analysis has to be finished before the next line
    // reads the log and the lists. analyse has emptied the log, so what it holds afterwards was
    // written by this call.
    const delta::SyncWorkLists lists = analysis->object->analyzeSyncDependencies(options);
    // The "--" line parts the log from the lists. aKeyOnAnyOfManyDroppedIndexesGoesWithIt searches
    // for it, so the separator cannot be changed here alone.
    return transcode::toUtf8Lenient(analysis->log.str() + L"--\n" + dump(lists, analysis->object->lists()));
}

// The way for a case with a builder: a fresh fixture, the version of the profile, then the models.
// Tests that arrange the models by hand fill the fixture themselves and call the other overload,
// which does not use c.build and so accepts a case without one.
std::string run(const DependencyCase& c)
{
    DeltaFixture fixture;
    fixture.setWorkingVersion(c.profile.version);
    c.build(fixture);
    return run(c, fixture);
}

void expectGolden(const std::string& name, const std::string& actual)
{
    const auto expected = testsupport::readCaseTable("dependencies.txt");
    const auto found = expected.find(name);
    // A missing entry fails with the whole actual text in the message, and the return made by
    // ASSERT_NE keeps the end iterator from being dereferenced.
    ASSERT_NE(found, expected.end()) << "no golden text for " << name << "\n" << actual;
    EXPECT_EQ(actual, found->second);
}

class DependencyTest : public ::testing::TestWithParam<DependencyCase> {};

TEST_P(DependencyTest, logsAndFillsTheWorkListsAsItsGoldenSays)
{
    expectGolden(GetParam().name, run(GetParam()));
}

/// Cluster S.C holding S.T (K, V) on both sides, V narrowing so that T is rebuilt, and a CORE table S.CHILD
/// whose foreign key references T's primary key.
void clusteredRebuild(DeltaFixture& f)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        model->schema(kS);
        schema::Cluster& cluster = model->cluster(kS, Identifier(L"C"), {L"K"});
        // The cluster and its index are alike on both sides, so if they appear in the lists it is
        // on account of T.
        model->clusterIndex(cluster, Identifier(L"C_IX"));
        schema::Table& table = model->clusteredTable(cluster, kS, Identifier(L"T"), {L"K"});
        // The one difference between the sides: NUMBER(12) in the working model against NUMBER(10)
        // in the reference.
        model->column(table, Identifier(L"V"), number(model == &f.working() ? 12 : 10), true);
        auto& pk = model->primaryKey(table, Identifier(L"PK_T"), {L"K"});
        schema::Table& child = model->table(kS, Identifier(L"CHILD"), {L"ID"});
        // CHILD itself does not change, yet its foreign key hangs on the primary key of the
        // rebuilt table. The cases with noCascades run the same models to see the foreign key
        // handled without cascading drops.
        model->foreignKey(child, Identifier(L"FK_CHILD"), {L"ID"}, &pk);
    }
}

/// S.T (ID, V) on both sides with the primary key PK_T and the unique key UK_V, each on its unique index;
/// UK_V is disabled in the reference. R.CHILD of a REF schema has an enabled and a disabled foreign key to
/// the working UK_V, and the CORE table S.CHILD, the same on both sides, one more.
void disabledKey(DeltaFixture& f)
{
    // R belongs to the working model alone and has to be there before the loop, whose working pass
    // puts R.CHILD into it.
    f.working().schema(kRef, schema::Schema::kReferenced);
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        model->schema(kS);
        schema::Table& table = model->table(kS, Identifier(L"T"), {L"ID", L"V"});
        model->primaryKey(table, Identifier(L"PK_T"), {L"ID"});
        model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kNormal, true);
        // The second field of the state is the enabled flag: true on the working side and false on
        // the reference side, so the key is to be disabled. The first field, false, must be
        // written to get to it.
        auto& key = model->uniqueKey(table, Identifier(L"UK_V"), {L"V"}, {false, model == &f.working()});
        model->index(table, Identifier(L"UK_V"), {L"V"}, schema::Index::kNormal, true);
        schema::Table& child = model->table(kS, Identifier(L"CHILD"), {L"ID"});
        // Built in both passes and enabled in both, so any work on FK_CORE comes from the key it
        // references.
        model->foreignKey(child, Identifier(L"FK_CORE"), {L"ID"}, &key);
        if (model == &f.working()) {
            schema::Table& other = model->table(kRef, Identifier(L"CHILD"), {L"ID", L"V"});
            model->foreignKey(other, Identifier(L"FK_IN"), {L"V"}, &key);
            // Already disabled in the working model, in contrast to FK_IN on the same key.
            model->foreignKey(other, Identifier(L"FK_OFF"), {L"ID"}, &key, {false, false});
        }
    }
}

/// On a target that cannot keep a key's index, S.T (ID, A, B, D) loses UK_B on its unique index and UK_D on
/// the plain index IX_D (D, ID), both with their indexes, and UK_A is disabled while its index stays.
void vanishingIndexes(DeltaFixture& f)
{
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        const bool working = model == &f.working();
        model->schema(kS);
        schema::Table& table = model->table(kS, Identifier(L"T"), {L"ID", L"A", L"B", L"D"});
        model->primaryKey(table, Identifier(L"PK_T"), {L"ID"});
        model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kNormal, true);
        // Enabled in the working model and disabled in the reference, while the index of the same
        // name is made on both sides.
        model->uniqueKey(table, Identifier(L"UK_A"), {L"A"}, {false, working});
        model->index(table, Identifier(L"UK_A"), {L"A"}, schema::Index::kNormal, true);
        // The reference pass ends here. What follows exists in the working model alone and
        // therefore counts as dropped.
        if (!working)
            continue;
        model->uniqueKey(table, Identifier(L"UK_B"), {L"B"});
        model->index(table, Identifier(L"UK_B"), {L"B"}, schema::Index::kNormal, true);
        // The index has to be named, because IX_D shares neither the name nor the full column list
        // of UK_D. The name can be set before the index itself is made by the next statement.
        model->uniqueKey(table, Identifier(L"UK_D"), {L"D"})
            .setSupportingIndex(sql::QualifiedName(kS, Identifier(L"IX_D")));
        model->index(table, Identifier(L"IX_D"), {L"D", L"ID"});
    }
}

void noCascades(RecordingDdlGenerator& g)
{
    // Both go together: dropping a cluster and dropping a table are separate capabilities, and
    // with one left on, a cascading drop would still be on offer.
    g.setCapability(&schema::DdlGenerator::canDropClusterCascade, false);
    g.setCapability(&schema::DdlGenerator::canDropTableCascade, false);
}

// A table of a REF schema whose foreign key references the rebuilt table's primary key.
void inwardsKey(DeltaFixture& f, schema::Table& w, const wchar_t* keyName = L"FK_IN", const wchar_t* column = L"ID")
{
    // The working table must have its primary key before this is called, since the key is read
    // from it below; each case that calls this adds PK_T first. R is made in the working model
    // only.
    f.working().schema(kRef, schema::Schema::kReferenced);
    schema::Table& other = f.working().table(kRef, Identifier(L"CHILD"), {column});
    f.working().foreignKey(other, Identifier(keyName), {column}, w.getPrimaryKey());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DependencyTest,
    ::testing::Values(
        DependencyCase{"exportAndDrop",
                       [](DeltaFixture& f) {
                           // Builds the same models as the next two cases. Here preserve is false,
                           // so the golden text shows what becomes of the children when the table
                           // is exported and dropped.
                           auto [w, r] = rebuiltTable(f);
                           withChildren(f, *w, *r);
                       },
                       false},
        DependencyCase{"renameToTemporaryName",
                       [](DeltaFixture& f) {
                           // The same models with preserve left at true, so the difference from
                           // exportAndDrop lies in how the data is treated.
                           auto [w, r] = rebuiltTable(f);
                           withChildren(f, *w, *r);
                       }},
        DependencyCase{
            "keepSupportingIndexOff",
            [](DeltaFixture& f) {
                auto [w, r] = rebuiltTable(f);
                withChildren(f, *w, *r);
            },
            true,
            [](RecordingDdlGenerator& g) { g.setCapability(&schema::DdlGenerator::canKeepSupportingIndex, false); }},
        DependencyCase{"inwardsKeyMatchedOnPrimaryKey",
                       [](DeltaFixture& f) {
                           auto [w, r] = rebuiltTable(f);
                           f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
                           // The reference key covers ID under the same name, so the incoming
                           // foreign key has a primary key to be matched with.
                           f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
                           inwardsKey(f, *w);
                       }},
        DependencyCase{"inwardsKeyMatchedOnUniqueKey",
                       [](DeltaFixture& f) {
                           auto [w, r] = rebuiltTable(f);
                           f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
                           // The primary key moves to V, so it no longer fits a foreign key that
                           // references ID. UK_T takes over ID and is the one key left to match.
                           f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"V"});
                           f.reference().uniqueKey(*r, Identifier(L"UK_T"), {L"ID"});
                           inwardsKey(f, *w);
                       }},
        DependencyCase{"inwardsKeyOfAnotherColumnName",
                       [](DeltaFixture& f) {
                           // The child's column PARENT_ID references ID: matched on what it references.
                           auto [w, r] = rebuiltTable(f);
                           f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
                           f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
                           inwardsKey(f, *w, L"FK_IN", L"PARENT_ID");
                       }},
        DependencyCase{"inwardsKeyNotMatched",
                       [](DeltaFixture& f) {
                           auto [w, r] = rebuiltTable(f);
                           f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
                           // As in the unique key case the primary key moves to V, but no other
                           // reference key covers ID, so FK_IN is left without a match.
                           f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"V"});
                           inwardsKey(f, *w);
                       }},
        DependencyCase{"partitionedTablesAndIndex",
                       [](DeltaFixture& f) {
                           // Created Z_NEW is processed before rebuilt A_REBUILT; the rows come in name order.
                           auto [w, r] = rebuiltTable(f, L"A_REBUILT");
                           // A cast to a reference throws std::bad_cast if the table is not
                           // organised as a heap, so a wrong assumption about the builder ends the
                           // case at once and sets no flag on the wrong object.
                           dynamic_cast<schema::TableOrgHeap&>(*r->getOrganization()).setPartitioned(true);
                           f.reference().schema(kS);
                           // In the reference model only, so this table is created and not
                           // rebuilt.
                           schema::Table& created = f.reference().table(kS, Identifier(L"Z_NEW"), {L"ID"});
                           dynamic_cast<schema::TableOrgHeap&>(*created.getOrganization()).setPartitioned(true);
                           auto [mw, mr] = f.bothTables(kS, Identifier(L"M"), {L"ID"});
                           // M is equal on both sides except for this index, which gives the case
                           // a partitioned index on a table that is neither created nor rebuilt.
                           f.reference().index(*mr, Identifier(L"IX_NEW"), {L"ID"}).setPartitioned(true);
                       }},
        DependencyCase{"objectTablesOnlyWarned",
                       [](DeltaFixture& f) {
                           // Every captured table has a type object: only the object table holds objects.
                           auto [rw, rr] = rebuiltTable(f, L"A_RELATIONAL");
                           rr->setTableType(new schema::RelationalTable());
                           auto [ow, orf] = rebuiltTable(f, L"B_OBJECT");
                           // Kept in a unique_ptr while its object type is set, and then released
                           // to the table, which takes it over like the bare new above.
                           auto type = std::make_unique<schema::ObjectTable>();
                           type->setObjectType(sql::QualifiedName(kS, Identifier(L"ADDRESS_T")));
                           orf->setTableType(type.release());
                       }},
        DependencyCase{"copyAndDeferDrop", clusteredRebuild},
        DependencyCase{"copyAndDeferDropWithoutCascade", clusteredRebuild, true, noCascades},
        DependencyCase{"exportAndDeferDrop", clusteredRebuild, false},
        DependencyCase{"copyAndDrop", clusteredRebuild, true, {}, delta::ClusterEscalationPolicy::kNever},
        DependencyCase{"copyAndDropWithoutCascade", clusteredRebuild, true, noCascades,
                       delta::ClusterEscalationPolicy::kNever},
        DependencyCase{"disabledKeyWithoutDisableCascade", disabledKey, true,
                       [](RecordingDdlGenerator& g) {
                           // The next case runs the same models without this switch, so the two
                           // golden texts show what the missing cascade changes.
                           g.setCapability(&schema::DdlGenerator::canDisableUniqueKeyCascade, false);
                       }},
        DependencyCase{"disabledKeyWithDisableCascade", disabledKey},
        DependencyCase{"vanishingIndexesOn81",
                       vanishingIndexes,
                       true,
                       {},
                       delta::ClusterEscalationPolicy::kAny,
                       sync::testing::kOracle817},
        DependencyCase{"droppedTableInDroppedCluster",
                       [](DeltaFixture& f) {
                           f.working().schema(kS);
                           // The reference has the schema but none of its tables, so the tables
                           // and the cluster are dropped while S itself stays.
                           f.reference().schema(kS);
                           schema::Cluster& cluster = f.working().cluster(kS, Identifier(L"C"), {L"K"});
                           f.working().clusteredTable(cluster, kS, Identifier(L"T"), {L"K"});
                           // Belongs to no cluster, so the case has one table that can go with its
                           // cluster and one that has to be dropped by itself.
                           f.working().table(kS, Identifier(L"ALONE"), {L"ID"});
                       }},
        DependencyCase{"rebuiltIndexOrganisedTable",
                       [](DeltaFixture& f) {
                           auto [w, r] = rebuiltTable(f);
                           for (ModelBuilder* model : {&f.working(), &f.reference()}) {
                               schema::Table& table = model == &f.working() ? *w : *r;
                               // Set on both sides, so the organisation does not differ and the
                               // rebuild still comes from the narrowed V.
                               table.setOrganization(new schema::TableOrgIot());
                               model->primaryKey(table, Identifier(L"PK_T"), {L"ID"});
                               // An index-organised table keeps its rows in the index of its
                               // primary key, so that index is of the kind kIotTop and not a
                               // normal one.
                               model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kIotTop, true);
                               // Made without an index and without naming a supporting one, unlike
                               // PK_T.
                               model->uniqueKey(table, Identifier(L"UK_V"), {L"V"});
                           }
                       }},
        DependencyCase{"recreatedForeignKeyOfModifiedTable",
                       [](DeltaFixture& f) {
                           auto [w, r] = f.bothTables(kS, Identifier(L"T"), {L"ID", L"V"});
                           auto& wk = f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
                           auto& rk = f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
                           // Disabled here and enabled in the reference, where one more field of
                           // the state is set to 1 as well. The columns and PK_T agree, so T is
                           // modified because of FK_V and is not rebuilt.
                           f.working().foreignKey(*w, Identifier(L"FK_V"), {L"V"}, &wk, {false, false});
                           f.reference().foreignKey(*r, Identifier(L"FK_V"), {L"V"}, &rk, {false, true, 0, 0, 1});
                       }},
        DependencyCase{"rebuiltViewTriggers",
                       [](DeltaFixture& f) {
                           for (ModelBuilder* model : {&f.working(), &f.reference()}) {
                               model->schema(kS);
                               // The queries differ (1 against 2) while TR_V is the same on both
                               // sides, so work listed for the trigger comes from the change of
                               // its view.
                               schema::View& view = model->view(
                                   kS, Identifier(L"V_RB"),
                                   model == &f.working() ? L"select 1 x from dual" : L"select 2 x from dual", {L"X"});
                               model->viewTrigger(view, Identifier(L"TR_V"));
                           }
                       }},
        DependencyCase{"viewTriggers",
                       [](DeltaFixture& f) {
                           for (ModelBuilder* model : {&f.working(), &f.reference()}) {
                               model->schema(kS);
                               schema::View& view =
                                   model->view(kS, Identifier(L"V_MOD"), L"select 1 from dual", {L"X"});
                               // The view is the same on both sides here. Only the trigger's name
                               // differs, so TR_OLD exists on the working side and TR_NEW on the
                               // reference side.
                               model->viewTrigger(view, Identifier(model == &f.working() ? L"TR_OLD" : L"TR_NEW"));
                           }
                       }}),
    [](const auto& info) { return info.param.name; });

// No sound model lists one foreign key under two keys, so the fixture does it by hand: R.FK_IN references the
// rebuilt S.T's primary key and is listed by the dropped key UK_M of the modified table S.M as well. The second
// reach only logs that the key is present.
TEST(DependencyReachTest, aForeignKeyReachedTwiceIsTestedOnce)
{
    DeltaFixture fixture;
    auto [w, r] = rebuiltTable(fixture);
    fixture.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
    fixture.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
    inwardsKey(fixture, *w);
    auto [mw, mr] = fixture.bothTables(kS, Identifier(L"M"), {L"ID"});
    // The key and its index are in the working model only, which makes UK_M a dropped key of a
    // table that is otherwise unchanged.
    schema::UniqueKey& dropped = fixture.working().uniqueKey(*mw, Identifier(L"UK_M"), {L"ID"});
    fixture.working().index(*mw, Identifier(L"UK_M"), {L"ID"}, schema::Index::kNormal, true);
    // Listed by both keys until the guard puts the model right again, before the fixture goes.
    struct Listing {
        schema::ForeignKey& key;
        schema::UniqueConstraint& primary;
        schema::UniqueConstraint& dropped;
        // Runs at the end of the test and also when an ASSERT returns early. As the guard is
        // declared after the fixture, it is destroyed first, while the models are still alive.
        ~Listing()
        {
            dropped.removeReferencingKey(&key);
            key.setReferencedKey(&primary);
        }
    } listing{*w->getPrimaryKey()->getRefByColl().front(), *w->getPrimaryKey(), dropped};
    listing.key.setReferencedKey(&dropped);
    dropped.addReferencingKey(&listing.key);
    // Makes sure that PK_T still lists FK_IN after it was pointed at UK_M. If it did not, the
    // foreign key would be reached once and the test would prove nothing.
    ASSERT_EQ(w->getPrimaryKey()->getRefByColl().size(), 1U);

    // The case only lends its name and its default options; its empty build is not called by this
    // overload of run.
    expectGolden("foreignKeyReachedTwice", run(DependencyCase{"foreignKeyReachedTwice", {}}, fixture));
}

// A modified table that drops more indexes than a short scan looks through (the new index pairs with the first
// of twenty old ones, the other nineteen go): a key left as it was whose index is the last dropped still goes and
// comes back with it, and a key whose index stays is left alone.
TEST(DependencyReachTest, aKeyOnAnyOfManyDroppedIndexesGoesWithIt)
{
    DeltaFixture fixture;
    // The overload of run used below does not set the version, so it is done here, before the
    // models are built.
    fixture.setWorkingVersion(sync::testing::kOracle92.version);
    for (ModelBuilder* model : {&fixture.working(), &fixture.reference()}) {
        const bool working = model == &fixture.working();
        model->schema(kS);
        schema::Table& table = model->table(kS, Identifier(L"T"), {L"ID", L"A", L"B"});
        // UK_A has the same name and column on both sides and differs only in the index it rests
        // on: IX_20, the last of the old ones, against IX_NEW.
        const wchar_t* supporting = working ? L"IX_20" : L"IX_NEW";
        model->uniqueKey(table, Identifier(L"UK_A"), {L"A"})
            .setSupportingIndex(sql::QualifiedName(kS, Identifier(supporting)));
        model->uniqueKey(table, Identifier(L"UK_B"), {L"B"})
            .setSupportingIndex(sql::QualifiedName(kS, Identifier(L"IX_B")));
        // Made on both sides with the same column, so neither IX_B nor the key UK_B that rests on
        // it has a reason to change.
        model->index(table, Identifier(L"IX_B"), {L"B"});
        if (!working) {
            // Has the same columns as the twenty old indexes, so it can pair with one of them; the
            // reference pass then ends without making the old ones.
            model->index(table, Identifier(L"IX_NEW"), {L"A", L"ID"});
            continue;
        }
        // The leading zero keeps name order and number order the same: IX_02 comes before IX_10
        // and IX_20 is the last. Without it IX_10 would sort ahead of IX_2, and IX_20 ahead of
        // IX_3.
        for (int number = 1; number <= 20; ++number)
            model->index(table, Identifier(L"IX_" + std::wstring(number < 10 ? L"0" : L"") + std::to_wstring(number)),
                         {L"A", L"ID"});
    }
    const std::string text = run(DependencyCase{"manyDroppedIndexes", {}}, fixture);
    const std::size_t lists = text.find("--\n");
    ASSERT_NE(lists, std::string::npos) << text;
    // Returns the line of one list without its line feeds, or an empty string if the list was not
    // written. The search starts at the separator, so names in the log do not count, and the line
    // feed of the separator lets the first list be found too. In "--\nkeysToDrop: X\n" the match
    // is at 2 and the next line feed at 16, which gives 16 - 2 - 1 = 13 characters from position
    // 3: "keysToDrop: X".
    const auto listed = [&](const std::string& list) {
        const std::size_t at = text.find("\n" + list + ":", lists);
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    EXPECT_NE(listed("keysToDrop").find("UK_A"), std::string::npos) << text;
    // An empty result would satisfy this as well, so it is the expectation on UK_A just above that
    // proves the list is there.
    EXPECT_EQ(listed("keysToDrop").find("UK_B"), std::string::npos) << text;
    EXPECT_NE(listed("indexesToDrop").find("IX_20"), std::string::npos) << text;
}

// The warnings read only the lists, so they are filled by hand here.
TEST(SyncWarningsTest, objectTablesAndAPartitionedIndexAloneGetTheirBlocks)
{
    ModelBuilder model;
    model.schema(kS);
    delta::SyncWorkLists lists;
    // OBJ_B goes in before OBJ_A and is expected in that order, so the tables are written as they
    // stand in the list and are not sorted.
    lists.tablesWithObjects.push_back(&model.table(kS, Identifier(L"OBJ_B"), {L"ID"}));
    lists.tablesWithObjects.push_back(&model.table(kS, Identifier(L"OBJ_A"), {L"ID"}));
    // IX_P goes in first but is expected second, because the map yields IX_OTHER before IX_P. The
    // numbers choose the word: 1 is written as CREATE and 2 as DROP, both padded to the same
    // width.
    lists.partitionedIndexes[sql::QualifiedName(kS, Identifier(L"IX_P"))] = 1;
    lists.partitionedIndexes[sql::QualifiedName(kS, Identifier(L"IX_OTHER"))] = 2;
    std::wostringstream out;
    delta::DbBrenix::writeSyncWarnings(out, lists, delta::SyncScriptOptions());
    // Written once for each block, so it appears twice in the expected text: before the object
    // tables and before the partitioned indexes.
    const std::wstring banner = L"\n\nW A R N I N G   W A R N I N G   W A R N I N G   W A R N I N G\n"
                                L"- - - - - - -   - - - - - - -   - - - - - - -   - - - - - - -\n";
    EXPECT_EQ(out.str(), banner +
                             L"The following tables contain objects and are being modified/rebuilt:\n"
                             L" . \"S\".\"OBJ_B\"\n . \"S\".\"OBJ_A\"\n"
                             L"[ ORVO does not currently support modification of object tables ]\n\n\n" +
                             banner +
                             L"The following indexes are being [re-]created and are partitioned:\n"
                             L" . DROP      \"S\".\"IX_OTHER\"\n . CREATE    \"S\".\"IX_P\"\n"
                             L"[ partitioning is not currently handled by ORVO ]\n\n\n");
}

TEST(SyncWarningsTest, nothingToWarnOfWritesNothing)
{
    std::wostringstream out;
    // Default-made lists are empty, and then not even a banner may appear. The function is called
    // on the class, so no models or analysis object are needed.
    delta::DbBrenix::writeSyncWarnings(out, delta::SyncWorkLists(), delta::SyncScriptOptions());
    EXPECT_EQ(out.str(), L"");
}

} // namespace
} // namespace dependency_test
