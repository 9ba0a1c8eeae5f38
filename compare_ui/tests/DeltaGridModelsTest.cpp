// The table models of the differences view's grids: rows, headers and what a reset leaves.
#include "compare_ui/NavNode.h"
#include "compare_ui/ObjectsListModel.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyGridTableModel.h"
#include "compare_ui/SummaryGridModel.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

// The model keeps a pointer to the node and reads its children at each call, so the node must live
// as long as the model shows it. With no children there is still one row, whose data is invalid
// and whose child is null, so a caller must check child() before using it.
TEST(ObjectsListModel, readsTheChildrenWhenAskedAndKeepsOneRowForANodeWithoutChildren)
{
    NavNode schema(QStringLiteral("APP"), niSchema, niSchema, NavState::Different);
    ObjectsListModel model(nullptr);
    model.setNode(&schema, 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_EQ(model.child(0), nullptr);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Object Name"));

    // A child added later shows in the row that stands for it: nothing was copied.
    schema.add(QStringLiteral("ORDERS"), niTable, niTable, NavState::Extra);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("ORDERS"));
    EXPECT_EQ(model.child(0), &schema.child(0));
    // The first column has no display text even when the row stands for a child; only the name
    // column answers that role.
    EXPECT_FALSE(model.index(0, 0).data().isValid());

    model.clear();
    EXPECT_EQ(model.node(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // After clear() the rows are gone but one column is left, because an emptied grid here falls
    // back to a single column, not to zero.
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(SummaryGridModel, holdsTheRowsAndTheFirstHeader)
{
    SummaryGridModel model(nullptr);
    EXPECT_EQ(model.columnCount(), 1);
    ObjectSummaryPage page;
    page.caption = QStringLiteral("Database Summary");
    page.firstHeader = QStringLiteral("Object Type");
    // One row of seven cells gives the seven columns expected below; before any page is set the
    // model reports one.
    page.rows.push_back({QStringLiteral("013Tables"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"),
                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
    model.setPage(page);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("013Tables"));
    EXPECT_EQ(model.index(0, 6).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Object Type"));
    // Only the first header comes from the page, so the other sections return an invalid value.
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(PropertyGridTableModel, showsTheLayoutsRowsAndHeadersAfterARefresh)
{
    // Measures 7 for each character, so "HR" gives 14 and the grid's layout does not depend on an
    // installed font.
    PropertyGridModel grid([](const std::wstring& text) { return static_cast<int>(text.size()) * 7; });
    PropertyGridTableModel model(grid, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 1);

    grid.InitGrantsGrid(L"APP", L"ORDERS", L"Grants", 29, 2);
    grid.SetGrantRow(1, delta::DeltaState::Absent, L"APP", L"HR", L"SELECT", 0, -1);
    // The table model is refreshed after the grid has been filled, and the new row and column
    // counts are checked only after this call.
    model.refresh();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 6);
    // The first column carries a number, 2 for the row that was set with DeltaState::Absent. That
    // row was written as grid row 1 and is read as model row 0, because the headers are served
    // apart from the rows.
    EXPECT_EQ(model.index(0, 0).data().toInt(), 2);
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("SELECT"));
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromStdWString(grid.headerTexts()[static_cast<std::size_t>(column)]));
    }
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
}

} // namespace
} // namespace orvo
