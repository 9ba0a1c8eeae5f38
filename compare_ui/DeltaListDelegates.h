// The drawing of the differences view's summary grid and objects list.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace orvo {

class CommonResources;
class NavNode;

/// Data rows show the kind image and black or blue texts; the header shows images over the counts.
class SummaryGridDelegate : public QStyledItemDelegate {
public:
    SummaryGridDelegate(const CommonResources* resources, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The header cell of a column, drawn over its filled background; `text` is column 0's.
    void paintHeader(QPainter* painter, const QRect& cell, int column, const QString& text) const;

private:
    const CommonResources* resources_;
};

/// Row r draws child r of the navigator's selected node, read when painted.
class ObjectsListDelegate : public QStyledItemDelegate {
public:
    using SelectedNodeFn = std::function<const NavNode*()>;
    ObjectsListDelegate(const CommonResources* resources, SelectedNodeFn selected, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// "Object Name" over column 1.
    static void paintHeader(QPainter* painter, const QRect& cell, int column);

private:
    const CommonResources* resources_;
    SelectedNodeFn selected_;
};

} // namespace orvo
