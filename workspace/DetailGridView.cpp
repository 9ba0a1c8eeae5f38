/*
 * Fits each column to its contents until the user drags it. layOut() stores the least widths and
 * clears the drag marks, and fitColumns() then sets the larger of the least and the needed width.
 * Model resets and data changes run the same fitting again, but before the first layout there are
 * no least widths and so nothing is fitted. The fitting_ flag separates the view's own resizing
 * from the user's.
 */
#include "workspace/DetailGridView.h"

#include "app/CellLayout.h"
#include "workspace/DetailGridModel.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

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
    // Lets a column go below the style's own minimum, so that small least widths take effect.
    horizontalHeader()->setMinimumSectionSize(1);
    // Any width not set by the fitting is the user's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        // setColumnWidth() emits this signal too, before it returns, so without fitting_ the first
        // fit would mark the columns as dragged and they would never follow their cells again.
        if (!fitting_ && column >= 0 && static_cast<std::size_t>(column) < dragged_.size())
            dragged_[static_cast<std::size_t>(column)] = true;
    });
}

void DetailGridView::layOutOnce(const std::vector<int>& widths)
{
    if (!laidOut_)
        layOut(widths);
}

void DetailGridView::layOut(const std::vector<int>& widths)
{
    leastWidths_ = widths;
    // Kept the same length as leastWidths_, since fitColumns() checks an index against one and
    // uses it on both.
    dragged_.assign(widths.size(), false);
    laidOut_ = true;
    fitColumns(0, static_cast<int>(widths.size()) - 1);
}

void DetailGridView::layOutColumn(int column, int width)
{
    if (column < 0 || static_cast<std::size_t>(column) >= leastWidths_.size())
        return;
    leastWidths_[static_cast<std::size_t>(column)] = width;
    dragged_[static_cast<std::size_t>(column)] = false;
    fitColumns(column, column);
}

int DetailGridView::neededWidth(int column) const
{
    if (model() == nullptr || column < 0 || column >= model()->columnCount())
        return 0;
    int needed = std::max(0, horizontalHeader()->sectionSizeHint(column));
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(font());
    const QFontMetrics boldMetrics(bold);
    const int gridLine = showGrid() ? 1 : 0;
    // Every row is measured, so the cost grows with the length of the grid.
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex cell = model()->index(row, column);
        const QString text = cell.data(Qt::DisplayRole).toString();
        int width = 0;
        if (!text.isEmpty()) {
            const QVariant margin = cell.data(gridrole::kMargin);
            const int textMargin = margin.isValid() ? margin.toInt() : kCellMargin;
            const QFontMetrics& metrics = cell.data(gridrole::kBold).toBool() ? boldMetrics : plainMetrics;
            // Centred and right-aligned text needs more than its width between the two margins.
            width = metrics.horizontalAdvance(text) + 2 * textMargin + 1;
        } else if (cell.data(gridrole::kFlag).toInt() >= 0 || cell.data(gridrole::kMarker).toBool()) {
            width = kFlagImageWidth + 1;
        }
        needed = std::max(needed, width + gridLine);
    }
    return needed;
}

void DetailGridView::fitColumns(int first, int last)
{
    if (model() == nullptr)
        return;
    // Clips to the columns laid out: with 3 least widths, a last column of 4 becomes 2.
    const int columns = std::min(last, static_cast<int>(leastWidths_.size()) - 1);
    fitting_ = true;
    for (int column = std::max(first, 0); column <= columns; ++column) {
        if (dragged_[static_cast<std::size_t>(column)])
            continue;
        setColumnWidth(column, std::max(leastWidths_[static_cast<std::size_t>(column)], neededWidth(column)));
    }
    fitting_ = false;
}

void DetailGridView::reset()
{
    // The base class goes first, so that the header has the new model's sections before widths are
    // set.
    QTableView::reset();
    if (model() != nullptr)
        fitColumns(0, model()->columnCount() - 1);
}

void DetailGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // Only the changed columns are fitted again, each over all its rows; a moved marker touches
    // column 0 alone.
    if (topLeft.isValid() && bottomRight.isValid())
        fitColumns(topLeft.column(), bottomRight.column());
}

void DetailGridView::setCurrentCell(int row, int column)
{
    if (model() == nullptr)
        return;
    // A row of -1 gives an invalid index and so falls back to the first cell.
    QModelIndex cell = model()->index(row, column);
    if (!cell.isValid())
        cell = model()->index(0, 0);
    setCurrentIndex(cell);
}

int DetailGridView::currentRow() const
{
    const QModelIndex current = currentIndex();
    // The placeholder row counts as well, so 0 does not prove that the grid has an item.
    return current.isValid() ? current.row() : -1;
}

} // namespace orvo
