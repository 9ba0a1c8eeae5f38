// The navigator's lazy tree over a schema model: database, schemas, kind folders, objects.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>
#include <vector>

namespace orvo::schema {
class Database;
class DbObject;
class Schema;
} // namespace orvo::schema

namespace orvo {

class CommonResources;

// Navigator kind codes, also the image indexes of ilDbObjects.
inline constexpr int kNavFolder = 0;
inline constexpr int kNavFolderOpen = 1;
inline constexpr int kNavDatabase = 2;
inline constexpr int kNavSchema = 6;
inline constexpr int kNavFirstObject = 7;
inline constexpr int kNavFunction = 16;
inline constexpr int kNavProcedure = 17;
inline constexpr int kNavTrigger = 20;
inline constexpr int kNavLastObject = 21;

/// A folder of more objects than this fills under the busy cursor.
inline constexpr int kBusyFolderSize = 500;

/// True when every one of the schema's 16 per-kind containers is empty.
bool IsSchemaEmpty(const schema::Schema& schema);

/// The caption of the folder of table and view triggers; the other folder of kind 20 holds event triggers.
inline constexpr char16_t kTriggersFolder[] = u"Triggers";

class NavigatorModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        /// The node's image index, which is also its kind.
        ImageRole = Qt::UserRole + 1,
        /// The image index shown while the node is selected.
        SelectedImageRole,
    };

    /// The images come from ilDbObjects when resources are given.
    explicit NavigatorModel(const CommonResources* resources, QObject* parent = nullptr);
    ~NavigatorModel() override;

    /// Resets to the root and schema nodes of the model (none when null); the model must outlive them.
    void setDatabase(schema::Database* database);
    /// Drops every node; call before the model they point into is deleted.
    void clear();

    /// The database node; invalid when empty.
    QModelIndex rootIndex() const;
    int imageIndex(const QModelIndex& index) const;
    /// 1 for a folder, else the image index; -1 for an invalid index.
    int selectedImageIndex(const QModelIndex& index) const;
    /// The database, schema or object of the node; null for a folder and an invalid index.
    schema::DbObject* object(const QModelIndex& index) const;
    /// The kind code of a folder; 0 for other nodes.
    int folderKind(const QModelIndex& index) const;
    /// False for an invalid index and a node that carries neither an object nor a kind code.
    bool hasData(const QModelIndex& index) const;
    QString caption(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    /// A schema's folders or a folder's objects, built once.
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(Node* node) const;
    void AddKindFolders(Node& schemaNode);
    void FillKindFolder(Node& folder);

    const CommonResources* resources_;
    /// The images of ilDbObjects by index; the folder's carries the open folder as its Selected mode.
    std::vector<QIcon> icons_;
    std::unique_ptr<Node> invisibleRoot_;
};

} // namespace orvo
