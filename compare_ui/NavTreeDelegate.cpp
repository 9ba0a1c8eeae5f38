/*
 * Fills a row's style option through the base class, then, for a selected row only, replaces the
 * icon with the one from SelectedDecorationRole.
 */
#include "compare_ui/NavTreeDelegate.h"

#include "compare_ui/NavTreeModel.h"

namespace orvo {

void NavTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if ((option->state & QStyle::State_Selected) == 0)
        return;
    const QVariant selected = index.data(NavTreeModel::SelectedDecorationRole);
    if (selected.canConvert<QIcon>())
        option->icon = selected.value<QIcon>();
}

} // namespace orvo
