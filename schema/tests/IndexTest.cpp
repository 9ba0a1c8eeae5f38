/*
 * Tests an Index by itself and in its link with a Table. The table lists its indexes without
 * owning them and the index points back to the table, so whichever is destroyed first has to
 * remove itself from the other. Columns are addressed by an ID that starts at 1 and throw when it
 * is wrong, while join conditions count from 0 and answer empty values. Owner names are stored as
 * given and pass through an optional IdentMap only when read; a null map leaves them unchanged.
 */
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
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

// The default owner APP matches that of newTable, so tests that join the two need no names. The
// caller owns the returned index.
std::unique_ptr<Index> newIndex(const wchar_t* owner = L"APP", const wchar_t* name = L"IX")
{
    auto index = Index::create();
    index->setQualifiedName(QualifiedName(owner, name));
    return index;
}

std::unique_ptr<Table> newTable(const wchar_t* owner = L"APP", const wchar_t* name = L"ORDERS")
{
    auto table = Table::create();
    table->setQualifiedName(QualifiedName(owner, name));
    return table;
}

TEST(IndexTest, newIndexHasTheDefaults)
{
    auto index = newIndex();
    EXPECT_EQ(index->getObjectType(), objtype::kIndex);
    EXPECT_EQ(index->getIndexType(), Index::kUnknown);
    EXPECT_STREQ(index->getIndexTypeName(), L"UNKNOWN");
    EXPECT_FALSE(index->isUnique());
    // Logging and validity start as true, all other flags checked here as false. The clone test
    // relies on this when it picks values that differ from the defaults.
    EXPECT_TRUE(index->isLogging());
    EXPECT_TRUE(index->isValid());
    EXPECT_FALSE(index->isReversed());
    EXPECT_FALSE(index->isPartitioned());
    EXPECT_FALSE(index->isTemporary());
    EXPECT_FALSE(index->isGenerated());
    EXPECT_FALSE(index->isSecondary());
    EXPECT_FALSE(index->isMonitoring());
    EXPECT_FALSE(index->isAnalyzed());
    // The default parallel setting equals a default ParallelSpec, which the next two checks spell
    // out as degree 1 and instances 1.
    EXPECT_EQ(index->getParallel(), ParallelSpec());
    EXPECT_EQ(index->getParallel().getDegree(), bdt::NInteger(1));
    EXPECT_EQ(index->getParallel().getInstances(), bdt::NInteger(1));
    EXPECT_TRUE(index->getPrefixLength().isNull());
    EXPECT_EQ(index->getPartitioning(), nullptr);
    EXPECT_EQ(index->getColumnCount(), 0u);
    EXPECT_EQ(index->getJoinConditionCount(), 0u);
    EXPECT_EQ(index->getTable(), nullptr);
    // An index that is not attached to a table answers empty names here and does not follow the
    // null table pointer.
    EXPECT_TRUE(index->getTableOwner(nullptr).empty());
    EXPECT_TRUE(index->getTableName().empty());
    EXPECT_EQ(index->getOwnerQualifiedName(nullptr), QualifiedName());
    EXPECT_FALSE(index->isFunctionBased());
    EXPECT_FALSE(index->hasDescendingColumns());
}

TEST(IndexTest, kindTextsFollowTheTable)
{
    // Holds the expected texts for the codes -1 to 11, shifted by one so that -1 lands at position
    // 0: code 1 reads texts[2], NORMAL, and code 10 reads texts[11], BITMAP JOIN. The first and
    // the last entry cover the codes just outside the table.
    const wchar_t* const texts[] = {L"UNKNOWN",   L"UNKNOWN",      L"NORMAL",    L"BITMAP", L"CLUSTER",
                                    L"IOT - TOP", L"IOT - NESTED", L"SECONDARY", L"ANSI",   L"LOB",
                                    L"DOMAIN",    L"BITMAP JOIN",  L"UNKNOWN"};
    auto index = newIndex();
    for (int code = -1; code <= 11; ++code) {
        index->setIndexType(code);
        EXPECT_STREQ(index->getIndexTypeName(), texts[code + 1]) << code;
    }
    const wchar_t* const* names = Index::getIndexTypeNames();
    int count = 0;
    // The name array ends with a null pointer, which callers rely on to find its end. Eleven names
    // make up the codes 0 to 10.
    while (names[count])
        ++count;
    EXPECT_EQ(count, 11);
    EXPECT_STREQ(names[Index::kBitmapJoin], L"BITMAP JOIN");
}

TEST(IndexTest, onlyUniquenessOneIsUnique)
{
    auto index = newIndex();
    // Only the value 1 means unique; other nonzero values such as 2 and 255 do not, so the test
    // must not be reduced to "not zero".
    const std::pair<std::uint8_t, bool> cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    for (const auto& [value, unique] : cases) {
        index->setUniqueness(value);
        EXPECT_EQ(index->isUnique(), unique) << int(value);
    }
}

TEST(IndexTest, expressionAndDescendingColumnsAreCounted)
{
    auto plain = newIndex();
    // An ID of 0 asks for the next free position, so two columns can be added with it without a
    // clash.
    plain->addColumn(0, L"A", false, QualifiedName());
    plain->addColumn(0, L"B", false, QualifiedName());
    EXPECT_FALSE(plain->isFunctionBased());
    EXPECT_FALSE(plain->hasDescendingColumns());

    auto mixed = newIndex();
    mixed->addColumn(1, L"A", true, QualifiedName());
    mixed->addColumn(2, L"SYS_NC00003$", false, QualifiedName());
    // The expression is attached to an existing column by its ID. It makes the index function
    // based, while the descending flag of the first column is counted separately.
    mixed->setColumnExpression(2, L"UPPER(B)");
    EXPECT_TRUE(mixed->isFunctionBased());
    EXPECT_TRUE(mixed->hasDescendingColumns());
    EXPECT_EQ(mixed->getColumn(2)->getExpression(), L"UPPER(B)");

    // A column added after a query counts too.
    plain->addColumn(0, L"C", true, QualifiedName());
    // Both questions were already answered false for this index, so an answer remembered from then
    // must not survive the added column. Only the descending answer changes, as the new column has
    // no expression.
    EXPECT_TRUE(plain->hasDescendingColumns());
    EXPECT_FALSE(plain->isFunctionBased());
}

TEST(IndexTest, columnsAreParsedPlacedAndCheckedById)
{
    auto index = newIndex();
    // The IDs arrive as 2 and then 1, and the lookups below go by ID and not by the order of
    // adding. The quoted, dotted text is split into the column name ADDR and one member name.
    index->addColumn(2, L"\"ADDR\".\"ZIP\"", false, QualifiedName());
    index->addColumn(1, L"NAME", true, QualifiedName(L"APP", L"CUSTOMERS"));
    ASSERT_EQ(index->getColumnCount(), 2u);
    EXPECT_EQ(index->getColumn(1)->getName(), L"NAME");
    EXPECT_TRUE(index->getColumn(1)->isDescending());
    EXPECT_EQ(index->getColumn(1)->getQualifiedTableName(nullptr), QualifiedName(L"APP", L"CUSTOMERS"));
    EXPECT_EQ(index->getColumn(2)->getName(), L"ADDR");
    EXPECT_EQ(index->getColumn(2)->getQualMemberName().getMemberCount(), 1u);
    EXPECT_EQ(index->getColumn(2)->getObjectType(), objtype::kIndexColumn);

    EXPECT_THROW(index->getColumn(0), std::range_error);
    EXPECT_THROW(index->getColumn(3), std::range_error);
    // An ID that is already taken raises a runtime_error, unlike a position outside the range, and
    // leaves the two columns as they were.
    EXPECT_THROW(index->addColumn(1, L"AGAIN", false, QualifiedName()), std::runtime_error);
    EXPECT_EQ(index->getColumnCount(), 2u);

    auto column = std::make_unique<IndexColumn>(L"EXTRA", false);
    // The column is released only after the insert has returned, so it still has an owner if the
    // call throws. It carries no ID of its own and gets 3, the next after 2.
    index->insertColumn(column.get());
    column.release();
    EXPECT_EQ(index->getColumn(3)->getName(), L"EXTRA");
}

TEST(IndexTest, columnExpressionAndJoinTableNeedAnExistingColumn)
{
    auto index = newIndex();
    index->addColumn(1, L"A", false, QualifiedName());
    // Leaves ID 2 empty on purpose: the valid range is now 1 to 3, with a hole in the middle.
    index->addColumn(3, L"C", false, QualifiedName());

    // An empty expression looks nothing up.
    EXPECT_NO_THROW(index->setColumnExpression(0, L""));
    EXPECT_NO_THROW(index->setColumnExpression(99, L""));
    EXPECT_TRUE(index->getColumn(1)->getExpression().empty());

    // For a text that is not empty the ID is checked. 0 and 4 lie outside 1 to 3 and give a
    // range_error, while the hole at 2 is inside the range and gives a runtime_error.
    EXPECT_THROW(index->setColumnExpression(0, L"X"), std::range_error);
    EXPECT_THROW(index->setColumnExpression(4, L"X"), std::range_error);
    EXPECT_THROW(index->setColumnExpression(2, L"X"), std::runtime_error); // a hole
    EXPECT_THROW(index->setBitmapJoinTable(4, QualifiedName(L"APP", L"DIM")), std::range_error);

    // The table is stored as APP.DIM, and the map is applied when it is read, to the owner only:
    // APP becomes APP_TEST and DIM stays.
    index->setBitmapJoinTable(3, QualifiedName(L"APP", L"DIM"));
    const IdentMap map{{L"APP", L"APP_TEST"}};
    EXPECT_EQ(index->getColumn(3)->getQualifiedTableName(&map), QualifiedName(L"APP_TEST", L"DIM"));
    EXPECT_EQ(index->getColumn(3)->getTableOwner(&map), L"APP_TEST");
    EXPECT_EQ(index->getColumn(3)->getTableName(), L"DIM");
}

TEST(IndexTest, joinConditionsKeepTheirOrderAndAnswerEmptyOutOfRange)
{
    auto index = newIndex();
    index->setIndexType(Index::kBitmapJoin);
    index->addJoinCondition(L"CUST_ID", L"ID", QualifiedName(L"APP", L"CUSTOMERS"));
    index->addJoinCondition(L"PROD_ID", L"ID", QualifiedName(L"SHOP", L"PRODUCTS"));
    const IdentMap map{{L"SHOP", L"SHOP_TEST"}};

    ASSERT_EQ(index->getJoinConditionCount(), 2u);
    // Join conditions are addressed from 0 in the order they were added, unlike columns, whose IDs
    // start at 1.
    EXPECT_EQ(index->getFactColumnName(0), L"CUST_ID");
    EXPECT_EQ(index->getJoinColumnName(1), L"ID");
    EXPECT_EQ(index->getJoinTableName(1), L"PRODUCTS");
    EXPECT_EQ(index->getJoinTable(1, &map), QualifiedName(L"SHOP_TEST", L"PRODUCTS"));
    // APP has no entry in this map and comes back unchanged.
    EXPECT_EQ(index->getJoinTable(0, &map), QualifiedName(L"APP", L"CUSTOMERS"));
    EXPECT_EQ(index->getJoinTableOwner(1, &map), L"SHOP_TEST");
    EXPECT_EQ(index->getJoinTableOwner(1, nullptr), L"SHOP");

    // With two conditions the valid positions are 0 and 1. A negative position, the first one past
    // the end and one further out all answer empty values and do not throw.
    for (int pos : {-1, 2, 5}) {
        EXPECT_TRUE(index->getFactColumnName(pos).empty()) << pos;
        EXPECT_TRUE(index->getJoinColumnName(pos).empty()) << pos;
        EXPECT_TRUE(index->getJoinTableName(pos).empty()) << pos;
        EXPECT_TRUE(index->getJoinTableOwner(pos, &map).empty()) << pos;
        EXPECT_EQ(index->getJoinTable(pos, &map), QualifiedName()) << pos;
    }
}

TEST(IndexTest, domainIndexTypeOwnerPassesThroughTheMapping)
{
    auto index = newIndex();
    index->setIndexType(Index::kDomain);
    index->setDomainIndexType(QualifiedName(L"CTXSYS", L"CONTEXT"));
    index->setParameters(L"LEXER my_lexer");
    const IdentMap map{{L"CTXSYS", L"CTX2"}};
    // Reading with the map must not alter the stored name: the next call, without a map, still
    // answers CTXSYS.
    EXPECT_EQ(index->getDomainIndexType(&map), QualifiedName(L"CTX2", L"CONTEXT"));
    EXPECT_EQ(index->getDomainIndexType(nullptr), QualifiedName(L"CTXSYS", L"CONTEXT"));
    EXPECT_EQ(index->getDomainIndexTypeOwner(&map), L"CTX2");
    EXPECT_EQ(index->getDomainIndexTypeName(), L"CONTEXT");
    EXPECT_EQ(index->getParameters(), L"LEXER my_lexer");
}

TEST(IndexTest, tableLinkAnswersTheOwnerNames)
{
    auto table = newTable();
    auto index = newIndex();
    // The table receives only the address. The test goes on owning the index, which is what allows
    // the two objects to be destroyed in either order.
    table->addIndex(index.get());
    const IdentMap map{{L"APP", L"APP_TEST"}};
    EXPECT_EQ(index->getTable(), table.get());
    EXPECT_EQ(index->getTableOwner(&map), L"APP_TEST");
    EXPECT_EQ(index->getTableName(), L"ORDERS");
    EXPECT_EQ(index->getOwnerQualifiedName(&map), QualifiedName(L"APP_TEST", L"ORDERS"));
    EXPECT_EQ(index->getOwnerQualifiedName(nullptr), QualifiedName(L"APP", L"ORDERS"));
}

// Covers an index that goes away first. The table has to drop its pointer to it, or later walks
// over the indexes would reach a destroyed object.
TEST(IndexTest, indexDestroyedBeforeItsTableLeavesTheTableValid)
{
    auto table = newTable();
    auto first = newIndex(L"APP", L"IX_B");
    auto second = newIndex(L"APP", L"IX_A");
    table->addIndex(first.get());
    table->addIndex(second.get());

    first.reset();
    // The lists for both argument values, false and true, have to lose the destroyed index; a list
    // that was missed would still hold its address.
    ASSERT_EQ(table->getIndexes(false).size(), 1u);
    EXPECT_EQ(table->getIndexes(true).front(), second.get());
    second.reset();
    EXPECT_TRUE(table->getIndexes(true).empty());
    test::RecordingVisitor visitor;
    // Visiting goes through the table's list and calls into each index, so an entry left behind
    // would be used here.
    table->acceptIndexes(visitor);
    EXPECT_TRUE(visitor.calls.empty());
}

TEST(IndexTest, tableDestroyedBeforeItsIndexDetachesIt)
{
    auto table = newTable();
    auto index = newIndex();
    table->addIndex(index.get());
    // The opposite order: the table's destruction must clear the back pointer in the index, which
    // lives on and then answers an empty table name.
    table.reset();
    EXPECT_EQ(index->getTable(), nullptr);
    EXPECT_TRUE(index->getTableName().empty());
}

// The values are chosen to differ from the defaults, so a member that clone forgets shows up.
// Logging and validity are set to false for that reason, the other flags to true.
TEST(IndexTest, cloneHasNoTableAndCopiesEverythingElse)
{
    auto table = newTable();
    auto index = newIndex();
    index->setIndexType(Index::kBitmapJoin);
    index->setUniqueness(1);
    index->setPrefixLength(2);
    index->setReversed(true);
    index->setParallel(ParallelSpec(4, 2));
    index->setGenerated(true);
    index->setLogging(false);
    index->setValid(false);
    index->setPartitioned(true);
    index->setTemporary(true);
    index->setSecondary(true);
    index->setMonitoring(true);
    index->setAnalyzed(true);
    index->addColumn(0, L"A", true, QualifiedName(L"APP", L"DIM"));
    index->addJoinCondition(L"DIM_ID", L"ID", QualifiedName(L"APP", L"DIM"));
    index->getSegmentAttributes().setTablespace(L"IDX");
    auto partitioning = std::make_unique<IndexPartitioning>();
    partitioning->setLocality(IndexPartitioning::kLocal);
    partitioning->addPartition(new IndexPartition());
    index->setPartitioning(partitioning.release());
    // Asked once before cloning and again on the copy, so an answer the index may have worked out
    // already must be right in both objects.
    EXPECT_TRUE(index->hasDescendingColumns());
    table->addIndex(index.get());

    std::unique_ptr<Index> copy = index->clone();
    EXPECT_EQ(copy->getTable(), nullptr);
    // The clone has no table and must not enter itself into the original's table either, so the
    // list still has one index.
    EXPECT_EQ(table->getIndexes(false).size(), 1u);
    ASSERT_NE(copy->getPartitioning(), nullptr);
    EXPECT_NE(copy->getPartitioning(), index->getPartitioning());
    EXPECT_NE(copy->getColumn(1), index->getColumn(1));
    // Destroying the original first proves that the copy's columns, join conditions and
    // partitioning are its own.
    index.reset();

    EXPECT_EQ(copy->getQualifiedName(nullptr), QualifiedName(L"APP", L"IX"));
    EXPECT_EQ(copy->getIndexType(), Index::kBitmapJoin);
    EXPECT_TRUE(copy->isUnique());
    EXPECT_EQ(copy->getPrefixLength(), bdt::NInteger(2));
    EXPECT_TRUE(copy->isReversed());
    EXPECT_EQ(copy->getParallel(), ParallelSpec(4, 2));
    EXPECT_TRUE(copy->isGenerated());
    EXPECT_FALSE(copy->isLogging());
    EXPECT_FALSE(copy->isValid());
    EXPECT_TRUE(copy->isPartitioned());
    EXPECT_TRUE(copy->isTemporary());
    EXPECT_TRUE(copy->isSecondary());
    EXPECT_TRUE(copy->isMonitoring());
    EXPECT_TRUE(copy->isAnalyzed());
    EXPECT_TRUE(copy->hasDescendingColumns());
    EXPECT_EQ(copy->getColumn(1)->getQualifiedTableName(nullptr), QualifiedName(L"APP", L"DIM"));
    EXPECT_EQ(copy->getJoinConditionCount(), 1u);
    EXPECT_EQ(copy->getFactColumnName(0), L"DIM_ID");
    EXPECT_EQ(copy->getSegmentAttributes().getTablespace(), L"IDX");
    EXPECT_EQ(copy->getPartitioning()->getLocality(), IndexPartitioning::kLocal);
    EXPECT_EQ(copy->getPartitioning()->getPartitionCount(), 1u);
    // The original has removed itself from the table when it was destroyed, and the copy never was
    // in the list.
    EXPECT_TRUE(table->getIndexes(false).empty());
}

TEST(IndexTest, setPartitioningReplacesAndClears)
{
    auto index = newIndex();
    index->setPartitioning(new IndexPartitioning());
    auto next = std::make_unique<IndexPartitioning>();
    IndexPartitioning* held = next.get();
    // The index owns its partitioning, so replacing it has to dispose of the earlier object. The
    // address in held identifies the new one after release().
    index->setPartitioning(next.release());
    EXPECT_EQ(index->getPartitioning(), held);
    // Null is a valid argument and removes the partitioning.
    index->setPartitioning(nullptr);
    EXPECT_EQ(index->getPartitioning(), nullptr);
}

TEST(IndexTest, acceptVisitsTheIndexAndAcceptColumnsItsColumns)
{
    auto index = newIndex();
    index->addColumn(0, L"A", false, QualifiedName());
    test::RecordingVisitor visitor;
    index->accept(visitor);
    // Columns need this separate call. The two expected entries show that accept visits only the
    // index itself; if it went on to the columns, visitIndexColumn would appear twice.
    index->acceptColumns(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitIndex", "visitIndexColumn"}));
}

} // namespace
} // namespace orvo::schema
