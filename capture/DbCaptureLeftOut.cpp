// The names the capture refuses, as the snapshot reader refuses them, and the objects it leaves out for them.
#include "capture/DbCapture.h"

#include "foundation/sql/IdentifierText.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/Schema.h"
#include "schema/SegmentAttributes.h"
#include "schema/SegmentNames.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/TableOrgClustered.h"
#include "schema/View.h"
#include "schema/XmlTypeTable.h"

#include <memory>
#include <ostream>
#include <vector>

namespace orvo::schema {

namespace {

// Keeps objects with unsafe names out of the captured database. The leavesOut methods test names
// as they are read, log a warning and, except for grants, note the object in a set; the isLeftOut
// methods answer from these sets when dependents turn up. leaveOutForUnsafeReferences makes the
// same check on objects already built, for names they refer to such as tablespaces, and only marks
// what it refuses. dropLeftOutObjects then takes the marked objects out of their schemas and
// deletes them, so it has to run after the marking.
constexpr const wchar_t* kUnsafe = L" holds a double quote or a control character.";

/// The first unsafe name, null when all are safe.
const sql::Identifier* firstUnsafe(const sql::Identifier& owner, const sql::Identifier& name,
                                   std::initializer_list<const sql::Identifier*> others)
{
    // The order decides which name the warning gives: owner, then name, then the others as listed.
    // The result points at the caller's own argument, which reasonFor depends on.
    if (!sql::isValidIdentifierText(owner))
        return &owner;
    if (!sql::isValidIdentifierText(name))
        return &name;
    for (const sql::Identifier* other : others) {
        if (!sql::isValidIdentifierText(*other))
            return other;
    }
    return nullptr;
}

/// The reason of a warning: the object's own name is shown in the warning already.
std::wstring reasonFor(const sql::Identifier& owner, const sql::Identifier& name, const sql::Identifier* refused)
{
    // Compares addresses, not texts, so this function and firstUnsafe have to be given the same
    // Identifier objects. With a copy, the object's own name would pass for another one and be
    // shown twice in the warning.
    if (refused == &owner || refused == &name)
        return std::wstring(L"a name") + kUnsafe;
    return L"the name \"" + sql::shownName(*refused) + L"\"" + kUnsafe;
}

/// Erases the map's entry of the object, which then belongs to the caller; false when the map does not hold it.
template <class Map, class Object> bool takeOut(Map& map, const Object* object)
{
    const auto entry = map.find(object->getName());
    // Finding the name is not enough: if a different object sits under that key, the map is left
    // alone and the caller must not delete its object.
    if (entry == map.end() || entry->second != object)
        return false;
    map.erase(entry);
    return true;
}

const sql::Identifier* unsafeTablespace(const SegmentAttributes& attributes)
{
    return sql::isValidIdentifierText(attributes.getTablespace()) ? nullptr : &attributes.getTablespace();
}

/// The first unsafe tablespace of the index's segments.
const sql::Identifier* findUnsafeTablespace(const Index& index)
{
    // The search goes from the index itself to the defaults of its partitioning and then to the
    // partitions, and stops at the first refused name.
    if (const sql::Identifier* name = unsafeTablespace(index.getSegmentAttributes()))
        return name;
    const IndexPartitioning* partitioning = index.getPartitioning();
    if (partitioning == nullptr)
        return nullptr;
    if (const sql::Identifier* name = unsafeTablespace(partitioning->getSegmentAttributes()))
        return name;
    // Positions count from 1 up to and including the partition count, and a position without a
    // partition is passed over.
    for (unsigned position = 1; position <= partitioning->getPartitionCount(); ++position) {
        const IndexPartition* partition = partitioning->getIndexPartitioning(position);
        if (const sql::Identifier* name =
                partition != nullptr ? unsafeTablespace(partition->getSegmentAttributes()) : nullptr)
            return name;
    }
    return nullptr;
}

/// The listed reason of an object whose own names are safe: another name it holds was refused.
std::wstring listedReason()
{
    // This text is stored in the database, so it does not repeat the refused name; the log shows
    // that one through shownName.
    return std::wstring(L"one of its names") + kUnsafe;
}

} // namespace

std::wstring DbCapture::namedIfSafe(const sql::Identifier& owner, const sql::Identifier& name)
{
    // The result is empty or starts with a blank, so it fits into a sentence either way: "its
    // cluster" and " is left out." read correctly with or without the name between them.
    if (!sql::isValidIdentifierText(owner) || !sql::isValidIdentifierText(name))
        return {};
    return L" \"" + owner.toString() + L"\".\"" + name.toString() + L"\"";
}

void DbCapture::logLeftOut(const std::wstring& kind, const sql::Identifier& owner, const sql::Identifier& name,
                           const std::wstring& reason, const std::wstring& listed)
{
    // The log gets the detailed reason, while the database gets the listed text further down. The
    // two are independent: without a log the object is still listed.
    if (log_ != nullptr)
        *log_ << L"WARNING: " << kind << L" \"" << sql::shownName(owner) << L"\".\"" << sql::shownName(name)
              << L"\" left out: " << reason << L"\n";
    // An object that a script could name stays known as left out, so that no comparison takes it for absent.
    if (database_ && sql::isValidIdentifierText(owner) && sql::isValidIdentifierText(name))
        database_->addLeftOutObject(LeftOutObject{kind, owner, name, listed});
}

// True tells the caller to skip the object. The name is noted even when it is itself unsafe, so
// that isLeftOut recognises rows of its dependents, such as the indexes of a table.
bool DbCapture::leavesOut(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                          std::initializer_list<const sql::Identifier*> others)
{
    const sql::Identifier* refused = firstUnsafe(owner, name, others);
    if (refused == nullptr)
        return false;
    logLeftOut(kind, owner, name, reasonFor(owner, name, refused), listedReason());
    leftOutObjects_.emplace(owner, name);
    return true;
}

// Indexes have a set of their own, since an index may carry the name of a table in the same schema
// and must not cause that table to be dropped.
bool DbCapture::leavesOutIndex(const sql::Identifier& owner, const sql::Identifier& name)
{
    const sql::Identifier* refused = firstUnsafe(owner, name, {});
    if (refused == nullptr)
        return false;
    logLeftOut(L"Index", owner, name, reasonFor(owner, name, refused), listedReason());
    leftOutIndexes_.emplace(owner, name);
    return true;
}

// The set is separate here too, because a constraint can share its name with an index, as a
// primary key often does.
bool DbCapture::leavesOutConstraint(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                                    std::initializer_list<const sql::Identifier*> others)
{
    const sql::Identifier* refused = firstUnsafe(owner, name, others);
    if (refused == nullptr)
        return false;
    logLeftOut(kind, owner, name, reasonFor(owner, name, refused), listedReason());
    leftOutConstraints_.emplace(owner, name);
    return true;
}

// A constraint of a table already left out gets no warning of its own, but its name is still noted
// so that isLeftOutConstraint knows it. Otherwise the table's name is checked along with the
// constraint's.
bool DbCapture::leavesOutConstraintOf(const sql::Identifier& owner, const sql::Identifier& table,
                                      const sql::Identifier& name)
{
    if (isLeftOut(owner, table)) {
        leftOutConstraints_.emplace(owner, name);
        return true;
    }
    return leavesOutConstraint(L"Constraint", owner, name, {&table});
}

// Checks the grantor, the grantee and the column, not the names of the object itself. A refused
// grant leaves a log line and nothing else: no set holds it and the database is not told.
bool DbCapture::leavesOutGrant(const std::wstring& privilege, const sql::Identifier& owner, const sql::Identifier& name,
                               const sql::Identifier& column, const sql::Identifier& grantor,
                               const sql::Identifier& grantee)
{
    const sql::Identifier* refused = firstUnsafe(grantor, grantee, {&column});
    if (refused == nullptr)
        return false;
    if (log_ != nullptr) {
        *log_ << L"WARNING: Grant of " << sql::shownName(privilege) << L" on \"" << sql::shownName(owner) << L"\".\""
              << sql::shownName(name);
        // The quotes open and close across the pieces. For owner A, table T and column C the text
        // runs "A"."T"."C"; without a column the closing quote follows T directly.
        if (!column.empty())
            *log_ << L"\".\"" << sql::shownName(column);
        *log_ << L"\" to \"" << sql::shownName(grantee) << L"\" left out: the name \"" << sql::shownName(*refused)
              << L"\"" << kUnsafe << L"\n";
    }
    return true;
}

void DbCapture::leaveOutForPart(const wchar_t* kind, const sql::Identifier& owner, const sql::Identifier& name,
                                const std::wstring& part, const sql::Identifier& partName, bool index)
{
    // emplace reports whether the name is new, so an object with several refused parts is logged
    // once, for the first one found, and an object left out earlier is not logged again.
    if ((index ? leftOutIndexes_ : leftOutObjects_).emplace(owner, name).second)
        logLeftOut(kind, owner, name, L"the " + part + L" name \"" + sql::shownName(partName) + L"\"" + kUnsafe,
                   L"a " + part + L" name" + kUnsafe);
}

bool DbCapture::isLeftOut(const sql::Identifier& owner, const sql::Identifier& name) const
{
    // While nothing has been left out, the test for an empty set saves building a QualifiedName on
    // each call.
    return !leftOutObjects_.empty() && leftOutObjects_.count(sql::QualifiedName(owner, name)) != 0;
}

bool DbCapture::isLeftOutIndex(const sql::Identifier& owner, const sql::Identifier& name) const
{
    return !leftOutIndexes_.empty() && leftOutIndexes_.count(sql::QualifiedName(owner, name)) != 0;
}

bool DbCapture::isLeftOutConstraint(const sql::Identifier& owner, const sql::Identifier& name) const
{
    return !leftOutConstraints_.empty() && leftOutConstraints_.count(sql::QualifiedName(owner, name)) != 0;
}

void DbCapture::dropIndex(Index* index)
{
    Schema* schema = database_->getSchema(index->getSchemaName(nullptr));
    // An index that its schema does not hold is left alone. Taking it out has to come before the
    // delete, or the map would keep a pointer to a dead index.
    if (schema == nullptr || !takeOut(schema->getIndexes(), index))
        return;
    // The index lets go of its table as it dies.
    delete index;
}

void DbCapture::dropTable(Table* table)
{
    Schema* schema = database_->getSchema(table->getSchemaName(nullptr));
    if (schema == nullptr || !takeOut(schema->getTables(), table))
        return;
    // Copied because each index detaches itself from the table as it is deleted, which changes the
    // list being walked. dropIndex looks each one up in the index's own schema, which need not be
    // the table's.
    const std::vector<Index*> indexes(table->getIndexes(false).begin(), table->getIndexes(false).end());
    for (Index* index : indexes)
        dropIndex(index);
    // The cluster lists the table too, so it has to let go before the delete.
    if (table->getOrganizationType() == tableorg::kClustered) {
        if (Cluster* cluster = static_cast<TableOrgClustered*>(table->getOrganization())->getCluster())
            cluster->removeTable(table);
    }
    delete table;
}

// Dropping objects here would change the maps being walked, so they are just marked. Within one
// object the first refused name decides, in the order tested, and the later tests are not made.
void DbCapture::leaveOutForUnsafeReferences()
{
    for (const auto& [schemaName, schema] : database_->getSchemas()) {
        for (const auto& [tableName, table] : schema->getTables()) {
            const sql::Identifier& owner = table->getSchemaName(nullptr);
            if (const sql::Identifier* name = findRefusedTablespace(*table, &sql::isValidIdentifierText))
                leaveOutForPart(L"Table", owner, table->getName(), L"tablespace", *name);
            else if (const sql::Identifier* type = findRefusedColumnType(*table, &sql::isValidIdentifierText))
                leaveOutForPart(L"Table", owner, table->getName(), L"column type", *type);
            else if (table->getTableType() == tabletype::kXmlType) {
                // The table type test above is what makes this cast valid.
                const auto& xml = static_cast<const XmlTypeTable&>(*table->getTableTypeObject());
                if (!sql::isValidIdentifierText(xml.getXmlSchemaOwner()))
                    leaveOutForPart(L"Table", owner, table->getName(), L"XML schema owner", xml.getXmlSchemaOwner());
            }
        }
        for (const auto& [indexName, index] : schema->getIndexes()) {
            const sql::Identifier& owner = index->getSchemaName(nullptr);
            if (const sql::Identifier* name = findUnsafeTablespace(*index))
                leaveOutForPart(L"Index", owner, index->getName(), L"tablespace", *name, true);
            else if (!sql::isValidIdentifierText(index->getDomainIndexTypeOwner(nullptr)))
                leaveOutForPart(L"Index", owner, index->getName(), L"index type",
                                index->getDomainIndexTypeOwner(nullptr), true);
            else if (!sql::isValidIdentifierText(index->getDomainIndexTypeName()))
                leaveOutForPart(L"Index", owner, index->getName(), L"index type", index->getDomainIndexTypeName(),
                                true);
        }
        for (const auto& [clusterName, cluster] : schema->getClusters()) {
            if (const sql::Identifier* name = unsafeTablespace(cluster->getSegmentAttributes()))
                leaveOutForPart(L"Cluster", cluster->getSchemaName(nullptr), cluster->getName(), L"tablespace", *name);
        }
    }
}

void DbCapture::dropLeftOutObjects()
{
    for (const sql::QualifiedName& name : leftOutIndexes_) {
        // Names are looked up afresh, so one whose object was never built, or is gone already, is
        // simply not found.
        if (Index* index = database_->findIndex(name.getSchema(), name.getName()))
            dropIndex(index);
    }
    // A cluster adds its tables to the set as it goes.
    const std::vector<sql::QualifiedName> names(leftOutObjects_.begin(), leftOutObjects_.end());
    for (const sql::QualifiedName& name : names) {
        Schema* schema = database_->getSchema(name.getSchema());
        if (schema == nullptr)
            continue;
        // The set does not record the kind of object, so the name is tried as a table, then as a
        // view, then as a cluster.
        if (Table* table = schema->findTable(name.getName())) {
            dropTable(table);
        } else if (View* view = schema->findView(name.getName())) {
            if (takeOut(schema->getViews(), view))
                delete view;
        } else if (Cluster* cluster = schema->findCluster(name.getName())) {
            // Copied because dropTable takes each table off the cluster and so changes its list.
            const std::vector<Table*> tables(cluster->getTables().begin(), cluster->getTables().end());
            for (Table* table : tables) {
                const sql::QualifiedName tableName(table->getSchemaName(nullptr), table->getName());
                // insert tells whether the table was marked on its own account before; if so, it
                // is dropped without a second warning. A newly marked table is not among the
                // copied names, but it is dropped right here.
                if (leftOutObjects_.insert(tableName).second)
                    logLeftOut(L"Table", tableName.getSchema(), tableName.getName(),
                               L"its cluster \"" + sql::shownName(name.getSchema()) + L"\".\"" +
                                   sql::shownName(name.getName()) + L"\" is left out.",
                               L"its cluster" + namedIfSafe(name.getSchema(), name.getName()) + L" is left out.");
                dropTable(table);
            }
            if (Index* index = cluster->getIndex()) {
                // The cluster forgets its index first, so that it holds no pointer to a deleted
                // one when its own turn comes.
                cluster->setIndex(nullptr);
                dropIndex(index);
            }
            // The cluster goes last, because dropTable still reaches it through the organization
            // of each table.
            if (takeOut(schema->getClusters(), cluster))
                delete cluster;
        }
    }
}

} // namespace orvo::schema
