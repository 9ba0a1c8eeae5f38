/*
 * Tests the partitioning description of an index: its codes, its lists of partitions,
 * subpartitions and key columns, and its cloning. An IndexPartitioning owns its IndexPartition
 * objects, and each of these owns its IndexSubpartition objects; they are handed over as raw
 * pointers. Codes are kept as numbers and turned into text on reading, with UNKNOWN for a number
 * that has no entry. Positions count from 1, and one outside the list raises std::range_error.
 */
#include "schema/IndexPartitioning.h"
#include "schema/IndexPartition.h"
#include "schema/IndexSubpartition.h"
#include "schema/NestedColumnNameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;

// Runs the call and answers the message of the range_error it throws. The fallback text equals
// none of the expected messages, so a call that does not throw fails the comparison. Exceptions of
// other types are not caught and fail the test on their own.
template <typename Call> std::string rangeErrorOf(Call call)
{
    try {
        call();
    } catch (const std::range_error& error) {
        return error.what();
    }
    return "no range_error";
}

TEST(IndexPartitioningTest, newPartitioningAndPartitionHaveTheDefaults)
{
    IndexPartitioning partitioning;
    // The default texts here and for the partition below are those of code 0 in the next test's
    // table: UNKNOWN for the type, NONE for subtype and alignment, GLOBAL for locality and NOT
    // APPLICABLE for the status.
    EXPECT_STREQ(partitioning.getPartitioningTypeText(), L"UNKNOWN");
    EXPECT_STREQ(partitioning.getSubpartitioningTypeText(), L"NONE");
    EXPECT_STREQ(partitioning.getLocalityText(), L"GLOBAL");
    EXPECT_STREQ(partitioning.getAlignmentText(), L"NONE");
    // Null means that nothing was set and is kept apart from a real value such as 0 or false.
    EXPECT_TRUE(partitioning.getDefaultSubpartitionCount().isNull());
    EXPECT_TRUE(partitioning.getLogging().isNull());
    EXPECT_EQ(partitioning.getPartitionCount(), 0u);
    EXPECT_EQ(partitioning.getPartitionKeyCount(), 0u);

    IndexPartition partition;
    EXPECT_STREQ(partition.getStatusText(), L"NOT APPLICABLE");
    EXPECT_FALSE(partition.isGenerated());
    // The composite flag starts as a definite false, while compression and logging of the same
    // partition start as null.
    EXPECT_EQ(partition.getComposite(), bdt::Boolean(false));
    EXPECT_TRUE(partition.getCompression().isNull());
    EXPECT_TRUE(partition.getLogging().isNull());

    IndexSubpartition subpartition;
    EXPECT_TRUE(subpartition.getUsable().isNull());
    EXPECT_FALSE(subpartition.isGenerated());
}

TEST(IndexPartitioningTest, codeTextsFollowTheTables)
{
    // One row holds the texts that a single number yields in five separate code tables.
    struct Case {
        int code;
        const wchar_t* type;
        const wchar_t* subtype;
        const wchar_t* locality;
        const wchar_t* alignment;
        const wchar_t* status;
    };
    // The same number means different things per column: 1 is RANGE as a type but HASH as a
    // subtype, and 3 is SYSTEM as a type but LIST as a subtype. The rows for -1 and 5 lie outside
    // all five tables and check both ends.
    const Case cases[] = {
        {-1, L"UNKNOWN", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN"},
        {0, L"UNKNOWN", L"NONE", L"GLOBAL", L"NONE", L"NOT APPLICABLE"},
        {1, L"RANGE", L"HASH", L"LOCAL", L"NON-PREFIXED", L"USABLE"},
        {2, L"HASH", L"SYSTEM", L"UNKNOWN", L"PREFIXED", L"IN PROGRESS"},
        {3, L"SYSTEM", L"LIST", L"UNKNOWN", L"UNKNOWN", L"UNUSABLE"},
        {4, L"LIST", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN"},
        {5, L"UNKNOWN", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN", L"UNKNOWN"},
    };
    // New objects for each row keep a code from the previous row from hiding a setter that does
    // nothing.
    for (const Case& c : cases) {
        IndexPartitioning partitioning;
        partitioning.setPartitioningType(c.code);
        partitioning.setSubpartitioningType(c.code);
        partitioning.setLocality(c.code);
        partitioning.setAlignment(c.code);
        IndexPartition partition;
        partition.setStatus(c.code);
        EXPECT_STREQ(partitioning.getPartitioningTypeText(), c.type) << c.code;
        EXPECT_STREQ(partitioning.getSubpartitioningTypeText(), c.subtype) << c.code;
        EXPECT_STREQ(partitioning.getLocalityText(), c.locality) << c.code;
        EXPECT_STREQ(partitioning.getAlignmentText(), c.alignment) << c.code;
        EXPECT_STREQ(partition.getStatusText(), c.status) << c.code;
    }
}

TEST(IndexPartitioningTest, positionsAreOneBasedAndCheckedWithThePartsMessages)
{
    IndexPartitioning partitioning;
    auto first = std::make_unique<IndexPartition>();
    first->setName(L"P1");
    partitioning.addPartition(first.release());
    auto second = std::make_unique<IndexPartition>();
    second->setName(L"P2");
    // P2 gets exactly one subpartition, so position 1 is valid there and 2 is the first one past
    // the end.
    second->addIndexSubpartition(new IndexSubpartition());
    partitioning.addPartition(second.release());

    EXPECT_EQ(partitioning.getIndexPartitioning(1)->getName(), L"P1");
    EXPECT_EQ(partitioning.getIndexPartitioning(2)->getName(), L"P2");
    const std::string partitionMessage = "IndexPartitioning::getIndexPartitioning(pos): 'pos' is out of range";
    // With two partitions the valid positions are 1 and 2, so 0 and 3 are the nearest values
    // outside. Position 0 must be caught before it is turned into a zero-based index.
    EXPECT_EQ(rangeErrorOf([&] { partitioning.getIndexPartitioning(0); }), partitionMessage);
    EXPECT_EQ(rangeErrorOf([&] { partitioning.getIndexPartitioning(3); }), partitionMessage);

    const IndexPartition& partition = *partitioning.getIndexPartitioning(2);
    EXPECT_NE(partition.getIndexSubpartition(1), nullptr);
    // The subpartition check has its own text, which names
    // IndexSubpartitioning::getIndexSubpartitioning although the call is getIndexSubpartition. The
    // comparison is exact, so the wording has to stay as it is.
    const std::string subpartitionMessage = "IndexSubpartitioning::getIndexSubpartitioning(pos): 'pos' is out of range";
    EXPECT_EQ(rangeErrorOf([&] { partition.getIndexSubpartition(0); }), subpartitionMessage);
    EXPECT_EQ(rangeErrorOf([&] { partition.getIndexSubpartition(2); }), subpartitionMessage);
}

TEST(IndexPartitioningTest, keyColumnsAreAddedFromObjectsAndFromText)
{
    IndexPartitioning partitioning;
    auto column = std::make_unique<NestedColumnNameObject>(L"REGION");
    // The unique_ptr is passed as an lvalue and emptied by the call once the column has been taken
    // over, as the next check shows.
    partitioning.addPartitioningKeyColumn(column);
    EXPECT_EQ(column, nullptr);
    // The text form is parsed: a quoted, dotted name becomes one key column with a nested part,
    // and getSqlText gives the quoted spelling back.
    partitioning.addPartitioningKeyColumn(L"\"ADDR\".\"ZIP\"");
    partitioning.addSubpartitioningKeyColumn(L"ID");

    ASSERT_EQ(partitioning.getPartitionKeyCount(), 2u);
    EXPECT_EQ(partitioning.getPartitioningKeyColumn(1)->getName(), L"REGION");
    EXPECT_EQ(partitioning.getPartitioningKeyColumn(2)->getSqlText(), L"\"ADDR\".\"ZIP\"");
    // Partition keys and subpartition keys are separate lists with their own counts and positions,
    // so ID is number 1 here although two partition keys exist.
    EXPECT_EQ(partitioning.getSubpartitionKeyCount(), 1u);
    EXPECT_EQ(partitioning.getSubpartitioningKeyColumn(1)->getName(), L"ID");
    EXPECT_THROW(partitioning.getPartitioningKeyColumn(3), std::range_error);

    // A key column whose ID is taken stays with the caller.
    auto taken = std::make_unique<NestedColumnNameObject>(1, L"OTHER");
    // REGION, the first column added, already holds ID 1. The clash raises a runtime_error, and
    // the column must not be moved out of taken before that check.
    EXPECT_THROW(partitioning.addPartitioningKeyColumn(taken), std::runtime_error);
    EXPECT_NE(taken, nullptr);
}

// Fills a partitioning with values on all three levels, clones it, destroys the source and then
// reads the values back from the clone.
TEST(IndexPartitioningTest, cloneIsDeepAndOutlivesItsSource)
{
    auto source = std::make_unique<IndexPartitioning>();
    source->setPartitioningType(IndexPartitioning::kTypeRange);
    source->setSubpartitioningType(IndexPartitioning::kSubtypeList);
    source->setLocality(IndexPartitioning::kLocal);
    source->setAlignment(IndexPartitioning::kAlignPrefixed);
    source->setDefaultSubpartitionCount(3);
    source->setParameters(L"defaults");
    source->setLogging(true);
    source->getSegmentAttributes().setTablespace(L"IDX");
    source->addPartitioningKeyColumn(L"REGION");
    // Names and values are built from the loop counters so that each object can be recognised: p =
    // 2 gives P2, the high value '20' and the parameters pp2, and its third subpartition is P2_S3
    // with the high value 'v3'.
    for (int p = 1; p <= 2; ++p) {
        auto partition = std::make_unique<IndexPartition>();
        partition->setName(L"P" + std::to_wstring(p));
        partition->setHighValue(L"'" + std::to_wstring(p * 10) + L"'");
        partition->setParameters(L"pp" + std::to_wstring(p));
        partition->setStatus(IndexPartition::kStatusUsable);
        partition->setComposite(true);
        for (int s = 1; s <= 3; ++s) {
            auto subpartition = std::make_unique<IndexSubpartition>();
            subpartition->setName(L"P" + std::to_wstring(p) + L"_S" + std::to_wstring(s));
            subpartition->setHighValue(L"'v" + std::to_wstring(s) + L"'");
            // Only the second subpartition is marked unusable, so the copy has to carry the flag
            // per subpartition and not one value for them all.
            subpartition->setUsable(s != 2);
            partition->addIndexSubpartition(subpartition.release());
        }
        source->addPartition(partition.release());
    }
    // A null partition is accepted and takes position 3. The clone must keep the empty place,
    // which gives a count of 3, and must not try to copy an object there.
    source->addPartition(nullptr);

    std::unique_ptr<IndexPartitioning> copy = source->clone();
    ASSERT_EQ(copy->getPartitionCount(), 3u);
    EXPECT_EQ(copy->getIndexPartitioning(3), nullptr);
    // Addresses are compared while both trees are alive. Partitions and subpartitions must all be
    // new objects, since a shared one would be deleted by both owners.
    for (unsigned p = 1; p <= 2; ++p) {
        const IndexPartition* original = source->getIndexPartitioning(p);
        const IndexPartition* copied = copy->getIndexPartitioning(p);
        EXPECT_NE(copied, original);
        ASSERT_EQ(copied->getSubpartitionCount(), 3u);
        for (unsigned s = 1; s <= 3; ++s)
            EXPECT_NE(copied->getIndexSubpartition(s), original->getIndexSubpartition(s));
    }
    // From here on only the copy exists, so a pointer it still shared with the source would now
    // lead to freed memory.
    source.reset();

    EXPECT_STREQ(copy->getPartitioningTypeText(), L"RANGE");
    EXPECT_STREQ(copy->getSubpartitioningTypeText(), L"LIST");
    EXPECT_STREQ(copy->getLocalityText(), L"LOCAL");
    EXPECT_STREQ(copy->getAlignmentText(), L"PREFIXED");
    EXPECT_EQ(copy->getDefaultSubpartitionCount(), bdt::Long(3));
    EXPECT_EQ(copy->getParameters(), L"defaults");
    EXPECT_EQ(copy->getLogging(), bdt::Boolean(true));
    EXPECT_EQ(copy->getSegmentAttributes().getTablespace(), L"IDX");
    EXPECT_EQ(copy->getPartitioningKeyColumn(1)->getName(), L"REGION");
    const IndexPartition* second = copy->getIndexPartitioning(2);
    EXPECT_EQ(second->getName(), L"P2");
    EXPECT_EQ(second->getHighValue(), L"'20'");
    EXPECT_EQ(second->getParameters(), L"pp2");
    EXPECT_STREQ(second->getStatusText(), L"USABLE");
    EXPECT_EQ(second->getComposite(), bdt::Boolean(true));
    EXPECT_EQ(second->getIndexSubpartition(3)->getName(), L"P2_S3");
    EXPECT_EQ(second->getIndexSubpartition(3)->getHighValue(), L"'v3'");
    EXPECT_EQ(second->getIndexSubpartition(2)->getUsable(), bdt::Boolean(false));
}

} // namespace
} // namespace orvo::schema
