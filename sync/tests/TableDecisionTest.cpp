/*
 * Checks which action the analysis chooses for a single table pair, together with the reason it
 * logs, against the golden file table_decisions.txt. Each case joins a target version, a function
 * that builds the two models, an optional setup of the generator's capabilities and a function
 * that asks for the verdict. The helpers return closures, so the case list just describes the
 * models, and they are built when a case runs. Most cases start from the same table S.T on both
 * sides and change one property, which ties the verdict to that property.
 */
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "delta/TableDelta.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IotOverflow.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/UniqueKey.h"

#include <gtest/gtest.h>

namespace table_decision_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;
using Setup = std::function<void(delta::SyncAnalysisOptions&, RecordingDdlGenerator&)>;
using Build = std::function<void(DeltaFixture&)>;
using TableChange = std::function<void(ModelBuilder&, schema::Table&)>;

const Identifier kS(L"S");
const Identifier kT(L"T");

// Looks the pair up under schema S and the given name; the rename cases pass the working name
// OLD_T. The closure keeps the pointer and not the characters, so the name has to be a string
// literal or live as long as the case list.
auto decide(const wchar_t* name = L"T")
{
    return [=](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineTableAction(f.tableDelta(kS, Identifier(name))));
    };
}

// Makes the recording generator give a fixed answer to one capability question, named by a member
// function pointer. This tests a limit of the target without looking for a server version that has
// it.
Setup capability(RecordingDdlGenerator::Capability which, bool answer)
{
    return
        [=](delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator) { generator.setCapability(which, answer); };
}

// S.T (ID, V) on both sides, each changed as given.
Build tables(TableChange working, TableChange reference)
{
    // The changes are captured by value, because the closure runs long after the arguments are
    // gone. An empty function leaves its side as built, which is how a case changes one model
    // alone.
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID", L"V"});
        if (working) {
            working(f.working(), *w);
        }
        if (reference) {
            reference(f.reference(), *r);
        }
    };
}

// S.OLD_T paired with S.T.
void renamedTable(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    f.working().table(kS, Identifier(L"OLD_T"), {L"ID"});
    f.reference().table(kS, kT, {L"ID"});
    // Both tables have the single column ID, so the name is what differs. The pairing has to be
    // stated, since the two names alone do not match.
    f.renameTable(kS, Identifier(L"OLD_T"), kT);
}

// Replaces the segment attributes as a whole. Percent free 10 against 20 with one tablespace
// isolates the first value, and 10 against 10 with USERS and DATA isolates the second. The cast to
// a reference throws if the table is not heap-organised.
TableChange heapSegment(int pctFree, const wchar_t* tablespace)
{
    return [=](ModelBuilder&, schema::Table& table) {
        schema::SegmentAttributes attributes;
        schema::BlockAttributes block;
        block.setPctFree(pctFree);
        attributes.setBlockAttributes(block);
        attributes.setTablespace(Identifier(tablespace));
        dynamic_cast<schema::TableOrgHeap&>(*table.getOrganization()).getSegmentAttributes() = attributes;
    };
}

// Columns A, B and C of NUMBER with the given precision and scale.
TableChange numbers(int a, int bScale, int cScale)
{
    // In the case that uses it, A goes from NUMBER(10) to NUMBER(12), while B and C go from
    // NUMBER(10,2) to NUMBER(10,3). The precision of B and C stays at 10, so the larger scale
    // leaves them 7 digits before the point instead of 8.
    return [=](ModelBuilder& model, schema::Table& table) {
        model.column(table, Identifier(L"A"), new schema::NumericDataType(schema::datatype::kNumber, a, 0, {}), true);
        model.column(table, Identifier(L"B"), new schema::NumericDataType(schema::datatype::kNumber, 10, bScale, {}),
                     true);
        model.column(table, Identifier(L"C"), new schema::NumericDataType(schema::datatype::kNumber, 10, cScale, {}),
                     true);
    };
}

// Index-organised S.T (ID, V) with primary key PK_T on the key columns, each organisation changed as given.
Build iot(std::function<void(schema::TableOrgIot& working, schema::TableOrgIot& reference)> change,
          testsupport::Columns referenceKey = {L"ID"})
{
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID", L"V"});
        for (ModelBuilder* model : {&f.working(), &f.reference()}) {
            schema::Table& table = model == &f.working() ? *w : *r;
            // The working key is ID in each case; the optional argument changes the reference key
            // alone.
            const testsupport::Columns key = model == &f.working() ? testsupport::Columns{L"ID"} : referenceKey;
            table.setOrganization(new schema::TableOrgIot());
            // Both sides start with the same threshold, so a difference comes from the case and
            // not from the common setup.
            dynamic_cast<schema::TableOrgIot&>(*table.getOrganization()).setPctThreshold(bdt::NInteger(50));
            model->primaryKey(table, Identifier(L"PK_T"), key);
            // The top index carries the name and columns of the primary key, so key and index
            // agree within each model.
            model->index(table, Identifier(L"PK_T"), key, schema::Index::kIotTop, true);
        }
        // Runs last, when both organisations are complete, so a case overrides one finished value.
        if (change) {
            change(dynamic_cast<schema::TableOrgIot&>(*w->getOrganization()),
                   dynamic_cast<schema::TableOrgIot&>(*r->getOrganization()));
        }
    };
}

// Returns a new object at each call, handed over as a raw pointer to setOverflow.
schema::IotOverflow* overflow()
{
    auto* result = new schema::IotOverflow();
    result->setSegmentName(Identifier(L"SYS_IOT_OVER_1"));
    return result;
}

// A working unique key UK_V on V whose unique supporting index belongs to `indexOwner`; the reference has none.
TableChange uniqueKeyIndexedIn(const wchar_t* indexOwner)
{
    // Creates the index through the database and not through the model's index helper, because its
    // schema can differ from that of the table. It is then added to the table and named as the
    // key's supporting index with its full name, which ties the three together across schemas.
    return [=](ModelBuilder& model, schema::Table& table) {
        const Identifier owner(indexOwner);
        model.schema(owner);
        schema::UniqueKey& key = model.uniqueKey(table, Identifier(L"UK_V"), {L"V"});
        schema::Index* index = model.database().createIndex(owner, Identifier(L"UK_V"));
        index->setIndexType(schema::Index::kNormal);
        index->setUniqueness(1);
        index->addColumn(0, L"V", false, QualifiedName());
        table.addIndex(index);
        key.setSupportingIndex(QualifiedName(owner, Identifier(L"UK_V")));
    };
}

// Key and index share the name and cover V, so two calls with UK_V and UK_V2 give sides that
// differ in these names alone.
TableChange uniqueKeyNamed(const wchar_t* name)
{
    return [=](ModelBuilder& model, schema::Table& table) {
        model.uniqueKey(table, Identifier(name), {L"V"});
        model.index(table, Identifier(name), {L"V"}, schema::Index::kNormal, true);
    };
}

// Called with false and true for the two sides, it makes both tables temporary and leaves the
// keeping of rows as the difference.
TableChange temporary(bool preserveRows)
{
    return [=](ModelBuilder&, schema::Table& table) {
        table.setDuration(schema::duration::kGlobalTemporary);
        table.setPreserveRows(preserveRows);
        table.setOrganization(new schema::TableOrgTemp());
    };
}

// The unique_ptr holds the organisation while its names are set and gives it up when the table
// takes it, so an exception in between leaks nothing.
TableChange external(const wchar_t* driver)
{
    return [=](ModelBuilder&, schema::Table& table) {
        auto organization = std::make_unique<schema::TableOrgExternal>();
        organization->setDriverTypeName(Identifier(driver));
        organization->setDefaultDirName(Identifier(L"DATA_DIR"));
        table.setOrganization(organization.release());
    };
}

// S.T (K, V) stored in the cluster S.C1 of the working model and S.C2 of the reference.
void movedToAnotherCluster(DeltaFixture& f)
{
    // Each model gets just its own cluster, so neither side knows the other's. Key column and
    // table columns are alike.
    f.working().schema(kS);
    f.reference().schema(kS);
    f.working().clusteredTable(f.working().cluster(kS, Identifier(L"C1"), {L"K"}), kS, kT, {L"K", L"V"});
    f.reference().clusteredTable(f.reference().cluster(kS, Identifier(L"C2"), {L"K"}), kS, kT, {L"K", L"V"});
}

// S.T (ID, PID) with FK_T to S.P in the working model only.
void foreignKeyRemoved(DeltaFixture& f)
{
    // The parent P, its primary key and its index exist on both sides, so the foreign key is the
    // one thing missing from the reference.
    auto [w, r] = f.bothTables(kS, kT, {L"ID", L"PID"});
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        schema::Table& parent = model->table(kS, Identifier(L"P"), {L"ID"});
        schema::PrimaryKey& key = model->primaryKey(parent, Identifier(L"PK_P"), {L"ID"});
        model->index(parent, Identifier(L"PK_P"), {L"ID"}, schema::Index::kNormal, true);
        if (model == &f.working()) {
            model->foreignKey(*w, Identifier(L"FK_T"), {L"PID"}, &key);
        }
    }
}

// Built on the first call and then shared by the parameterised test and the check for
// completeness, so both see the same list. A null setup keeps the generator's usual answers.
const std::vector<DecisionCase>& tableCases()
{
    // Several cases come in pairs that change one condition: the unique key indexed in schema O is
    // removed once for 8.1.7 and once for 9.2, and for 8.1.7 also with the index in the table's
    // own schema S.
    static const std::vector<DecisionCase> cases = {
        {"nameOnlyOnATargetThatCannotRenameTables", kOracle92, renamedTable,
         capability(&schema::DdlGenerator::canRenameTable, false), decide(L"OLD_T")},
        {"nameOnly", kOracle92, renamedTable, nullptr, decide(L"OLD_T")},
        {"pctFreeOnly", kOracle92, tables(heapSegment(10, L"USERS"), heapSegment(20, L"USERS")), nullptr, decide()},
        {"tablespaceUnderPlacement", kOracle92, tables(heapSegment(10, L"USERS"), heapSegment(10, L"DATA")), nullptr,
         decide()},
        {"severalChangedColumns", kOracle92, tables(numbers(10, 2, 2), numbers(12, 3, 3)), nullptr, decide()},
        {"iotWithEqualKeyAndIndexGainingAMappingTable", kOracle92,
         iot([](schema::TableOrgIot&, schema::TableOrgIot& reference) { reference.setMapped(true); }), nullptr,
         decide()},
        {"iotGainingAnOverflowSegment", kOracle92,
         iot([](schema::TableOrgIot&, schema::TableOrgIot& reference) { reference.setOverflow(overflow()); }), nullptr,
         decide()},
        {"iotThresholdFromUnset", kOracle92,
         iot([](schema::TableOrgIot& working, schema::TableOrgIot&) { working.setPctThreshold(bdt::NInteger()); }),
         nullptr, decide()},
        {"iotIncludeColumnFromUnset", kOracle92, iot([](schema::TableOrgIot&, schema::TableOrgIot& reference) {
             // The working side keeps its include column unset, so the change runs from no value
             // to column 2; the threshold case above runs from no value to 50.
             reference.setIncludeColumn(bdt::NInteger(2));
         }),
         nullptr, decide()},
        {"iotPrimaryKeyColumnsChanged", kOracle92, iot(nullptr, {L"ID", L"V"}), nullptr, decide()},
        {"removedUniqueKeyIndexedInAnotherSchema", kOracle817, tables(uniqueKeyIndexedIn(L"O"), nullptr), nullptr,
         decide()},
        {"removedUniqueKeyIndexedInAnotherSchemaOnATargetThatKeepsIndexes", kOracle92,
         tables(uniqueKeyIndexedIn(L"O"), nullptr), nullptr, decide()},
        {"removedUniqueKeyIndexedInItsOwnSchema", kOracle817, tables(uniqueKeyIndexedIn(L"S"), nullptr), nullptr,
         decide()},
        {"changedKeyPassingTheKeyTests", kOracle817, tables(uniqueKeyNamed(L"UK_V"), uniqueKeyNamed(L"UK_V2")), nullptr,
         decide()},
        {"temporaryRowDuration", kOracle92, tables(temporary(false), temporary(true)), nullptr, decide()},
        {"containerType", kOracle92,
         tables(nullptr,
                [](ModelBuilder&, schema::Table& table) { table.setContainerType(schema::containertype::kMatView); }),
         nullptr, decide()},
        {"tableType", kOracle92,
         tables(nullptr, [](ModelBuilder&, schema::Table& table) { table.setTableType(new schema::ObjectTable()); }),
         nullptr, decide()},
        {"externalDriverType", kOracle92, tables(external(L"ORACLE_LOADER"), external(L"ORACLE_DATAPUMP")), nullptr,
         decide()},
        {"anotherCluster", kOracle92, movedToAnotherCluster, nullptr, decide()},
        {"checkRemovedOnATargetThatCannotDropChecks", kOracle92,
         tables([](ModelBuilder& model, schema::Table& table) { model.check(table, Identifier(L"CK_V"), L"V > 0"); },
                nullptr),
         capability(&schema::DdlGenerator::canDropCheckConstraint, false), decide()},
        {"renamedCheckOnATargetThatCannotDropChecks", kOracle90,
         tables([](ModelBuilder& model, schema::Table& table) { model.check(table, Identifier(L"CK_A"), L"V > 0"); },
                [](ModelBuilder& model, schema::Table& table) { model.check(table, Identifier(L"CK_B"), L"V > 0"); }),
         capability(&schema::DdlGenerator::canDropCheckConstraint, false), decide()},
        {"foreignKeyRemovedOnATargetThatCannotDropForeignKeys", kOracle92, foreignKeyRemoved,
         capability(&schema::DdlGenerator::canDropForeignKey, false), decide()},
    };
    return cases;
}

class TableDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(TableDecisionTest, logsTheReasonAndVerdict)
{
    expectCase("table_decisions.txt", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tables, TableDecisionTest, ::testing::ValuesIn(tableCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// Looks from the golden file towards the list: an entry whose case was renamed or removed would
// otherwise stay behind without being compared.
TEST(TableDecisionTableTest, everyGoldenCaseIsRun)
{
    expectEveryGoldenCaseListed("table_decisions.txt", tableCases());
}

} // namespace
} // namespace table_decision_test
