/*
 * Shows a view's columns as grid rows, read from the view on demand. setView() keeps the caller's
 * pointer and refreshes, so the view must stay alive until another view or null replaces it.
 */
#include "workspace/ViewColumnsGridModel.h"

#include "app/UiText.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

namespace orvo {

ViewColumnsGridModel::ViewColumnsGridModel(QObject* parent)
    : DetailGridModel({{"", CellAlign::Left},
                       {"#", CellAlign::Right},
                       {"Column Name", CellAlign::Left},
                       {"Data Type", CellAlign::Left},
                       {"Not Null?", CellAlign::Centre}},
                      true, parent)
{
}

void ViewColumnsGridModel::setView(const schema::View* view)
{
    view_ = view;
    refresh();
}

int ViewColumnsGridModel::itemCount() const
{
    return view_ != nullptr ? static_cast<int>(view_->getColumnCount()) : 0;
}

GridCell ViewColumnsGridModel::itemCell(int row, int column) const
{
    // Row 0 is column number 1 of the view. itemCount() gives no rows for a null view, so view_ is
    // used untested.
    const schema::ViewColumn* shown = view_->getColumn(static_cast<unsigned>(row + 1));
    GridCell cell;
    switch (column) {
    case 1:
        cell.text = QString::number(row + 1);
        cell.align = CellAlign::Right;
        break;
    case 2:
        cell.text = util::toQString(shown->getName());
        break;
    case 3:
        cell.text = util::toQString(shown->getDataTypeText());
        break;
    case 4:
        return flagCell(!shown->isNullable());
    default:
        break;
    }
    return cell;
}

} // namespace orvo
