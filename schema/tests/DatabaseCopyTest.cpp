/*
 * Checks that Database::clone() makes a deep copy whose cross-links lead to its own objects and
 * not back into the source. Each test builds a source model, clones it and looks the objects up
 * again by name in the copy, comparing pointers where a link matters. The other cases cover what a
 * copy leaves out or adds: the contents of roles, links to objects it lacks, and schemas made just
 * to hold a referenced object. The last test makes the copy fail half-way.
 */
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/MatView.h"
#include "schema/ObjectCounter.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/SequenceImpl.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/ModelDescription.h"
#include "testsupport/SampleModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::describeModel;
using testsupport::ModelBuilder;

TEST(DatabaseCopyTest, copyOfTheSampleModelIsEqualAndOutlivesItsSource)
{
    auto source = testsupport::buildSampleModel();
    const std::wstring expected = describeModel(*source);
    // The marker has to be ruled out first, because comparing the two descriptions would not
    // notice it if it stood in both.
    ASSERT_EQ(expected.find(L"(foreign"), std::wstring::npos) << expected;

    const std::unique_ptr<Database> copy = source->clone();
    EXPECT_EQ(describeModel(*copy), expected);
    // With the source destroyed, the second description can rely only on what the copy owns. A
    // pointer left into the source would now dangle.
    source.reset();
    EXPECT_EQ(describeModel(*copy), expected);

    const ObjectCounter counter(copy.get(), nullptr);
    EXPECT_EQ(counter.getTableCount(), 6u);
    EXPECT_EQ(counter.getTableIndexCount(), 5u);
    EXPECT_EQ(counter.getClusterIndexCount(), 1u);
    EXPECT_EQ(counter.getSysEventTriggerCount(), 1u);
    EXPECT_EQ(counter.getEventTriggerCount(), 1u);
    // Passwords are not in the description; they are copied all the same.
    EXPECT_EQ(copy->findDatabaseLink(L"SCOTT", L"REMOTE")->getPassword(), L"tiger");
}

TEST(DatabaseCopyTest, copyRelinksMaterializedViewsAndClusteredTablesToItsOwnObjects)
{
    const auto source = testsupport::buildSampleModel();
    const auto copy = source->clone();

    Table* container = copy->findTable(L"SCOTT", L"EMP_MV");
    ASSERT_NE(container, nullptr);
    // Both sides come from the copy, so a link still leading to the source's table of the same
    // name would fail here.
    EXPECT_EQ(copy->findMatView(L"SCOTT", L"EMP_MV")->getContainerTable(), container);

    Cluster* cluster = copy->findCluster(L"SCOTT", L"EMP_CLUSTER");
    Table* clustered = copy->findTable(L"SCOTT", L"EMP_HIST");
    // The cast below is valid only for a clustered organization, so this check has to stop the
    // test if the type is different.
    ASSERT_EQ(clustered->getOrganizationType(), tableorg::kClustered);
    EXPECT_EQ(static_cast<const TableOrgClustered*>(clustered->getOrganization())->getCluster(), cluster);
    EXPECT_EQ(cluster->getTables(), ClusterTableCntr{clustered});
    EXPECT_EQ(cluster->getIndex(), copy->findIndex(L"SCOTT", L"EMP_CLUSTER_IX"));
    // For a cluster index getTable() returns the cluster itself, so the link has to be right in
    // both directions.
    EXPECT_EQ(cluster->getIndex()->getTable(), cluster);
    // The source keeps its own links.
    EXPECT_EQ(source->findCluster(L"SCOTT", L"EMP_CLUSTER")->getTables(),
              ClusterTableCntr{source->findTable(L"SCOTT", L"EMP_HIST")});
}

TEST(DatabaseCopyTest, roleIsCopiedByNameAndTypeAlone)
{
    ModelBuilder builder;
    builder.schema(L"R", Schema::kRole);
    // The role gets a table, an index and a trigger so that the empty lists checked in the copy
    // mean something.
    Table& roleTable = builder.table(L"R", L"RT", {L"ID"});
    builder.index(roleTable, L"RT_IX", {L"ID"});
    builder.tableTrigger(roleTable, L"RT_TRG");
    builder.schema(L"S");
    // An index of S on the role's table has no table to go to in the copy.
    Index* foreignIndex = builder.database().createIndex(L"S", L"S_ON_RT");
    foreignIndex->setIndexType(Index::kNormal);
    // The index belongs to schema S but hangs on a table of R. It follows its table and not its
    // owner, so it is missing from S in the copy.
    roleTable.addIndex(foreignIndex);

    const auto copy = builder.database().clone();
    Schema* role = copy->getSchema(L"R");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->getType(), Schema::kRole);
    EXPECT_TRUE(role->getTables().empty());
    EXPECT_TRUE(role->getIndexes().empty());
    EXPECT_TRUE(role->getTriggers().empty());
    EXPECT_TRUE(copy->getSchema(L"S")->getIndexes().empty());
}

TEST(DatabaseCopyTest, bitmapJoinIndexGivesTheCopyAnEmptyJoinedTable)
{
    ModelBuilder builder;
    builder.schema(L"S");
    Table& fact = builder.table(L"S", L"FACT", {L"ID", L"DIM_ID"});
    // The joined table is given by name only. The check after this shows that the source has no
    // such schema, so the one found later was made by the copy.
    builder.bitmapJoinIndex(fact, L"FACT_BJI", L"DIM_ID", QualifiedName(L"ELSEWHERE", L"DIM"), L"ID");
    ASSERT_EQ(builder.database().getSchema(L"ELSEWHERE"), nullptr);

    const auto copy = builder.database().clone();
    Table* joined = copy->findTable(L"ELSEWHERE", L"DIM");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->getColumnCount(), 0u);
    // The added schema is marked as referenced, which tells it apart from schemas that were copied
    // with their contents.
    EXPECT_EQ(copy->getSchema(L"ELSEWHERE")->getType(), Schema::kReferenced);
    EXPECT_EQ(copy->findIndex(L"S", L"FACT_BJI")->getTable(), copy->findTable(L"S", L"FACT"));
}

TEST(DatabaseCopyTest, eventTriggersFollowTheirTargetSchema)
{
    ModelBuilder builder;
    builder.schema(L"S");
    builder.schema(L"REF", Schema::kReferenced);
    // The first argument is the owner and the last the schema whose events fire the trigger. S
    // owns both triggers, but only ON_S also targets S.
    builder.schemaTrigger(L"S", L"ON_S", L"S");
    builder.schemaTrigger(L"S", L"ON_REF", L"REF");
    // A database trigger owned by S, in a source that has no SYS schema.
    Trigger* startup = builder.database().createTrigger(L"S", L"ON_DB");
    startup->setBaseObjectType(Trigger::kBaseDatabase);
    ASSERT_EQ(builder.database().getSchema(sql::SYS()), nullptr);

    const auto copy = builder.database().clone();
    Schema* s = copy->getSchema(L"S");
    // ON_REF is dropped although its owner is copied, because its target is only a referenced
    // schema.
    EXPECT_EQ(s->findTrigger(L"ON_REF"), nullptr);
    EXPECT_TRUE(copy->getSchema(L"REF")->getEventTriggers().empty());
    EXPECT_EQ(s->getEventTriggers(), SchemaEventTriggerCntr{s->findTrigger(L"ON_S")});
    // The database trigger stays owned by S but is listed among the event triggers of SYS, so the
    // copy creates SYS as a referenced schema to hold that list.
    Schema* sys = copy->getSchema(sql::SYS());
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getType(), Schema::kReferenced);
    ASSERT_NE(s->findTrigger(L"ON_DB"), nullptr);
    EXPECT_EQ(sys->getEventTriggers(), SchemaEventTriggerCntr{s->findTrigger(L"ON_DB")});
}

TEST(DatabaseCopyTest, foreignKeysWhoseKeyTheCopyLacksLoseTheirReference)
{
    ModelBuilder builder;
    builder.schema(L"R", Schema::kRole);
    builder.schema(L"S");
    Table& roleTable = builder.table(L"R", L"RT", {L"ID"});
    PrimaryKey& roleKey = builder.primaryKey(roleTable, L"RT_PK", {L"ID"});
    Table& parent = builder.table(L"S", L"P", {L"ID"});
    PrimaryKey& parentKey = builder.primaryKey(parent, L"P_PK", {L"ID"});
    Table& child = builder.table(L"S", L"C", {L"ID", L"P_ID", L"RT_ID"});
    // Three ways to end up without a key: the parent table is replaced further down, the key lies
    // in a role whose tables are not copied, or there was no key from the start.
    builder.foreignKey(child, L"C_P_FK", {L"P_ID"}, &parentKey);
    builder.foreignKey(child, L"C_RT_FK", {L"RT_ID"}, &roleKey);
    builder.foreignKey(child, L"C_NONE_FK", {L"ID"}, nullptr);
    // A second table P takes the entry; the first, with the key referenced, is no longer in the model.
    builder.table(L"S", L"P", {L"ID"});

    const auto copy = builder.database().clone();
    Table* copied = copy->findTable(L"S", L"C");
    // The constraints themselves must survive. Only their reference is cleared, and they belong to
    // the copied table.
    ASSERT_EQ(copied->getForeignKeys().size(), 3u);
    for (const ForeignKey* key : copied->getForeignKeys()) {
        SCOPED_TRACE(key->getName().toString());
        EXPECT_EQ(key->getReferencedKey(), nullptr);
        EXPECT_EQ(key->getTable(), copied);
    }
    // Clearing happens in the copy alone; the source key still points to the key of the replaced
    // table.
    EXPECT_EQ(child.findForeignKey(L"C_P_FK")->getReferencedKey(), &parentKey);
}

TEST(DatabaseCopyTest, foreignKeysAcrossSchemasLinkBothWaysInTheCopy)
{
    const auto source = testsupport::buildSampleModel();
    const auto copy = source->clone();
    PrimaryKey* locKey = copy->findTable(L"HR", L"LOC")->getPrimaryKey();
    ForeignKey* deptFk = copy->findTable(L"SCOTT", L"DEPT")->findForeignKey(L"DEPT_LOC_FK");
    ASSERT_NE(deptFk, nullptr);
    EXPECT_EQ(deptFk->getReferencedKey(), locKey);
    // The referenced key must list the copied foreign key. The source's list staying at one entry
    // shows that the copy did not register itself there as well.
    EXPECT_EQ(locKey->getRefByColl(), RefByColl{deptFk});
    EXPECT_EQ(source->findTable(L"HR", L"LOC")->getPrimaryKey()->getRefByColl().size(), 1u);
}

TEST(DatabaseCopyTest, materializedViewWithoutACopiedContainerPointsNowhere)
{
    ModelBuilder builder;
    builder.schema(L"R", Schema::kRole);
    builder.schema(L"S");
    Table& roleTable = builder.table(L"R", L"RT", {L"ID"});
    // The container lies in a role, so it has no counterpart in the copy. The link must then
    // become null and not keep the source's table.
    builder.database().createMatView(L"S", L"MV")->setContainerTable(&roleTable);

    const auto copy = builder.database().clone();
    EXPECT_EQ(copy->findMatView(L"S", L"MV")->getContainerTable(), nullptr);
}

// A sequence whose copy fails, to stop the copy half-way.
class FailingSequence : public SequenceImpl {
public:
    std::unique_ptr<Sequence> clone() const override { throw std::runtime_error("clone failed"); }
};

TEST(DatabaseCopyTest, aFailingCopyPassesTheErrorOnAndLeavesNothing)
{
    auto source = testsupport::buildSampleModel();
    auto failing = std::make_unique<FailingSequence>();
    failing->setQualifiedName(QualifiedName(L"SCOTT", L"ZZ_SEQ"));
    source->getSchema(L"SCOTT")->addSequence(failing.get());
    // Ownership is given up only after addSequence() has returned, so the sequence is still freed
    // if that call throws.
    failing.release();

    // The description taken before the attempt is the reference: a failed clone must leave the
    // source as it was, besides letting the original error through.
    const std::wstring before = describeModel(*source);
    EXPECT_THROW(source->clone(), std::runtime_error);
    EXPECT_EQ(describeModel(*source), before);
}

} // namespace
} // namespace orvo::schema
