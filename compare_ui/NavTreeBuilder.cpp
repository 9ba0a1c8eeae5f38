/*
 * Turns the result of a database comparison into the nodes of a navigator tree: a root, a folder
 * per object kind, schema nodes below it, then the objects and the parts of those that changed. A
 * table of kind rows joins a caption and an image code with functions that read the matching lists
 * of the DatabaseDelta, so one set of routines works through the kinds. The tree is filled in
 * stages: BuildRootNode, AddKindFolders, ExpandKindFolder for a folder and, when object parts are
 * built lazily, AddObjectChildren for a changed object. Nodes carry pointers into the comparison
 * instead of copies, so the comparison has to outlive the tree.
 */
#include "compare_ui/NavTreeBuilder.h"

#include "app/UiText.h"
#include "compare_ui/DeltaViewModel.h"
#include "delta/ClusterDelta.h"
#include "delta/ConstraintDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/DirectoryDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/NNDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/LOBStorage.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/ObjGrants.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/UniqueConstraint.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

namespace orvo {

namespace {

using delta::DatabaseDelta;

// Stands between the two names of a pair; the working name goes to the left and the reference name
// to the right.
const QString kJoin = QStringLiteral("  <==>  ");
const QString kDot = QStringLiteral(" . ");
// Takes the place of a name when the member is null or a column position is out of range, so that
// the caption helpers below have a text to return instead of following a null pointer.
const QString kUnknown = QStringLiteral("<unknown>");

// Extra objects exist only on the reference side and absent ones only on the working side;
// Equivalent and Changed entries have both sides.
enum class List { Extra, Absent, Equivalent, Changed };

/// The four lists of one kind of DatabaseDelta behind plain function pointers, so that one builder serves
/// all fourteen kinds.
template <class Obj, class D, auto Extra, auto Absent, auto Equivalent, auto Deltas> struct Access {
    static std::size_t count(const DatabaseDelta& lists, List list)
    {
        switch (list) {
        case List::Extra:
            return (lists.*Extra)().size();
        case List::Absent:
            return (lists.*Absent)().size();
        case List::Equivalent:
            return (lists.*Equivalent)().size();
        case List::Changed:
            return (lists.*Deltas)().size();
        }
        // Reached only for a value outside the enumeration, which then counts as an empty list.
        return 0;
    }
    /// Of an equivalent pair the working object, or the reference one when asked.
    static const schema::SchemaObject* object(const DatabaseDelta& lists, List list, std::size_t at, bool reference)
    {
        switch (list) {
        case List::Extra:
            return (lists.*Extra)()[at];
        case List::Absent:
            return (lists.*Absent)()[at];
        case List::Equivalent: {
            const auto& pair = (lists.*Equivalent)()[at];
            return reference ? pair.second : pair.first;
        }
        // A changed object has two sides and no single object to return, so this list is read
        // through changed() and sides(); asking for it here gives null.
        case List::Changed:
            break;
        }
        return nullptr;
    }
    // Gives the address of the list's own element, which a node then keeps. The list must
    // therefore not be altered or destroyed while the tree is in use.
    static EquivalentPairRef pair(const DatabaseDelta& lists, std::size_t at) { return &(lists.*Equivalent)()[at]; }
    static const delta::Delta* changed(const DatabaseDelta& lists, std::size_t at)
    {
        // The pointer is borrowed; the smart pointer in the list remains the owner.
        return (lists.*Deltas)()[at].get();
    }
    // Returns the working object first and the reference object second. A delta that is not of
    // type D gives two nulls, which AddSchemaObjectNodes takes as the sign to skip the entry.
    static std::pair<const schema::SchemaObject*, const schema::SchemaObject*> sides(const delta::Delta& changed)
    {
        const auto* typed = dynamic_cast<const D*>(&changed);
        if (typed == nullptr)
            return {nullptr, nullptr};
        return {typed->getOld(), typed->getNew()};
    }
};

QString nameOf(const sql::Identifier& name)
{
    return util::toQString(name);
}

// Accepts null, since a pair can lack one side, and returns the unknown caption for it.
template <class Obj> QString memberName(const Obj* member)
{
    return member != nullptr ? nameOf(member->getName()) : kUnknown;
}

// LOB storages are captioned by the column they belong to. As a non-template overload this one is
// preferred to the template above for an exact LOBStorage pointer, so AddKindNodes can treat these
// like its other members.
QString memberName(const schema::LOBStorage* member)
{
    return member != nullptr ? util::toQString(member->getColumnNameText()) : kUnknown;
}

/// The caption of an index column: its expression, else its name, after its table when that has a schema.
QString indexColumnCaption(const schema::IndexColumn* column)
{
    if (column == nullptr)
        return kUnknown;
    if (!column->getExpression().empty())
        return util::toQString(column->getExpression());
    QString name = util::toQString(column->getDisplayText());
    const sql::QualifiedName table = column->getQualifiedTableName(nullptr);
    // For a column ID of table EMP in schema HR the caption is "HR . EMP . ID"; when the table
    // name has no schema it is just "ID".
    if (table.getSchema().empty())
        return name;
    return nameOf(table.getSchema()) + kDot + nameOf(table.getName()) + kDot + name;
}

// Positions count from 1, as in the "#1" captions of AddPositionalColumnFolder. Zero, or a
// position above the column count, gives the unknown caption and is not passed on to getColumn.
QString clusterColumnCaption(const schema::Cluster* cluster, unsigned position)
{
    if (cluster == nullptr || position == 0 || position > cluster->getColumnCount())
        return kUnknown;
    return nameOf(cluster->getColumn(position)->getName());
}

// Uses the same range from 1 as clusterColumnCaption: with three columns, positions 1 to 3 give a
// column caption, while 0 and 4 give the unknown one.
QString indexColumnAt(const schema::Index* index, unsigned position)
{
    if (index == nullptr || position == 0 || position > index->getColumnCount())
        return kUnknown;
    return indexColumnCaption(index->getColumn(position));
}

// Stands in when there is no comparison or it has no options, so that the builders can read
// options_ without testing for null.
const delta::DeltaOptions& defaultOptions()
{
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // constructor reads it.
    static const delta::DeltaOptions options;
    return options;
}

} // namespace

// One object kind: its caption, its code and the functions that reach its lists. The function
// pointers hide the differing object and delta types, so the routines that walk the rows need no
// templates.
struct NavTreeBuilder::KindRow {
    const char16_t* caption;
    // Does three jobs: it is the image of the kind's object nodes, the NavKindCode stored in the
    // folder, and the key for findKindRow. Codes must differ between rows, because findKindRow
    // returns the first match.
    int code;
    std::size_t (*count)(const DatabaseDelta&, List);
    // The last argument matters only for the equivalent list, where true selects the reference
    // object of the pair.
    const schema::SchemaObject* (*object)(const DatabaseDelta&, List, std::size_t, bool);
    EquivalentPairRef (*pair)(const DatabaseDelta&, std::size_t);
    const delta::Delta* (*changed)(const DatabaseDelta&, std::size_t);
    std::pair<const schema::SchemaObject*, const schema::SchemaObject*> (*sides)(const delta::Delta&);
    // Adds the parts of a changed object; null for kinds without parts, such as database links and
    // synonyms, whose nodes then get neither children nor a children mark.
    void (NavTreeBuilder::*children)(NavNode&, const delta::Delta&) const;

    // Counts all four lists whatever the display flags say, so hidden objects are included.
    std::size_t total(const DatabaseDelta& lists) const
    {
        return count(lists, List::Extra) + count(lists, List::Absent) + count(lists, List::Changed) +
               count(lists, List::Equivalent);
    }
};

// Fills one KindRow from the accessor names of DatabaseDelta. Stem and Plural are separate
// arguments because the delta getter is formed from the singular and the other getters from the
// plural: Directory and Directories give getDirectoryDeltas and getExtraDirectories. Functions and
// Procedures share the object and delta types and differ in these names.
#define ORVO_NAV_KIND(caption, code, Obj, D, Stem, Plural, children)                                                   \
    {                                                                                                                  \
        caption, code,                                                                                                 \
            &Access<schema::Obj, delta::D, &DatabaseDelta::getExtra##Plural, &DatabaseDelta::getAbsent##Plural,        \
                    &DatabaseDelta::getEquivalent##Plural, &DatabaseDelta::get##Stem##Deltas>::count,                  \
            &Access<schema::Obj, delta::D, &DatabaseDelta::getExtra##Plural, &DatabaseDelta::getAbsent##Plural,        \
                    &DatabaseDelta::getEquivalent##Plural, &DatabaseDelta::get##Stem##Deltas>::object,                 \
            &Access<schema::Obj, delta::D, &DatabaseDelta::getExtra##Plural, &DatabaseDelta::getAbsent##Plural,        \
                    &DatabaseDelta::getEquivalent##Plural, &DatabaseDelta::get##Stem##Deltas>::pair,                   \
            &Access<schema::Obj, delta::D, &DatabaseDelta::getExtra##Plural, &DatabaseDelta::getAbsent##Plural,        \
                    &DatabaseDelta::getEquivalent##Plural, &DatabaseDelta::get##Stem##Deltas>::changed,                \
            &Access<schema::Obj, delta::D, &DatabaseDelta::getExtra##Plural, &DatabaseDelta::getAbsent##Plural,        \
                    &DatabaseDelta::getEquivalent##Plural, &DatabaseDelta::get##Stem##Deltas>::sides,                  \
            children                                                                                                   \
    }

// The kind folders in the order they are added below the root.
const NavTreeBuilder::KindRow NavTreeBuilder::kKindRows[14] = {
    ORVO_NAV_KIND(u"Directories", niDirectory, Directory, DirectoryDelta, Directory, Directories,
                  &NavTreeBuilder::AddDirectoryChildren),
    ORVO_NAV_KIND(u"Libraries", niLibrary, Library, LibraryDelta, Library, Libraries,
                  &NavTreeBuilder::AddLibraryChildren),
    ORVO_NAV_KIND(u"Database Links", niDatabaseLink, DatabaseLink, DbLinkDelta, DatabaseLink, DatabaseLinks, nullptr),
    ORVO_NAV_KIND(u"Synonyms", niSynonym, Synonym, SynonymDelta, Synonym, Synonyms, nullptr),
    ORVO_NAV_KIND(u"Sequences", niSequence, Sequence, SequenceDelta, Sequence, Sequences,
                  &NavTreeBuilder::AddSequenceChildren),
    ORVO_NAV_KIND(u"Types", niType, UDT, UDTDelta, UDT, UDTs, &NavTreeBuilder::AddTypeChildren),
    ORVO_NAV_KIND(u"Clusters", niCluster, Cluster, ClusterDelta, Cluster, Clusters,
                  &NavTreeBuilder::AddClusterChildren),
    ORVO_NAV_KIND(u"Tables", niTable, Table, TableDelta, Table, Tables, &NavTreeBuilder::AddTableChildren),
    ORVO_NAV_KIND(u"Views", niView, View, ViewDelta, View, Views, &NavTreeBuilder::AddViewChildren),
    ORVO_NAV_KIND(u"Materialized Views", niMatView, MatView, MatViewDelta, MatView, MatViews,
                  &NavTreeBuilder::AddMatViewChildren),
    ORVO_NAV_KIND(u"Functions", niFunction, StoredProgram, ProcDelta, Function, Functions,
                  &NavTreeBuilder::AddProcChildren),
    ORVO_NAV_KIND(u"Procedures", niProcedure, StoredProgram, ProcDelta, Procedure, Procedures,
                  &NavTreeBuilder::AddProcChildren),
    ORVO_NAV_KIND(u"Packages", niPackage, StoredPackage, PkgDelta, Package, Packages,
                  &NavTreeBuilder::AddPackageChildren),
    ORVO_NAV_KIND(u"Schema Triggers", niTrigger, Trigger, TrgDelta, Trigger, Triggers,
                  &NavTreeBuilder::AddTriggerChildren),
};

#undef ORVO_NAV_KIND

// The comparison may be null; the public steps then produce a root without differences, or
// nothing. mapping_ is read from options_, and members are initialised in the order of their
// declaration, so the class has to declare options_ before mapping_.
NavTreeBuilder::NavTreeBuilder(const delta::DatabaseDelta* delta, int flags)
    : delta_(delta), flags_(flags),
      options_(delta != nullptr && delta->getOptions() != nullptr ? *delta->getOptions() : defaultOptions()),
      mapping_(options_.getSchemaMappings())
{
}

// Equal captions are shown once: "EMP" and "EMP" give "EMP", while "EMP" and "STAFF" give "EMP
// <==>  STAFF".
QString NavTreeBuilder::JoinCaptions(const QString& first, const QString& second)
{
    return first == second ? first : first + kJoin + second;
}

// Compares the identifiers themselves and not their texts, so the equality of Identifier decides
// whether one name or two are shown.
QString NavTreeBuilder::JoinNameCaptions(const sql::Identifier& first, const sql::Identifier& second)
{
    return first == second ? nameOf(first) : nameOf(first) + kJoin + nameOf(second);
}

QString NavTreeBuilder::JoinNameCaptions(const std::wstring& first, const std::wstring& second)
{
    return first == second ? util::toQString(first) : util::toQString(first) + kJoin + util::toQString(second);
}

// Returns null for a code without a row, for example the image of a part such as a comment or a
// column. Callers depend on this to turn away nodes that are not schema objects.
const NavTreeBuilder::KindRow* NavTreeBuilder::findKindRow(int code)
{
    for (const KindRow& row : kKindRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

std::unique_ptr<NavNode> NavTreeBuilder::BuildRootNode() const
{
    // Without a comparison the root is the entire tree: AddKindFolders returns early as well, so
    // no folders follow.
    if (delta_ == nullptr)
        return std::make_unique<NavNode>(QStringLiteral("No differences"), niRoot, niRoot, NavState::NoDifferences);
    auto root = std::make_unique<NavNode>(JoinCaptions(QStringLiteral("Working"), QStringLiteral("Reference")), niRoot,
                                          niRoot, NavState::Different, NavData(delta_));
    // The kind folders are added in a separate step, so the root is marked beforehand as having
    // children and can be shown as expandable while it is still empty.
    root->setHasChildrenMark(true);
    return root;
}

void NavTreeBuilder::AddKindFolders(NavNode& root) const
{
    if (delta_ == nullptr)
        return;
    // Reserves room for every row, though kinds whose lists are all empty add no folder.
    root.reserveChildren(std::size(kKindRows));
    for (const KindRow& row : kKindRows)
        AddFolderNode(root, row);
}

// Reads delta_ without a test for null; AddKindFolders has already returned when there is no
// comparison.
void NavTreeBuilder::AddFolderNode(NavNode& root, const KindRow& row) const
{
    const std::size_t extra = row.count(*delta_, List::Extra);
    const std::size_t absent = row.count(*delta_, List::Absent);
    const std::size_t changed = row.count(*delta_, List::Changed);
    const std::size_t equivalent = row.count(*delta_, List::Equivalent);
    // Equivalent objects are left out of this sum. With 0 extra, 0 absent, 2 changed and 50
    // equivalent objects it is 2, so the folder is shown as different; with only the 50 it is 0
    // and the folder is equivalent.
    const std::size_t differences = extra + absent + changed;
    if (differences == 0 && equivalent == 0)
        return;
    // The state comes from the full counts and ignores the display flags, so a folder can be
    // marked different although its differing objects are hidden. The kind code is stored as data
    // for ExpandKindFolder to find the row again.
    NavNode& folder = root.add(QString::fromUtf16(row.caption), niFolder, niFolderOpen,
                               differences > 0 ? NavState::Different : NavState::Equivalent, NavKindCode{row.code});
    // Here the display flags do count: the mark is set only if at least one list is both non-empty
    // and shown. With 2 changed and 50 equivalent objects and only changed objects shown, the 2
    // are enough.
    folder.setHasChildrenMark((extra > 0 && shows(pfShowExtraObjects)) || (absent > 0 && shows(pfShowAbsentObjects)) ||
                              (changed > 0 && shows(pfShowChangedObjects)) ||
                              (equivalent > 0 && shows(pfShowEquivalentObjects)));
}

std::size_t NavTreeBuilder::KindObjectCount(const NavNode& folder) const
{
    const auto* kind = std::get_if<NavKindCode>(&folder.data());
    // The level test is needed because the folders inside an object carry a NavKindCode too. The
    // Triggers folder of a table has the same code as the Schema Triggers folder, and without the
    // test it would report the count of the whole kind.
    if (delta_ == nullptr || kind == nullptr || folder.level() != 1)
        return 0;
    const KindRow* row = findKindRow(kind->code);
    return row != nullptr ? row->total(*delta_) : 0;
}

void NavTreeBuilder::ExpandKindFolder(NavNode& folder) const
{
    const auto* kind = std::get_if<NavKindCode>(&folder.data());
    // A folder that already has children is left alone, so repeated calls do not add its schemas
    // and objects a second time.
    if (delta_ == nullptr || kind == nullptr || folder.childCount() != 0)
        return;
    if (const KindRow* row = findKindRow(kind->code))
        AddSchemaObjectNodes(folder, *row);
}

// Tells whether an object node still waits for its parts: it carries the children mark set in lazy
// mode but has no children yet. Levels count from the root at 0 through kind folder and schema to
// the object at 3. The level test keeps out deeper nodes, such as a trigger of a table, whose
// image is also the code of a kind.
bool NavTreeBuilder::HasObjectChildrenToBuild(const NavNode& node) const
{
    if (delta_ == nullptr || !node.hasChildrenMark() || node.childCount() != 0 || node.level() != 3 ||
        !std::holds_alternative<const delta::Delta*>(node.data()))
        return false;
    // Object nodes are added with the code of their row as image, so the image leads back to the
    // row.
    const KindRow* row = findKindRow(node.image());
    return row != nullptr && row->children != nullptr;
}

// Adds the parts of the object to the node given as into, which need not be the object node
// itself. It does not check for existing children, so a second call with the same target adds the
// parts again; HasObjectChildrenToBuild is the test to make first.
void NavTreeBuilder::AddObjectChildren(const NavNode& object, NavNode& into) const
{
    const auto* changed = std::get_if<const delta::Delta*>(&object.data());
    const KindRow* row = findKindRow(object.image());
    // Extra and absent objects carry no delta and equivalent ones carry a pair reference, so they
    // end here; only changed objects go on to the builder of their kind.
    if (delta_ == nullptr || changed == nullptr || *changed == nullptr || row == nullptr || row->children == nullptr)
        return;
    (this->*row->children)(into, **changed);
}

// Finds or creates the node of a schema. The key is the schema name on the working side, and other
// is the name on the reference side, used just for the caption. State and caption count only when
// the node is created; later calls with the same key return it unchanged.
NavNode& NavTreeBuilder::GetSchemaNode(SchemaMap& map, NavNode& parent, NavState state, const sql::Identifier& key,
                                       const sql::Identifier& other) const
{
    const auto found = map.find(key);
    if (found != map.end())
        return *found->second;
    NavNode& node = parent.add(JoinNameCaptions(key, other), niSchema, niSchema, state);
    // The map holds a plain pointer to the node, so adding more schemas to the folder, or sorting
    // it, must not move the existing nodes in memory.
    map.emplace(key, &node);
    return node;
}

QString NavTreeBuilder::changedObjectCaption(const schema::SchemaObject& working,
                                             const schema::SchemaObject& reference) const
{
    // The reference schema is translated by the mapping before the comparison. If B is mapped to
    // A, then A.T and B.T are captioned "T"; if B is not mapped, the caption is "T  <==>  B . T",
    // so that the differing schema can be seen.
    if (reference.getSchemaName(mapping_) != working.getSchemaName())
        return JoinCaptions(nameOf(working.getName()),
                            nameOf(reference.getSchemaName()) + kDot + nameOf(reference.getName()));
    return JoinNameCaptions(working.getName(), reference.getName());
}

// Adds the objects of a kind under their schemas. The order of the four loops matters: the three
// lists of differences come before the equivalent one, so a schema that has both gets its node,
// and with it the state Different, from a difference.
void NavTreeBuilder::AddSchemaObjectNodes(NavNode& folder, const KindRow& row) const
{
    const DatabaseDelta& lists = *delta_;
    if (row.total(lists) == 0)
        return;
    // Lives for this call only and gathers the objects of the four lists under one node per
    // working schema.
    SchemaMap schemas;

    const std::size_t extra = row.count(lists, List::Extra);
    for (std::size_t at = 0; at < extra; ++at) {
        const schema::SchemaObject* object = row.object(lists, List::Extra, at, false);
        // An extra object belongs to the reference side, so its translated schema is the key and
        // its own schema the second name. With B mapped to A, an extra object of B goes under the
        // node "A  <==>  B", together with the working objects of A.
        NavNode& schemaNode = GetSchemaNode(schemas, folder, NavState::Different, object->getSchemaName(mapping_),
                                            object->getSchemaName());
        // The schema node is fetched before this test, so a schema whose objects are hidden by the
        // flags still appears with its true state, possibly without children. The other three
        // loops follow the same order.
        if (shows(pfShowExtraObjects))
            schemaNode.add(nameOf(object->getName()), row.code, row.code, NavState::Extra);
    }

    const std::size_t absent = row.count(lists, List::Absent);
    for (std::size_t at = 0; at < absent; ++at) {
        const schema::SchemaObject* object = row.object(lists, List::Absent, at, false);
        const sql::Identifier& key = object->getSchemaName();
        // Starts as the working name itself, so without a matching entry in the mapping the node
        // shows a single name.
        const sql::Identifier* other = &key;
        // An absent object has no reference counterpart to ask for its schema, so the mapping,
        // which leads from reference to working, is searched backwards by value. When several
        // reference schemas map to the same working one, the first found is used.
        if (mapping_ != nullptr)
            for (const auto& [reference, working] : *mapping_)
                if (working == key) {
                    other = &reference;
                    break;
                }
        NavNode& schemaNode = GetSchemaNode(schemas, folder, NavState::Different, key, *other);
        if (shows(pfShowAbsentObjects))
            schemaNode.add(nameOf(object->getName()), row.code, row.code, NavState::Absent);
    }

    const std::size_t changed = row.count(lists, List::Changed);
    for (std::size_t at = 0; at < changed; ++at) {
        const delta::Delta* objectDelta = row.changed(lists, at);
        const auto [working, reference] = row.sides(*objectDelta);
        // Skips a delta whose type does not fit the row or that lacks a side, because both objects
        // are used below for the schema and the caption.
        if (working == nullptr || reference == nullptr)
            continue;
        NavNode& schemaNode =
            GetSchemaNode(schemas, folder, NavState::Different, working->getSchemaName(), reference->getSchemaName());
        if (!shows(pfShowChangedObjects))
            continue;
        // The node keeps the delta, and AddObjectChildren later reads it from there when the parts
        // are built lazily.
        NavNode& node = schemaNode.add(changedObjectCaption(*working, *reference), row.code, row.code,
                                       NavState::Different, NavData(objectDelta));
        if (row.children == nullptr)
            continue;
        // Building the parts of every object at once cost most of a large folder's opening.
        if (lazyObjectChildren_)
            node.setHasChildrenMark(true);
        else
            (this->*row.children)(node, *objectDelta);
    }

    // Has to remain the last list: its schema nodes are created as Equivalent, and a schema
    // reached here first would keep that state even if differences were added afterwards.
    const std::size_t equivalent = row.count(lists, List::Equivalent);
    for (std::size_t at = 0; at < equivalent; ++at) {
        const schema::SchemaObject* working = row.object(lists, List::Equivalent, at, false);
        const schema::SchemaObject* reference = row.object(lists, List::Equivalent, at, true);
        NavNode& schemaNode =
            GetSchemaNode(schemas, folder, NavState::Equivalent, working->getSchemaName(), reference->getSchemaName());
        if (shows(pfShowEquivalentObjects))
            schemaNode.add(nameOf(working->getName()), row.code, row.code, NavState::Equivalent, row.pair(lists, at));
    }

    // Sorting waits until all four lists are in, since each one adds to the same schema nodes. The
    // pointers in the map are still used after the folder is sorted.
    folder.sortChildren();
    for (const auto& entry : schemas)
        entry.second->sortChildren();
}

// ---- parts of a changed object

void NavTreeBuilder::AddCommentNode(NavNode& parent, delta::DeltaState state, const std::wstring& working,
                                    const std::wstring& reference, const delta::Delta& owner) const
{
    if (state == delta::DeltaState::NotCompared)
        return;
    // An equal comment is shown only on request, and only if at least one side has a text;
    // otherwise each object without a comment would get a node for it.
    if (state == delta::DeltaState::Equal &&
        (!shows(pfShowEquivalentProperties) || (working.empty() && reference.empty())))
        return;
    parent.add(QStringLiteral("Comment"), niComment, niComment, navStateOf(state), NavData(&owner));
}

// Adds one node for the grants of both sides. A grants delta means that they differ, and it is
// shown whatever the flags and compared say.
void NavTreeBuilder::AddGrantsNode(NavNode& parent, const schema::ObjGrants& working,
                                   const schema::ObjGrants& reference, const delta::ObjGrantsDelta* grants,
                                   bool compared) const
{
    if (grants != nullptr) {
        parent.add(QStringLiteral("Grants"), niGrants, niGrants, NavState::Different,
                   NavData(static_cast<const delta::Delta*>(grants)));
        return;
    }
    // Without a delta the grants count as equal only if they were compared at all. Two empty sets
    // make no node, and otherwise the node points to the working side's grants.
    if (compared && shows(pfShowEquivalentProperties) && (!working.isEmpty() || !reference.isEmpty()))
        parent.add(QStringLiteral("Grants"), niGrants, niGrants, NavState::Equivalent, NavData(&working));
}

void NavTreeBuilder::AddSourceTextNode(NavNode& parent, const QString& caption, const delta::PUDelta& holder) const
{
    // The flag has three values: null means that the source was not compared and makes no node,
    // true makes a different node, and false makes an equivalent one if equal properties are
    // shown.
    const bdt::Boolean differs = holder.getSourceDiffers();
    if (differs.isNull())
        return;
    if (!differs.isTrue() && !shows(pfShowEquivalentProperties))
        return;
    parent.add(caption, niTextPart, niTextPart, differs.isTrue() ? NavState::Different : NavState::Equivalent,
               NavData(static_cast<const delta::Delta*>(&holder)));
}

void NavTreeBuilder::AddTextStateNode(NavNode& parent, const QString& caption, delta::DeltaState state, bool compared,
                                      const delta::Delta& owner) const
{
    // NotEqual is left out on purpose, because AddStoredTextNode deals with it through the delta
    // of the text. The compared flag limits only the equal case; a text that exists on one side is
    // shown regardless.
    const bool shown = state == delta::DeltaState::Extra || state == delta::DeltaState::Absent ||
                       (state == delta::DeltaState::Equal && shows(pfShowEquivalentProperties) && compared);
    if (shown)
        parent.add(caption, niTextPart, niTextPart, navStateOf(state), NavData(&owner));
}

// Chooses the node for a text that is stored as an object of its own, such as a package body. If
// both sides have it and they differ, the node carries the delta of that text; if it is extra,
// absent or equal, the node carries the delta of the owning object.
void NavTreeBuilder::AddStoredTextNode(NavNode& parent, const QString& caption, delta::DeltaState state,
                                       const delta::PUDelta* holder, bool compared, const delta::Delta& owner) const
{
    if (state == delta::DeltaState::NotEqual) {
        // NotEqual does not by itself mean that the source differs. AddSourceTextNode asks the
        // holder, so if its source is equal, the node is Equivalent or left out. Without a holder
        // no node is made.
        if (holder != nullptr)
            AddSourceTextNode(parent, caption, *holder);
        return;
    }
    if (state != delta::DeltaState::NotCompared)
        AddTextStateNode(parent, caption, state, compared, owner);
}

// The caller works out equalShown, which lets it add conditions of its own, as AddTriggerTextNodes
// does for the When Clause.
void NavTreeBuilder::AddFlagTextNode(NavNode& parent, const QString& caption, bdt::Boolean differs, bool equalShown,
                                     const delta::Delta& owner) const
{
    // A flag that was not compared makes no node.
    if (differs.isNull() || (!differs.isTrue() && !equalShown))
        return;
    parent.add(caption, niTextPart, niTextPart, differs.isTrue() ? NavState::Different : NavState::Equivalent,
               NavData(&owner));
}

template <class Obj>
void NavTreeBuilder::AddComponentNodes(NavNode& folder, const std::vector<const Obj*>& members, int image,
                                       NavState state) const
{
    // These nodes carry no data, as there is neither a delta nor a pair to refer to.
    for (const Obj* member : members)
        folder.add(memberName(member), image, image, state);
}

template <class Obj>
void NavTreeBuilder::AddComponentNodes(NavNode& folder, const delta::EquivalentPairs<Obj>& members, int image) const
{
    // The loop variable has to stay a reference: the node stores the address of the list element,
    // and the address of a copy would dangle after each pass.
    for (const auto& pair : members)
        folder.add(memberName(pair.first), image, image, NavState::Equivalent, EquivalentPairRef(&pair));
}

// Adds a node for each changed member and at once the parts below it. The lazy setting is not
// consulted here; it applies only to whole schema objects.
template <class D>
void NavTreeBuilder::AddObjectNodes(NavNode& folder, const std::vector<std::unique_ptr<D>>& changed, int image,
                                    void (NavTreeBuilder::*children)(NavNode&, const D&) const) const
{
    for (const auto& member : changed) {
        QString working;
        QString reference;
        // Constraint deltas hand out their two sides through getters with other names, and the
        // choice has to be made at compile time because each type D offers only the pair it has.
        if constexpr (std::is_base_of_v<delta::ConstraintDelta, D>) {
            working = memberName(member->getOldConstraint());
            reference = memberName(member->getNewConstraint());
        } else {
            working = memberName(member->getOld());
            reference = memberName(member->getNew());
        }
        // Upcasting to Delta stores the pointer as the base type that readers of the node's data
        // ask for, whatever D is.
        NavNode& node = folder.add(JoinCaptions(working, reference), image, image, NavState::Different,
                                   NavData(static_cast<const delta::Delta*>(member.get())));
        if (children != nullptr)
            (this->*children)(node, *member);
    }
}

// Builds the folder for one kind of member inside an object, such as the columns of a table. No
// folder is made when the four lists are empty; otherwise it appears with its state even if the
// display flags hide its members.
template <class Obj, class D, class Equivalent>
void NavTreeBuilder::AddKindNodes(NavNode& parent, const QString& caption, int memberImage,
                                  const std::vector<const Obj*>& extra, const std::vector<const Obj*>& absent,
                                  const Equivalent& equivalent, const std::vector<std::unique_ptr<D>>& changed,
                                  void (NavTreeBuilder::*children)(NavNode&, const D&) const) const
{
    const std::size_t differences = extra.size() + absent.size() + changed.size();
    if (differences == 0 && equivalent.empty())
        return;
    NavNode& folder =
        parent.add(caption, niFolder, niFolderOpen, differences > 0 ? NavState::Different : NavState::Equivalent,
                   NavKindCode{memberImage});
    if (shows(pfShowExtraObjects))
        AddComponentNodes(folder, extra, memberImage, NavState::Extra);
    if (shows(pfShowAbsentObjects))
        AddComponentNodes(folder, absent, memberImage, NavState::Absent);
    if (shows(pfShowEquivalentObjects)) {
        // Equivalent members come in two forms, as single objects or as pairs. Only the pair form
        // lets a node refer to both sides, and the overload without a state argument takes it.
        if constexpr (std::is_same_v<Equivalent, std::vector<const Obj*>>)
            AddComponentNodes(folder, equivalent, memberImage, NavState::Equivalent);
        else
            AddComponentNodes(folder, equivalent, memberImage);
    }
    if (shows(pfShowChangedObjects))
        AddObjectNodes(folder, changed, memberImage, children);
    folder.sortChildren();
}

// Compares columns by position and not by name. The list of positions covers the leading columns,
// where a null entry means equal and a delta means different; columns beyond it exist on one side
// only. An empty list makes an equivalent folder without children.
void NavTreeBuilder::AddPositionalColumnFolder(NavNode& parent, bool compared,
                                               const std::vector<std::unique_ptr<delta::ColumnDelta>>& positions,
                                               unsigned workingCount, unsigned referenceCount,
                                               const PositionCaption& captionOf, bool indexColumns) const
{
    if (!compared)
        return;
    const bool differs = !positions.empty();
    if (!differs && !shows(pfShowEquivalentObjects))
        return;
    NavNode& folder = parent.add(QStringLiteral("Columns"), niFolder, niFolderOpen,
                                 differs ? NavState::Different : NavState::Equivalent, NavKindCode{niColumn});
    if (!differs)
        return;
    // Extra columns, and index columns in general, get a colon: "#3:  NAME". The other columns of
    // a cluster read "#3  NAME".
    const auto text = [indexColumns](unsigned position, bool extra, const QString& caption) {
        const QString separator = indexColumns || extra ? QStringLiteral(":  ") : QStringLiteral("  ");
        return QStringLiteral("#") + QString::number(position) + separator + caption;
    };
    // Counts from 1 and is raised before use, so after the loop it equals the length of the list,
    // and the loops below carry on from there.
    unsigned position = 0;
    for (const auto& entry : positions) {
        ++position;
        if (!entry) {
            if (shows(pfShowEquivalentObjects))
                folder.add(text(position, false, captionOf(false, position)), niColumn, niColumn, NavState::Equivalent);
        } else if (shows(pfShowChangedObjects)) {
            // A position whose column name is the same on both sides shows the name once, although
            // something else about the column differs.
            folder.add(text(position, false, JoinCaptions(captionOf(false, position), captionOf(true, position))),
                       niColumn, niColumn, NavState::Different, NavData(static_cast<const delta::Delta*>(entry.get())));
        }
    }
    // Working columns after the compared positions have no counterpart. With 2 positions, 4
    // working and 2 reference columns, this adds #3 and #4 as absent, and the next loop adds
    // nothing.
    for (++position; position <= workingCount; ++position)
        if (shows(pfShowAbsentObjects))
            folder.add(text(position, false, captionOf(false, position)), niColumn, niColumn, NavState::Absent);
    // The remaining reference columns are extra. With 2 positions, 2 working and 3 reference
    // columns, the loop above leaves position at 3, and this one adds #3. The maximum keeps the
    // start behind the last working column.
    for (position = std::max(position, workingCount + 1); position <= referenceCount; ++position)
        if (shows(pfShowExtraObjects))
            folder.add(text(position, true, captionOf(true, position)), niColumn, niColumn, NavState::Extra);
}

void NavTreeBuilder::AddNotNullNode(NavNode& parent, const delta::TableColDelta& column) const
{
    const delta::DeltaState state = column.getNotNullState();
    if (state == delta::DeltaState::NotCompared)
        return;
    const schema::NotNullConstraint* working =
        column.getOld() != nullptr ? column.getOld()->getNotNullConstraint() : nullptr;
    const schema::NotNullConstraint* reference =
        column.getNew() != nullptr ? column.getNew()->getNotNullConstraint() : nullptr;
    // Indexed by the DeltaState itself, so the order has to follow the enumeration: equal, extra,
    // absent, not equal.
    static constexpr int kObjectFlags[] = {pfShowEquivalentObjects, pfShowExtraObjects, pfShowAbsentObjects,
                                           pfShowChangedObjects};
    // The range test comes first, since a state outside Equal to NotEqual would read beyond the
    // array.
    if (state < delta::DeltaState::Equal || state > delta::DeltaState::NotEqual ||
        !shows(kObjectFlags[static_cast<int>(state)]))
        return;
    // Two nullable columns are equal too, but there is no constraint to show for them.
    if (state == delta::DeltaState::Equal && working == nullptr && reference == nullptr)
        return;
    QString text;
    // Takes the name from the side that has the constraint; with one on both sides, the names are
    // joined if they differ. An extra constraint is thus named after the reference side, an absent
    // one after the working side.
    if (state == delta::DeltaState::Extra)
        text = memberName(reference);
    else if (state == delta::DeltaState::Absent || reference == nullptr)
        text = memberName(working);
    else if (working == nullptr)
        text = memberName(reference);
    else
        text = JoinNameCaptions(working->getName(), reference->getName());
    // Stays at its default value unless there is a delta of the constraint to refer to.
    NavData data;
    if (const delta::NNDelta* notNull = column.getNotNullDelta())
        data = static_cast<const delta::Delta*>(notNull);
    parent.add(text, niNotNull, niNotNull, navStateOf(state), data);
}

// Both clusters must be present, as they are used without a test for null. Either of their indexes
// may be missing; with neither, no node is added.
void NavTreeBuilder::AddClusterIndexNode(NavNode& parent, const delta::ClusterDelta& cluster) const
{
    const delta::DeltaState state = cluster.getClusterIndexState();
    const schema::Index* working = cluster.getOld()->getIndex();
    const schema::Index* reference = cluster.getNew()->getIndex();
    static constexpr int kObjectFlags[] = {pfShowEquivalentObjects, pfShowExtraObjects, pfShowAbsentObjects,
                                           pfShowChangedObjects};
    if (state < delta::DeltaState::Equal || state > delta::DeltaState::NotEqual ||
        (working == nullptr && reference == nullptr) || !shows(kObjectFlags[static_cast<int>(state)]))
        return;
    // The schema of the working cluster is the measure of local: an index in it is shown by name
    // alone, any other with its schema.
    const sql::Identifier& owner = cluster.getOld()->getSchemaName();
    const auto qualified = [](const schema::Index& index) {
        return nameOf(index.getSchemaName()) + kDot + nameOf(index.getName());
    };
    const auto named = [&](const schema::Index* index, bool isReference) {
        if (index == nullptr)
            return kUnknown;
        // A reference index is judged by its translated schema. If B is mapped to A and the
        // working cluster is in A, an index IX of B is shown as "IX"; if B is not mapped, it is
        // shown as "B . IX".
        const bool local = (isReference ? index->getSchemaName(mapping_) : index->getSchemaName()) == owner;
        return local ? nameOf(index->getName()) : qualified(*index);
    };
    QString text;
    NavData data;
    switch (state) {
    case delta::DeltaState::NotEqual: {
        // Both names are shortened or neither is, so that the two halves can be compared. For a
        // working index in A and a reference index in an unmapped C, the caption is "A . IX1  <==>
        // C . IX2".
        const bool bothLocal = working != nullptr && reference != nullptr && working->getSchemaName() == owner &&
                               reference->getSchemaName(mapping_) == owner;
        if (bothLocal)
            text = JoinNameCaptions(working->getName(), reference->getName());
        else
            text = JoinCaptions(working != nullptr ? qualified(*working) : kUnknown,
                                reference != nullptr ? qualified(*reference) : kUnknown);
        if (const delta::IndexDelta* index = cluster.getClusterIndexDelta())
            data = static_cast<const delta::Delta*>(index);
        break;
    }
    // An index present on one side only is stored as an index reference, as is the working index
    // in the default case below; the delta is stored only for indexes that differ.
    case delta::DeltaState::Extra:
        text = named(reference, true);
        data = NavIndexRef{reference};
        break;
    // Covers the equal and the absent state, where the working index gives the name; the range
    // test above has turned away the rest.
    default:
        text = named(working, false);
        data = NavIndexRef{working};
        break;
    }
    NavNode& node = parent.add(text, niIndex, niIndex, navStateOf(state), data);
    // The columns depend on the delta of the index, so a node without one stays a leaf.
    if (const delta::IndexDelta* index = cluster.getClusterIndexDelta())
        AddIndexColumnFolder(node, *index);
}

void NavTreeBuilder::AddIndexColumnFolder(NavNode& parent, const delta::IndexDelta& index) const
{
    const schema::Index* working = index.getOld();
    const schema::Index* reference = index.getNew();
    // A missing index counts as one with no columns, so the columns of the other side come out as
    // absent or extra. The captions are made on demand by position, which is why the lambda
    // captures both indexes.
    AddPositionalColumnFolder(
        parent, options_.getIndexIndexColumns(), index.getIndexColumnDeltas(),
        working != nullptr ? working->getColumnCount() : 0, reference != nullptr ? reference->getColumnCount() : 0,
        [working, reference](bool isReference, unsigned position) {
            return indexColumnAt(isReference ? reference : working, position);
        },
        true);
}

// ---- child builders by kind

void NavTreeBuilder::AddDirectoryChildren(NavNode& node, const delta::Delta& changed) const
{
    // The cast relies on the kind row that pairs this builder with DirectoryDelta. The other child
    // builders depend on their rows in the same way, so a row's delta type and its builder have to
    // be changed together.
    const auto& directory = static_cast<const delta::DirectoryDelta&>(changed);
    AddGrantsNode(node, directory.getOld()->getGrants(), directory.getNew()->getGrants(), directory.getGrantsDelta(),
                  options_.getDirectoryGrants());
}

void NavTreeBuilder::AddLibraryChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& library = static_cast<const delta::LibraryDelta&>(changed);
    AddGrantsNode(node, library.getOld()->getGrants(), library.getNew()->getGrants(), library.getGrantsDelta(),
                  options_.getLibraryGrants());
}

void NavTreeBuilder::AddSequenceChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& sequence = static_cast<const delta::SequenceDelta&>(changed);
    AddGrantsNode(node, sequence.getOld()->getGrants(), sequence.getNew()->getGrants(), sequence.getGrantsDelta(),
                  options_.getSequenceGrants());
}

void NavTreeBuilder::AddClusterChildren(NavNode& node, const delta::Delta& changed) const
{
    // The reference side is used without a test for null, like the working side;
    // AddSchemaObjectNodes has skipped the deltas in which either is missing.
    const auto& cluster = static_cast<const delta::ClusterDelta&>(changed);
    const schema::Cluster* working = cluster.getOld();
    const schema::Cluster* reference = cluster.getNew();
    AddPositionalColumnFolder(
        node, options_.getClusterColumns(), cluster.getColumnDeltas(), working->getColumnCount(),
        reference->getColumnCount(),
        [working, reference](bool isReference, unsigned position) {
            return clusterColumnCaption(isReference ? reference : working, position);
        },
        false);
    // The index follows the columns as a single node without a folder, because a cluster yields at
    // most one here.
    AddClusterIndexNode(node, cluster);
}

void NavTreeBuilder::AddTableChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& table = static_cast<const delta::TableDelta&>(changed);
    AddCommentNode(node, table.getCommentState(), table.getOld()->getComment(), table.getNew()->getComment(), table);
    AddGrantsNode(node, table.getOld()->getGrants(), table.getNew()->getGrants(), table.getGrantsDelta(),
                  options_.getTableGrants());
    AddKindNodes(node, QStringLiteral("Columns"), niColumn, table.getExtraColumns(), table.getAbsentColumns(),
                 table.getEquivalentColumns(), table.getColumnDeltas(), &NavTreeBuilder::AddTableColumnChildren);
    // The template arguments are spelled out because the last argument is nullptr, from which no
    // member function type can be deduced. The same holds for the three kinds of constraints
    // below; calls that pass a builder leave the types to the compiler.
    AddKindNodes<schema::LOBStorage, delta::LOBStorageDelta>(
        node, QStringLiteral("LOB Segments"), niLobSegment, table.getExtraLOBStorages(), table.getAbsentLOBStorages(),
        table.getEquivalentLOBStorages(), table.getLOBStorageDeltas(), nullptr);
    AddKindNodes<schema::CheckConstraint, delta::CkDelta>(
        node, QStringLiteral("Check Constraints"), niCheck, table.getExtraCheckConstraints(),
        table.getAbsentCheckConstraints(), table.getEquivalentCheckConstraints(), table.getCheckConstraintDeltas(),
        nullptr);
    AddKindNodes<schema::UniqueConstraint, delta::UkDelta>(
        node, QStringLiteral("Unique Constraints"), niUniqueKey, table.getExtraUniqueKeys(),
        table.getAbsentUniqueKeys(), table.getEquivalentUniqueKeys(), table.getUniqueKeyDeltas(), nullptr);
    AddKindNodes<schema::ForeignKey, delta::FkDelta>(
        node, QStringLiteral("Foreign Keys"), niForeignKey, table.getExtraForeignKeys(), table.getAbsentForeignKeys(),
        table.getEquivalentForeignKeys(), table.getForeignKeyDeltas(), nullptr);
    AddKindNodes(node, QStringLiteral("Indexes"), niIndex, table.getExtraIndexes(), table.getAbsentIndexes(),
                 table.getEquivalentIndexes(), table.getIndexDeltas(), &NavTreeBuilder::AddIndexChildren);
    // The triggers of a table go straight to AddTriggerTextNodes, since their deltas are already
    // typed; schema triggers arrive there through AddTriggerChildren.
    AddKindNodes(node, QStringLiteral("Triggers"), niTrigger, table.getExtraTriggers(), table.getAbsentTriggers(),
                 table.getEquivalentTriggers(), table.getTriggerDeltas(), &NavTreeBuilder::AddTriggerTextNodes);
}

void NavTreeBuilder::AddViewChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& view = static_cast<const delta::ViewDelta&>(changed);
    AddCommentNode(node, view.getCommentState(), view.getOld()->getComment(), view.getNew()->getComment(), view);
    AddGrantsNode(node, view.getOld()->getGrants(), view.getNew()->getGrants(), view.getGrantsDelta(),
                  options_.getViewGrants());
    // Only a flag says whether the query differs, so the node refers to the delta of the view
    // itself.
    AddFlagTextNode(node, QStringLiteral("Query"), view.getQueryDiffers(), shows(pfShowEquivalentProperties), view);
    AddKindNodes(node, QStringLiteral("Columns"), niColumn, view.getExtraColumns(), view.getAbsentColumns(),
                 view.getEquivalentColumns(), view.getColumnDeltas(), &NavTreeBuilder::AddViewColumnChildren);
    AddKindNodes(node, QStringLiteral("Triggers"), niTrigger, view.getExtraTriggers(), view.getAbsentTriggers(),
                 view.getEquivalentTriggers(), view.getTriggerDeltas(), &NavTreeBuilder::AddTriggerTextNodes);
}

void NavTreeBuilder::AddMatViewChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& matView = static_cast<const delta::MatViewDelta&>(changed);
    AddFlagTextNode(node, QStringLiteral("Query"), matView.getQueryDiffers(), shows(pfShowEquivalentProperties),
                    matView);
}

void NavTreeBuilder::AddProcChildren(NavNode& node, const delta::Delta& changed) const
{
    // Serves both functions and procedures, whose rows share this delta type, so the procedure
    // options govern both.
    const auto& proc = static_cast<const delta::ProcDelta&>(changed);
    AddStoredTextNode(node, QStringLiteral("Definition"), proc.getDefinitionState(), proc.getDefinitionDelta(),
                      options_.getProcedureSource(), proc);
    AddGrantsNode(node, proc.getOld()->getGrants(), proc.getNew()->getGrants(), proc.getGrantsDelta(),
                  options_.getProcedureGrants());
}

void NavTreeBuilder::AddPackageChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& package = static_cast<const delta::PkgDelta&>(changed);
    AddStoredTextNode(node, QStringLiteral("Specification"), package.getSpecState(), package.getSpecDelta(),
                      options_.getPackageDeclSource(), package);
    AddStoredTextNode(node, QStringLiteral("Body"), package.getBodyState(), package.getBodyDelta(),
                      options_.getPackageBodySource(), package);
    const schema::PackageDecl* working = package.getOld()->getDecl();
    const schema::PackageDecl* reference = package.getNew()->getDecl();
    // The grants hang on the declaration and not on the package, so they can be set side by side
    // only when both packages have one.
    if (working != nullptr && reference != nullptr)
        AddGrantsNode(node, working->getGrants(), reference->getGrants(), package.getGrantsDelta(),
                      options_.getPackageGrants());
}

void NavTreeBuilder::AddTypeChildren(NavNode& node, const delta::Delta& changed) const
{
    const auto& type = static_cast<const delta::UDTDelta&>(changed);
    AddStoredTextNode(node, QStringLiteral("Specification"), type.getSpecState(), type.getSpecDelta(),
                      options_.getUdtDeclSource(), type);
    AddStoredTextNode(node, QStringLiteral("Body"), type.getBodyState(), type.getBodyDelta(),
                      options_.getUdtBodySource(), type);
    const schema::UDTDecl* working = type.getOld()->getDecl();
    const schema::UDTDecl* reference = type.getNew()->getDecl();
    // As with packages, the grants are read from the declarations, and without one on each side
    // there is no Grants node.
    if (working != nullptr && reference != nullptr)
        AddGrantsNode(node, working->getGrants(), reference->getGrants(), type.getGrantsDelta(),
                      options_.getUdtGrants());
}

void NavTreeBuilder::AddTriggerChildren(NavNode& node, const delta::Delta& changed) const
{
    AddTriggerTextNodes(node, static_cast<const delta::TrgDelta&>(changed));
}

void NavTreeBuilder::AddTriggerTextNodes(NavNode& node, const delta::TrgDelta& trigger) const
{
    // Most useful for equal triggers: if neither has a condition, the empty clauses are equal but
    // not worth a node. A clause that differs is shown regardless of this value.
    const bool anyWhenClause = (trigger.getOld() != nullptr && !trigger.getOld()->getWhenCondition().empty()) ||
                               (trigger.getNew() != nullptr && !trigger.getNew()->getWhenCondition().empty());
    AddFlagTextNode(node, QStringLiteral("When Clause"), trigger.getWhenClauseDiffers(),
                    shows(pfShowEquivalentProperties) && anyWhenClause, trigger);
    AddFlagTextNode(node, QStringLiteral("Action"), trigger.getTriggerActionDiffers(),
                    shows(pfShowEquivalentProperties), trigger);
}

// Adds the parts of a changed column in the order constraint, comment, grants. Both columns must
// be present, since their comments and grants are read directly.
void NavTreeBuilder::AddTableColumnChildren(NavNode& node, const delta::TableColDelta& column) const
{
    AddNotNullNode(node, column);
    AddCommentNode(node, column.getCommentState(), column.getOld()->getComment(), column.getNew()->getComment(),
                   column);
    // Column grants have no option of their own here; they count as compared when the table grants
    // do.
    AddGrantsNode(node, column.getOld()->getGrants(), column.getNew()->getGrants(), column.getGrantsDelta(),
                  options_.getTableGrants());
}

void NavTreeBuilder::AddViewColumnChildren(NavNode& node, const delta::ViewColDelta& column) const
{
    AddCommentNode(node, column.getCommentState(), column.getOld()->getComment(), column.getNew()->getComment(),
                   column);
    AddGrantsNode(node, column.getOld()->getGrants(), column.getNew()->getGrants(), column.getGrantsDelta(),
                  options_.getViewGrants());
}

void NavTreeBuilder::AddIndexChildren(NavNode& node, const delta::IndexDelta& index) const
{
    AddIndexColumnFolder(node, index);
}

} // namespace orvo
