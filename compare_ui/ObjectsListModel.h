// The objects list as a table model: a row per child of the listed node, read when asked, never copied.
#pragma once

#include <QAbstractTableModel>

namespace orvo {

class NavNode;

class ObjectsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ObjectsListModel(QObject* parent);

    /// Lists the node's children in `rows` rows (one empty row for a node without children).
    void setNode(const NavNode* node, int rows);
    /// No node, no rows.
    void clear();
    const NavNode* node() const { return node_; }
    /// The child a row stands for; null when the node has no such child.
    const NavNode* child(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Column 1 the child's caption.
    QVariant data(const QModelIndex& index, int role) const override;
    /// Column 1 "Object Name".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const NavNode* node_ = nullptr;
    int rows_ = 0;
    int columns_ = 1;
};

} // namespace orvo
