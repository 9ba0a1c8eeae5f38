/*
 * Shows a grant collection as rows, reading it afresh for every count and cell. The collection is
 * held by reference and offers iterators rather than an index, so a row number is turned into a
 * position by stepping from the start.
 */
#include "workspace/GrantsGridModel.h"

#include "app/UiText.h"
#include "ddl/DdlPrivColl.h"
#include "schema/Priv.h"

#include <iterator>

namespace orvo {

GrantsGridModel::GrantsGridModel(const schema::DdlPrivColl& grants, QObject* parent)
    : DetailGridModel({{"Granted By", CellAlign::Left},
                       {"Granted To", CellAlign::Left},
                       {"Privilege", CellAlign::Left},
                       {"Column", CellAlign::Left},
                       {"Grant Option?", CellAlign::Centre}},
                      false, parent),
      grants_(grants)
{
}

int GrantsGridModel::itemCount() const
{
    return static_cast<int>(std::distance(grants_.begin(), grants_.end()));
}

GridCell GrantsGridModel::itemCell(int row, int column) const
{
    // The base class has checked that row is below itemCount(), so the step stays inside the
    // collection. The Priv pointer is used without a null check.
    const schema::DdlPrivColl::Entry& entry = *std::next(grants_.begin(), row);
    const schema::Priv& priv = *entry.first;
    GridCell cell;
    switch (column) {
    case 0:
        cell.text = util::toQString(priv.getGrantor());
        break;
    case 1:
        cell.text = util::toQString(priv.getGrantee());
        break;
    case 2:
        cell.text = QString::fromWCharArray(priv.getPrivTypeName());
        break;
    case 3:
        // A null second member means that there is no column to name, and the cell stays blank.
        if (entry.second != nullptr)
            cell.text = util::toQString(*entry.second);
        break;
    case 4:
        return flagCell(priv.hasGrantOption());
    default:
        break;
    }
    return cell;
}

} // namespace orvo
