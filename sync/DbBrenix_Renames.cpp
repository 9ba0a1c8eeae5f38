// Renames in the synchronisation script: re-built tables moved out of the way under temporary names, and the
// renames that the comparison found.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/ClusterDelta.h"
#include "delta/ConstraintDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/ViewDelta.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableConstraint.h"
#include "schema/TableOrg.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "sync/ConstraintNameIndex.h"
#include "sync/DeltaListHelpers.h"
#include "sync/RenameWriter.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace orvo::delta {

namespace {

// Writes renames in a way that copes with names still in use. writeTableRenameSection moves tables
// to be rebuilt, with the key and index of index-organised ones, to temporary names and notes
// these in preservedNames. writeRenameSection brings objects to their reference names: synonyms,
// sequences, views and tables first, then constraints, indexes, triggers, clusters and database
// links through writeKindRenames, whose kind classes supply lookups and statements. Where a new
// name is taken, an object first gets a waiting name and takes its final one in a second loop.
// orvoName forms the waiting names of writeKindRenames.
sql::Identifier orvoName(unsigned number)
{
    return sql::Identifier(L"$orvo$" + std::to_wstring(number));
}

// The kinds of writeRenameOrTemporaryName: how each reads its deltas, tests a name and renames.
struct ConstraintKind {
    using Delta = ConstraintDelta;
    using Object = schema::TableConstraint;
    // Both sides are dereferenced unchecked, here and in the other kinds, so a delta whose name
    // differs must have an old and a new object.
    static const Object& oldOf(const Delta& delta) { return *delta.getOldConstraint(); }
    static const Object& newOf(const Delta& delta) { return *delta.getNewConstraint(); }
    // Without a mapping the object's own owner comes back, as the working side needs. The second
    // loop of writeKindRenames passes schemaMappings_ to get from a reference owner to the working
    // one.
    static const sql::Identifier& ownerOf(const Object& object, const IdentMap* mapping = nullptr)
    {
        return object.getOwner(mapping);
    }
    static bool isGenerated(const Object& object) { return object.isGenerated(); }
    static bool inWorking(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        // Constraints are found through name indexes, which writeRenameSection builds before it
        // sets up the scope; the other kinds search the database models directly.
        return scope.workingConstraints.find(owner, name) != nullptr;
    }
    static bool inReference(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.referenceConstraints.find(owner, name) != nullptr;
    }
    static void rename(const RenameScope& scope, const sql::Identifier& owner, const Object& newObject,
                       const sql::Identifier& from, const sql::Identifier& to)
    {
        // The table is given by its new name because writeRenameSection has already written the
        // table renames, deferred ones included, when the constraints come.
        scope.generator.writeRenameConstraint(scope.out, owner, newObject.getTableName(), from, to);
    }
};

/// The kinds whose objects are schema objects of their own.
template <class D, class Obj> struct SchemaObjectKind {
    using Delta = D;
    using Object = Obj;
    static const Object& oldOf(const Delta& delta) { return *delta.getOld(); }
    static const Object& newOf(const Delta& delta) { return *delta.getNew(); }
    static const sql::Identifier& ownerOf(const Object& object, const IdentMap* mapping = nullptr)
    {
        return object.getSchemaName(mapping);
    }
};

struct IndexKind : SchemaObjectKind<IndexDelta, schema::Index> {
    static bool isGenerated(const Object& object) { return object.isGenerated(); }
    static bool inWorking(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.working.findIndex(owner, name) != nullptr;
    }
    static bool inReference(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.reference.findIndex(owner, name) != nullptr;
    }
    // The new object goes unused here. It is a parameter because writeKindRenames calls all kinds
    // with the same arguments, and the constraint kind needs the table name from it.
    static void rename(const RenameScope& scope, const sql::Identifier& owner, const Object&,
                       const sql::Identifier& from, const sql::Identifier& to)
    {
        scope.generator.writeRenameIndex(scope.out, owner, from, to);
    }
};

struct TriggerKind : SchemaObjectKind<TrgDelta, schema::Trigger> {
    // A constant false keeps triggers, like clusters and database links, on the branch of
    // writeKindRenames that aims at the reference name, and no warning about a generated name is
    // written for them.
    static bool isGenerated(const Object&) { return false; }
    static bool inWorking(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.working.findTrigger(owner, name) != nullptr;
    }
    static bool inReference(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.reference.findTrigger(owner, name) != nullptr;
    }
    static void rename(const RenameScope& scope, const sql::Identifier& owner, const Object&,
                       const sql::Identifier& from, const sql::Identifier& to)
    {
        scope.generator.writeRenameTrigger(scope.out, owner, from, to);
    }
};

struct ClusterKind : SchemaObjectKind<ClusterDelta, schema::Cluster> {
    static bool isGenerated(const Object&) { return false; }
    static bool inWorking(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.working.findCluster(owner, name) != nullptr;
    }
    static bool inReference(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.reference.findCluster(owner, name) != nullptr;
    }
    static void rename(const RenameScope& scope, const sql::Identifier& owner, const Object&,
                       const sql::Identifier& from, const sql::Identifier& to)
    {
        scope.generator.writeRenameCluster(scope.out, owner, from, to);
    }
};

struct DbLinkKind : SchemaObjectKind<DbLinkDelta, schema::DatabaseLink> {
    static bool isGenerated(const Object&) { return false; }
    static bool inWorking(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.working.findDatabaseLink(owner, name) != nullptr;
    }
    static bool inReference(const RenameScope& scope, const sql::Identifier& owner, const sql::Identifier& name)
    {
        return scope.reference.findDatabaseLink(owner, name) != nullptr;
    }
    static void rename(const RenameScope& scope, const sql::Identifier& owner, const Object&,
                       const sql::Identifier& from, const sql::Identifier& to)
    {
        scope.generator.writeRenameDatabaseLink(scope.out, owner, from, to);
    }
};

template <class Kind>
void writeKindRenames(const RenameScope& scope, const std::vector<const typename Kind::Delta*>& deltas)
{
    using Object = typename Kind::Object;
    std::wostream& out = scope.out;
    // Renames whose new name is still taken, by the "$orvo$" name they wait under.
    std::map<sql::Identifier, const Object*> deferred;
    // Numbering starts again at $orvo$1 in each call, and each attempt uses up a number, so two
    // deltas of one call cannot get the same waiting name.
    unsigned counter = 0;
    for (const typename Kind::Delta* delta : deltas) {
        if (!delta->getNameDiffers().isTrue())
            continue;
        const Object& oldObject = Kind::oldOf(*delta);
        const Object& newObject = Kind::newOf(*delta);
        const sql::Identifier& owner = Kind::ownerOf(oldObject);
        const sql::Identifier& oldName = oldObject.getName();
        sql::Identifier target = newObject.getName();
        if (!Kind::isGenerated(newObject)) {
            bool replaced = false;
            // The working model does not change as renames are written, so a name given up by an
            // earlier delta still counts as taken. When A and B swap names, A goes to $orvo$1 and
            // B to $orvo$2; the second loop then turns $orvo$1 into B and $orvo$2 into A.
            while (Kind::inWorking(scope, owner, target)) {
                target = orvoName(++counter);
                replaced = true;
            }
            if (replaced)
                deferred.emplace(target, &newObject);
        } else {
            // The server names the new object, so its final name is unknown: only a name the reference model
            // still holds must be given up.
            const sql::Identifier& newOwner = Kind::ownerOf(newObject);
            if (!Kind::inReference(scope, newOwner, oldName)) {
                out << L"/* Ignoring rename of " << commentText(owner.toString()) << L'.'
                    << commentText(oldName.toString()) << L" to " << commentText(newObject.getName().toString())
                    << L". */\n";
                continue;
            }
            // This waiting name is not deferred, so the object keeps it. That is why it must be
            // free in the reference model as well as in the working one.
            do
                target = orvoName(++counter);
            while (Kind::inReference(scope, newOwner, target) || Kind::inWorking(scope, owner, target));
        }
        connectToSchema(out, owner, scope.generator);
        // A generated old name belongs to this one database, so a statement that spells it out is
        // preceded by a warning.
        if (Kind::isGenerated(oldObject))
            warnGeneratedName(out, scope.nonPortableCounter);
        Kind::rename(scope, owner, newObject, oldName, target);
    }
    // The second loop may start only when the first has written all its renames, since the wanted
    // names are given up there.
    for (const auto& [temporary, newObject] : deferred) {
        // Only the new object was kept, so the owner is worked out from it. Through the mapping it
        // has to give the working owner under which the first loop renamed the object.
        const sql::Identifier& owner = Kind::ownerOf(*newObject, scope.schemaMappings);
        connectToSchema(out, owner, scope.generator);
        Kind::rename(scope, owner, *newObject, temporary, newObject->getName());
    }
}

/// The working and the reference object of every delta whose name differs.
template <class Deltas>
void appendRenamedObjects(std::vector<const schema::SchemaObject*>& oldObjects,
                          std::vector<const schema::SchemaObject*>& newObjects, const Deltas& deltas)
{
    for (const auto* delta : deltas) {
        if (!delta->getNameDiffers().isTrue())
            continue;
        // The two vectors grow in step: entries at the same position come from the same delta, and
        // writeRenameSection reads them as pairs.
        oldObjects.push_back(delta->getOld());
        newObjects.push_back(delta->getNew());
    }
}

} // namespace

// The delta type of the vector picks the overload and with it the kind, so callers need to know
// neither the template nor the kind classes.
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const ConstraintDelta*>& deltas)
{
    writeKindRenames<ConstraintKind>(scope, deltas);
}

void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const IndexDelta*>& deltas)
{
    writeKindRenames<IndexKind>(scope, deltas);
}

void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const TrgDelta*>& deltas)
{
    writeKindRenames<TriggerKind>(scope, deltas);
}

void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const ClusterDelta*>& deltas)
{
    writeKindRenames<ClusterKind>(scope, deltas);
}

void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const DbLinkDelta*>& deltas)
{
    writeKindRenames<DbLinkKind>(scope, deltas);
}

void DbBrenix::writeTableRenameSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    const bool canRenameConstraint = generator.canRenameConstraint();
    const bool canRenameIndex = generator.canRenameIndex();
    generator.setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    const int maxLength = context.capabilities.maxIdentifierLength;
    // A reference into the context, so the table, key and index names made here draw on the same
    // count as the temporary names of writeHeapCopySection and writeRenameSection.
    unsigned& counter = context.temporaryNameCounter;
    // Built on first need and kept in the context: whichever of this section and
    // writeRenameSection comes first builds it for both.
    if (!context.workingConstraints)
        context.workingConstraints.emplace(*context.working);
    for (const auto& [oldTable, newTable] : context.lists.otherTableRebuilds) {
        const sql::Identifier& owner = oldTable->getSchemaName();
        const sql::Identifier temporary =
            makeTemporaryObjectName(*context.working, owner, oldTable->getName(), counter, maxLength);
        connectToSchema(out, owner, generator);
        generator.renameTable(out, owner, oldTable->getName(), temporary);
        // The key is the mapped name of the new table, as in writeHeapCopySection, so the new
        // table is enough to find where the old rows are kept. The value is the bare temporary
        // name without an owner.
        context.preservedNames[newTable->getQualifiedName(schemaMappings_).toString()] = temporary.toString();
        // For other kinds of table the key stays null and the loop goes on after the table rename.
        // An index-organised table for which no primary key is found does the same.
        const schema::PrimaryKey* key =
            oldTable->getOrganizationType() == schema::tableorg::kIndexOrganized ? oldTable->getPrimaryKey() : nullptr;
        if (key == nullptr)
            continue;
        // The rows of an index-organised table live in its key's index, whose names the new table needs.
        if (canRenameConstraint) {
            const sql::Identifier temporaryKey = makeTemporaryConstraintName(
                *context.workingConstraints, key->getOwner(), key->getName(), counter, maxLength);
            // The constraint is addressed through the temporary table name, because the statement
            // written above has already taken the old table name away.
            generator.writeRenameConstraint(out, key->getOwner(), temporary, key->getName(), temporaryKey);
        }
        const schema::Index* index = key->getSupportingIndex();
        if (index != nullptr && canRenameIndex) {
            const sql::Identifier& indexOwner = index->getSchemaName();
            const sql::Identifier temporaryIndex =
                makeTemporaryIndexName(*context.working, indexOwner, index->getName(), counter, maxLength);
            // The index may have another owner than the table, hence a connect of its own. The
            // next round connects to its table's owner again.
            connectToSchema(out, indexOwner, generator);
            generator.writeRenameIndex(out, indexOwner, index->getName(), temporaryIndex);
        }
    }
}

void DbBrenix::writeRenameSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    const SyncAnalysisLists& l = lists_;
    const SyncWorkLists& w = context.lists;
    // Every old name is the working database's own.
    generator.setIdentMap(nullptr);

    // The four kinds go into one list because they compete for the same names within a schema: a
    // table may take the name a view gives up, which works only if both pass through the same
    // deferral.
    std::vector<const schema::SchemaObject*> oldObjects;
    std::vector<const schema::SchemaObject*> newObjects;
    appendRenamedObjects(oldObjects, newObjects, l.modifySynonyms);
    appendRenamedObjects(oldObjects, newObjects, l.modifySequences);
    appendRenamedObjects(oldObjects, newObjects, l.modifyViews);
    appendRenamedObjects(oldObjects, newObjects, l.modifyTables);
    if (!oldObjects.empty())
        writeWheneverSqlError(out, context.whenever, true, false);
    std::map<sql::Identifier, const schema::SchemaObject*> deferred;
    for (std::size_t position = 0; position < oldObjects.size(); ++position) {
        const schema::SchemaObject& oldObject = *oldObjects[position];
        const schema::SchemaObject& newObject = *newObjects[position];
        const sql::Identifier& owner = oldObject.getSchemaName();
        sql::Identifier target = newObject.getName();
        // Clusters are looked up separately, as one of them holds the name just as well. If table
        // A becomes B while view B becomes C, B is still found in the working model, so A waits
        // under a temporary name, B moves to C, and the loop below gives A its name B.
        if (context.working->findObject(owner, target) != nullptr ||
            context.working->findCluster(owner, target) != nullptr) {
            target = makeTemporaryObjectName(*context.working, owner, oldObject.getName(), context.temporaryNameCounter,
                                             context.capabilities.maxIdentifierLength);
            deferred.emplace(target, &newObject);
        }
        connectToSchema(out, owner, generator);
        generator.renameObject(out, oldObject.getObjectType(), owner, oldObject.getName(), target);
    }
    // The objects in the lists have all left their old names by now, so the order of this map,
    // which follows the temporary names, does not matter.
    for (const auto& [temporary, newObject] : deferred) {
        // The working owner: the CONNECT goes to it and the generator's mapping is off.
        const sql::Identifier& owner = newObject->getSchemaName(schemaMappings_);
        connectToSchema(out, owner, generator);
        generator.renameObject(out, newObject->getObjectType(), owner, temporary, newObject->getName());
    }

    writeWheneverSqlError(out, context.whenever, true, false);
    if (!context.workingConstraints)
        context.workingConstraints.emplace(*context.working);
    // Held by this object and not by the context, so an index built earlier is used again.
    if (!referenceConstraints_)
        referenceConstraints_.emplace(*context.reference);
    // The scope is filled by position, so the order must match the members of RenameScope, with
    // the working side before the reference side in both pairs.
    const RenameScope scope{out,
                            generator,
                            *context.working,
                            *context.reference,
                            *context.workingConstraints,
                            *referenceConstraints_,
                            schemaMappings_,
                            context.options.nonPortableCounter};
    writeRenameOrTemporaryName(scope, w.constraintRenames);
    // One vector gives all indexes a single run of $orvo$ numbers. With separate calls, an index
    // that keeps $orvo$1 from the first could meet the same name in the second, because the
    // working model knows nothing of it.
    std::vector<const IndexDelta*> indexes;
    appendAll(indexes, w.indexDeltasToAlter);
    appendAll(indexes, w.clusterIndexDeltas);
    appendAll(indexes, w.indexTableIndexDeltas);
    writeRenameOrTemporaryName(scope, indexes);
    writeRenameOrTemporaryName(scope, l.modifySchemaTriggers);
    writeRenameOrTemporaryName(scope, l.modifyClusters);
    writeRenameOrTemporaryName(scope, l.modifyDbLinks);
}

} // namespace orvo::delta
