/*
 * Holds one summary page for a Qt view and replaces it whole: setPage and clear swap the rows and
 * the shown flag inside a model reset, and the read methods answer from those two.
 */
#include "compare_ui/SummaryGridModel.h"

namespace orvo {

namespace {

constexpr int kSummaryColumns = 7;

} // namespace

SummaryGridModel::SummaryGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void SummaryGridModel::setPage(ObjectSummaryPage page)
{
    // A reset, since row and column counts may both change and indexes the views hold become
    // invalid.
    beginResetModel();
    page_ = std::move(page);
    shown_ = true;
    endResetModel();
}

void SummaryGridModel::clear()
{
    beginResetModel();
    page_ = ObjectSummaryPage();
    shown_ = false;
    endResetModel();
}

int SummaryGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(page_.rows.size());
}

int SummaryGridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The flag decides, not the rows: a page set with no rows still has seven columns.
    return shown_ ? kSummaryColumns : 1;
}

QVariant SummaryGridModel::data(const QModelIndex& index, int role) const
{
    // After clear the row test rejects every index, as 0 >= 0, so the subscripts below stay in
    // range.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= kSummaryColumns)
        return {};
    return page_.rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QVariant SummaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 0)
        return {};
    return page_.firstHeader;
}

Qt::ItemFlags SummaryGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace orvo
