/*
 * Tests the pages that sum up a finished comparison: ShowObjectSummary turns a delta and a
 * navigation node into counted rows, and ShowObjectsList builds a heading and a row count from the
 * node tree alone. The fixture fills a working and a reference database, maps one schema pair and
 * compares them. The summary tests then pass the resulting delta with the root, a kind folder and
 * nodes that give no page. Their expected counts follow from the objects compare() creates, so the
 * two must change together. The other tests need no delta.
 */
#include "compare_ui/ObjectSummary.h"

#include "compare_ui/NavNode.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "testsupport/DeltaFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;

QStringList texts(const SummaryRow& row)
{
    return QStringList(row.begin(), row.end());
}

class ObjectSummaryTest : public ::testing::Test {
protected:
    // APP: an equal table, an absent table and an extra sequence; OLD mapped to NEW with one equal table.
    const delta::DatabaseDelta& compare()
    {
        fixture.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID"});
        fixture.working().table(Identifier(L"APP"), Identifier(L"GONE"), {L"ID"});
        fixture.referenceDatabase().createSequence(Identifier(L"APP"), Identifier(L"ORDER_SEQ"))->setCacheSize(20);
        fixture.working().schema(Identifier(L"OLD"));
        fixture.reference().schema(Identifier(L"NEW"));
        fixture.working().table(Identifier(L"OLD"), Identifier(L"ITEMS"), {L"ID"});
        fixture.reference().table(Identifier(L"NEW"), Identifier(L"ITEMS"), {L"ID"});
        // The mapping has to be set before the comparison runs, or OLD and NEW would not be paired
        // and ITEMS could not count as equal.
        fixture.mapSchema(Identifier(L"OLD"), Identifier(L"NEW"));
        const auto* delta = fixture.compare();
        EXPECT_NE(delta, nullptr);
        return *delta;
    }

    testsupport::DeltaFixture fixture;
};

TEST_F(ObjectSummaryTest, databaseSummaryHasARowPerKindPresentOnEitherSide)
{
    const auto& delta = compare();
    NavNode root(QStringLiteral("Working  <==>  Reference"), niRoot, niRoot, NavState::Different, &delta);
    const auto page = ShowObjectSummary(&delta, &root);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->caption, QStringLiteral("Database Summary"));
    EXPECT_EQ(page->firstHeader, QStringLiteral("Object Type"));
    ASSERT_EQ(page->rows.size(), 2u);
    // After the name come the working, reference and equal counts; the fifth number counts objects
    // found just in the reference and the sixth those found just in the working database.
    // ORDER_SEQ is in the reference alone, hence 0, 1, 0, 0, 1, 0.
    EXPECT_EQ(texts(page->rows[0]), QStringList({"011Sequences", "0", "1", "0", "0", "1", "0"}));
    // Three working tables (ORDERS, GONE, ITEMS) stand against two in the reference. ORDERS and
    // ITEMS are equal, and GONE is the final 1.
    EXPECT_EQ(texts(page->rows[1]), QStringList({"013Tables", "3", "2", "2", "0", "0", "1"}));
    EXPECT_TRUE(isSummaryRowChanged(page->rows[1]));
    // The first cell packs a three-digit image number in front of the caption, so 013Tables splits
    // into image 13 and the name Tables.
    EXPECT_EQ(summaryRowName(page->rows[1][0]), QStringLiteral("Tables"));
    EXPECT_EQ(summaryRowImage(page->rows[1][0]), 13);
}

TEST_F(ObjectSummaryTest, kindSummaryListsSchemasAndMappedPairs)
{
    const auto& delta = compare();
    NavNode root(QStringLiteral("root"), niRoot, niRoot, NavState::Different, &delta);
    NavNode& tables = root.add(QStringLiteral("Tables"), niFolder, niFolderOpen, NavState::None, NavKindCode{niTable});
    const auto page = ShowObjectSummary(&delta, &tables);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->caption, QStringLiteral("Tables Summary"));
    EXPECT_EQ(page->firstHeader, QStringLiteral("Schema"));
    ASSERT_EQ(page->rows.size(), 2u);
    // This row and the next add up to the Tables row of the database summary: 2 + 1 working, 1 + 1
    // reference, 1 + 1 equal.
    EXPECT_EQ(texts(page->rows[0]), QStringList({"006APP", "2", "1", "1", "0", "0", "1"}));
    EXPECT_EQ(texts(page->rows[1]), QStringList({"006OLD  <==>  NEW", "1", "1", "1", "0", "0", "0"}));
    // Different schema names do not make a mapped pair changed; its one table is equal on both
    // sides.
    EXPECT_FALSE(isSummaryRowChanged(page->rows[1]));
}

TEST_F(ObjectSummaryTest, otherNodesAndAMissingDeltaGiveNoSummary)
{
    const auto& delta = compare();
    NavNode root(QStringLiteral("root"), niRoot, niRoot, NavState::Different, &delta);
    NavNode& schemaNode = root.add(QStringLiteral("APP"), niSchema, niSchema, NavState::None);
    EXPECT_FALSE(ShowObjectSummary(&delta, &schemaNode));
    EXPECT_FALSE(ShowObjectSummary(nullptr, &root));
    EXPECT_FALSE(ShowObjectSummary(&delta, nullptr));
    // A folder of an unknown kind keeps the reset row.
    NavNode& odd = root.add(QStringLiteral("Odd"), niFolder, niFolderOpen, NavState::None, NavKindCode{99});
    const auto page = ShowObjectSummary(&delta, &odd);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->rows.size(), 1u);
    EXPECT_EQ(texts(page->rows[0]), QStringList({"", "0", "0", "0", "0", "0", "0"}));
}

TEST(ObjectSummaryCodes, kindAndObjectTypeCodesGoBothWays)
{
    for (const auto& kind : kSummaryKinds) {
        EXPECT_EQ(objectTypeOfKind(kind.kindCode), kind.objectType);
        EXPECT_EQ(kindImageOfObjectType(kind.objectType), kind.kindCode);
    }
    // In both directions 0 is the answer for a code that has no counterpart.
    EXPECT_EQ(kindImageOfObjectType(1), 0);
    EXPECT_EQ(objectTypeOfKind(21), 0);
    // Three digits with no caption behind them come back whole as the name, and text without a
    // leading number gives image -1.
    EXPECT_EQ(summaryRowName(QStringLiteral("013")), QStringLiteral("013"));
    EXPECT_EQ(summaryRowImage(QStringLiteral("ab")), -1);
}

TEST(ObjectsList, headingOfASchemaNodeAndOfAComponentFolder)
{
    NavNode root(QStringLiteral("root"), niRoot, niRoot, NavState::Different);
    NavNode& tables = root.add(QStringLiteral("Tables"), niFolder, niFolderOpen, NavState::None, NavKindCode{niTable});
    NavNode& app = tables.add(QStringLiteral("APP"), niSchema, niSchema, NavState::None);
    const auto schemaPage = ShowObjectsList(&app);
    ASSERT_TRUE(schemaPage);
    EXPECT_EQ(schemaPage->schemaName, QStringLiteral("APP"));
    // A schema node takes its caption from the kind folder above it and the schema name from its
    // own text.
    EXPECT_EQ(schemaPage->caption, QStringLiteral("Tables"));
    EXPECT_FALSE(schemaPage->showObjectName);
    // The schema node has no children yet, and the page still reports one row.
    EXPECT_EQ(schemaPage->rowCount(), 1);

    NavNode& orders = app.add(QStringLiteral("ORDERS"), niTable, niTable, NavState::Different);
    NavNode& columns = orders.add(QStringLiteral("Columns"), niFolder, niFolderOpen, NavState::None);
    columns.add(QStringLiteral("ID"), niColumn, niColumn, NavState::Equivalent);
    columns.add(QStringLiteral("TOTAL"), niColumn, niColumn, NavState::Different);
    const auto folderPage = ShowObjectsList(&columns);
    ASSERT_TRUE(folderPage);
    // For a component folder the names come from its ancestors: the object is the parent node and
    // the schema is the node above that.
    EXPECT_EQ(folderPage->schemaName, QStringLiteral("APP"));
    EXPECT_EQ(folderPage->objectName, QStringLiteral("ORDERS"));
    EXPECT_EQ(folderPage->caption, QStringLiteral("Columns"));
    EXPECT_TRUE(folderPage->showObjectName);
    EXPECT_EQ(folderPage->rowCount(), 2);
    EXPECT_EQ(folderPage->node, &columns);
    // An object node is neither a schema node nor a folder, so it has no list.
    EXPECT_FALSE(ShowObjectsList(&orders));
    EXPECT_FALSE(ShowObjectsList(nullptr));
}

} // namespace
} // namespace orvo::test
