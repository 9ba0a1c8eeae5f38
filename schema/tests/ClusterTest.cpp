/*
 * Exercises a cluster together with the tables and the index linked to it. Small helpers build
 * objects in schema APP, and the tests link them and then read both ends of the link to see that
 * they agree. Key columns pass into the ownership of the cluster, while tables and indexes stay
 * owned by the test, so either side may be destroyed first and the survivor has to be unlinked.
 * The clone test combines these rules: settings and columns are copied, links are not.
 */
#include "schema/Cluster.h"
#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "schema/CharacterDataType.h"
#include "schema/ClusterColumn.h"
#include "schema/Index.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

std::unique_ptr<Cluster> newCluster(const wchar_t* name = L"C_ORDERS")
{
    auto cluster = Cluster::create();
    cluster->setQualifiedName(QualifiedName(L"APP", name));
    return cluster;
}

void addKeyColumn(Cluster& cluster, const wchar_t* name)
{
    // Ownership moves in two steps, type into column and column into cluster. Each release() comes
    // after the call that takes the pointer, so if that call throws, the unique_ptr still frees
    // the object.
    auto type = std::make_unique<CharacterDataType>(1, 10, false);
    auto column = std::make_unique<ClusterColumn>(name, type.get());
    type.release();
    cluster.addColumn(column.get());
    column.release();
}

std::unique_ptr<Table> newTable(const wchar_t* name, std::unique_ptr<TableOrg> organization)
{
    auto table = Table::create();
    table->setQualifiedName(QualifiedName(L"APP", name));
    // A null organization is skipped and leaves the table without one, which the refusal test
    // needs for BARE_T.
    if (organization) {
        table->setOrganization(organization.get());
        organization.release();
    }
    return table;
}

std::unique_ptr<Table> clusteredTable(const wchar_t* name)
{
    return newTable(name, std::make_unique<TableOrgClustered>());
}

const TableOrgClustered& clusteredOrganization(const Table& table)
{
    // The cast is unchecked: call this just for tables whose current organization is a
    // TableOrgClustered, since a heap table or one without organization would give undefined
    // behaviour.
    return static_cast<const TableOrgClustered&>(*table.getOrganization());
}

std::unique_ptr<Index> newIndex(const wchar_t* name)
{
    auto index = Index::create();
    index->setQualifiedName(QualifiedName(L"APP", name));
    index->setIndexType(Index::kCluster);
    return index;
}

TEST(ClusterTest, newClusterHasTheDefaults)
{
    auto cluster = newCluster();
    EXPECT_EQ(cluster->getObjectType(), objtype::kCluster);
    EXPECT_EQ(cluster->getClusterType(), Cluster::kIndexCluster);
    EXPECT_STREQ(cluster->getClusterTypeName(), L"INDEX");
    EXPECT_EQ(cluster->getParallel(), ParallelSpec());
    // A default ParallelSpec means degree 1, not a null degree, unlike the key size and hash keys
    // below.
    EXPECT_EQ(cluster->getParallel().getDegree(), bdt::NInteger(1));
    EXPECT_TRUE(cluster->getKeySize().isNull());
    EXPECT_TRUE(cluster->getHashKeys().isNull());
    EXPECT_FALSE(cluster->isSingleTable());
    EXPECT_FALSE(cluster->isCache());
    EXPECT_EQ(cluster->getIndex(), nullptr);
    EXPECT_TRUE(cluster->getTables().empty());
    EXPECT_EQ(cluster->getColumnCount(), 0u);

    cluster->setClusterType(Cluster::kHashCluster);
    EXPECT_STREQ(cluster->getClusterTypeName(), L"HASH");
    // The setter takes a code outside the two named types without throwing; the name lookup then
    // falls back to UNKNOWN.
    cluster->setClusterType(2);
    EXPECT_STREQ(cluster->getClusterTypeName(), L"UNKNOWN");
}

TEST(ClusterTest, tablesThatAreNotClusteredAreRefused)
{
    auto cluster = newCluster();
    auto heap = newTable(L"HEAP_T", std::make_unique<TableOrgHeap>());
    auto bare = newTable(L"BARE_T", nullptr);
    // A table with a heap organization and a table with none have to fail with the same message.
    for (Table* table : {heap.get(), bare.get()}) {
        try {
            cluster->addTable(table);
            // FAIL() records the failure and returns from the test, so a call that does not throw
            // cannot slip past the catch block.
            FAIL() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "ClusterImpl::addTable(): cannot add a non-clustered table to a cluster!");
        }
    }
    EXPECT_TRUE(cluster->getTables().empty());
    // The refused table keeps its heap organization, type code 1.
    EXPECT_EQ(heap->getOrganizationType(), 1);
    // Null is ignored rather than refused: no exception, and the list stays empty.
    cluster->addTable(nullptr);
    EXPECT_TRUE(cluster->getTables().empty());
}

TEST(ClusterTest, clusteredTablesAreLinkedBothWays)
{
    auto cluster = newCluster();
    auto first = clusteredTable(L"ORDERS");
    auto second = clusteredTable(L"LINES");
    cluster->addTable(first.get());
    cluster->addTable(second.get());

    // Tables are listed in the order they were added.
    EXPECT_EQ(cluster->getTables(), (ClusterTableCntr{first.get(), second.get()}));
    EXPECT_EQ(clusteredOrganization(*first).getCluster(), cluster.get());
    EXPECT_EQ(clusteredOrganization(*first).getClusterName(), L"C_ORDERS");

    EXPECT_TRUE(cluster->removeTable(first.get()));
    EXPECT_EQ(clusteredOrganization(*first).getCluster(), nullptr);
    EXPECT_EQ(cluster->getTables(), (ClusterTableCntr{second.get()}));
    // The result tells whether the table was listed, so a second removal of the same table gives
    // false, as does null. Neither disturbs the link of the other table.
    EXPECT_FALSE(cluster->removeTable(first.get()));
    EXPECT_FALSE(cluster->removeTable(nullptr));
    EXPECT_EQ(clusteredOrganization(*second).getCluster(), cluster.get());
}

TEST(ClusterTest, destroyingEitherSideUnlinksTheOther)
{
    auto cluster = newCluster();
    auto kept = clusteredTable(L"KEPT");
    auto dropped = clusteredTable(L"DROPPED");
    auto reorganized = clusteredTable(L"REORGANIZED");
    cluster->addTable(kept.get());
    cluster->addTable(dropped.get());
    cluster->addTable(reorganized.get());

    dropped.reset();
    // The table takes over the raw pointer, as newTable() also relies on. Swapping the clustered
    // organization for a heap one has the same effect on the cluster as destroying the table: of
    // the three tables added, just KEPT remains listed.
    reorganized->setOrganization(new TableOrgHeap());
    EXPECT_EQ(cluster->getTables(), (ClusterTableCntr{kept.get()}));

    cluster.reset();
    EXPECT_EQ(clusteredOrganization(*kept).getCluster(), nullptr);
    // The cluster name is empty once the cluster is gone, so the organization keeps no name from
    // the broken link.
    EXPECT_TRUE(clusteredOrganization(*kept).getClusterName().empty());
}

TEST(ClusterTest, setIndexDetachesTheIndexHeldBefore)
{
    auto cluster = newCluster();
    auto first = newIndex(L"IX_A");
    auto second = newIndex(L"IX_B");
    cluster->setIndex(first.get());
    EXPECT_EQ(first->getTable(), cluster.get());
    EXPECT_EQ(first->getOwnerQualifiedName(nullptr), QualifiedName(L"APP", L"C_ORDERS"));

    // Replacing the index must clear the back link of the old one; otherwise IX_A would still name
    // the cluster as its table.
    cluster->setIndex(second.get());
    EXPECT_EQ(first->getTable(), nullptr);
    EXPECT_EQ(second->getTable(), cluster.get());
    EXPECT_EQ(cluster->getIndex(), second.get());

    // The index replaced earlier leaves the current one attached when it goes.
    first.reset();
    EXPECT_EQ(cluster->getIndex(), second.get());

    // The index is not owned by the cluster: it outlives it here and has its table pointer
    // cleared.
    cluster.reset();
    EXPECT_EQ(second->getTable(), nullptr);
}

TEST(ClusterTest, indexDestroyedFirstLeavesTheClusterWithoutIndex)
{
    auto cluster = newCluster();
    auto index = newIndex(L"IX_A");
    cluster->setIndex(index.get());
    index.reset();
    EXPECT_EQ(cluster->getIndex(), nullptr);
    // Setting null when there is no index must also work, as there is nothing to detach.
    cluster->setIndex(nullptr);
}

TEST(ClusterTest, cloneCopiesColumnsAndSettingsButNoLinks)
{
    auto cluster = newCluster();
    addKeyColumn(*cluster, L"ORDER_ID");
    addKeyColumn(*cluster, L"REGION");
    cluster->setClusterType(Cluster::kHashCluster);
    cluster->setKeySize(512);
    cluster->setSingleTable(true);
    cluster->setCache(true);
    cluster->setParallel(ParallelSpec(2, 1));
    cluster->setHashExpression(L"MOD(ORDER_ID, 101)");
    cluster->setHashKeys(dbi::Number(101));
    cluster->getSegmentAttributes().setTablespace(L"DATA");
    auto table = clusteredTable(L"ORDERS");
    cluster->addTable(table.get());
    auto index = newIndex(L"IX_A");
    cluster->setIndex(index.get());

    std::unique_ptr<Cluster> copy = cluster->clone();
    EXPECT_TRUE(copy->getTables().empty());
    EXPECT_EQ(copy->getIndex(), nullptr);
    // Cloning must not redirect the existing links: table and index still point to the original.
    EXPECT_EQ(clusteredOrganization(*table).getCluster(), cluster.get());
    EXPECT_EQ(index->getTable(), cluster.get());
    ASSERT_EQ(copy->getColumnCount(), 2u);
    EXPECT_NE(copy->getColumn(1), cluster->getColumn(1));
    // Read before the original is destroyed, because the comparison with the copy happens
    // afterwards.
    const std::wstring typeText = cluster->getColumn(1)->getDataTypeText();
    // Destroying the original first proves that the copy shares no column or data type with it; a
    // shared one would be gone by the checks below. It also lets the last two checks see the table
    // and the index unlinked.
    cluster.reset();

    EXPECT_EQ(copy->getColumnName(2), L"REGION");
    EXPECT_EQ(copy->getColumnID(L"REGION"), 2u);
    // Ids start at 1, which leaves 0 free to mean that no column has the name.
    EXPECT_EQ(copy->getColumnID(L"MISSING"), 0u);
    EXPECT_EQ(copy->getColumn(1)->getDataTypeText(), typeText);
    EXPECT_EQ(copy->getClusterType(), Cluster::kHashCluster);
    EXPECT_EQ(copy->getKeySize(), bdt::Long(512));
    EXPECT_TRUE(copy->isSingleTable());
    EXPECT_TRUE(copy->isCache());
    EXPECT_EQ(copy->getParallel(), ParallelSpec(2, 1));
    EXPECT_EQ(copy->getHashExpression(), L"MOD(ORDER_ID, 101)");
    EXPECT_EQ(copy->getHashKeys(), dbi::Number(101));
    EXPECT_EQ(copy->getSegmentAttributes().getTablespace(), L"DATA");
    EXPECT_EQ(clusteredOrganization(*table).getCluster(), nullptr);
    EXPECT_EQ(index->getTable(), nullptr);
}

TEST(ClusterTest, keyColumnsAreCheckedById)
{
    auto cluster = newCluster();
    addKeyColumn(*cluster, L"ORDER_ID");
    EXPECT_EQ(cluster->getColumn(1)->getObjectType(), objtype::kClusterColumn);
    // With one column, 1 is the sole valid id, so 0 and 2 test both edges of the range.
    EXPECT_THROW(cluster->getColumn(0), std::range_error);
    EXPECT_THROW(cluster->getColumn(2), std::range_error);

    test::RecordingVisitor visitor;
    cluster->accept(visitor);
    // accept() reports the cluster alone and the columns need acceptColumns(), hence exactly one
    // record from each of the two calls.
    cluster->acceptColumns(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitCluster", "visitClusterColumn"}));
}

} // namespace
} // namespace orvo::schema
