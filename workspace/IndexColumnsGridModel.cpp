/*
 * Lists the columns of one index, with the row count and the cells driven by two separate calls.
 * setIndex() fixes how many rows there are and resets the grid; setIndexRow() chooses the index
 * whose columns fill them. Until both agree, itemCell() must cope with a row that the chosen index
 * lacks.
 */
#include "workspace/IndexColumnsGridModel.h"

#include "app/UiText.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"

namespace orvo {

IndexColumnsGridModel::IndexColumnsGridModel(const std::vector<schema::Index*>& indexes, QObject* parent)
    : DetailGridModel(
          {{"#", CellAlign::Right}, {"Column Name / Expression", CellAlign::Left}, {"Desc?", CellAlign::Centre}}, false,
          parent),
      indexes_(indexes)
{
}

void IndexColumnsGridModel::setIndex(const schema::Index* index)
{
    // The count is taken once, so a later change to the index shows only after another call.
    columnRows_ = index != nullptr ? static_cast<int>(index->getColumnCount()) : 0;
    refresh();
}

void IndexColumnsGridModel::setIndexRow(int row)
{
    // The number of rows stays, so a data change over the whole grid is enough and the current
    // cell is kept.
    indexRow_ = row;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int IndexColumnsGridModel::itemCount() const
{
    return columnRows_;
}

GridCell IndexColumnsGridModel::itemCell(int row, int column) const
{
    if (indexRow_ < 0 || indexRow_ >= static_cast<int>(indexes_.size()))
        return GridCell();
    const schema::Index& shown = *indexes_[static_cast<std::size_t>(indexRow_)];
    // With 3 rows set and a chosen index of 2 columns, row 2 stays blank.
    if (row >= static_cast<int>(shown.getColumnCount()))
        return GridCell();
    // getColumn() counts from 1, so row 0 asks for column 1.
    const schema::IndexColumn& indexColumn = *shown.getColumn(static_cast<unsigned>(row + 1));
    GridCell cell;
    switch (column) {
    case 0:
        cell.text = QString::number(row + 1);
        cell.align = CellAlign::Right;
        break;
    case 1:
        if (!indexColumn.getTableName().empty())
            // A bitmap join index names the joined table's column.
            cell.text = util::displayName(indexColumn.getTableOwner(nullptr), indexColumn.getTableName()) +
                        QStringLiteral(" . ") + util::toQString(indexColumn.getDisplayText());
        else if (indexColumn.getExpression().empty())
            cell.text = util::toQString(indexColumn.getDisplayText());
        else
            cell.text = util::toQString(indexColumn.getExpression());
        break;
    case 2:
        return flagCell(indexColumn.isDescending());
    default:
        break;
    }
    return cell;
}

} // namespace orvo
