// Paints the cells of the detail grids by the painting rule, with the flag, marker and kind images.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class CommonResources;

class DetailGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// Without resources no image is drawn.
    explicit DetailGridDelegate(const CommonResources* resources, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CommonResources* resources_;
};

} // namespace orvo
