// The drawing of the differences view's property grid from its rows.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class CommonResources;
class PropertyGridModel;

/// Row 0 is the header; row r draws data row r - 1 of the model in the property or the grant layout.
class PropertyGridDelegate : public QStyledItemDelegate {
public:
    PropertyGridDelegate(const CommonResources* resources, const PropertyGridModel& model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintProperty(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintGrant(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const CommonResources* resources_;
    const PropertyGridModel& model_;
};

} // namespace orvo
