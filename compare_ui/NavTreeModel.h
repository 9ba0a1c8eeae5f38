// The differences navigator's nodes as an item model: the root and the kind folders fill when first expanded.
#pragma once

#include "compare_ui/NavNode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

class CommonResources;
class HourglassCursor;
class NavTreeBuilder;

class NavTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        /// The node's image index, which is also its kind code.
        ImageRole = Qt::UserRole + 1,
        StateRole,
        /// The decoration of the selected image, which differs for folders.
        SelectedDecorationRole,
    };
    /// Takes the wait cursor while a large kind folder fills; null takes none.
    using WaitCursorFactory = std::function<std::unique_ptr<HourglassCursor>()>;

    /// The images come from ilDeltaState and ilDbObjects when resources are given.
    explicit NavTreeModel(const CommonResources* resources, QObject* parent = nullptr);
    ~NavTreeModel() override;

    /// Resets to the root of the delta (null: "No differences") under the presentation flags; no node of the
    /// tree before survives. The delta must outlive the nodes.
    void rebuild(const delta::DatabaseDelta* delta, int flags);
    /// Drops every node.
    void clear();
    void setWaitCursorFactory(WaitCursorFactory factory) { waitCursor_ = std::move(factory); }

    /// Invalid when empty.
    QModelIndex rootIndex() const;
    /// Null for an invalid index.
    NavNode* node(const QModelIndex& index) const;
    QModelIndex indexOf(const NavNode* node) const;
    /// The state image and the kind image side by side, 32 x 16, made once per pair.
    QIcon decoration(NavState state, int image) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    /// The root's kind folders, or a kind folder's schema and object nodes, built once.
    void fetchMore(const QModelIndex& parent) override;

private:
    const CommonResources* resources_;
    std::unique_ptr<NavTreeBuilder> builder_;
    std::unique_ptr<NavNode> root_;
    WaitCursorFactory waitCursor_;
    mutable QHash<int, QIcon> decorations_;
};

} // namespace orvo
