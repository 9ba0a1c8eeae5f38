/*
 * Checks the ways a table can be organised (heap, clustered, index, temporary, external and
 * nested) together with the object and XMLType table kinds. An organisation is built alone and
 * then handed to a table with setOrganization, after which it can resolve column names and indexes
 * through that table. Several tests clone an object and, in places, destroy the source to show
 * that the copy has its own parts. The cluster test follows a link between two objects that
 * neither owns, with either side destroyed first.
 */
#include "schema/Cluster.h"
#include "schema/IotOverflow.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/RelationalTable.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/XmlTypeTable.h"
#include "schema/tests/TableBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using namespace test;

TEST(TableOrgTest, codesNamesAndDefaults)
{
    // The order of the entries matters, as the loop below expects type code i + 1: HEAP is 1 and
    // NESTED is 6. The vector is filled with emplace_back because an initializer list cannot hand
    // over unique_ptr elements.
    const std::vector<std::pair<std::unique_ptr<TableOrg>, const wchar_t*>> kinds = [] {
        std::vector<std::pair<std::unique_ptr<TableOrg>, const wchar_t*>> v;
        v.emplace_back(std::make_unique<TableOrgHeap>(), L"HEAP");
        v.emplace_back(std::make_unique<TableOrgClustered>(), L"CLUSTERED");
        v.emplace_back(std::make_unique<TableOrgIot>(), L"INDEX");
        v.emplace_back(std::make_unique<TableOrgTemp>(), L"TEMP");
        v.emplace_back(std::make_unique<TableOrgExternal>(), L"EXTERNAL");
        v.emplace_back(std::make_unique<TableOrgNested>(), L"NESTED");
        return v;
    }();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].first->getTypeCode(), static_cast<int>(i) + 1);
        EXPECT_STREQ(kinds[i].first->getTypeName(), kinds[i].second);
        // Cloning through the base pointer must keep the concrete kind.
        EXPECT_EQ(kinds[i].first->clone()->getTypeCode(), static_cast<int>(i) + 1);
    }

    TableOrgHeap heap;
    EXPECT_FALSE(heap.isPartitioned());
    EXPECT_FALSE(heap.isMonitoring());
    EXPECT_TRUE(heap.hasRowMovement());
    EXPECT_TRUE(heap.isLogging());
    EXPECT_TRUE(heap.getCompression().isNull());
    EXPECT_FALSE(heap.isCached());
    EXPECT_EQ(heap.getParallel(), ParallelSpec(1, 1));
    EXPECT_EQ(heap.getPartitioning(), nullptr);
    // An untouched heap organisation holds the common default value and not a private copy of it.
    EXPECT_TRUE(heap.getSegmentAttributes().sharesWith(SegmentAttributes()));

    TableOrgTemp temp;
    EXPECT_TRUE(temp.getCompression().isNull());
    EXPECT_EQ(temp.getParallel(), ParallelSpec(1, 1));

    // Relational tables have code 0 and XMLType tables code 2; code 1 belongs to object tables.
    RelationalTable relational;
    EXPECT_EQ(relational.getType(), 0);
    EXPECT_STREQ(relational.getTypeName(), L"RELATIONAL");
    XmlTypeTable xml;
    EXPECT_EQ(xml.getType(), 2);
    EXPECT_STREQ(xml.getTypeName(), L"XMLTYPE");
}

TEST(TableOrgTest, iotThresholdAndIncludeColumnStoreNullForOutOfRangeValues)
{
    // The same given number goes to both setters, and the other two fields are what the getters
    // must return.
    struct Case {
        bdt::NInteger given;
        bdt::NInteger threshold;
        bdt::NInteger include;
    };
    // 0 separates the two setters: it is a valid threshold, but column numbers start at 1, so as
    // an include column it turns into null. A negative number turns into null in both.
    const Case cases[] = {
        {-1, bdt::NInteger(), bdt::NInteger()},
        {0, 0, bdt::NInteger()},
        {3, 3, 3},
        {bdt::NInteger(), bdt::NInteger(), bdt::NInteger()},
    };
    for (const Case& c : cases) {
        // Puts the given number into each failure message, since the loop has no other label.
        SCOPED_TRACE(c.given.raw());
        TableOrgIot iot;
        iot.setPctThreshold(c.given);
        iot.setIncludeColumn(c.given);
        EXPECT_EQ(iot.getPctThreshold(), c.threshold);
        EXPECT_EQ(iot.getIncludeColumn(), c.include);
    }
}

TEST(TableOrgTest, iotIncludeColumnNameAndPrimaryKeyIndexComeFromTheTable)
{
    auto table = makeTable(L"APP", L"IOT");
    addColumn(*table, L"K");
    addColumn(*table, L"V");
    auto owned = std::make_unique<TableOrgIot>();
    // Column 3 does not exist in the two-column table, so the name stays empty both without a
    // table and after attaching.
    owned->setIncludeColumn(3);
    EXPECT_TRUE(owned->getIncludeColumnName().empty()); // no table
    EXPECT_EQ(owned->getPrimaryKeyIndex(), nullptr);
    // The table takes ownership and the organisation learns its table here. The unique_ptr lets go
    // only afterwards, on the next line.
    table->setOrganization(owned.get());
    TableOrgIot* iot = owned.release();
    EXPECT_TRUE(iot->getIncludeColumnName().empty()); // beyond the two columns
    // The number counts columns from 1, so 2 is V.
    iot->setIncludeColumn(2);
    EXPECT_EQ(iot->getIncludeColumnName(), Identifier(L"V"));

    EXPECT_EQ(iot->getPrimaryKeyIndex(), nullptr);
    auto pk = std::make_unique<PrimaryKey>(nullptr, Identifier(L"PK"), false, 0, true, false, false);
    pk->addColumn(L"K");
    // The key refers to its index only by qualified name. Until an index of that name is in the
    // table, the organisation has nothing to return, which the next check shows.
    pk->setSupportingIndex(QualifiedName(L"APP", L"PK"));
    table->setPrimaryKey(pk.release());
    EXPECT_EQ(iot->getPrimaryKeyIndex(), nullptr);
    // The test keeps ownership of the index. It is declared after the table and so is destroyed
    // first, while the table it is linked to still exists.
    auto index = makeIndex(L"APP", L"PK", Index::kIotTop, true, {L"K"});
    table->addIndex(index.get());
    EXPECT_EQ(iot->getPrimaryKeyIndex(), index.get());
}

TEST(TableOrgTest, clonedIotTableKeepsItsOwnOverflowAndPartitioning)
{
    auto table = makeTable(L"APP", L"IOT");
    addColumn(*table, L"K");
    auto iot = std::make_unique<TableOrgIot>();
    auto overflow = std::make_unique<IotOverflow>();
    overflow->setSegmentName(L"OVF");
    overflow->setLogging(false);
    // The getter gives access to the overflow's own attributes, so the tablespace is written
    // straight into it.
    overflow->getSegmentAttributes().setTablespace(L"TS_OVF");
    iot->setOverflow(overflow.release());
    auto partitioning = std::make_unique<TablePartitioning>();
    // Partitioning type 2 is the one whose text is HASH, as checked at the end.
    partitioning->setPartitioningType(2);
    auto partition = std::make_unique<TablePartition>();
    partition->setName(L"P1");
    partitioning->addPartition(partition.release());
    iot->setPartitioning(partitioning.release());
    iot->setMapped(true);
    iot->setPctThreshold(20);
    table->setOrganization(iot.release());

    auto copy = table->clone();
    // The address is taken while the source still exists and is only compared later, never
    // followed. Both overflows were alive at the same time, so different addresses prove that they
    // are different objects.
    const IotOverflow* sourceOverflow = static_cast<const TableOrgIot*>(table->getOrganization())->getOverflow();
    // The source goes before the copy is read, so a part that the two shared would already be gone
    // in the checks below.
    table.reset();

    // The casts below are valid only for an index organisation, code 3, so a wrong code has to end
    // the test here.
    ASSERT_EQ(copy->getOrganizationType(), 3);
    const auto* copied = static_cast<const TableOrgIot*>(copy->getOrganization());
    // The cloned organisation must point to the new table and not to the one it was copied from.
    EXPECT_EQ(copied->getTable(), copy.get());
    ASSERT_NE(copied->getOverflow(), nullptr);
    EXPECT_NE(copied->getOverflow(), sourceOverflow);
    EXPECT_EQ(copied->getOverflow()->getSegmentName(), Identifier(L"OVF"));
    EXPECT_FALSE(copied->getOverflow()->isLogging());
    EXPECT_EQ(copied->getOverflow()->getSegmentAttributes().getTablespace(), Identifier(L"TS_OVF"));
    EXPECT_TRUE(copied->isMapped());
    EXPECT_EQ(copied->getPctThreshold(), 20);
    ASSERT_NE(copied->getPartitioning(), nullptr);
    EXPECT_STREQ(copied->getPartitioning()->getTypeText(), L"HASH");
    // Partitions are counted from 1.
    EXPECT_EQ(copied->getPartitioning()->getTablePartitioning(1)->getName(), Identifier(L"P1"));
}

TEST(TableOrgTest, clusterColumnsNeedTheTableAndItsColumns)
{
    // Without a table there are no columns to look the name up in, so even a plausible name is
    // refused.
    TableOrgClustered loose;
    EXPECT_THROW(
        {
            try {
                loose.addClusterColumn(0, L"A");
            } catch (const std::runtime_error& e) {
                // The message is checked inside, then the exception is thrown again so that
                // EXPECT_THROW can still check its type.
                EXPECT_STREQ(e.what(), "TableOrgClustered::addClusterColumn(): no associated table");
                throw;
            }
        },
        std::runtime_error);

    auto table = makeTable(L"APP", L"T");
    addColumn(*table, L"A");
    addColumn(*table, L"B");
    table->setOrganization(new TableOrgClustered());
    // The table owns the organisation now, so the test works with a borrowed pointer to it.
    auto* org = static_cast<TableOrgClustered*>(table->getOrganization());
    // Position 0 means the next free place: A becomes cluster column 1 and B becomes 2.
    org->addClusterColumn(0, L"A");
    org->addClusterColumn(0, L"B");
    EXPECT_EQ(org->getClusterColumnCount(), 2u);
    EXPECT_EQ(org->getClusterColumnName(2), Identifier(L"B"));

    auto other = makeTable(L"APP", L"U");
    addColumn(*other, L"A");
    addColumn(*other, L"B");
    other->setOrganization(new TableOrgClustered());
    auto* placed = static_cast<TableOrgClustered*>(other->getOrganization());
    placed->addClusterColumn(0, L"A");
    // Position 2 is given outright and is free, so the result is the same as appending. A second
    // column for that position is refused below.
    placed->addClusterColumn(2, L"B");
    EXPECT_EQ(placed->getClusterColumnName(2), Identifier(L"B"));
    EXPECT_THROW(placed->addClusterColumn(2, L"A"), std::runtime_error);
    try {
        // The table has only A and B. The name is checked against the table's columns, and the
        // message quotes both names.
        placed->addClusterColumn(0, L"C");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "TableOrgClustered::addClusterColumn(): column \"C\" is not valid for table \"APP\".\"U\"");
    }
    // Neither refused call may leave a column behind.
    EXPECT_EQ(placed->getClusterColumnCount(), 2u);
}

TEST(TableOrgTest, clusteredOrganisationAndClusterUnlinkWhicheverGoesFirst)
{
    auto cluster = Cluster::create();
    cluster->setQualifiedName(QualifiedName(L"APP", L"CL"));
    auto table = makeTable(L"APP", L"T");
    table->setOrganization(new TableOrgClustered());
    // The table needs its clustered organisation before this call, because the organisation holds
    // the link from which the cluster's name and owner are read.
    cluster->addTable(table.get());
    const auto* org = static_cast<const TableOrgClustered*>(table->getOrganization());
    EXPECT_EQ(org->getClusterName(), Identifier(L"CL"));
    EXPECT_EQ(org->getClusterOwner(), Identifier(L"APP"));
    // A clone starts without a cluster. Destroying it must therefore not remove the original
    // table, which is why the cluster is still expected to hold one.
    auto copy = org->clone();
    EXPECT_TRUE(static_cast<TableOrgClustered&>(*copy).getClusterName().empty());
    copy.reset();
    EXPECT_EQ(cluster->getTables().size(), 1u);

    // Replacing the organisation takes the table out of the cluster.
    table->setOrganization(new TableOrgHeap());
    EXPECT_TRUE(cluster->getTables().empty());

    table->setOrganization(new TableOrgClustered());
    cluster->addTable(table.get());
    // Deleting the table has to remove it from the cluster's list, which would otherwise keep a
    // dangling pointer.
    table.reset();
    EXPECT_TRUE(cluster->getTables().empty());

    auto kept = makeTable(L"APP", L"K");
    kept->setOrganization(new TableOrgClustered());
    cluster->addTable(kept.get());
    // Now the cluster goes first. The organisation must forget it, or reading the name below would
    // reach a deleted object.
    cluster.reset();
    EXPECT_TRUE(static_cast<const TableOrgClustered*>(kept->getOrganization())->getClusterName().empty());
}

TEST(TableOrgTest, externalLocationsAreZeroBasedAndCopied)
{
    TableOrgExternal external;
    external.setDriverTypeName(L"ORACLE_LOADER");
    external.addLocation(L"DATA_DIR", L"a.csv");
    // A location may lack a directory. The empty one must keep its place so that index 1 still
    // pairs it with b.csv.
    external.addLocation(Identifier(), L"b.csv");
    EXPECT_TRUE(external.getRejectLimit().isNull());
    auto copy = external.clone();
    const auto& copied = static_cast<const TableOrgExternal&>(*copy);
    ASSERT_EQ(copied.getLocationCount(), 2u);
    // Locations are counted from 0, unlike cluster columns and partitions, which start at 1.
    EXPECT_EQ(copied.getLocationDirectory(0), Identifier(L"DATA_DIR"));
    EXPECT_EQ(copied.getLocationSpec(0), L"a.csv");
    EXPECT_TRUE(copied.getLocationDirectory(1).empty());
    EXPECT_EQ(copied.getLocationSpec(1), L"b.csv");
    EXPECT_EQ(copied.getDriverTypeName(), Identifier(L"ORACLE_LOADER"));
}

TEST(TableOrgTest, objectAndXmlTypeOwnersGoThroughTheMapping)
{
    // The mapping is applied when an owner is read. The stored owner stays DEV, as the call
    // without a map shows.
    const IdentMap map{{Identifier(L"DEV"), Identifier(L"PROD")}};
    ObjectTable object;
    object.setObjectType(QualifiedName(L"DEV", L"PERSON_T"));
    object.setGeneratedObjectId(true);
    EXPECT_EQ(object.getObjectTypeOwner(&map), Identifier(L"PROD"));
    EXPECT_EQ(object.getObjectTypeOwner(), Identifier(L"DEV"));
    EXPECT_EQ(object.getObjectTypeName(), Identifier(L"PERSON_T"));
    // Only the owner goes through the mapping; the type name is returned as stored.
    EXPECT_EQ(object.getObjectTypeQualifiedName(&map), QualifiedName(L"PROD", L"PERSON_T"));
    auto copy = object.clone();
    EXPECT_TRUE(static_cast<const ObjectTable&>(*copy).isGeneratedObjectId());
    EXPECT_EQ(static_cast<const ObjectTable&>(*copy).getObjectTypeName(), Identifier(L"PERSON_T"));

    XmlTypeTable xml;
    xml.setXmlSchemaOwner(L"DEV");
    xml.setXmlSchemaUrl(L"http://example.com/s.xsd");
    EXPECT_EQ(xml.getXmlSchemaOwner(&map), Identifier(L"PROD"));
    // The temporary clone lives until the end of this statement, so its URL must be compared
    // within it.
    EXPECT_EQ(static_cast<const XmlTypeTable&>(*xml.clone()).getXmlSchemaUrl(), L"http://example.com/s.xsd");
}

} // namespace
} // namespace orvo::schema
