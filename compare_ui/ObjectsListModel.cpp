/*
 * Presents the children of one navigator node to a Qt view as a small table. setNode and clear
 * swap the borrowed node and the stored row and column counts inside a model reset, so a view
 * drops its old indexes. Captions are then fetched through child() at each request, which means
 * the node must stay alive until it is replaced or cleared.
 */
#include "compare_ui/ObjectsListModel.h"

#include "compare_ui/NavNode.h"

namespace orvo {

ObjectsListModel::ObjectsListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ObjectsListModel::setNode(const NavNode* node, int rows)
{
    beginResetModel();
    node_ = node;
    rows_ = rows;
    columns_ = 2;
    endResetModel();
}

void ObjectsListModel::clear()
{
    beginResetModel();
    node_ = nullptr;
    rows_ = 0;
    columns_ = 1;
    endResetModel();
}

const NavNode* ObjectsListModel::child(int row) const
{
    // The stored row count may exceed the child count: a childless node listed with one row yields
    // null for row 0, and data() leaves that cell empty.
    if (node_ == nullptr || row < 0 || static_cast<std::size_t>(row) >= node_->childCount())
        return nullptr;
    return &node_->child(static_cast<std::size_t>(row));
}

int ObjectsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int ObjectsListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant ObjectsListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 1)
        return {};
    const NavNode* shown = child(index.row());
    return shown != nullptr ? shown->text() : QVariant();
}

QVariant ObjectsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 1)
        return {};
    return QStringLiteral("Object Name");
}

Qt::ItemFlags ObjectsListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace orvo
