/*
 * Shows indexes as grid rows, one per entry of a vector held by reference. itemCount() and
 * itemCell() read the vector on every call and there is no setter, so code that changes the vector
 * must also have the grid refreshed.
 */
#include "workspace/TabIndexesGridModel.h"

#include "app/UiText.h"
#include "schema/Index.h"

namespace orvo {

TabIndexesGridModel::TabIndexesGridModel(const std::vector<schema::Index*>& rows, QObject* parent)
    : DetailGridModel({{"", CellAlign::Left},
                       {"Owner", CellAlign::Left},
                       {"Index Name", CellAlign::Left},
                       {"Type", CellAlign::Left},
                       {"Unique?", CellAlign::Centre},
                       {"Valid?", CellAlign::Centre}},
                      true, parent),
      rows_(rows)
{
}

int TabIndexesGridModel::itemCount() const
{
    return static_cast<int>(rows_.size());
}

GridCell TabIndexesGridModel::itemCell(int row, int column) const
{
    // The entry is dereferenced untested, so the vector must hold no null.
    const schema::Index& index = *rows_[static_cast<std::size_t>(row)];
    GridCell cell;
    switch (column) {
    case 1:
        cell.text = util::toQString(index.getSchemaName());
        break;
    case 2:
        cell.text = util::toQString(index.getName());
        cell.bold = index.isGenerated();
        break;
    case 3:
        cell.text = QString::fromWCharArray(index.getIndexTypeName());
        break;
    case 4:
        // flagCell() builds the whole cell, so the one prepared above is dropped.
        return flagCell(index.isUnique());
    case 5:
        return flagCell(index.isValid());
    default:
        break;
    }
    return cell;
}

} // namespace orvo
