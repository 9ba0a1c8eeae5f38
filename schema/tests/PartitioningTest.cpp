/*
 * Checks the partitioning trees of tables and of LOB storage: defaults, code texts, access by
 * position, and cloning. Children are built in unique_ptrs and released into their parent, which
 * owns them from then on. Positions of partitions, subpartitions, templates and key columns start
 * at 1, and a position outside the list throws std::range_error with a fixed message. The clone
 * tests destroy the source before reading the copy, so a subtree shared between the two would show
 * up.
 */
#include "schema/Index.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "schema/LOBSubpartition.h"
#include "schema/SubpartTemplate.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "schema/tests/TableBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;

// Runs the action and returns the text of the range_error it throws. If nothing is thrown, the
// marker text is returned and the comparison fails with a readable message; other exception types
// pass through to the test framework.
template <typename Action> std::string rangeMessage(Action action)
{
    try {
        action();
    } catch (const std::range_error& e) {
        return e.what();
    }
    return "(no range error)";
}

TEST(PartitioningTest, methodAndCompressionTexts)
{
    // Codes 0 to 14 have names; -1 and 15 are the nearest codes outside and give UNKNOWN.
    const std::pair<int, const wchar_t*> methods[] = {{-1, L"UNKNOWN"},   {0, L"NONE"},       {5, L"REFERENCE"},
                                                      {7, L"RANGE-HASH"}, {14, L"LIST-LIST"}, {15, L"UNKNOWN"}};
    for (const auto& [code, text] : methods)
        EXPECT_STREQ(partitioningTypeText(code), text) << code;
    // Here -1 has a text of its own, UNSPECIFIED, which is not the same as 0, NONE.
    const std::pair<int, const wchar_t*> compressions[] = {
        {-1, L"UNSPECIFIED"}, {0, L"NONE"}, {2, L"OLTP"}, {6, L"ARCHIVE HIGH"}};
    for (const auto& [code, text] : compressions)
        EXPECT_STREQ(compressionTypeText(code), text) << code;
    // Code that walks the tables needs this closing null: it follows 15 method names, at indexes 0
    // to 14, and 7 compression names, at indexes 0 to 6.
    EXPECT_EQ(partitioningTypeNames()[15], nullptr);
    EXPECT_STREQ(partitioningTypeNames()[14], L"LIST-LIST");
    EXPECT_EQ(compressionTypeNames()[7], nullptr);
}

TEST(PartitioningTest, newPartitioningIsEmptyAndPositionsAreOneBased)
{
    TablePartitioning partitioning;
    EXPECT_EQ(partitioning.getType(), 0);
    EXPECT_STREQ(partitioning.getTypeText(), L"NONE");
    // A default compression of -1 means nothing was specified, so a new partitioning does not
    // claim NONE.
    EXPECT_EQ(partitioning.getDefaultCompression(), -1);
    EXPECT_STREQ(partitioning.getDefaultCompressionText(), L"UNSPECIFIED");
    EXPECT_TRUE(partitioning.getDefaultSubpartCount().isNull());
    EXPECT_TRUE(partitioning.getDefaultMaxSize().isNull());
    EXPECT_TRUE(partitioning.getValid().isNull());
    EXPECT_EQ(partitioning.getPartitionCount(), 0u);
    // With an empty list even position 1 is out of range. The whole message is compared, so its
    // wording is part of the contract.
    EXPECT_EQ(rangeMessage([&] { partitioning.getTablePartitioning(1); }),
              "TablePartitioning::getTablePartitioning(pos): 'pos' is out of range");
    EXPECT_EQ(rangeMessage([&] { partitioning.getSubpartTemplate(1); }),
              "TablePartitioning::getSubpartTemplate(pos): 'pos' is out of range");

    for (const wchar_t* name : {L"P1", L"P2", L"P3"}) {
        auto partition = std::make_unique<TablePartition>();
        partition->setName(name);
        // release() hands the raw pointer over. Passing get() instead would leave two owners and
        // delete the partition twice.
        partitioning.addPartition(partition.release());
    }
    // Position 1 gives P1 and position 3 gives P3, so partitions keep the order in which they were
    // added.
    for (unsigned pos = 1; pos <= 3; ++pos)
        EXPECT_EQ(partitioning.getTablePartitioning(pos)->getName(), Identifier(L"P" + std::to_wstring(pos)));
    // 0 and 4 are the positions just outside the valid range of 1 to 3.
    EXPECT_THROW(partitioning.getTablePartitioning(0), std::range_error);
    EXPECT_THROW(partitioning.getTablePartitioning(4), std::range_error);

    // A quoted, dotted path is one key column, not two: the count is 1, and the depth of 1
    // reflects the one level below ADDR.
    partitioning.addPartitionKeyColumn(L"\"ADDR\".\"ZIP\"");
    EXPECT_EQ(partitioning.getPartitionKeyColumnCount(), 1u);
    EXPECT_EQ(partitioning.getPartitionKeyColumn(1)->getDepth(), 1);
    EXPECT_THROW(partitioning.getSubpartitionKeyColumn(1), std::range_error);

    TablePartition partition;
    EXPECT_TRUE(partition.getComposite().raw() == 0);
    EXPECT_EQ(rangeMessage([&] { partition.getTableSubpartitioning(1); }),
              "TableSubpartitioning::getTableSubpartitioning(pos): 'pos' is out of range");
}

TEST(PartitioningTest, copiedPartitioningIsADeepTree)
{
    auto source = std::make_unique<TablePartitioning>();
    // Method 7 is RANGE-HASH, the text read from the copy later on.
    source->setPartitioningType(7);
    source->setInterval(L"NUMTOYMINTERVAL(1,'MONTH')");
    source->addPartitionKeyColumn(L"D");
    source->addSubpartitionKeyColumn(L"ID");
    source->getSegmentAttributes().setTablespace(L"TS_DEFAULT");
    auto composite = std::make_unique<TablePartition>();
    composite->setName(L"P1");
    composite->setComposite(true);
    composite->setCompression(2);
    composite->setHighValue(L"MAXVALUE");
    for (const wchar_t* name : {L"SP1", L"SP2"}) {
        auto subpartition = std::make_unique<TableSubpartition>();
        subpartition->setName(name);
        subpartition->setCompression(1);
        composite->addSubpartition(subpartition.release());
    }
    // The address has to be saved now, because release() on the next line empties the unique_ptr.
    const TablePartition* sourcePartition = composite.get();
    source->addPartition(composite.release());
    // A null partition is stored as an entry of its own. It must survive cloning, so clone has to
    // test for null before it copies a child.
    source->addPartition(nullptr);
    auto subpartTemplate = std::make_unique<SubpartTemplate>();
    subpartTemplate->setName(L"T1");
    subpartTemplate->setTablespace(L"TS_T");
    source->addSubpartTemplate(subpartTemplate.release());

    auto copy = source->clone();
    // Fetched while the source is still alive, since reading through sourcePartition after the
    // reset would touch freed memory. Afterwards both pointers serve as addresses to compare and
    // are not followed.
    const TableSubpartition* sourceSub = sourcePartition->getTableSubpartitioning(2);
    source.reset();

    EXPECT_STREQ(copy->getTypeText(), L"RANGE-HASH");
    EXPECT_EQ(copy->getInterval(), L"NUMTOYMINTERVAL(1,'MONTH')");
    EXPECT_EQ(copy->getSubpartitionKeyColumn(1)->getName(), Identifier(L"ID"));
    EXPECT_EQ(copy->getSegmentAttributes().getTablespace(), Identifier(L"TS_DEFAULT"));
    // The count includes the null entry, which stays at position 2. ASSERT stops the test here,
    // before positions are read from a list of the wrong size.
    ASSERT_EQ(copy->getPartitionCount(), 2u);
    EXPECT_EQ(copy->getTablePartitioning(2), nullptr);
    const TablePartition* partition = copy->getTablePartitioning(1);
    // The copy was made while the source still existed, so its nodes cannot have reused the
    // source's addresses. Different addresses therefore prove that the partition was really
    // copied.
    EXPECT_NE(partition, sourcePartition);
    EXPECT_EQ(partition->getName(), Identifier(L"P1"));
    EXPECT_STREQ(partition->getCompressionText(), L"OLTP");
    EXPECT_EQ(partition->getHighValue(), L"MAXVALUE");
    EXPECT_TRUE(partition->getComposite().isTrue());
    ASSERT_EQ(partition->getSubpartitionCount(), 2u);
    // The same check one level down: subpartitions are copied too, not shared.
    EXPECT_NE(partition->getTableSubpartitioning(2), sourceSub);
    EXPECT_EQ(partition->getTableSubpartitioning(2)->getName(), Identifier(L"SP2"));
    EXPECT_STREQ(partition->getTableSubpartitioning(2)->getCompressionText(), L"BASIC");
    ASSERT_EQ(copy->getSubpartTemplateCount(), 1u);
    EXPECT_EQ(copy->getSubpartTemplate(1)->getTablespace(), Identifier(L"TS_T"));
}

TEST(LobStorageTest, defaultsAndNameSegments)
{
    // A new storage starts with definite values for logging and in-row, but the version percentage
    // is null, and there is no index or partitioning.
    LOBStorage storage;
    EXPECT_TRUE(storage.isGeneratedName());
    EXPECT_EQ(storage.getChunk(), 0);
    EXPECT_STREQ(storage.getCacheText(), L"UNDEFINED");
    EXPECT_TRUE(storage.isLogging());
    EXPECT_TRUE(storage.isInRow());
    EXPECT_TRUE(storage.getPctVersion().isNull());
    EXPECT_EQ(storage.getIndex(), nullptr);
    EXPECT_EQ(storage.getLobPartitioning(), nullptr);

    storage.setColumnName(L"DOC");
    EXPECT_EQ(storage.getNameSegmentCount(), 1);
    // Name segments count from 0, unlike the partition positions, which count from 1.
    EXPECT_EQ(storage.getNameSegment(0), Identifier(L"DOC"));
    // Setting the name again replaces the old segments, so the count is 2 and not 3. The quotes
    // mark the parts and do not appear in the joined text ADDR.PHOTO.
    storage.setColumnName(L"\"ADDR\".\"PHOTO\"");
    EXPECT_EQ(storage.getNameSegmentCount(), 2);
    EXPECT_EQ(storage.getNameSegment(1), Identifier(L"PHOTO"));
    EXPECT_EQ(storage.getColumnNameText(), L"ADDR.PHOTO");

    // Cache modes run from 1 to 4, yet the name table has its closing null at index 4, so a mode
    // must not be used directly as an index into that table.
    const std::pair<int, const wchar_t*> modes[] = {
        {1, L"NOT CACHED"}, {2, L"CACHED"}, {3, L"CACHE READS"}, {4, L"UNDEFINED"}};
    for (const auto& [mode, text] : modes) {
        storage.setCacheType(mode);
        EXPECT_STREQ(storage.getCacheText(), text);
    }
    EXPECT_EQ(lobCacheTypeNames()[4], nullptr);

    // A LOB partition starts with composite known to be false, while in-row and logging are null.
    // Null leaves them undecided, where the storage itself starts with true for both.
    LOBPartition partition;
    EXPECT_FALSE(partition.getComposite().isNull());
    EXPECT_FALSE(partition.getComposite().isTrue());
    EXPECT_TRUE(partition.getInRow().isNull());
    EXPECT_TRUE(partition.getLogging().isNull());
}

TEST(LobStorageTest, copyIsAnIndependentTree)
{
    auto source = std::make_unique<LOBStorage>();
    source->setColumnName(L"DOC");
    source->setSegmentName(L"SYS_LOB01");
    source->setChunk(8192);
    source->setRetention(900);
    // The storage takes over the index, so a clone needs an index of its own; otherwise the copy
    // would point at freed memory once the source is gone.
    source->setIndex(test::makeIndex(L"APP", L"SYS_IL01", Index::kLob, true, {}).release());
    auto partitioning = std::make_unique<LOBPartitioning>();
    partitioning->setCacheMode(2);
    // Builds two partitions with three subpartitions each, named P1_S1 to P2_S3. The names encode
    // the path, so a child copied to the wrong parent or place is noticed.
    for (const wchar_t* name : {L"P1", L"P2"}) {
        auto partition = std::make_unique<LOBPartition>();
        partition->setName(name);
        for (int i = 1; i <= 3; ++i) {
            auto subpartition = std::make_unique<LOBSubpartition>();
            subpartition->setName(std::wstring(name) + L"_S" + std::to_wstring(i));
            partition->addLobSubpartition(subpartition.release());
        }
        partitioning->addLobPartition(partition.release());
    }
    auto lobTemplate = std::make_unique<LOBPartitionTemplate>();
    lobTemplate->setName(L"S1");
    partitioning->addLobPartitionTemplate(lobTemplate.release());
    source->setLobPartitioning(partitioning.release());

    auto copy = source->clone();
    // Addresses are taken after cloning but before the reset, for the comparisons below.
    const Index* sourceIndex = source->getIndex();
    const LOBPartitioning* sourcePartitioning = source->getLobPartitioning();
    source.reset();

    EXPECT_EQ(copy->getSegmentName(), Identifier(L"SYS_LOB01"));
    EXPECT_EQ(copy->getChunk(), 8192);
    EXPECT_EQ(copy->getRetention(), 900);
    // The pointer is checked with ASSERT because the name is read through it two lines later.
    ASSERT_NE(copy->getIndex(), nullptr);
    EXPECT_NE(copy->getIndex(), sourceIndex);
    EXPECT_EQ(copy->getIndex()->getName(), Identifier(L"SYS_IL01"));
    const LOBPartitioning* copied = copy->getLobPartitioning();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, sourcePartitioning);
    EXPECT_STREQ(copied->getCacheText(), L"CACHED");
    ASSERT_EQ(copied->getLobPartitionCount(), 2u);
    // Partition 2 and then subpartition 3 lead to P2_S3, the last leaf, which shows that both
    // levels kept their order.
    EXPECT_EQ(copied->getLobPartition(2)->getLobSubpartition(3)->getName(), Identifier(L"P2_S3"));
    EXPECT_EQ(copied->getLobPartitionTemplate(1)->getName(), Identifier(L"S1"));

    // Tests both ends for two partitions: 0 lies below the range and 3 above it.
    EXPECT_EQ(rangeMessage([&] { copied->getLobPartition(0); }),
              "LOBPartitioning::getLobPartition(pos): 'pos' is out of range");
    EXPECT_EQ(rangeMessage([&] { copied->getLobPartition(3); }),
              "LOBPartitioning::getLobPartition(pos): 'pos' is out of range");
    // There is one template, so 2 is the first position past the end; in the same way, 4 lies past
    // the three subpartitions below.
    EXPECT_EQ(rangeMessage([&] { copied->getLobPartitionTemplate(2); }),
              "LOBPartitioning::getLobPartitionTemplate(pos): 'pos' is out of range");
    EXPECT_EQ(rangeMessage([&] { copied->getLobPartition(1)->getLobSubpartition(4); }),
              "LOBPartition::getLobSubpartition(pos): 'pos' is out of range");
}

} // namespace
} // namespace orvo::schema
