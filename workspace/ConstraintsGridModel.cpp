/*
 * Turns each table constraint into one grid row, with the cells computed on request from the
 * constraint itself. The column headers given to the base class and the case numbers in itemCell
 * describe the same columns and must be kept in step.
 */
#include "workspace/ConstraintsGridModel.h"

#include "app/UiText.h"
#include "schema/TableConstraint.h"

namespace orvo {

// A header's position is the column number itemCell receives: "Type" is the third entry and so
// column 2. Inserting a column means renumbering the cases behind it.
ConstraintsGridModel::ConstraintsGridModel(const std::vector<schema::TableConstraint*>& rows, QObject* parent)
    : DetailGridModel({{"", CellAlign::Left},
                       {"Constraint Name", CellAlign::Left},
                       {"Type", CellAlign::Left},
                       {"Columns", CellAlign::Left},
                       {"Enabled?", CellAlign::Centre},
                       {"Deferable?", CellAlign::Centre},
                       {"Deferred?", CellAlign::Centre},
                       {"Validated?", CellAlign::Centre},
                       {"Rely?", CellAlign::Centre},
                       {"Bad?", CellAlign::Centre}},
                      true, parent),
      rows_(rows)
{
}

int ConstraintsGridModel::kindIcon(int constraintType)
{
    switch (constraintType) {
    case schema::constrainttype::kNotNull:
        return 23;
    case schema::constrainttype::kCheck:
        return 24;
    // Primary and unique keys share one icon; the Type column's text tells them apart.
    case schema::constrainttype::kPrimaryKey:
    case schema::constrainttype::kUniqueKey:
        return 25;
    case schema::constrainttype::kForeignKey:
        return 26;
    default:
        return -1;
    }
}

int ConstraintsGridModel::itemCount() const
{
    return static_cast<int>(rows_.size());
}

// The row is not range-checked, so it must lie from 0 to itemCount() - 1. Column 0 and unknown
// columns give a default cell.
GridCell ConstraintsGridModel::itemCell(int row, int column) const
{
    const schema::TableConstraint& constraint = *rows_[static_cast<std::size_t>(row)];
    GridCell cell;
    switch (column) {
    case 1:
        cell.kindIcon = kindIcon(constraint.getConstraintType());
        cell.text = util::toQString(constraint.getName());
        cell.margin = kKindIconTextMargin;
        // Bold sets apart the constraints that report themselves as generated.
        cell.bold = constraint.isGenerated();
        break;
    case 2:
        cell.text = QString::fromWCharArray(constraint.getConstraintTypeText());
        break;
    case 3:
        cell.text = util::columnNamesText(constraint.getColumns());
        break;
    case 4:
        return flagCell(constraint.isEnabled());
    case 5:
        return flagCell(constraint.isDeferrable());
    case 6:
        return flagCell(constraint.isInitiallyDeferred());
    case 7:
        return flagCell(constraint.isValidated());
    case 8:
        return flagCell(constraint.isRely());
    case 9:
        return flagCell(constraint.isBad());
    default:
        break;
    }
    return cell;
}

} // namespace orvo
