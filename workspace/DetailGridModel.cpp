/*
 * Answers a view by building one GridCell for an index and handing out the field the role asks
 * for. Subclasses supply the item count and the cells of item rows; data() reaches them through
 * cell(), which first deals with the placeholder row and the marker column. Items are read at each
 * request and not watched, so whoever changes them must call refresh(). The marker row is separate
 * state that a refresh leaves as it is.
 */
#include "workspace/DetailGridModel.h"

namespace orvo {

namespace {

Qt::Alignment qtAlignment(CellAlign align)
{
    switch (align) {
    case CellAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

DetailGridModel::DetailGridModel(std::vector<GridColumn> columns, bool markerColumn, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), markerColumn_(markerColumn)
{
}

int DetailGridModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; a cell of a flat table has no children.
    if (parent.isValid())
        return 0;
    // One empty data row when there is nothing to list.
    const int items = itemCount();
    return items > 0 ? items : 1;
}

int DetailGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

GridCell DetailGridModel::cell(int row, int column) const
{
    // The bound is itemCount(), not rowCount(), so the placeholder row stops here: with 0 items,
    // row 0 already fails and gives a default cell.
    if (row < 0 || row >= itemCount() || column < 0 || column >= static_cast<int>(columns_.size()))
        return GridCell();
    // With a marker column, itemCell() is not asked for column 0, so a subclass's own columns
    // start at 1.
    if (markerColumn_ && column == 0) {
        GridCell marker;
        marker.marker = row == markerRow_;
        return marker;
    }
    return itemCell(row, column);
}

GridCell DetailGridModel::flagCell(bool value)
{
    GridCell flag;
    flag.flag = value ? 1 : 0;
    flag.align = CellAlign::Centre;
    return flag;
}

QVariant DetailGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GridCell shown = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shown.text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(shown.align));
    case gridrole::kCellAlign:
        return static_cast<int>(shown.align);
    case gridrole::kBold:
        return shown.bold;
    case gridrole::kMargin:
        return shown.margin;
    case gridrole::kFlag:
        return shown.flag;
    case gridrole::kMarker:
        return shown.marker;
    case gridrole::kKindIcon:
        return shown.kindIcon;
    default:
        return QVariant();
    }
}

QVariant DetailGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return QVariant();
    const GridColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(column.header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(column.align));
    return QVariant();
}

Qt::ItemFlags DetailGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void DetailGridModel::refresh()
{
    // A full reset, because the number of rows may have changed; attached views drop their current
    // cell and selection.
    beginResetModel();
    endResetModel();
}

void DetailGridModel::setMarkerRow(int row)
{
    if (row == markerRow_)
        return;
    const int previous = markerRow_;
    markerRow_ = row;
    if (!markerColumn_)
        return;
    // A move from row 2 to row 5 repaints both; -1 and rows past the end are skipped.
    for (int changed : {previous, row})
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed, 0), index(changed, 0));
}

} // namespace orvo
