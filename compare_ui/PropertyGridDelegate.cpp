/*
 * Paints the cells and headers of a grid whose rows describe either compared properties or grants.
 * For a cell, paint fills the background and then hands over to the painter for the model's
 * current layout; with no layout, or a cell too small to paint, the standard delegate takes over.
 * Row data is read straight from the model's rows rather than through item roles, and the row's
 * delta state selects its icons and text colour. Without the common resources the text still
 * appears, but the icons are left out.
 */
#include "compare_ui/PropertyGridDelegate.h"

#include "app/CellLayout.h"
#include "app/CommonResources.h"
#include "compare_ui/NavState.h"
#include "compare_ui/PropertyGridModel.h"
#include "delta/Delta.h"

#include <QPainter>

namespace orvo {

namespace {

// A missing icon list or an index outside it draws nothing, so callers can pass image numbers
// without checking them.
void drawIcon(QPainter* painter, const std::vector<QIcon>* icons, int at, const QRect& cell)
{
    if (icons && at >= 0 && static_cast<std::size_t>(at) < icons->size())
        (*icons)[static_cast<std::size_t>(at)].paint(painter, QRect(cell.left() + centredImageOffset(cell.width()),
                                                                    cell.top() + centredImageOffset(cell.height()),
                                                                    kCellImageSize, kCellImageSize));
}

QColor colourOf(delta::DeltaState state, const QStyleOptionViewItem& option)
{
    const auto colour = stateColour(state, option.state & QStyle::State_Selected);
    // Where stateColour gives no colour, the palette's highlighted text colour is used.
    if (!colour)
        return option.palette.highlightedText().color();
    return QColor::fromRgb(static_cast<QRgb>(*colour));
}

// Leaves its font and pen set on the painter; paint undoes this with save and restore, while
// paintHeader leaves it to its caller.
void drawText(QPainter* painter, const QRect& cell, const QString& text, CellAlign align, int top, const QColor& colour,
              bool italic = false, bool strikeOut = false)
{
    QFont font = painter->font();
    font.setItalic(italic);
    font.setStrikeOut(strikeOut);
    // The font is set before measuring, since italic text can have a different width.
    painter->setFont(font);
    const auto at = placePropertyCellText(cell.width(), cell.height(), painter->fontMetrics().horizontalAdvance(text),
                                          static_cast<int>(text.size()), align, top);
    if (!at)
        return;
    painter->setPen(colour);
    // QPainter takes the baseline as y, hence the ascent added to the top. If the placement asks
    // for hashes, each character is replaced, so abc becomes ###.
    painter->drawText(cell.left() + at->placement.x, cell.top() + at->top + painter->fontMetrics().ascent(),
                      at->placement.hashes ? QString(text.size(), u'#') : text);
}

} // namespace

PropertyGridDelegate::PropertyGridDelegate(const CommonResources* resources, const PropertyGridModel& model,
                                           QObject* parent)
    : QStyledItemDelegate(parent), resources_(resources), model_(model)
{
}

void PropertyGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& cell = option.rect;
    if (model_.getLayout() == PropertyGridLayout::None || !isCellPaintable(cell.width(), cell.height()))
        return QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    // Clipping keeps text that is wider than the column out of the neighbouring cells.
    painter->setClipRect(cell);
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(cell, selected ? option.palette.highlight() : option.palette.base());
    if (model_.getLayout() == PropertyGridLayout::Property)
        paintProperty(painter, option, index);
    else
        paintGrant(painter, option, index);
    painter->restore();
}

void PropertyGridDelegate::paintHeader(QPainter* painter, const QRect& cell, int column) const
{
    if (model_.getLayout() == PropertyGridLayout::Property) {
        // Columns 2 and 3 take images 23 and 24, the same pair that columns 4 and 5 of the grant
        // header use.
        if (column == 1)
            drawText(painter, cell, QStringLiteral("Property"), CellAlign::Right, kHeaderTextTop, Qt::black);
        else if (column == 2 || column == 3)
            drawIcon(painter, resources_ ? &resources_->ilButtons : nullptr, 21 + column, cell);
    } else if (model_.getLayout() == PropertyGridLayout::Grant) {
        const auto headers = model_.headerTexts();
        if (column >= 1 && column <= 3 && static_cast<std::size_t>(column) < headers.size()) {
            drawText(painter, cell, QString::fromStdWString(headers[static_cast<std::size_t>(column)]), CellAlign::Left,
                     kHeaderTextTop, Qt::black);
        } else if (column == 4 || column == 5) {
            const QString text = QStringLiteral("Grant Option?");
            // The gap runs from the icon's left edge to the text, so both are centred as one
            // block. A cell 140 wide with a block of 100 starts it at 20; a cell narrower than the
            // block starts it at the left edge.
            const int width = painter->fontMetrics().horizontalAdvance(text) + kGrantTextGap;
            const int left = cell.width() > width ? (cell.width() - width) / 2 : 0;
            if (resources_ && static_cast<std::size_t>(19 + column) < resources_->ilButtons.size())
                resources_->ilButtons[static_cast<std::size_t>(19 + column)].paint(
                    painter, QRect(cell.left() + left, cell.top() + centredImageOffset(cell.height()), kCellImageSize,
                                   kCellImageSize));
            painter->setPen(Qt::black);
            painter->drawText(cell.left() + left + kGrantTextGap,
                              cell.top() + kHeaderTextTop + painter->fontMetrics().ascent(), text);
        }
    }
}

void PropertyGridDelegate::paintProperty(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QRect& cell = option.rect;
    const int column = index.column();
    // The row -1 of an invalid index becomes a huge unsigned number, which the size check then
    // turns away.
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= model_.rows().size() || column > 3)
        return;
    const PropertyGridRow& data = model_.rows()[row];
    const delta::DeltaState state = data.state();
    // 48 is binary 110000, so two bits of the code select the kind; the italic flags are tested
    // separately.
    const int kind = data.code & 48;
    if (column == 0) {
        drawIcon(painter, resources_ ? &resources_->ilDeltaState : nullptr, stateImage(state), cell);
    } else if (column == 1) {
        drawText(painter, cell, QString::fromStdWString(data.cells[0]), CellAlign::Right, 2, colourOf(state, option));
    } else if (kind != pvkBoolean) {
        // Italic applies to marked text only, with a separate flag for each of the two value
        // columns.
        const bool italic = kind == pvkMarkedText && (data.code & (column == 2 ? kOldValueItalic : kNewValueItalic));
        // The state icon in column 0 has no entry in cells, so column 2 reads cells[1].
        drawText(painter, cell, QString::fromStdWString(data.cells[static_cast<std::size_t>(column - 1)]),
                 CellAlign::Centre, 2, colourOf(state, option), italic);
    } else {
        // Empty or non-numeric text gives 0 here.
        const int value = QString::fromStdWString(data.cells[static_cast<std::size_t>(column - 1)]).toInt();
        drawIcon(painter, resources_ ? &resources_->ilDeltaChecks : nullptr, deltaCheckImage(state, value), cell);
    }
}

// Columns 1 to 3 hold text, while 4 and 5 show a check image chosen from the row's state and the
// cell's number together.
void PropertyGridDelegate::paintGrant(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QRect& cell = option.rect;
    const int column = index.column();
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= model_.rows().size() || column > 5)
        return;
    const PropertyGridRow& data = model_.rows()[row];
    const delta::DeltaState state = data.state();
    if (column == 0) {
        drawIcon(painter, resources_ ? &resources_->ilDeltaState : nullptr, stateImage(state), cell);
    } else if (column <= 3) {
        // The last argument strikes the text out for a grant whose state is Absent.
        drawText(painter, cell, QString::fromStdWString(data.cells[static_cast<std::size_t>(column - 1)]),
                 CellAlign::Left, 2, colourOf(state, option), false, state == delta::DeltaState::Absent);
    } else {
        const int value = QString::fromStdWString(data.cells[static_cast<std::size_t>(column - 1)]).toInt();
        drawIcon(painter, resources_ ? &resources_->ilDeltaChecks : nullptr, deltaCheckImage(state, value), cell);
    }
}

} // namespace orvo
