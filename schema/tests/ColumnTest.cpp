/*
 * Checks table and view columns as holders of a data type, grants and links to their table. A
 * column takes over its data type but merely points to its owner, so a copy gets a data type of
 * its own and starts without owner and constraint. Setting the owner later also tells the grants
 * which object they belong to. The remaining tests cover a column without a data type, comparison
 * with plain name columns, and visitor dispatch.
 */
#include "schema/CharacterDataType.h"
#include "schema/ColumnNameObject.h"
#include "schema/NumericDataType.h"
#include "schema/Priv.h"
#include "schema/TableColumn.h"
#include "schema/ViewColumn.h"
#include "schema/tests/RecordingVisitor.h"
#include "schema/tests/TestObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace orvo::schema {
namespace {

using bdt::NInteger;
using sql::Identifier;
using sql::QualifiedName;
using test::TestObject;

std::unique_ptr<TableColumn> tableColumn(SchemaObject* table, const wchar_t* name)
{
    auto type = std::make_unique<CharacterDataType>(4, 30, false);
    // The column takes over the type, which is released after the constructor has succeeded. The
    // last argument makes the column NOT NULL, as the copy test checks.
    auto column = std::make_unique<TableColumn>(table, name, type.get(), false);
    type.release();
    return column;
}

TEST(TableColumnTest, copyKeepsTheColumnButNotItsLinks)
{
    // Declared before the column, so it is destroyed after the column that points to it.
    TestObject table(L"A", L"T");
    auto column = tableColumn(&table, L"NAME");
    column->setID(3);
    column->setDataDefault(L"'x'");
    column->setComment(L"the name");
    column->getGrants().addGrant(L"", L"U", false, Priv::getPrivTypeCode(L"UPDATE"));
    // Constraints come with tables; the column only stores the link, so any address stands in.
    int constraintStandIn = 0;
    // The pointer must not be dereferenced; it serves to show that the link is present here and
    // absent in the copy.
    column->setNotNullConstraint(reinterpret_cast<NotNullConstraint*>(&constraintStandIn));
    EXPECT_NE(column->getNotNullConstraint(), nullptr);

    std::unique_ptr<ColumnObject> cloned = column->clone();
    auto* copy = dynamic_cast<TableColumn*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), L"NAME");
    EXPECT_EQ(copy->getID(), 3u);
    EXPECT_EQ(copy->getDataTypeText(), L"VARCHAR2 (30 BYTE)");
    // Same type text but a different object, since both columns will free their type.
    EXPECT_NE(&copy->getDataType(), &column->getDataType());
    EXPECT_EQ(copy->getDataDefault(), L"'x'");
    EXPECT_EQ(copy->getComment(), L"the name");
    EXPECT_FALSE(copy->isNullable());
    EXPECT_EQ(copy->getOwner(), nullptr);
    EXPECT_EQ(copy->getNotNullConstraint(), nullptr);
    EXPECT_EQ(copy->getGrants().getCount(), 1u);
    EXPECT_STREQ(copy->getGrants().begin()->getPrivTypeName(), L"UPDATE");

    TestObject newTable(L"A", L"T2");
    // The new owner is passed on to the copied grants, whose object changes to A.T2, while the
    // grant of the source column still names A.T.
    copy->setOwner(&newTable);
    EXPECT_EQ(copy->getOwner(), &newTable);
    EXPECT_EQ(copy->getGrants().getOwner(), &newTable);
    EXPECT_EQ(copy->getGrants().begin()->getObject(), QualifiedName(L"A", L"T2"));
    EXPECT_EQ(column->getGrants().begin()->getObject(), QualifiedName(L"A", L"T"));
}

TEST(TableColumnTest, columnWithoutTypeAnswersNeutralValues)
{
    TestObject table(L"A", L"T");
    // A null type is allowed. Text, code and lengths then answer empty, 0 and null, but
    // getDataType() returns a reference, which cannot express null, and so throws.
    TableColumn column(&table, L"C", nullptr, true);
    EXPECT_TRUE(column.hasNoDataType());
    EXPECT_TRUE(column.getDataTypeText().empty());
    EXPECT_EQ(column.getDataTypeCode(), 0);
    EXPECT_TRUE(column.getLength().isNull());
    EXPECT_TRUE(column.getScale().isNull());
    EXPECT_FALSE(column.isUserDefinedType());
    try {
        column.getDataType();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "DataColumn::getDataType(): NULL pointer.");
    }

    auto type = std::make_unique<NumericDataType>(7, 10, 2, NInteger());
    column.setDataType(type.get());
    type.release();
    EXPECT_EQ(column.getDataTypeText(), L"NUMBER (10,2)");
    // The value 2 is the scale: precision 10 and scale 2 give NUMBER (10,2).
    EXPECT_EQ(column.getScale(), NInteger(2));
    auto replacement = std::make_unique<CharacterDataType>(1, 1, true);
    // A second type replaces the first, and code and length are then answered from the new one.
    column.setDataType(replacement.get());
    replacement.release();
    EXPECT_EQ(column.getDataTypeCode(), 1);
    EXPECT_EQ(column.getLength(), NInteger(1));
}

TEST(TableColumnTest, actsAsAPlainColumnInLists)
{
    TestObject table(L"A", L"T");
    auto column = tableColumn(&table, L"ID");
    const ColumnNameObject name(Identifier(L"ID"));
    // Checked in both directions, because each side runs its own isSameColumn(); class and data
    // type do not count, the name does.
    EXPECT_TRUE(column->isSameColumn(&name, nullptr));
    EXPECT_TRUE(name.isSameColumn(column.get(), nullptr));
    EXPECT_EQ(column->getDepth(), 0);
    EXPECT_EQ(column->getQuotedText(), L"\"ID\"");
    EXPECT_EQ(column->getObjectType(), objtype::kTableColumn);
    EXPECT_EQ(column->getObjectTypeName(), L"TABLE COLUMN");
}

TEST(ViewColumnTest, copyAndVisitor)
{
    TestObject view(L"A", L"V");
    auto type = std::make_unique<CharacterDataType>(1, 2, true);
    ViewColumn column(&view, L"C", type.get(), true);
    type.release();
    column.setComment(L"note");

    ViewColumn copy(column);
    // The copy constructor drops the owner just as clone() does for table columns, but keeps
    // comment, nullability and an equal data type.
    EXPECT_EQ(copy.getOwner(), nullptr);
    EXPECT_EQ(copy.getComment(), L"note");
    EXPECT_TRUE(copy.isNullable());
    EXPECT_TRUE(copy.getDataType().equals(&column.getDataType()));
    EXPECT_EQ(column.getObjectType(), objtype::kViewColumn);

    TableColumn tableCol(&view, L"T", nullptr, true);
    test::RecordingVisitor visitor;
    column.accept(visitor);
    tableCol.accept(visitor);
    // The clone is a temporary that lives to the end of this statement, long enough for the visit,
    // and it dispatches as a view column like its source.
    column.clone()->accept(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitViewColumn", "visitTableColumn", "visitViewColumn"}));
}

} // namespace
} // namespace orvo::schema
