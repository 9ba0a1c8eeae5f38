#include "workspace/DetailGridView.h"

#include "workspace/CellLayout.h"

#include <QHeaderView>

namespace orvo {

DetailGridView::DetailGridView(const QString& name, QWidget* parent) : QTableView(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    verticalHeader()->setMinimumSectionSize(kGridRowHeight);
    horizontalHeader()->setFixedHeight(kGridHeaderHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(1);
}

void DetailGridView::layOutOnce(const std::vector<int>& widths)
{
    if (!laidOut_)
        layOut(widths);
}

void DetailGridView::layOut(const std::vector<int>& widths)
{
    for (std::size_t column = 0; column < widths.size(); ++column)
        setColumnWidth(static_cast<int>(column), widths[column]);
    laidOut_ = true;
}

void DetailGridView::setCurrentCell(int row, int column)
{
    if (model() == nullptr)
        return;
    QModelIndex cell = model()->index(row, column);
    if (!cell.isValid())
        cell = model()->index(0, 0);
    setCurrentIndex(cell);
}

int DetailGridView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

} // namespace orvo
