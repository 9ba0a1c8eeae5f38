/*
 * Presents a database as a tree of schemas, folders by kind and objects, filled in step by step.
 * setDatabase() builds the database node and its schemas at once; folders and objects are added
 * when the view calls fetchMore() on a schema or a folder. Model indexes carry bare pointers to
 * the nodes, so nodes must keep their addresses until the next reset. The nodes in turn point at
 * the schema objects without owning them.
 */
#include "workspace/NavigatorModel.h"

#include "workspace/CaptionOrder.h"

#include "app/CommonResources.h"
#include "app/UiText.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <set>

namespace orvo {

// Children point back at their parent and model indexes point at nodes, so moving a node would
// leave both dangling.
struct NavigatorModel::Node {
    Node* parent = nullptr;
    int row = 0;
    QString caption;
    /// An object of a folder: its caption is its name, made when shown rather than stored.
    bool captionIsName = false;
    // Also tells what the node is: canFetchMore() and fetchMore() choose their path by this
    // number.
    int image = 0;
    int selectedImage = 0;
    schema::DbObject* object = nullptr;
    /// Folders only: the kind code that is their data.
    int kindCode = 0;
    bool hasChildrenFlag = false;
    /// Held by value, in one block per parent: the children of a node are added once, all together, into
    /// room reserved beforehand, so no node ever moves.
    std::vector<Node> children;

    QString text() const
    {
        // The cast holds because captionIsName is set only by FillKindFolder(), whose nodes are
        // all built from SchemaObject pointers.
        if (captionIsName)
            return util::toQString(static_cast<const schema::SchemaObject*>(object)->getName());
        return caption;
    }

    Node* add(QString text, int imageIndex, schema::DbObject* data, int code, bool flag)
    {
        // The caller must reserve room for all the children first; growth beyond it would
        // reallocate the block and move the nodes. Release builds of Qt code usually drop this
        // check.
        Q_ASSERT(children.size() < children.capacity());
        Node& node = children.emplace_back();
        node.parent = this;
        // The node is already in the vector, so the first child gets 1 - 1 = 0.
        node.row = static_cast<int>(children.size()) - 1;
        node.caption = std::move(text);
        node.image = imageIndex;
        // A folder shows its open image while selected; every other node keeps its one image.
        node.selectedImage = imageIndex == kNavFolder ? kNavFolderOpen : imageIndex;
        node.object = data;
        node.kindCode = code;
        node.hasChildrenFlag = flag;
        return &node;
    }
};

namespace {

using schema::Schema;
using schema::SchemaObject;
using TriggerSet = std::set<const schema::Trigger*>;

// Names the container to read. A kind code cannot do this alone, as both trigger folders use 20.
enum class Folder {
    Directories,
    Libraries,
    DatabaseLinks,
    Synonyms,
    Views,
    MatViews,
    Sequences,
    Types,
    Clusters,
    Tables,
    Functions,
    Procedures,
    Packages,
    Indexes,
    Triggers,
    EventTriggers,
};

struct FolderRow {
    Folder folder;
    // Null when the caption depends on the schema; AddKindFolders() then makes it.
    const char16_t* caption;
    int kindCode;
};

// The folders in the order they are added under a schema.
constexpr FolderRow kFolders[] = {
    {Folder::Directories, u"Directories", 7},
    {Folder::Libraries, u"Libraries", 8},
    {Folder::DatabaseLinks, u"Database Links", 9},
    {Folder::Synonyms, u"Synonyms", 10},
    {Folder::Views, u"Views", 14},
    {Folder::MatViews, u"Materialized Views", 15},
    {Folder::Sequences, u"Sequences", 11},
    {Folder::Types, u"Types", 19},
    {Folder::Clusters, u"Clusters", 12},
    {Folder::Tables, u"Tables", 13},
    {Folder::Functions, u"Functions", 16},
    {Folder::Procedures, u"Procedures", 17},
    {Folder::Packages, u"Packages", 18},
    {Folder::Indexes, u"Indexes", 21},
    {Folder::Triggers, kTriggersFolder, 20},
    {Folder::EventTriggers, nullptr, 20},
};

// Takes the mapped pointers in key order of the map and drops the keys.
template <typename Map> void appendValues(const Map& map, std::vector<SchemaObject*>& out)
{
    for (const auto& entry : map)
        out.push_back(entry.second);
}

// The schema's trigger map also owns its event triggers, which have a folder of their own.
std::vector<schema::Trigger*> tableAndViewTriggers(const Schema& schema)
{
    // A set makes each lookup logarithmic instead of a walk through the event triggers for every
    // trigger.
    const TriggerSet events(schema.getEventTriggers().begin(), schema.getEventTriggers().end());
    std::vector<schema::Trigger*> triggers;
    for (const auto& entry : schema.getTriggers())
        if (events.count(entry.second) == 0)
            triggers.push_back(entry.second);
    return triggers;
}

std::size_t containerSize(const Schema& schema, Folder folder)
{
    // The same count decides whether a folder appears and whether a schema is empty. It must agree
    // with containerObjects(), or a folder would be shown with nothing to put in it.
    switch (folder) {
    case Folder::Directories:
        return schema.getDirectories().size();
    case Folder::Libraries:
        return schema.getLibraries().size();
    case Folder::DatabaseLinks:
        return schema.getDatabaseLinks().size();
    case Folder::Synonyms:
        return schema.getSynonyms().size();
    case Folder::Views:
        return schema.getViews().size();
    case Folder::MatViews:
        return schema.getMatViews().size();
    case Folder::Sequences:
        return schema.getSequences().size();
    case Folder::Types:
        return schema.getUDTs().size();
    case Folder::Clusters:
        return schema.getClusters().size();
    case Folder::Tables:
        return schema.getTables().size();
    case Folder::Functions:
        return schema.getFunctions().size();
    case Folder::Procedures:
        return schema.getProcedures().size();
    case Folder::Packages:
        return schema.getPackages().size();
    case Folder::Indexes:
        return schema.getIndexes().size();
    case Folder::Triggers:
        // Builds the filtered list just to count it, so this case costs more than the others.
        return tableAndViewTriggers(schema).size();
    case Folder::EventTriggers:
        return schema.getEventTriggers().size();
    }
    return 0;
}

// The objects of one container, in the container's order.
std::vector<SchemaObject*> containerObjects(const Schema& schema, Folder folder)
{
    std::vector<SchemaObject*> objects;
    // For triggers the filtering runs twice, once for this size and once for the objects.
    objects.reserve(containerSize(schema, folder));
    switch (folder) {
    case Folder::Directories:
        appendValues(schema.getDirectories(), objects);
        break;
    case Folder::Libraries:
        appendValues(schema.getLibraries(), objects);
        break;
    case Folder::DatabaseLinks:
        appendValues(schema.getDatabaseLinks(), objects);
        break;
    case Folder::Synonyms:
        appendValues(schema.getSynonyms(), objects);
        break;
    case Folder::Views:
        appendValues(schema.getViews(), objects);
        break;
    case Folder::MatViews:
        appendValues(schema.getMatViews(), objects);
        break;
    case Folder::Sequences:
        appendValues(schema.getSequences(), objects);
        break;
    case Folder::Types:
        appendValues(schema.getUDTs(), objects);
        break;
    case Folder::Clusters:
        appendValues(schema.getClusters(), objects);
        break;
    case Folder::Tables:
        appendValues(schema.getTables(), objects);
        break;
    case Folder::Functions:
        appendValues(schema.getFunctions(), objects);
        break;
    case Folder::Procedures:
        appendValues(schema.getProcedures(), objects);
        break;
    case Folder::Packages:
        appendValues(schema.getPackages(), objects);
        break;
    case Folder::Indexes:
        appendValues(schema.getIndexes(), objects);
        break;
    case Folder::Triggers:
        for (schema::Trigger* trigger : tableAndViewTriggers(schema))
            objects.push_back(trigger);
        break;
    case Folder::EventTriggers:
        for (schema::Trigger* trigger : schema.getEventTriggers())
            objects.push_back(trigger);
        break;
    }
    return objects;
}

// The folder a node of kind code and caption stands for; the two trigger folders share code 20.
const FolderRow* folderRowOf(int kindCode, const QString& caption)
{
    // The caption decides between the two: "Triggers" gives entry 14, and the made captions,
    // "Database Triggers" or "Schema Triggers", give entry 15. Both numbers are positions in
    // kFolders, so adding or moving a row before them means changing them here.
    if (kindCode == kNavTrigger)
        return caption == QStringView(kTriggersFolder) ? &kFolders[14] : &kFolders[15];
    for (const FolderRow& row : kFolders)
        if (row.kindCode == kindCode)
            return &row;
    return nullptr;
}

} // namespace

bool IsSchemaEmpty(const schema::Schema& schema)
{
    // Stops at the first folder that has something, so the trigger filtering near the end of the
    // table is often not reached.
    return std::all_of(std::begin(kFolders), std::end(kFolders),
                       [&schema](const FolderRow& row) { return containerSize(schema, row.folder) == 0; });
}

NavigatorModel::NavigatorModel(const CommonResources* resources, QObject* parent)
    : QAbstractItemModel(parent), resources_(resources), invisibleRoot_(std::make_unique<Node>())
{
    // Without resources icons_ stays empty, and data() then gives no decoration.
    if (resources_ == nullptr)
        return;
    const std::vector<QIcon>& images = resources_->ilDbObjects;
    icons_ = images;
    // The combined icon is made only when the list reaches the open folder's image; with a shorter
    // list the icons stay as they were copied.
    if (images.size() > static_cast<std::size_t>(kNavFolderOpen)) {
        // The view paints a selected item's icon in its Selected mode.
        const QIcon& closed = images[kNavFolder];
        const QIcon& open = images[kNavFolderOpen];
        QIcon folder;
        // The sizes come from the closed image: for each one, the open image is fetched at the
        // same size and stored for the Selected mode.
        for (const QSize& size : closed.availableSizes()) {
            folder.addPixmap(closed.pixmap(size), QIcon::Normal);
            folder.addPixmap(open.pixmap(size), QIcon::Selected);
        }
        icons_[kNavFolder] = folder;
    }
}

NavigatorModel::~NavigatorModel() = default;

// The nodes keep bare pointers into the database, and object captions are read through them, so it
// must stay alive until clear() or another call here replaces the tree.
void NavigatorModel::setDatabase(schema::Database* database)
{
    beginResetModel();
    // Frees the whole old tree. This has to happen inside the reset, as indexes still held by
    // views point into it.
    invisibleRoot_ = std::make_unique<Node>();
    if (database != nullptr) {
        invisibleRoot_->children.reserve(1);
        // The service name stands in when the database name is empty.
        const std::wstring& name =
            database->getDatabaseName().empty() ? database->getServiceName() : database->getDatabaseName();
        Node* root = invisibleRoot_->add(QString::fromStdWString(name), kNavDatabase, database, 0, false);
        // An upper bound: null schemas and those not of type kCore are skipped below, so some of
        // the room may stay unused.
        root->children.reserve(database->getSchemas().size());
        for (const auto& [schemaName, schema] : database->getSchemas()) {
            if (schema == nullptr || schema->getType() != Schema::kCore)
                continue;
            // The flag gives the schema its expand arrow although its folders are not built yet.
            root->add(util::toQString(schema->getName()), kNavSchema, schema, 0, !IsSchemaEmpty(*schema));
        }
        root->hasChildrenFlag = !root->children.empty();
    }
    endResetModel();
}

void NavigatorModel::clear()
{
    setDatabase(nullptr);
}

QModelIndex NavigatorModel::rootIndex() const
{
    // The database is the single top-level node, at row 0 under the invisible root.
    return invisibleRoot_->children.empty() ? QModelIndex() : createIndex(0, 0, &invisibleRoot_->children[0]);
}

NavigatorModel::Node* NavigatorModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the invisible root, so callers that describe a real node test
    // isValid() first.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : invisibleRoot_.get();
}

QModelIndex NavigatorModel::indexOf(Node* node) const
{
    // The invisible root has no index of its own. For other nodes the stored row saves a search
    // among the siblings.
    return node == nullptr || node == invisibleRoot_.get() ? QModelIndex() : createIndex(node->row, 0, node);
}

int NavigatorModel::imageIndex(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->image : -1;
}

int NavigatorModel::selectedImageIndex(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->selectedImage : -1;
}

schema::DbObject* NavigatorModel::object(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->object : nullptr;
}

int NavigatorModel::folderKind(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->kindCode : 0;
}

bool NavigatorModel::hasData(const QModelIndex& index) const
{
    if (!index.isValid())
        return false;
    const Node* node = nodeOf(index);
    // The database, schemas and objects carry an object; a folder has none and is recognised by
    // its kind code.
    return node->object != nullptr || node->kindCode != 0;
}

QString NavigatorModel::caption(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->text() : QString();
}

QModelIndex NavigatorModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const Node* node = nodeOf(parent);
    if (row >= static_cast<int>(node->children.size()))
        return QModelIndex();
    // The address stays good while the tree grows, because a node's children are added once into
    // reserved room.
    return createIndex(row, 0, &node->children[static_cast<std::size_t>(row)]);
}

QModelIndex NavigatorModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    // The database node's parent is the invisible root, which indexOf() turns into an invalid
    // index, as Qt expects for a top-level item.
    return indexOf(nodeOf(child)->parent);
}

int NavigatorModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, following the usual convention for Qt tree models.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int NavigatorModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NavigatorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->text();
    case Qt::DecorationRole:
        // An image number outside the list gives an item without an icon.
        if (node->image >= 0 && static_cast<std::size_t>(node->image) < icons_.size())
            return icons_[static_cast<std::size_t>(node->image)];
        return QVariant();
    case ImageRole:
        return node->image;
    case SelectedImageRole:
        return node->selectedImage;
    default:
        return QVariant();
    }
}

Qt::ItemFlags NavigatorModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool NavigatorModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (!parent.isValid())
        return !node->children.empty();
    // May be true while rowCount() is still 0: the flag promises children that fetchMore() has yet
    // to add.
    return !node->children.empty() || node->hasChildrenFlag;
}

bool NavigatorModel::canFetchMore(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return false;
    const Node* node = nodeOf(parent);
    // Existing children end the fetching, which keeps to the rule that a node is filled only once.
    if (!node->children.empty() || !node->hasChildrenFlag)
        return false;
    // The database node is left out, since its schemas are added with it.
    return node->image == kNavSchema || node->image == kNavFolder || node->image == kNavFolderOpen;
}

void NavigatorModel::fetchMore(const QModelIndex& parent)
{
    // Guards direct calls as well, since a second fill would add to a block that has no room left.
    if (!canFetchMore(parent))
        return;
    Node* node = nodeOf(parent);
    if (node->image == kNavSchema)
        AddKindFolders(*node);
    else
        FillKindFolder(*node);
    // A node that turned out to hold nothing loses its expand arrow.
    if (node->children.empty()) {
        // Clearing the flag also makes canFetchMore() false, so the view does not ask for the same
        // node again.
        node->hasChildrenFlag = false;
        emit dataChanged(parent, parent);
    }
}

void NavigatorModel::AddKindFolders(Node& schemaNode)
{
    const auto* schema = dynamic_cast<const Schema*>(schemaNode.object);
    if (schema == nullptr)
        return;
    // The filled folders are collected first, because beginInsertRows() must be told the exact
    // range before a node is added. With 3 of them it announces rows 0 to 2.
    std::vector<const FolderRow*> rows;
    for (const FolderRow& row : kFolders)
        if (containerSize(*schema, row.folder) > 0)
            rows.push_back(&row);
    if (rows.empty())
        return;
    // Event triggers are captioned "Database Triggers" under SYS and "Schema Triggers" under any
    // other schema.
    const bool isSys = schema->getName() == sql::Identifier(L"SYS");
    beginInsertRows(indexOf(&schemaNode), 0, static_cast<int>(rows.size()) - 1);
    schemaNode.children.reserve(rows.size());
    for (const FolderRow* row : rows) {
        QString caption = row->caption != nullptr
                              ? QString::fromUtf16(row->caption)
                              : (isSys ? QStringLiteral("Database Triggers") : QStringLiteral("Schema Triggers"));
        // Only folders with contents get here, so each starts with its expand arrow. The kind code
        // is kept for FillKindFolder() to find the container again.
        schemaNode.add(std::move(caption), kNavFolder, nullptr, row->kindCode, true);
    }
    endInsertRows();
}

void NavigatorModel::FillKindFolder(Node& folder)
{
    if (folder.parent == nullptr)
        return;
    // The folder itself has no object; the schema is found on its parent node. A Tables folder,
    // for instance, has code 13, which leads to Folder::Tables and so to getTables().
    const auto* schema = dynamic_cast<const Schema*>(folder.parent->object);
    const FolderRow* row = folderRowOf(folder.kindCode, folder.caption);
    if (schema == nullptr || row == nullptr)
        return;
    std::vector<SchemaObject*> objects = containerObjects(*schema, row->folder);
    if (objects.empty())
        return;
    // Sorting and inserting a large folder may take a while; a folder of exactly kBusyFolderSize
    // objects does not yet change the cursor.
    const bool busy = objects.size() > static_cast<std::size_t>(kBusyFolderSize);
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    // Sorting comes before the insertion, as a node's row is fixed when it is added.
    sortByCaption(objects, QLocale());

    beginInsertRows(indexOf(&folder), 0, static_cast<int>(objects.size()) - 1);
    folder.children.reserve(objects.size());
    // The kind code serves as the object's image number, so a table gets image 13. The node's own
    // code is 0 and its flag false, which makes it a leaf.
    for (SchemaObject* object : objects)
        folder.add(QString(), row->kindCode, object, 0, false)->captionIsName = true;
    endInsertRows();

    // Override cursors are stacked, so each one set needs exactly one restore; there is no return
    // between the two.
    if (busy)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace orvo
