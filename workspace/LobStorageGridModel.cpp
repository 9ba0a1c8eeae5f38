/*
 * Lists the LOB storage clauses held by reference, one row each, with the marker in column 0 left
 * to the base class.
 */
#include "workspace/LobStorageGridModel.h"

#include "app/UiText.h"
#include "schema/LOBStorage.h"

namespace orvo {

LobStorageGridModel::LobStorageGridModel(const std::vector<schema::LOBStorage*>& rows, QObject* parent)
    : DetailGridModel({{"", CellAlign::Left}, {"Column", CellAlign::Left}}, true, parent), rows_(rows)
{
}

int LobStorageGridModel::itemCount() const
{
    return static_cast<int>(rows_.size());
}

GridCell LobStorageGridModel::itemCell(int row, int column) const
{
    GridCell cell;
    // Column 0 is answered by the base class, so the text belongs in column 1.
    if (column == 1)
        cell.text = util::toQString(rows_[static_cast<std::size_t>(row)]->getColumnNameText());
    return cell;
}

} // namespace orvo
