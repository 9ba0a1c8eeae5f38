/*
 * Offers the rows of a PropertyGridModel to Qt views without copying them: each query reads the
 * grid directly. A flag decides whether the grid is exposed at all, and both refresh and clear
 * change it inside a model reset. After the grid is filled or changed, refresh must be called so
 * that views drop their old counts and indexes. The grid is held by reference and must outlive
 * this model.
 */
#include "compare_ui/PropertyGridTableModel.h"

#include "app/UiText.h"
#include "compare_ui/PropertyGridModel.h"

namespace orvo {

PropertyGridTableModel::PropertyGridTableModel(const PropertyGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid)
{
}

void PropertyGridTableModel::refresh()
{
    beginResetModel();
    shown_ = grid_.getLayout() != PropertyGridLayout::None;
    endResetModel();
}

void PropertyGridTableModel::clear()
{
    // The grid keeps its rows; only the flag changes, so a later refresh shows them again.
    beginResetModel();
    shown_ = false;
    endResetModel();
}

int PropertyGridTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as the table is flat.
    return parent.isValid() || !shown_ ? 0 : static_cast<int>(grid_.rows().size());
}

int PropertyGridTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return shown_ ? static_cast<int>(grid_.columnWidths().size()) : 1;
}

QVariant PropertyGridTableModel::data(const QModelIndex& index, int role) const
{
    // rowCount is zero while nothing is shown, so this also rejects indexes left from an earlier
    // page.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const PropertyGridRow& row = grid_.rows()[static_cast<std::size_t>(index.row())];
    // The whole code goes out as a number, kind and italic bits included, not just the state.
    if (index.column() == 0)
        return row.code;
    // Column 1 is cells[0], as the code is stored apart from the texts.
    const auto cell = static_cast<std::size_t>(index.column() - 1);
    return cell < row.cells.size() ? util::toQString(row.cells[cell]) : QString();
}

QVariant PropertyGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !shown_)
        return {};
    const std::vector<std::wstring> headers = grid_.headerTexts();
    return section >= 0 && static_cast<std::size_t>(section) < headers.size()
               ? util::toQString(headers[static_cast<std::size_t>(section)])
               : QString();
}

Qt::ItemFlags PropertyGridTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace orvo
