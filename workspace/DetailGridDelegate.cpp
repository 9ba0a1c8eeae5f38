/*
 * Paints one grid cell in layers: the style's item panel, then the flag and marker images, the
 * kind icon and finally the text. Everything that varies by cell comes from the index through the
 * grid roles, while the images come from the shared resources. The layout helpers decide whether a
 * cell is paintable and where its text goes.
 */
#include "workspace/DetailGridDelegate.h"

#include "app/CellLayout.h"
#include "app/CommonResources.h"
#include "workspace/DetailGridModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace orvo {

namespace {

constexpr int kSpecialFalse = 0;
constexpr int kSpecialTrue = 1;
constexpr int kSpecialMarker = 2;

void drawImage(QPainter* painter, const std::vector<QIcon>* list, int image, const QRect& at)
{
    // Without a list, or with an index outside it, nothing is drawn. The negative test must come
    // before the cast, which would turn -1 into a huge unsigned value.
    if (list == nullptr || image < 0 || static_cast<std::size_t>(image) >= list->size())
        return;
    (*list)[static_cast<std::size_t>(image)].paint(painter, at, Qt::AlignLeft | Qt::AlignTop, QIcon::Normal);
}

} // namespace

DetailGridDelegate::DetailGridDelegate(const CommonResources* resources, QObject* parent)
    : QStyledItemDelegate(parent), resources_(resources)
{
}

void DetailGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // Only the panel primitive is drawn, so the style adds no text or icon of its own beneath the
    // layers below.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const QRect cell = option.rect;
    // Returning here is balanced because the painter state is saved only afterwards.
    if (!isCellPaintable(cell.width(), cell.height()))
        return;
    painter->save();
    painter->setClipRect(cell);
    const std::vector<QIcon>* special = resources_ != nullptr ? &resources_->ilSpecial : nullptr;
    const std::vector<QIcon>* kinds = resources_ != nullptr ? &resources_->ilDbObjects : nullptr;
    const QRect flagRect(cell.left() + flagImageX(cell.width()), cell.top(), kFlagImageWidth, kFlagImageWidth);
    const int flag = index.data(gridrole::kFlag).toInt();
    // A negative flag draws no image, 0 the false image and any positive value the true one. A
    // role without data converts to 0, so it also draws the false image.
    if (flag >= 0)
        drawImage(painter, special, flag != 0 ? kSpecialTrue : kSpecialFalse, flagRect);
    // The marker shares the flag's rectangle and is painted over it.
    if (index.data(gridrole::kMarker).toBool())
        drawImage(painter, special, kSpecialMarker, flagRect);
    const int kindIcon = index.data(gridrole::kKindIcon).toInt();
    if (kindIcon >= 0)
        drawImage(painter, kinds, kindIcon,
                  QRect(cell.left() + kKindIconOffset, cell.top(), kCellImageSize, kCellImageSize));

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        QFont font = option.font;
        // Bold has to be set before the metrics are built, since the measured width decides the
        // placement.
        font.setBold(index.data(gridrole::kBold).toBool());
        const QFontMetrics metrics(font);
        const auto align = static_cast<CellAlign>(index.data(gridrole::kCellAlign).toInt());
        const std::optional<CellTextPlacement> placement =
            layoutCellText(cell.width(), cell.height(), index.data(gridrole::kMargin).toInt(),
                           metrics.horizontalAdvance(text), static_cast<int>(text.size()), align);
        if (placement) {
            // Hashes replace the text one for one, so "12345" becomes "#####".
            const QString shown = placement->hashes ? QString(text.size(), QLatin1Char('#')) : text;
            const int left = cell.left() + placement->x;
            const int top = cell.top() + kCellTextTop;
            painter->setFont(font);
            const bool selected = (option.state & QStyle::State_Selected) != 0;
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            // This replaces the cell clip, so text is cut at its own left edge and at the cell's
            // right and bottom edges.
            painter->setClipRect(QRect(QPoint(left, top), cell.bottomRight()));
            // drawText expects the baseline, hence the ascent added to the top.
            painter->drawText(left, top + metrics.ascent(), shown);
        }
    }
    painter->restore();
}

} // namespace orvo
