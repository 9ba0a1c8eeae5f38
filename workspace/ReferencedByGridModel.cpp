/*
 * Presents foreign keys as grid cells, reading them from the caller's vector at each request. The
 * model stores a reference, not a copy, so the vector and the constraints it points to must stay
 * valid while the model is in use.
 */
#include "workspace/ReferencedByGridModel.h"

#include "app/UiText.h"
#include "schema/TableConstraint.h"
#include "workspace/ConstraintsGridModel.h"

namespace orvo {

ReferencedByGridModel::ReferencedByGridModel(const std::vector<schema::TableConstraint*>& rows, QObject* parent)
    : DetailGridModel({{"Owner", CellAlign::Left},
                       {"Table Name", CellAlign::Left},
                       {"Constraint Name", CellAlign::Left},
                       {"Columns", CellAlign::Left}},
                      false, parent),
      rows_(rows)
{
}

int ReferencedByGridModel::itemCount() const
{
    return static_cast<int>(rows_.size());
}

GridCell ReferencedByGridModel::itemCell(int row, int column) const
{
    // The row is used unchecked: it must lie between 0 and itemCount() - 1, and its pointer must
    // not be null.
    const schema::TableConstraint& key = *rows_[static_cast<std::size_t>(row)];
    GridCell cell;
    // The case numbers follow the order of the headers in the constructor; change both together.
    switch (column) {
    case 0:
        cell.text = util::toQString(key.getOwner());
        break;
    case 1:
        cell.text = util::toQString(key.getTableName());
        break;
    case 2:
        cell.kindIcon = ConstraintsGridModel::kindIcon(key.getConstraintType());
        cell.text = util::toQString(key.getName());
        cell.margin = kKindIconTextMargin;
        cell.bold = key.isGenerated();
        break;
    case 3:
        cell.text = util::columnNamesText(key.getColumns());
        break;
    default:
        break;
    }
    return cell;
}

} // namespace orvo
