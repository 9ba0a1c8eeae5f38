/*
 * Loads one snapshot, schema-parts.xml, and checks the object model built from it: clusters,
 * indexes, triggers, partitioning trees, stored code and grants. The fixture reads the file once
 * for the suite and keeps the database in a static pointer, so its tests share it and must leave
 * it unchanged. They look objects up by owner and name, then follow the links between them, often
 * comparing pointers to prove that both ends mean the same object. The expected values mirror the
 * XML, so a change there has to be matched here. One test stands apart: it builds its own document
 * and sends it through load, save and load.
 */
#include "dbi/Number.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/LOBSubpartition.h"
#include "schema/ObjGrants.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/ParallelSpec.h"
#include "schema/Priv.h"
#include "schema/Schema.h"
#include "schema/SchemaDependency.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/SubpartTemplate.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgHeap.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/UserDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/XmlSerialize.h"
#include "snapshot/tests/WriterTestSupport.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orvo::schema;
using namespace orvo::schema::testing;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;
using orvo::testsupport::readSnapshot;
using orvo::testsupport::readTestFile;
using orvo::testsupport::snapshotDocument;

namespace schema_parts_elt_test {
namespace {

const Identifier kApp(L"APP");

// Turns each grant into one short string, so that a whole list can be compared at once, order
// included. The form is grantor>grantee:privilege, with a trailing + for the grant option: HR
// receiving SELECT from APP with that option gives "APP>HR:SELECT+". Comparing complete lists also
// catches a grant that is there but should not be.
std::vector<std::wstring> grantsText(const ObjGrants& grants)
{
    std::vector<std::wstring> result;
    for (const Priv& grant : grants)
        result.push_back(grant.getGrantor().toString() + L">" + grant.getGrantee().toString() + L":" +
                         grant.getPrivTypeName() + (grant.hasGrantOption() ? L"+" : L""));
    return result;
}

// Holds the database shared by the tests, with lookups that report a missing object at the point
// of the search.
class SchemaPartElts : public ::testing::Test {
protected:
    // The key counter is reset before the read, so that keys generated during this load do not
    // depend on what ran earlier in the same process. release() hands the database over to the raw
    // static pointer, which makes TearDownTestSuite responsible for deleting it.
    static void SetUpTestSuite()
    {
        DatabaseElt::resetGeneratedKeyCounter();
        database_ = readSnapshot(readTestFile("schema-parts.xml")).release();
    }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    // Runs before each test. If the load failed, the pointer is still null, and the fatal
    // assertion here keeps the test body from dereferencing it.
    void SetUp() override { ASSERT_NE(database_, nullptr); }

    // Dereferences the lookup result directly, so schema-parts.xml must contain table FACT in
    // schema APP.
    static Table& fact() { return *database_->findTable(kApp, Identifier(L"FACT")); }
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. A miss is therefore recorded as a failure, and the caller still receives
    // the null pointer. The same goes for trigger() below.
    static Index* index(const wchar_t* name, const wchar_t* owner = L"APP")
    {
        Index* found = database_->findIndex(Identifier(owner), Identifier(name));
        EXPECT_NE(found, nullptr);
        return found;
    }
    static Trigger* trigger(const wchar_t* name, const wchar_t* owner = L"APP")
    {
        Trigger* found = database_->findTrigger(Identifier(owner), Identifier(name));
        EXPECT_NE(found, nullptr);
        return found;
    }

    // Owned by the suite from SetUpTestSuite to TearDownTestSuite. It is static because googletest
    // creates a new fixture object for each test.
    static Database* database_;
};

Database* SchemaPartElts::database_ = nullptr;

// Compares a hash cluster with an index cluster, since settings such as the hash keys and the
// single-table flag are filled for the first and stay unset for the second.
TEST_F(SchemaPartElts, readsClustersWithTheirSettingsByType)
{
    const Cluster* hash = database_->findCluster(kApp, Identifier(L"HASH_CLU"));
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(hash->getClusterType(), Cluster::kHashCluster);
    EXPECT_EQ(hash->getKeySize().getValue(), 512);
    EXPECT_TRUE(hash->isCache());
    EXPECT_TRUE(hash->isSingleTable());
    EXPECT_EQ(hash->getHashKeys(), dbi::Number(L"1000", L'.'));
    EXPECT_EQ(hash->getHashExpression(), L"MOD(ID, 1000)");
    // The second value is a null number, not zero: the cluster gives only the first of the two
    // parallel settings.
    EXPECT_EQ(hash->getParallel(), ParallelSpec(bdt::NInteger(4), bdt::NInteger()));
    ASSERT_EQ(hash->getColumnCount(), 1u);
    // Columns are counted from 1, so the only column is number 1. Dependencies are counted from 0,
    // as the next check of them shows; mixing up the two would miss the element.
    EXPECT_EQ(hash->getColumnName(1), Identifier(L"ID"));
    // An empty tablespace name, block attributes and storage without attributes leave everything unset.
    EXPECT_TRUE(hash->getSegmentAttributes().getTablespace().empty());
    EXPECT_TRUE(hash->getSegmentAttributes().getBlockAttributes().isNull());
    EXPECT_TRUE(hash->getSegmentAttributes().getStorage().isEmpty());
    ASSERT_EQ(hash->getDependencies().getCount(), 1u);
    EXPECT_EQ(hash->getDependencies().getDependency(0)->getQualifiedName(), QualifiedName(kApp, Identifier(L"ID_T")));

    const Cluster* indexed = database_->findCluster(kApp, Identifier(L"IDX_CLU"));
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->getClusterType(), Cluster::kIndexCluster);
    EXPECT_FALSE(indexed->isSingleTable()) << "single-table is read for hash clusters only";
    EXPECT_TRUE(indexed->getHashKeys().isNull());
    EXPECT_TRUE(indexed->getKeySize().isNull());
    // The cast is unchecked and holds only because this column has the user-defined type ID_T in
    // the XML. With a built-in type there, the reference would be to the wrong class.
    const auto& type = static_cast<const UserDataType&>(indexed->getColumn(1)->getDataType());
    EXPECT_EQ(type.getQualifiedTypeName(nullptr), QualifiedName(kApp, Identifier(L"ID_T")));
    // Children of segment-attributes may come in any order.
    const SegmentAttributes& segment = indexed->getSegmentAttributes();
    EXPECT_EQ(segment.getTablespace(), Identifier(L"CLU_TS"));
    EXPECT_EQ(segment.getBlockAttributes().getPctFree(), bdt::NInteger(10));
    EXPECT_EQ(segment.getBlockAttributes().getIniTrans(), bdt::NInteger(2));
    // Settings left out of an element stay null one by one, even when its other settings, such as
    // PctFree here, are given.
    EXPECT_TRUE(segment.getBlockAttributes().getPctUsed().isNull());
    EXPECT_EQ(segment.getStorage().getInitial(), dbi::Number(L"65536", L'.'));
    EXPECT_TRUE(segment.getStorage().isMaxExtentsUnlimited());
    EXPECT_EQ(segment.getStorage().getBufferPool(), Storage::kBufferPoolKeep);
    // The link is checked from both ends: the cluster knows its index, and the index returns the
    // cluster itself as its table.
    EXPECT_EQ(indexed->getIndex(), index(L"IDX_CLU_IX"));
    EXPECT_EQ(index(L"IDX_CLU_IX")->getTable(), indexed);
}

// Covers the index kinds whose rules differ from a normal index: a domain index with an index type
// from another schema, a function-based index owned by another schema than its table, and a LOB
// index.
TEST_F(SchemaPartElts, readsDomainFunctionBasedAndLobIndexes)
{
    const Index* domain = index(L"FACT_TEXT_IX");
    EXPECT_EQ(domain->getIndexType(), Index::kDomain);
    EXPECT_EQ(domain->getDomainIndexType(nullptr), QualifiedName(Identifier(L"CTXSYS"), Identifier(L"CONTEXT")));
    EXPECT_EQ(domain->getParameters(), L"SYNC (ON COMMIT)");
    ASSERT_NE(database_->getSchema(Identifier(L"CTXSYS")), nullptr) << "the indextype's schema is added";

    // An index of another owner is listed with its table and owned by its own schema.
    const Index* function = index(L"FACT_FX", L"IDX");
    // The lookup goes through owner IDX, while the table is the very FACT object of APP. Ownership
    // and table are thus two separate links.
    EXPECT_EQ(function->getTable(), &fact());
    EXPECT_TRUE(function->isUnique());
    EXPECT_TRUE(function->isReversed());
    EXPECT_FALSE(function->isValid());
    EXPECT_FALSE(function->isLogging());
    EXPECT_EQ(function->getPrefixLength(), bdt::NInteger(1));
    EXPECT_EQ(function->getColumn(1)->getExpression(), L"UPPER(\"NOTES\")");
    EXPECT_EQ(function->getJoinConditionCount(), 0u) << "a join condition of a normal index is ignored";
    EXPECT_EQ(function->getDependencies().getCount(), 1u);
    // Ignoring a join condition must not leave a table behind either. For a bitmap join index the
    // reader does add missing tables, as the next test shows.
    EXPECT_EQ(database_->findTable(kApp, Identifier(L"NOWHERE")), nullptr);
    // A prefix length is null unless given, in contrast to the 1 of the function-based index
    // above.
    EXPECT_TRUE(index(L"FACT_LOCAL_IX")->getPrefixLength().isNull());

    // The count includes the index owned by IDX, which the search below finds by pointer. The LOB
    // index is no part of the list, so it must not raise the number.
    const auto& listed = fact().getIndexes(false);
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), function), listed.end());

    // A LOB index needs no column and belongs to its LOB storage only.
    const LOBStorage* lob = fact().getLOBStorages().front();
    // Found through the LOB storage but not through the schema: a search by owner and name returns
    // null for it, although it has a name.
    ASSERT_NE(lob->getIndex(), nullptr);
    EXPECT_EQ(lob->getIndex()->getName(), Identifier(L"NOTES_LOB_IX"));
    EXPECT_EQ(database_->findIndex(kApp, Identifier(L"NOTES_LOB_IX")), nullptr);
}

// A bitmap join index may name tables that the document does not describe. They have to exist for
// the index to refer to them, so the reader creates them without columns.
TEST_F(SchemaPartElts, resolvesBitmapJoinTablesCreatingMissingOnesEmpty)
{
    const Index* join = index(L"FACT_BJI");
    ASSERT_EQ(join->getColumnCount(), 2u);
    // Index columns are counted from 1, join conditions from 0. Column 1 and condition 0 both lead
    // to DW.DIM, column 2 and condition 1 both to APP.DIM2.
    EXPECT_EQ(join->getColumn(1)->getQualifiedTableName(nullptr), QualifiedName(Identifier(L"DW"), Identifier(L"DIM")));
    EXPECT_EQ(join->getColumn(2)->getQualifiedTableName(nullptr), QualifiedName(kApp, Identifier(L"DIM2")));
    EXPECT_TRUE(join->getColumn(2)->isDescending());
    ASSERT_EQ(join->getJoinConditionCount(), 2u);
    EXPECT_EQ(join->getFactColumnName(0), Identifier(L"DIM_ID"));
    EXPECT_EQ(join->getJoinTable(0, nullptr), QualifiedName(Identifier(L"DW"), Identifier(L"DIM")));
    EXPECT_EQ(join->getJoinColumnName(0), Identifier(L"ID"));
    EXPECT_EQ(join->getJoinTable(1, nullptr), QualifiedName(kApp, Identifier(L"DIM2")));

    const Table* dim = database_->findTable(Identifier(L"DW"), Identifier(L"DIM"));
    ASSERT_NE(dim, nullptr);
    // No columns shows that the table is only a placeholder. Its schema is marked as referenced,
    // which sets it apart from a schema with kCore such as OTHER in the trigger test.
    EXPECT_EQ(dim->getColumnCount(), 0u);
    EXPECT_EQ(database_->getSchema(Identifier(L"DW"))->getType(), Schema::kReferenced);
    ASSERT_NE(database_->findTable(kApp, Identifier(L"DIM2")), nullptr);
}

// Follows triggers to the table or view they fire on and back from there. The targets are resolved
// for a trigger on a table, on a view, with an explicit table owner, and for one owned by another
// schema than its table.
TEST_F(SchemaPartElts, readsTriggersAndLinksThemToTheirTargets)
{
    const Trigger* row = trigger(L"FACT_BIU");
    EXPECT_EQ(row->getTriggerType(), Trigger::kBeforeEachRow);
    EXPECT_EQ(row->getBaseObjectType(), Trigger::kBaseTable);
    EXPECT_EQ(row->getBaseObject(nullptr), QualifiedName(kApp, Identifier(L"FACT")));
    EXPECT_EQ(row->getFiringEventsText(nullptr), L"INSERT,DELETE");
    EXPECT_EQ(row->getRefNew(), Identifier(L"NEWROW"));
    EXPECT_FALSE(row->isEnabled());
    EXPECT_EQ(row->getWhenCondition(), L"NEW.ID > 0");
    EXPECT_EQ(row->getBody(), L"BEGIN NULL; END;");
    ASSERT_EQ(row->getColumnCount(), 2u);
    // Both columns are kept in one list, and the flag separates those in the trigger's column list
    // from the others.
    EXPECT_TRUE(row->getColumn(1)->isInColumnList());
    EXPECT_FALSE(row->getColumn(2)->isInColumnList());
    EXPECT_EQ(row->getDependencies().getCount(), 1u);

    const Trigger* onView = trigger(L"FACT_V_TRG");
    EXPECT_EQ(onView->getBaseObjectType(), Trigger::kBaseView) << "the table named a view";
    EXPECT_EQ(onView->getFiringEventsText(nullptr), L"DELETE") << "firing-events wins over on-insert";
    EXPECT_EQ(onView->getActionType(), Trigger::kActionCall);
    const View* view = database_->findView(kApp, Identifier(L"FACT_V"));
    // The view must hold the trigger exactly once, and as the same object that the search by name
    // returns.
    ASSERT_EQ(view->getTriggers().size(), 1u);
    EXPECT_EQ(view->getTriggers().front(), onView);

    const Trigger* late = trigger(L"FACT_LATE");
    EXPECT_EQ(late->getBaseObject(nullptr), QualifiedName(kApp, Identifier(L"FACT")));
    const Trigger* foreign = trigger(L"HR_ON_APP", L"HR");
    // HR owns the trigger, so it is found under HR and not under APP, yet it still hangs on the
    // table of APP.
    EXPECT_EQ(foreign->getBaseObject(nullptr), QualifiedName(kApp, Identifier(L"FACT")));
    EXPECT_EQ(database_->findTrigger(kApp, Identifier(L"HR_ON_APP")), nullptr);
    const auto& onFact = fact().getTriggers();
    // Searches by pointer and does not rely on the order of the table's trigger list, which
    // depends on when each trigger was linked.
    for (const Trigger* expected : {row, late, foreign})
        EXPECT_NE(std::find(onFact.begin(), onFact.end(), expected), onFact.end()) << expected->getName().toString();
    // The table owner is what the document says: given only for FACT_LATE.
    EXPECT_EQ(late->getTableOwner(nullptr), kApp);
    // An empty owner does not mean an unresolved target: the base object of these triggers was
    // still found above with its full name.
    for (const Trigger* linked : {row, onView, foreign})
        EXPECT_TRUE(linked->getTableOwner(nullptr).empty()) << linked->getName().toString();
}

// An omitted table-owner must stay omitted. If the reader filled in the schema it resolved, the
// next save would write an attribute that the source never had. The test uses its own document
// because it compares complete saved text.
TEST(TriggerTableOwner, staysEmptyWithoutTheAttributeThroughLoadSaveLoad)
{
    const std::string document =
        snapshotDocument("version=\"3.13\" server-type=\"Oracle10g\"",
                         "  <schema name=\"APP\" >\n"
                         "    <table name=\"T\" >\n"
                         "      <column name=\"ID\" ><sql-datatype type=\"NUMBER\" /></column>\n"
                         "    </table>\n"
                         "    <trigger name=\"T_BI\" type=\"BEFORE EACH ROW\" base-type=\"TABLE\" table=\"T\" "
                         "firing-events=\"INSERT\" >\n"
                         "      <body>BEGIN NULL; END;</body>\n"
                         "    </trigger>\n"
                         "  </schema>\n");
    // A failed ASSERT leaves only this lambda, not the test, so the later steps still run. The
    // pass argument tells in the output which of the two loads went wrong.
    const auto check = [](const Database& database, const char* pass) {
        const Trigger* trigger = database.findTrigger(kApp, Identifier(L"T_BI"));
        ASSERT_NE(trigger, nullptr) << pass;
        EXPECT_TRUE(trigger->getTableOwner(nullptr).empty()) << pass;
        EXPECT_EQ(trigger->getBaseObject(nullptr), QualifiedName(kApp, Identifier(L"T"))) << pass;
        // With the owner empty, the trigger must nevertheless be linked to table T, exactly once,
        // after the reload as well.
        const auto& triggers = database.findTable(kApp, Identifier(L"T"))->getTriggers();
        ASSERT_EQ(triggers.size(), 1u) << pass;
        EXPECT_EQ(triggers.front(), trigger) << pass;
    };
    const std::unique_ptr<Database> first = readSnapshot(document);
    check(*first, "first load");
    // The saved text is kept as the reference: the second database is written with the same
    // options and must give it back unchanged. As both texts are then equal, searching one of them
    // for table-owner is enough.
    const std::string saved = writeSnapshot(*first, XmlSerialize::kAllSnapshotOptions);
    const std::unique_ptr<Database> second = readSnapshot(saved);
    check(*second, "second load");
    EXPECT_EQ(writeSnapshot(*second, XmlSerialize::kAllSnapshotOptions), saved);
    EXPECT_EQ(saved.find("table-owner"), std::string::npos);
}

// Triggers on a schema or on the database have no table to hang on, so they are listed with a
// schema instead. For a schema trigger that is the target schema, found here in OTHER and APP; for
// the database trigger it is SYS.
TEST_F(SchemaPartElts, listsSchemaAndDatabaseTriggersWithTheirTargetSchema)
{
    const Schema* other = database_->getSchema(Identifier(L"OTHER"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getType(), Schema::kCore);
    const Trigger* onOther = trigger(L"OTHER_LOGON");
    EXPECT_EQ(onOther->getTableOwner(nullptr), Identifier(L"OTHER"));
    ASSERT_EQ(other->getEventTriggers().size(), 1u);
    // Comparing the pointer shows that the list refers to the trigger itself, which is looked up
    // under its owner APP.
    EXPECT_EQ(other->getEventTriggers().front(), onOther);

    const Schema* app = database_->getSchema(kApp);
    ASSERT_EQ(app->getEventTriggers().size(), 1u);
    EXPECT_EQ(app->getEventTriggers().front(), trigger(L"APP_LOGON"));
    const Schema* sys = database_->getSchema(Identifier(L"SYS"));
    ASSERT_EQ(sys->getEventTriggers().size(), 1u);
    EXPECT_EQ(sys->getEventTriggers().front()->getBaseObjectType(), Trigger::kBaseDatabase);
    EXPECT_EQ(sys->getEventTriggers().front()->getTableOwner(nullptr), Identifier(L"SYS"));
}

// Walks down the tree from the heap organization through partitioning and partition to
// subpartition. Each level has its own settings, so the tablespaces differ on purpose: USERS,
// PART_TS, P1_TS, and SUB_TS in the template. A value read into the wrong level would show at
// once.
TEST_F(SchemaPartElts, readsTablePartitioningTree)
{
    // The cast is unchecked and relies on FACT being a heap table in the XML.
    const auto& heap = static_cast<const TableOrgHeap&>(*fact().getOrganization());
    EXPECT_EQ(heap.getParallel(), ParallelSpec(bdt::NInteger(8), bdt::NInteger(2)));
    EXPECT_EQ(heap.getSegmentAttributes().getTablespace(), Identifier(L"USERS"));
    EXPECT_EQ(heap.getSegmentAttributes().getStorage().getMinExtents(), bdt::Long(1));
    const TablePartitioning* partitioning = heap.getPartitioning();
    ASSERT_NE(partitioning, nullptr);
    EXPECT_EQ(std::wstring(partitioning->getTypeText()), L"RANGE-HASH");
    EXPECT_EQ(partitioning->getPartitioningKeyCount(), bdt::Long(1));
    // Null stands for a setting that was not given, which is different from a count of zero. The
    // Boolean settings below work the same way with three states: true, false and null.
    EXPECT_TRUE(partitioning->getDefaultSubpartCount().isNull());
    EXPECT_EQ(partitioning->getDefaultCompression(), 1);
    EXPECT_EQ(partitioning->getDefaultMaxSize(), dbi::Number(L"1000", L'.'));
    EXPECT_EQ(partitioning->getDefaultLogging(), bdt::Boolean(false)) << "taken from logging";
    EXPECT_TRUE(partitioning->getValid().isNull());
    EXPECT_EQ(partitioning->getInterval(), L"NUMTOYMINTERVAL(1, 'MONTH')");
    EXPECT_EQ(partitioning->getPartitionKeyColumns().getNamesText(L","), L"ID");
    EXPECT_EQ(partitioning->getSubpartitionKeyColumns().getNamesText(L","), L"DIM_ID");
    EXPECT_EQ(partitioning->getSegmentAttributes().getTablespace(), Identifier(L"PART_TS"));
    ASSERT_EQ(partitioning->getSubpartTemplateCount(), 1u);
    // Templates, partitions and subpartitions are counted from 1, so index 1 is the only element
    // of each list here.
    EXPECT_EQ(partitioning->getSubpartTemplate(1)->getName(), Identifier(L"SP1"));
    EXPECT_EQ(partitioning->getSubpartTemplate(1)->getTablespace(), Identifier(L"SUB_TS"));
    EXPECT_EQ(partitioning->getSubpartTemplate(1)->getHighValue(), L"DEFAULT");

    ASSERT_EQ(partitioning->getPartitionCount(), 1u);
    const TablePartition* partition = partitioning->getTablePartitioning(1);
    EXPECT_EQ(partition->getName(), Identifier(L"P1"));
    // The partition's settings are its own and not copied from the partitioning: compression is 3
    // here and 1 as the default above, and logging is true here while the default is false.
    EXPECT_EQ(partition->getComposite(), bdt::Boolean(true));
    EXPECT_EQ(partition->getCompression(), 3);
    EXPECT_EQ(partition->getLogging(), bdt::Boolean(true));
    EXPECT_EQ(partition->getHighValue(), L"100");
    EXPECT_EQ(partition->getSegmentAttributes().getTablespace(), Identifier(L"P1_TS"));
    ASSERT_EQ(partition->getSubpartitionCount(), 1u);
    const TableSubpartition* subpartition = partition->getTableSubpartitioning(1);
    EXPECT_TRUE(subpartition->isGenerated());
    EXPECT_EQ(subpartition->getCompression(), 2);
    EXPECT_EQ(subpartition->getMaxSize(), dbi::Number(L"50", L'.'));
    EXPECT_EQ(subpartition->getHighValue(), L"1");
    // The partition has logging set to true, but its subpartition gives nothing and stays null.
    // The reader does not pass values down the tree.
    EXPECT_TRUE(subpartition->getLogging().isNull());
}

// Does the same walk for the two other kinds of partitioning, that of the LOB storage and that of
// a local index. Both use nested partitions and subpartitions counted from 1.
TEST_F(SchemaPartElts, readsLobAndIndexPartitioningTrees)
{
    const LOBPartitioning* lob = fact().getLOBStorages().front()->getLobPartitioning();
    ASSERT_NE(lob, nullptr);
    EXPECT_EQ(lob->getLogging(), bdt::Boolean(false));
    EXPECT_EQ(lob->getChunk(), bdt::NInteger(16384));
    EXPECT_EQ(lob->getCacheMode(), 3);
    // Unset at the top, while the partition below has the explicit value false. Keeping null apart
    // from false preserves that difference.
    EXPECT_TRUE(lob->getInRow().isNull());
    ASSERT_EQ(lob->getLobPartitionTemplateCount(), 1u);
    EXPECT_EQ(lob->getLobPartitionTemplate(1)->getName(), Identifier(L"LSP1"));
    EXPECT_EQ(lob->getLobPartitionTemplate(1)->getTablespace(), Identifier(L"LOB_TS"));
    ASSERT_EQ(lob->getLobPartitionCount(), 1u);
    const LOBPartition* lobPartition = lob->getLobPartition(1);
    EXPECT_EQ(lobPartition->getInRow(), bdt::Boolean(false));
    EXPECT_EQ(lobPartition->getPctVersion(), bdt::NInteger(10));
    EXPECT_EQ(lobPartition->getSegmentAttributes().getTablespace(), Identifier(L"LP1_TS"));
    ASSERT_EQ(lobPartition->getLobSubpartitionCount(), 1u);
    EXPECT_EQ(lobPartition->getLobSubpartition(1)->getCacheMode(), 2);
    EXPECT_TRUE(lobPartition->getLobSubpartition(1)->isGenerated());

    const Index* local = index(L"FACT_LOCAL_IX");
    EXPECT_EQ(local->getParallel(), ParallelSpec(bdt::NInteger(2), bdt::NInteger(3)));
    EXPECT_EQ(local->getSegmentAttributes().getTablespace(), Identifier(L"INDX"));
    // The index has its own segment attributes besides those of its partitioning, so INDX above
    // and IDX_PART_TS below must not be exchanged.
    const IndexPartitioning* partitioning = local->getPartitioning();
    ASSERT_NE(partitioning, nullptr);
    EXPECT_EQ(partitioning->getPartitioningType(), IndexPartitioning::kTypeRange);
    EXPECT_EQ(partitioning->getSubpartitioningType(), IndexPartitioning::kSubtypeHash);
    EXPECT_EQ(partitioning->getLocality(), IndexPartitioning::kLocal);
    EXPECT_EQ(partitioning->getAlignment(), IndexPartitioning::kAlignPrefixed);
    EXPECT_EQ(partitioning->getDefaultSubpartitionCount(), bdt::Long(4));
    EXPECT_EQ(partitioning->getLogging(), bdt::Boolean(false));
    EXPECT_EQ(partitioning->getParameters(), L"NOSYNC");
    EXPECT_EQ(partitioning->getPartitioningKeyColumns().getNamesText(L","), L"ID");
    EXPECT_EQ(partitioning->getSubpartitioningKeyColumns().getNamesText(L","), L"DIM_ID");
    EXPECT_EQ(partitioning->getSegmentAttributes().getTablespace(), Identifier(L"IDX_PART_TS"));
    // Two partitions are needed here: the first gives status, compression and further settings,
    // the second leaves them out and shows what remains then.
    ASSERT_EQ(partitioning->getPartitionCount(), 2u);
    const IndexPartition* first = partitioning->getIndexPartitioning(1);
    EXPECT_EQ(first->getStatus(), IndexPartition::kStatusUnusable);
    EXPECT_EQ(first->getCompression(), bdt::Boolean(true));
    EXPECT_EQ(first->getHighValue(), L"100");
    EXPECT_EQ(first->getParameters(), L"MEMORY 10M");
    ASSERT_EQ(first->getSubpartitionCount(), 1u);
    const IndexSubpartition* sub = first->getIndexSubpartition(1);
    EXPECT_EQ(sub->getUsable(), bdt::Boolean(false));
    // The subpartition logs although the partitioning has logging set to false, so the value must
    // come from the subpartition's own element.
    EXPECT_EQ(sub->getLogging(), bdt::Boolean(true));
    EXPECT_EQ(sub->getSegmentAttributes().getTablespace(), Identifier(L"ISP1_TS"));
    const IndexPartition* second = partitioning->getIndexPartitioning(2);
    EXPECT_EQ(second->getStatus(), IndexPartition::kStatusNotApplicable) << "no status keeps the default";
    EXPECT_TRUE(second->getCompression().isNull());
}

// The function carries one local and one remote dependency, which differ in hardness, link and
// owner. The procedure covers the flags that the function leaves at the opposite value.
TEST_F(SchemaPartElts, readsFunctionsAndProceduresWithSourceAndDependencies)
{
    const StoredFunction* function = database_->findFunction(kApp, Identifier(L"GET_X"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->getSource(), L"FUNCTION GET_X RETURN NUMBER IS\nBEGIN RETURN 0; END;");
    EXPECT_FALSE(function->isWrapped());
    EXPECT_TRUE(function->isValid());
    ASSERT_EQ(function->getDependencies().getCount(), 2u);
    // Dependencies keep the order in which they were read, counted from 0: the table FACT first,
    // then the package body behind link REMOTE.
    const SchemaDependency* local = function->getDependencies().getDependency(0);
    EXPECT_EQ(local->getQualifiedName(), QualifiedName(kApp, Identifier(L"FACT")));
    EXPECT_EQ(local->getType(), objtype::kTable);
    EXPECT_TRUE(local->isHard()) << "hard defaults to true";
    EXPECT_TRUE(local->getDatabaseLink().empty());
    const SchemaDependency* remote = function->getDependencies().getDependency(1);
    EXPECT_EQ(remote->getQualifiedName(), QualifiedName(Identifier(L"SCOTT"), Identifier(L"RATES")));
    EXPECT_EQ(remote->getType(), objtype::kPackageBody);
    EXPECT_EQ(remote->getDatabaseLink(), Identifier(L"REMOTE"));
    EXPECT_FALSE(remote->isHard());
    EXPECT_EQ(grantsText(function->getGrants()), std::vector<std::wstring>{L"APP>HR:EXECUTE"});

    const StoredProcedure* procedure = database_->findProcedure(kApp, Identifier(L"RAISE_X"));
    ASSERT_NE(procedure, nullptr);
    EXPECT_FALSE(procedure->isValid());
    EXPECT_TRUE(procedure->isWrapped());
}

// A package joins a specification and a body that can come from separate elements. Whichever
// arrives first creates the package, and the other must be added to that same object instead of
// replacing it.
TEST_F(SchemaPartElts, keepsPackageBodiesInEitherOrder)
{
    // A stand-alone body before its package: the package element completes the package the body created.
    const StoredPackage* early = database_->findPackage(kApp, Identifier(L"EARLY_PKG"));
    ASSERT_NE(early, nullptr);
    ASSERT_NE(early->getDecl(), nullptr);
    ASSERT_NE(early->getBody(), nullptr);
    EXPECT_EQ(early->getBody()->getSource(), L"PACKAGE BODY EARLY_PKG IS END;");
    EXPECT_FALSE(early->getBody()->isValid());
    // The body was there before the package element, so its link back to the package shows that
    // both still belong together afterwards.
    EXPECT_EQ(early->getBody()->getPackage(), early);

    const StoredPackage* late = database_->findPackage(kApp, Identifier(L"LATE_PKG"));
    ASSERT_NE(late->getBody(), nullptr);
    EXPECT_EQ(late->getBody()->getSource(), L"PACKAGE BODY LATE_PKG IS END;");
    EXPECT_FALSE(late->getDecl()->isValid());

    const StoredPackage* orphan = database_->findPackage(kApp, Identifier(L"ORPHAN_PKG"));
    ASSERT_NE(orphan, nullptr);
    // A body without any specification is kept, and the specification stays null. Code that walks
    // packages must therefore check getDecl() before using it.
    EXPECT_EQ(orphan->getDecl(), nullptr);
    ASSERT_NE(orphan->getBody(), nullptr);
}

// Grants on a package or type are stored with its specification, not with the package or type
// object, so a grant can be kept only once the specification exists.
TEST_F(SchemaPartElts, givesPackageAndTypeGrantsToTheirSpecification)
{
    const StoredPackage* package = database_->findPackage(kApp, Identifier(L"PKG2"));
    ASSERT_NE(package, nullptr);
    const PackageDecl* decl = package->getDecl();
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->getSource(), L"PACKAGE PKG2 IS END;") << "the specification replaces the direct source";
    EXPECT_TRUE(decl->isValid());
    EXPECT_EQ(decl->getDependencies().getCount(), 1u);
    // The grant before the specification had nothing to go to.
    EXPECT_EQ(grantsText(decl->getGrants()), std::vector<std::wstring>{L"APP>APP_USER:DEBUG"});
    // The grantee had to become a schema of the database as well.
    ASSERT_NE(database_->getSchema(Identifier(L"APP_USER")), nullptr);
    // Specification and body have separate valid flags: the specification of this package is valid
    // and its body is not.
    EXPECT_FALSE(package->getBody()->isValid());
    EXPECT_EQ(package->getBody()->getDependencies().getDependency(0)->getType(), objtype::kFunction);

    const StoredPackage* direct = database_->findPackage(kApp, Identifier(L"PKG3"));
    // Source given directly in the package element is enough to create a specification, and it
    // then takes over the package's valid flag.
    ASSERT_NE(direct->getDecl(), nullptr);
    EXPECT_EQ(direct->getDecl()->getSource(), L"PACKAGE PKG3 IS END;");
    EXPECT_FALSE(direct->getDecl()->isValid()) << "created with the package's valid flag";

    // Types follow the pattern of packages: the source and valid flag of the body are its own, and
    // the grant is found at the specification.
    const UDT* type = database_->findUDT(kApp, Identifier(L"ADDR_T"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->getDecl(), nullptr);
    ASSERT_NE(type->getBody(), nullptr);
    EXPECT_EQ(type->getBody()->getSource(), L"TYPE BODY ADDR_T IS END;");
    EXPECT_FALSE(type->getBody()->isValid());
    EXPECT_EQ(grantsText(type->getDecl()->getGrants()), std::vector<std::wstring>{L"APP>HR:UNDER"});
}

// Grants on the whole object and grants on single columns are kept in separate lists. As the lists
// are compared in full, a column grant that slipped into the table's list would fail the first
// check.
TEST_F(SchemaPartElts, readsObjectAndColumnGrants)
{
    // The extra parentheses keep the commas of the braced list from being taken by the
    // preprocessor as separators of macro arguments. Lists with a single element need none.
    EXPECT_EQ(grantsText(fact().getGrants()),
              (std::vector<std::wstring>{L"APP>HR:SELECT+", L"APP>PUBLIC:INSERT", L"BOSS>NEWBIE:DELETE"}));
    // PUBLIC can receive grants but must not turn into a schema. The other grantors and grantees
    // are added as schemas, which the loop below confirms.
    EXPECT_EQ(database_->getSchema(Identifier(L"PUBLIC")), nullptr);
    for (const wchar_t* added : {L"BOSS", L"NEWBIE", L"HR"})
        EXPECT_NE(database_->getSchema(Identifier(added)), nullptr) << Identifier(added).toString();
    EXPECT_EQ(grantsText(fact().getColumn(Identifier(L"ID"))->getGrants()),
              std::vector<std::wstring>{L"APP>APP:REFERENCES"});
    EXPECT_EQ(grantsText(fact().getColumn(Identifier(L"DIM_ID"))->getGrants()),
              std::vector<std::wstring>{L"APP>HR:UPDATE"});
    // Views keep column grants in the same way as tables, so the grant is looked up at the view's
    // column.
    const View* view = database_->findView(kApp, Identifier(L"FACT_V"));
    EXPECT_EQ(grantsText(view->getColumn(Identifier(L"ID"))->getGrants()), std::vector<std::wstring>{L"APP>HR:SELECT"});
}

} // namespace
} // namespace schema_parts_elt_test
