/*
 * Checks the static tables that describe the elements of a snapshot document. Two tests walk the
 * raw rows up to their end row, to catch lost or doubled entries; the third goes through the
 * lookup table built for the parser, from a parent id and a tag to the child's id.
 */
#include "snapshot/SnapshotEltTable.h"
#include "foundation/xml/EltEntry.h"
#include "foundation/xml/EltTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvo::schema;

namespace {

TEST(SnapshotEltTable, holdsEveryElementIdOnceExceptThirtyThree)
{
    std::set<int> ids;
    int rows = 0;
    for (const XmlSaxParser::EltDef* def = getSnapshotElements(); def->tag; ++def, ++rows)
        EXPECT_TRUE(ids.insert(def->id).second) << "duplicate id " << def->id;
    EXPECT_EQ(rows, 96);
    // Ids 0 to 96 are 97 values; without 33 they make the 96 rows counted above.
    for (int id = 0; id <= 96; ++id)
        EXPECT_EQ(ids.count(id), id == 33 ? 0u : 1u) << "id " << id;
}

// The declarations list 178 parent/child pairs and 366 attribute rows (the stated totals, 177 and 363, are not
// reproduced by a recount of the element-by-element declarations), and the left-out element one pair and four rows.
TEST(SnapshotEltTable, countsChildPairsAndAttributeRows)
{
    int pairs = 0;
    // A parent id of 0 is valid, as database-archive is looked up below 0, so the end row is the
    // one where both ids are 0.
    for (const XmlSaxParser::ChildDef* def = getSnapshotChildren(); def->parentId || def->childId; ++def)
        ++pairs;
    EXPECT_EQ(pairs, 179);
    int attributes = 0;
    for (const XmlSaxParser::AttrDef* def = getSnapshotAttributes(); def->name; ++def)
        ++attributes;
    EXPECT_EQ(attributes, 370);
}

TEST(SnapshotEltTable, isBuiltOnceAndResolvesTagsByParent)
{
    const XmlSaxParser::EltTable& table = getSnapshotEltTable();
    EXPECT_EQ(&table, &getSnapshotEltTable());
    struct Case {
        int parent;
        const wchar_t* tag;
        int child;
    };
    // A tag alone does not identify an element: column is 30 below parent 9 but 31 below parent
    // 10.
    const Case cases[] = {
        {0, L"database-archive", 1}, {9, L"column", 30},  {10, L"column", 31}, {11, L"column", 32},
        {13, L"column", 34},         {14, L"column", 35}, {26, L"column", 29}, {11, L"subquery", 46},
        {12, L"subquery", 47},       {17, L"body", 19},   {21, L"body", 23},   {14, L"body", 48},
        {57, L"table", 58},          {3, L"table", 10},
    };
    for (const Case& c : cases) {
        const XmlSaxParser::EltEntry* parent = table.getEntry(c.parent);
        ASSERT_NE(parent, nullptr) << c.parent;
        const XmlSaxParser::EltEntry* child = parent->findChild(c.tag);
        ASSERT_NE(child, nullptr) << c.parent;
        EXPECT_EQ(child->getId(), c.child) << c.parent;
    }
    EXPECT_EQ(table.getEntry(33), nullptr);
}

} // namespace
