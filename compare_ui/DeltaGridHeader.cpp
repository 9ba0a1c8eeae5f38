/*
 * Draws each header section as a button-face cell with lines at its right and bottom, then hands
 * the inside to the paint function given at construction. The height is fixed, and sections can be
 * resized but not clicked.
 */
#include "compare_ui/DeltaGridHeader.h"

#include "app/CellLayout.h"

#include <QPainter>

namespace orvo {

DeltaGridHeader::DeltaGridHeader(PaintFn paint, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), paint_(std::move(paint))
{
    setSectionResizeMode(QHeaderView::Interactive);
    setHighlightSections(false);
    setSectionsClickable(false);
    setStretchLastSection(false);
    setMinimumSectionSize(1);
    setFixedHeight(kDeltaGridHeaderHeight);
}

QSize DeltaGridHeader::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), kDeltaGridHeaderHeight};
}

void DeltaGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    // A fixed row of a grid: the button face with the grid's lines right and below.
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (paint_ && isCellPaintable(rect.width(), rect.height())) {
        // The cell leaves out the pixels that hold the lines: a 100 by 22 section gives the paint
        // function 99 by 21, and the clip keeps long text off the lines.
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        painter->setClipRect(cell);
        painter->setFont(font());
        paint_(painter, cell, logicalIndex,
               model() != nullptr ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
    }
    painter->restore();
}

} // namespace orvo
