/*
 * Paints the cells of the summary grid and the objects list, and the contents of their headers.
 * Both paint methods first fill the background and pick a text colour through a shared helper,
 * then draw images and text clipped to the cell. The summary reads its texts from the model, while
 * the objects list takes only row and column from the index and reads the content from the
 * selected navigator node. Images come from the common resources; without these the texts are
 * still drawn.
 */
#include "compare_ui/DeltaListDelegates.h"

#include "app/CellLayout.h"
#include "app/CommonResources.h"
#include "compare_ui/NavNode.h"
#include "compare_ui/ObjectSummary.h"

#include <QPainter>

namespace orvo {

namespace {

// The right margins of the summary's header images, columns 1 to 6.
constexpr int kSummaryImageMargins[6] = {5, 3, 0, 2, 1, 1};

QColor colourOf(CellColour colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colour));
}

// Draws nothing for a missing list or an index outside it, so callers can pass an image number
// unchecked.
void drawIcon(QPainter* painter, const std::vector<QIcon>* icons, int at, int x, int y)
{
    if (icons && at >= 0 && static_cast<std::size_t>(at) < icons->size())
        (*icons)[static_cast<std::size_t>(at)].paint(painter, QRect(x, y, kCellImageSize, kCellImageSize));
}

// An extent no larger than the image gives 0, so the image starts at the cell's edge and loses its
// far side rather than both.
int centred(int extent)
{
    return extent > kCellImageSize ? (extent - kCellImageSize) / 2 : 0;
}

// QPainter takes the baseline as y, so the font's ascent is added to turn `top` into the upper
// edge of the text.
void drawText(QPainter* painter, const QRect& cell, const QString& text, int left, int top, const QColor& colour)
{
    painter->setPen(colour);
    painter->drawText(cell.left() + left, cell.top() + top + painter->fontMetrics().ascent(), text);
}

/// Fills the cell and says whether anything more is drawn; selected cells take the selection colours.
bool begin(QPainter* painter, const QStyleOptionViewItem& option, QColor& text)
{
    const QRect& cell = option.rect;
    // `text` stays unset when this returns false, so callers must leave without drawing. The
    // painter's state is untouched here, which lets them call save() afterwards.
    if (!isCellPaintable(cell.width(), cell.height()))
        return false;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(cell, selected ? option.palette.highlight() : option.palette.base());
    text = selected ? option.palette.highlightedText().color() : colourOf(CellColour::Black);
    return true;
}

} // namespace

SummaryGridDelegate::SummaryGridDelegate(const CommonResources* resources, QObject* parent)
    : QStyledItemDelegate(parent), resources_(resources)
{
}

void SummaryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QColor colour;
    if (!begin(painter, option, colour))
        return;
    painter->save();
    painter->setClipRect(option.rect);
    const QRect& cell = option.rect;
    const QString text = index.data().toString();
    const int column = index.column();
    // The colour depends on all seven cells of the row, not just this one, so a changed row is
    // blue throughout. A selected row keeps the highlight colour that begin() chose.
    if (!(option.state & QStyle::State_Selected)) {
        SummaryRow row;
        for (int at = 0; at < 7; ++at)
            row[at] = index.sibling(index.row(), at).data().toString();
        colour = colourOf(isSummaryRowChanged(row) ? CellColour::Blue : CellColour::Black);
    }
    if (column == 0 && !text.isEmpty()) {
        if (resources_)
            drawIcon(painter, &resources_->ilDbObjects, summaryRowImage(text), cell.left() + kCellMargin,
                     cell.top() + centred(cell.height()));
        // The image is looked up with the whole text, but its first three characters are not
        // shown.
        drawText(painter, cell, text.mid(3), kKindIconTextMargin, kCellTextTop, colour);
    } else if (column > 0) {
        const int width = painter->fontMetrics().horizontalAdvance(text);
        // Counts are right-aligned. When the layout asks for hashes, every character is replaced,
        // so "1234" becomes "####"; when it gives no position, the cell stays blank.
        if (const auto at = layoutCellText(cell.width(), cell.height(), kCellMargin, width,
                                           static_cast<int>(text.size()), CellAlign::Right))
            drawText(painter, cell, at->hashes ? QString(text.size(), u'#') : text, at->x, kCellTextTop, colour);
    }
    painter->restore();
}

void SummaryGridDelegate::paintHeader(QPainter* painter, const QRect& cell, int column, const QString& text) const
{
    if (column == 0) {
        drawText(painter, cell, text, kKindIconTextMargin, kHeaderTextTop, colourOf(CellColour::Black));
    } else if (column <= 6 && resources_) {
        static const int stateImages[4] = {stateImage(NavState::Equivalent), stateImage(NavState::Different),
                                           stateImage(NavState::Extra), stateImage(NavState::Absent)};
        const int margin = kSummaryImageMargins[column - 1];
        // Places the image its column's margin away from the right edge, 5 pixels for column 1 and
        // 3 for column 2. A cell too narrow for both starts the image at its left edge.
        const int x = cell.width() > margin + kCellImageSize ? cell.width() - (margin + kCellImageSize) : 0;
        const auto* icons = column <= 2 ? &resources_->ilButtons : &resources_->ilDeltaState;
        // Columns 1 and 2 take images 23 and 24 of the buttons list; columns 3 to 6 take entries 0
        // to 3 of stateImages, so column 4 shows the image for Different.
        drawIcon(painter, icons, column <= 2 ? 22 + column : stateImages[column - 3], cell.left() + x,
                 cell.top() + centred(cell.height()));
    }
}

ObjectsListDelegate::ObjectsListDelegate(const CommonResources* resources, SelectedNodeFn selected, QObject* parent)
    : QStyledItemDelegate(parent), resources_(resources), selected_(std::move(selected))
{
}

void ObjectsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QColor colour;
    if (index.row() < 0 || index.column() < 0 || !begin(painter, option, colour))
        return;
    painter->save();
    painter->setClipRect(option.rect);
    const QRect& cell = option.rect;
    // The grid's rows may outnumber the node's children: with three children, row 3 and beyond,
    // like every row when no node is selected, show only the background.
    if (const NavNode* node = selected_ ? selected_() : nullptr;
        node && static_cast<std::size_t>(index.row()) < node->childCount()) {
        const NavNode& child = node->child(static_cast<std::size_t>(index.row()));
        if (index.column() == 0) {
            if (resources_)
                drawIcon(painter, &resources_->ilDeltaState, stateImage(child.state()),
                         cell.left() + centred(cell.width()), cell.top() + centred(cell.height()));
        } else {
            if (resources_)
                drawIcon(painter, &resources_->ilDbObjects, child.image(), cell.left() + kCellMargin, cell.top());
            // Only the name takes the colour of the child's state, and selection overrides it.
            if (!(option.state & QStyle::State_Selected))
                colour = colourOf(stateColour(child.state()));
            drawText(painter, cell, child.text(), kKindIconTextMargin, kCellTextTop, colour);
        }
    }
    painter->restore();
}

void ObjectsListDelegate::paintHeader(QPainter* painter, const QRect& cell, int column)
{
    if (column == 1)
        drawText(painter, cell, QStringLiteral("Object Name"), kKindIconTextMargin, kHeaderTextTop,
                 colourOf(CellColour::Black));
}

} // namespace orvo
