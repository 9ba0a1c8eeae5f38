// Draws the navigator's rows, a selected folder with its selected image.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class NavTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace orvo
