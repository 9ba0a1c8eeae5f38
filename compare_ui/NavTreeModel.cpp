/*
 * Serves a tree of NavNode objects to Qt views and builds it step by step as nodes are expanded.
 * rebuild makes the builder and the root alone; after that canFetchMore tells a view which nodes
 * still wait for children, and fetchMore has the builder fill a temporary node and moves the
 * result into the tree. Indexes carry raw NavNode pointers, so none may be used after the next
 * rebuild or clear.
 */
#include "compare_ui/NavTreeModel.h"

#include "app/CommonResources.h"
#include "compare_ui/HourglassCursor.h"
#include "compare_ui/NavTreeBuilder.h"

#include <QPainter>
#include <QPixmap>

namespace orvo {

NavTreeModel::NavTreeModel(const CommonResources* resources, QObject* parent)
    : QAbstractItemModel(parent), resources_(resources), waitCursor_([] { return std::make_unique<HourglassCursor>(); })
{
}

NavTreeModel::~NavTreeModel() = default;

void NavTreeModel::rebuild(const delta::DatabaseDelta* delta, int flags)
{
    // Views still hold indexes that point into the old nodes, so the nodes are freed only after
    // the reset has been announced.
    beginResetModel();
    root_.reset();
    builder_ = std::make_unique<NavTreeBuilder>(delta, flags);
    builder_->setLazyObjectChildren(true);
    root_ = builder_->BuildRootNode();
    endResetModel();
}

void NavTreeModel::clear()
{
    beginResetModel();
    root_.reset();
    builder_.reset();
    endResetModel();
}

QModelIndex NavTreeModel::rootIndex() const
{
    return root_ ? createIndex(0, 0, root_.get()) : QModelIndex();
}

NavNode* NavTreeModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<NavNode*>(index.internalPointer()) : nullptr;
}

QModelIndex NavTreeModel::indexOf(const NavNode* node) const
{
    return node != nullptr ? createIndex(node->row(), 0, const_cast<NavNode*>(node)) : QModelIndex();
}

QIcon NavTreeModel::decoration(NavState state, int image) const
{
    const int stateAt = stateImage(state);
    // One number stands for the pair: state image 2 with kind image 5 gives 2 * 256 + 5 = 517.
    // Pairs stay distinct as long as kind images lie between 0 and 255.
    const int key = stateAt * 256 + image;
    const auto found = decorations_.constFind(key);
    if (found != decorations_.constEnd())
        return *found;
    QPixmap pixmap(32, 16);
    pixmap.fill(Qt::transparent);
    if (resources_ != nullptr) {
        QPainter painter(&pixmap);
        // State image 0 draws nothing and leaves the left half transparent, while kind image 0 is
        // drawn. Numbers beyond the end of a list are passed over.
        if (stateAt > 0 && static_cast<std::size_t>(stateAt) < resources_->ilDeltaState.size())
            painter.drawPixmap(0, 0, resources_->ilDeltaState[static_cast<std::size_t>(stateAt)].pixmap(16, 16));
        if (image >= 0 && static_cast<std::size_t>(image) < resources_->ilDbObjects.size())
            painter.drawPixmap(16, 0, resources_->ilDbObjects[static_cast<std::size_t>(image)].pixmap(16, 16));
    }
    QIcon icon(pixmap);
    // Entries outlive rebuild and clear, since a picture depends only on the two numbers and on
    // the resources given at construction.
    decorations_.insert(key, icon);
    return icon;
}

QModelIndex NavTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || !root_)
        return QModelIndex();
    // The invalid index has a single row, the root, so the root itself shows as a row of the tree.
    if (!parent.isValid())
        return row == 0 ? rootIndex() : QModelIndex();
    const NavNode* up = node(parent);
    if (static_cast<std::size_t>(row) >= up->childCount())
        return QModelIndex();
    return createIndex(row, 0, &up->child(static_cast<std::size_t>(row)));
}

QModelIndex NavTreeModel::parent(const QModelIndex& child) const
{
    const NavNode* below = node(child);
    return below != nullptr ? indexOf(below->parent()) : QModelIndex();
}

int NavTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root_ ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    // Counts only the children built so far; a node still waiting for fetchMore reports 0 here.
    return static_cast<int>(node(parent)->childCount());
}

int NavTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NavTreeModel::data(const QModelIndex& index, int role) const
{
    const NavNode* shown = node(index);
    if (shown == nullptr)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return shown->text();
    case Qt::DecorationRole:
        return decoration(shown->state(), shown->image());
    case SelectedDecorationRole:
        return decoration(shown->state(), shown->selectedImage());
    case ImageRole:
        return shown->image();
    case StateRole:
        return static_cast<int>(shown->state());
    default:
        return QVariant();
    }
}

Qt::ItemFlags NavTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool NavTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root_ != nullptr;
    const NavNode* up = node(parent);
    // The mark speaks for children not built yet, so a view offers to expand the node although
    // rowCount is still 0.
    return up->childCount() != 0 || up->hasChildrenMark();
}

bool NavTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const NavNode* up = node(parent);
    if (up == nullptr || !builder_ || !up->hasChildrenMark() || up->childCount() != 0)
        return false;
    // The root, the kind folders below it and the changed objects in them are built lazily.
    const int level = up->level();
    // Level and image are tested together, so a folder deeper in the tree does not pass for a kind
    // folder.
    return (level == 0 && up->image() == niRoot) || (level == 1 && up->image() == niFolder) ||
           builder_->HasObjectChildrenToBuild(*up);
}

void NavTreeModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    NavNode* up = node(parent);
    // beginInsertRows needs the final number of children before the tree changes, so they gather
    // in a detached node first. It copies the images, state and data of the real one, because
    // ExpandKindFolder is given no other node to read the kind from.
    NavNode built(QString(), up->image(), up->selectedImage(), up->state(), up->data());
    if (up->level() == 0) {
        builder_->AddKindFolders(built);
    } else if (up->level() != 1) {
        builder_->AddObjectChildren(*up, built);
    } else {
        std::unique_ptr<HourglassCursor> wait;
        // A folder of 500 objects fills without the wait cursor, one of 501 takes it. The cursor
        // object is held until the end of this branch.
        if (builder_->KindObjectCount(*up) > kNavWaitCursorObjects && waitCursor_)
            wait = waitCursor_();
        builder_->ExpandKindFolder(built);
    }
    if (built.childCount() == 0) {
        // Nothing to show after all: the node loses its expand mark, so it is never fetched again.
        up->setHasChildrenMark(false);
        emit dataChanged(parent, parent);
        return;
    }
    // The last row is inclusive: three children are rows 0 to 2. The children may move only
    // between the begin and end calls, or views would lose track of the rows.
    beginInsertRows(parent, 0, static_cast<int>(built.childCount()) - 1);
    up->takeChildren(built);
    endInsertRows();
}

} // namespace orvo
