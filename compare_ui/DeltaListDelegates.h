// The drawing of the differences view's summary grid and objects list.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace orvo {

class CommonResources;
class NavNode;

/// Row 0 is the header: images over the counts; data rows show the kind image and black or blue texts.
class SummaryGridDelegate : public QStyledItemDelegate {
public:
    SummaryGridDelegate(const CommonResources* resources, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CommonResources* resources_;
};

/// Data row r draws child r - 1 of the navigator's selected node, read when painted.
class ObjectsListDelegate : public QStyledItemDelegate {
public:
    using SelectedNodeFn = std::function<const NavNode*()>;
    ObjectsListDelegate(const CommonResources* resources, SelectedNodeFn selected, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CommonResources* resources_;
    SelectedNodeFn selected_;
};

} // namespace orvo
