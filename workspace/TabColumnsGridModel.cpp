/*
 * Shows a table's columns as grid rows, read from the table on demand. setTable() stores the
 * caller's pointer without taking ownership and then refreshes, so the table must stay alive until
 * another table or null replaces it.
 */
#include "workspace/TabColumnsGridModel.h"

#include "app/UiText.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

namespace orvo {

namespace {

constexpr int kKeyIcon = 25;

} // namespace

TabColumnsGridModel::TabColumnsGridModel(QObject* parent)
    : DetailGridModel({{"", CellAlign::Left},
                       {"#", CellAlign::Right},
                       {"Column Name", CellAlign::Left},
                       {"Data Type", CellAlign::Left},
                       {"Not Null?", CellAlign::Centre},
                       {"Default", CellAlign::Left}},
                      true, parent)
{
}

void TabColumnsGridModel::setTable(const schema::Table* table)
{
    table_ = table;
    refresh();
}

int TabColumnsGridModel::itemCount() const
{
    return table_ != nullptr ? static_cast<int>(table_->getColumnCount()) : 0;
}

GridCell TabColumnsGridModel::itemCell(int row, int column) const
{
    // Rows count from 0 and table columns from 1, so row 0 asks for column 1. A null table_ is not
    // tested here because itemCount() then gives no rows.
    const schema::TableColumn* shown = table_->getColumn(static_cast<unsigned>(row + 1));
    GridCell cell;
    switch (column) {
    case 1:
        cell.text = QString::number(row + 1);
        cell.align = CellAlign::Right;
        break;
    case 2: {
        const schema::PrimaryKey* key = table_->getPrimaryKey();
        // An ID of 0 means that the key does not contain the column.
        if (key != nullptr && key->getColumns().getColumnID(shown->getName()) != 0)
            cell.kindIcon = kKeyIcon;
        cell.text = util::toQString(shown->getName());
        // Set with or without the key icon, so that all names start at the same place.
        cell.margin = kKindIconTextMargin;
        break;
    }
    case 3:
        cell.text = util::toQString(shown->getDataTypeText());
        break;
    case 4:
        return flagCell(!shown->isNullable());
    case 5:
        cell.text = util::toQString(shown->getDataDefault());
        break;
    default:
        break;
    }
    return cell;
}

} // namespace orvo
