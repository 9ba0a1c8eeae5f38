// The drawing of the differences view's property grid from its rows.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class CommonResources;
class PropertyGridModel;

/// Row r draws data row r of the model in the property or the grant layout; the header row is the view's header.
class PropertyGridDelegate : public QStyledItemDelegate {
public:
    PropertyGridDelegate(const CommonResources* resources, const PropertyGridModel& model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The header cell of a column, drawn over its filled background.
    void paintHeader(QPainter* painter, const QRect& cell, int column) const;

private:
    void paintProperty(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintGrant(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const CommonResources* resources_;
    const PropertyGridModel& model_;
};

} // namespace orvo
