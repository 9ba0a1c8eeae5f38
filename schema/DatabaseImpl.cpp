/*
 * Owns the schemas of a model and routes creation, lookup and deep copying through them. Factories
 * and add operations find or create the owner's schema and leave the object there, while finds
 * look the schema up without creating it. A copy is built in passes that depend on each other:
 * objects are cloned into schemas of the same name, and the links between tables, clusters,
 * indexes, triggers and keys are rebuilt by qualified name within the copy. New objects sit in a
 * std::unique_ptr until a schema or table has taken the pointer.
 */
#include "schema/DatabaseImpl.h"

#include "foundation/transcode/Win32Text.h"
#include "schema/Cluster.h"
#include "schema/DatabaseLink.h"
#include "schema/DbObjectVisitor.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"

#include <map>
#include <stdexcept>

namespace orvo::schema {

namespace {

// The kinds' creation and clone functions hand out either a std::unique_ptr or a new raw pointer;
// both end up in a std::unique_ptr here.
template <class Object> std::unique_ptr<Object> owned(std::unique_ptr<Object> object) noexcept
{
    return object;
}

template <class Object> std::unique_ptr<Object> owned(Object* object) noexcept
{
    return std::unique_ptr<Object>(object);
}

// The deduced return type keeps the kind that clone() hands out, which must match what the
// schema's add operation takes. For functions and procedures the plain overloads below are
// preferred over this template.
template <class Object> auto copyOf(const Object& object)
{
    return owned(object.clone());
}

// ProgramUnit::clone() answers the base class; these leaves are copied by their own constructors.
std::unique_ptr<StoredFunction> copyOf(const StoredFunction& function)
{
    return std::make_unique<StoredFunction>(function);
}

std::unique_ptr<StoredProcedure> copyOf(const StoredProcedure& procedure)
{
    return std::make_unique<StoredProcedure>(procedure);
}

// Clones every object of a source container into the target schema through its add operation.
template <class Map, class Object> void cloneAll(const Map& source, Schema* target, void (Schema::*add)(Object*))
{
    // Object is deduced from the add operation alone. Entries are dereferenced unchecked, so the
    // container must hold no null pointers.
    for (const auto& entry : source) {
        auto copy = copyOf(*entry.second);
        (target->*add)(copy.get());
        // After a successful add the schema owns the copy; giving it up any earlier would leak it
        // if the add threw.
        copy.release();
    }
}

} // namespace

DatabaseImpl::DatabaseImpl() = default;

// schemas_ is absent from the initializers: copying its pointers would make two databases delete
// the same schemas.
DatabaseImpl::DatabaseImpl(const DatabaseImpl& source)
    : Database(source), serverType_(source.serverType_), databaseName_(source.databaseName_),
      databaseCharset_(source.databaseCharset_), nationalCharset_(source.nationalCharset_),
      serverVersion_(source.serverVersion_), serviceName_(source.serviceName_), userName_(source.userName_),
      archiveTimestamp_(source.archiveTimestamp_), archiveName_(source.archiveName_), leftOut_(source.leftOut_)
{
    // Each pass relies on earlier ones: tables look for their copied clusters, materialized views
    // for their copied container tables, indexes for tables and clusters, triggers for tables and
    // views. Foreign keys come last, when the keys of the copied tables can be found. A pass run
    // too early would find nothing and drop the link or the object.
    try {
        copySchemasAndFreeObjects(source);
        copyTables(source);
        relinkMatViews();
        copyIndexes(source);
        copyTriggers(source);
        copyForeignKeys(source);
    } catch (...) {
        // The destructor doesn't run for an object whose constructor threw, so the schemas made so
        // far have to be deleted here.
        deleteSchemas();
        throw;
    }
}

DatabaseImpl::~DatabaseImpl()
{
    deleteSchemas();
}

void DatabaseImpl::deleteSchemas() noexcept
{
    for (auto& entry : schemas_) {
        delete entry.second;
        // Nulling the entry makes a lookup during the deletion of the remaining schemas give null,
        // not a dangling pointer.
        entry.second = nullptr;
    }
    schemas_.clear();
}

int DatabaseImpl::getObjectType() const
{
    return objtype::kDatabase;
}

void DatabaseImpl::accept(DbObjectVisitor& visitor)
{
    // Passes just the database itself; the schemas aren't walked here.
    visitor.visitDatabase(*this);
}

std::unique_ptr<Database> DatabaseImpl::clone() const
{
    return std::make_unique<DatabaseImpl>(*this);
}

Schema* DatabaseImpl::getSchema(const sql::Identifier& name) const
{
    auto found = schemas_.find(name);
    return found == schemas_.end() ? nullptr : found->second;
}

Schema* DatabaseImpl::getOrCreateSchema(const sql::Identifier& name)
{
    if (Schema* existing = getSchema(name))
        return existing;
    auto schema = Schema::create(this);
    schema->setName(name);
    // The map key comes from the schema's own name, so the name must be set first. The smart
    // pointer lets go after the insertion, which may throw.
    schemas_.emplace(schema->getName(), schema.get());
    return schema.release();
}

void DatabaseImpl::addSchema(Schema* schema)
{
    if (!schema)
        return;
    const sql::Identifier& name = schema->getName();
    // Tested before the insertion because emplace() keeps an existing entry without complaint: the
    // new schema would then be neither listed nor owned.
    if (getSchema(name)) {
        throw std::runtime_error(Win32::WideCharToMultiByte(L"DatabaseImpl::addSchema(): schema with name \"" + name +
                                                            L"\" already exists in database object."));
    }
    schemas_.emplace(name, schema);
}

namespace {

// Names a new object, hands it to the owner's schema and gives it up only once the schema holds it.
template <class Object>
Object* place(Schema* schema, std::unique_ptr<Object> object, const sql::Identifier& owner, const sql::Identifier& name,
              void (Schema::*add)(Object*))
{
    object->setQualifiedName(sql::QualifiedName(owner, name));
    (schema->*add)(object.get());
    return object.release();
}

} // namespace

// Like the factories after it, this obtains the schema first, so a newly made schema stays in the
// database even if creating the object then fails.
Directory* DatabaseImpl::createDirectory(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Directory::create()), owner, name, &Schema::addDirectory);
}

Library* DatabaseImpl::createLibrary(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Library::create()), owner, name, &Schema::addLibrary);
}

DatabaseLink* DatabaseImpl::createDatabaseLink(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(DatabaseLink::create()), owner, name, &Schema::addDatabaseLink);
}

Synonym* DatabaseImpl::createSynonym(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Synonym::create()), owner, name, &Schema::addSynonym);
}

Sequence* DatabaseImpl::createSequence(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Sequence::create()), owner, name, &Schema::addSequence);
}

Cluster* DatabaseImpl::createCluster(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Cluster::create()), owner, name, &Schema::addCluster);
}

Table* DatabaseImpl::createTable(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Table::create()), owner, name, &Schema::addTable);
}

View* DatabaseImpl::createView(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(View::create()), owner, name, &Schema::addView);
}

MatView* DatabaseImpl::createMatView(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(MatView::create()), owner, name, &Schema::addMatView);
}

Index* DatabaseImpl::createIndex(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Index::create()), owner, name, &Schema::addIndex);
}

Trigger* DatabaseImpl::createTrigger(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, owned(Trigger::create()), owner, name, &Schema::addTrigger);
}

Trigger* DatabaseImpl::createEventTrigger(const sql::Identifier& owner, const sql::Identifier& name)
{
    // The event-trigger list owns nothing, so the trigger map of the same schema owns the trigger.
    Schema* schema = getOrCreateSchema(owner);
    auto trigger = owned(Trigger::create());
    trigger->setQualifiedName(sql::QualifiedName(owner, name));
    schema->addTrigger(trigger.get());
    // The schema owns the trigger by now. Letting go before the second add keeps a failure there
    // from deleting it twice.
    Trigger* placed = trigger.release();
    schema->addEventTrigger(placed);
    return placed;
}

StoredFunction* DatabaseImpl::createFunction(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, std::make_unique<StoredFunction>(), owner, name, &Schema::addFunction);
}

StoredProcedure* DatabaseImpl::createProcedure(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, std::make_unique<StoredProcedure>(), owner, name, &Schema::addProcedure);
}

StoredPackage* DatabaseImpl::createPackage(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, std::make_unique<StoredPackage>(), owner, name, &Schema::addPackage);
}

UDT* DatabaseImpl::createUDT(const sql::Identifier& owner, const sql::Identifier& name)
{
    Schema* schema = getOrCreateSchema(owner);
    return place(schema, std::make_unique<UDT>(), owner, name, &Schema::addUDT);
}

void DatabaseImpl::addIndex(const sql::Identifier& owner, Index* index)
{
    getOrCreateSchema(owner)->addIndex(index);
}

void DatabaseImpl::addTrigger(const sql::Identifier& owner, Trigger* trigger)
{
    getOrCreateSchema(owner)->addTrigger(trigger);
}

void DatabaseImpl::addEventTrigger(const sql::Identifier& owner, Trigger* trigger)
{
    getOrCreateSchema(owner)->addEventTrigger(trigger);
}

// Writes a pair of lookups for one kind: the qualified form splits the name and calls the owner
// form, which asks getSchema() and so leaves a missing schema missing. Schema must have a member
// function of the same name. With no schema X, findTable(X, T) gives null and creates nothing.
#define ORVO_DATABASE_FIND(Kind, Method)                                                                               \
    Kind* DatabaseImpl::Method(const sql::QualifiedName& name) const                                                   \
    {                                                                                                                  \
        return Method(name.getSchema(), name.getName());                                                               \
    }                                                                                                                  \
    Kind* DatabaseImpl::Method(const sql::Identifier& owner, const sql::Identifier& name) const                        \
    {                                                                                                                  \
        Schema* schema = getSchema(owner);                                                                             \
        return schema ? schema->Method(name) : nullptr;                                                                \
    }

ORVO_DATABASE_FIND(SchemaObject, findObject)
ORVO_DATABASE_FIND(Directory, findDirectory)
ORVO_DATABASE_FIND(Library, findLibrary)
ORVO_DATABASE_FIND(DatabaseLink, findDatabaseLink)
ORVO_DATABASE_FIND(Synonym, findSynonym)
ORVO_DATABASE_FIND(Sequence, findSequence)
ORVO_DATABASE_FIND(Cluster, findCluster)
ORVO_DATABASE_FIND(Table, findTable)
ORVO_DATABASE_FIND(View, findView)
ORVO_DATABASE_FIND(MatView, findMatView)
ORVO_DATABASE_FIND(Index, findIndex)
ORVO_DATABASE_FIND(Trigger, findTrigger)
ORVO_DATABASE_FIND(TableConstraint, findConstraint)
ORVO_DATABASE_FIND(StoredFunction, findFunction)
ORVO_DATABASE_FIND(StoredProcedure, findProcedure)
ORVO_DATABASE_FIND(StoredPackage, findPackage)
ORVO_DATABASE_FIND(UDT, findUDT)

#undef ORVO_DATABASE_FIND

// The copy runs in passes: first the objects that stand alone, then tables, then what attaches to
// tables, each re-attached to the copy's counterpart found by qualified name. No name is mapped.

void DatabaseImpl::copySchemasAndFreeObjects(const DatabaseImpl& source)
{
    for (const auto& [name, from] : source.schemas_) {
        Schema* target = getOrCreateSchema(name);
        // getOrCreateSchema() makes a schema of type kReferenced, so the source's type has to be
        // set over it; copyTriggers() and copyForeignKeys() read it from the copy.
        target->setType(from->getType());
        // A role keeps its name and type in the copy but none of its contents; the later passes
        // over the source skip roles as well.
        if (from->getType() == Schema::kRole)
            continue;
        cloneAll(from->getLibraries(), target, &Schema::addLibrary);
        cloneAll(from->getDatabaseLinks(), target, &Schema::addDatabaseLink);
        cloneAll(from->getDirectories(), target, &Schema::addDirectory);
        cloneAll(from->getSequences(), target, &Schema::addSequence);
        cloneAll(from->getSynonyms(), target, &Schema::addSynonym);
        cloneAll(from->getViews(), target, &Schema::addView);
        cloneAll(from->getMatViews(), target, &Schema::addMatView);
        cloneAll(from->getFunctions(), target, &Schema::addFunction);
        cloneAll(from->getProcedures(), target, &Schema::addProcedure);
        cloneAll(from->getPackages(), target, &Schema::addPackage);
        cloneAll(from->getUDTs(), target, &Schema::addUDT);
        cloneAll(from->getClusters(), target, &Schema::addCluster);
    }
}

void DatabaseImpl::copyTables(const DatabaseImpl& source)
{
    for (const auto& [name, from] : source.schemas_) {
        if (from->getType() == Schema::kRole)
            continue;
        Schema* target = getOrCreateSchema(name);
        for (const auto& entry : from->getTables()) {
            const Table& table = *entry.second;
            auto copy = copyOf(table);
            target->addTable(copy.get());
            Table* placed = copy.release();

            // A table's own copy leaves its cluster; a clustered table whose cluster was copied goes
            // back into that cluster with its cluster columns.
            if (table.getOrganizationType() != tableorg::kClustered)
                continue;
            const auto* organization = static_cast<const TableOrgClustered*>(table.getOrganization());
            if (!organization->getCluster())
                continue;
            // Searching this database gives the copy's cluster, not the source's. If there is
            // none, the table stays in its schema outside the cluster.
            Cluster* cluster = findCluster(organization->getCluster()->getQualifiedName(nullptr));
            if (!cluster)
                continue;
            // The clone of the source's organization is handed to the table before the cluster
            // adds it, so the cluster meets a table already organized as clustered.
            placed->setOrganization(owned(organization->clone()).release());
            cluster->addTable(placed);
        }
    }
}

// A copied materialized view still points at the source's container table; it is pointed at the
// copy's table of the same name, or at none.
void DatabaseImpl::relinkMatViews()
{
    for (const auto& [name, schema] : schemas_) {
        for (const auto& entry : schema->getMatViews()) {
            // The container pointer read here still leads into the source, which must be alive; it
            // serves just to read the name. findTable() searches the copy and gives null when the
            // table isn't there, which clears the link.
            MatView* matView = entry.second;
            if (const Table* container = matView->getContainerTable())
                matView->setContainerTable(findTable(container->getQualifiedName(nullptr)));
        }
    }
}

void DatabaseImpl::copyIndexes(const DatabaseImpl& source)
{
    for (const auto& [name, from] : source.schemas_) {
        if (from->getType() == Schema::kRole)
            continue;
        for (const auto& entry : from->getIndexes()) {
            const Index& index = *entry.second;
            const int type = index.getIndexType();
            // Names the cluster of a cluster index and the table of other kinds. The index's own
            // schema can differ: index A.I on table B.T is stored in schema A and attached to B.T.
            const sql::QualifiedName owner = index.getOwnerQualifiedName(nullptr);
            if (type == Index::kCluster) {
                // An index whose cluster, or further down whose table, isn't in the copy is left
                // out.
                Cluster* cluster = findCluster(owner);
                if (!cluster)
                    continue;
                auto copy = copyOf(index);
                getOrCreateSchema(index.getSchemaName(nullptr))->addIndex(copy.get());
                // The schema already owns the index, so release() merely stops the smart pointer
                // from deleting it as well.
                cluster->setIndex(copy.release());
                continue;
            }
            Table* table = findTable(owner);
            if (!table)
                continue;
            auto copy = copyOf(index);
            getOrCreateSchema(index.getSchemaName(nullptr))->addIndex(copy.get());
            Index* placed = copy.release();
            // A table refuses LOB indexes; the source held such an index without its table, and so does the copy.
            if (type != Index::kLob)
                table->addIndex(placed);
            // A bitmap join index also names the tables it joins. One that is missing from the
            // copy is created empty, together with its schema if needed. The findTable() test
            // matters: createTable() would take over the entry of a table already copied and hide
            // it.
            if (type == Index::kBitmapJoin) {
                const auto count = static_cast<int>(index.getJoinConditionCount());
                for (int pos = 0; pos < count; ++pos) {
                    const sql::QualifiedName joined = index.getJoinTable(pos, nullptr);
                    if (!findTable(joined))
                        createTable(joined.getSchema(), joined.getName());
                }
            }
        }
    }
}

void DatabaseImpl::copyTriggers(const DatabaseImpl& source)
{
    for (const auto& [name, from] : source.schemas_) {
        if (from->getType() == Schema::kRole)
            continue;
        for (const auto& entry : from->getTriggers()) {
            const Trigger& trigger = *entry.second;
            const int baseType = trigger.getBaseObjectType();
            // Triggers on the database or on a schema have no table or view to attach to. Their
            // own schema owns them and the target schema lists them as event triggers: a trigger
            // of A on schema B is owned by A and listed in B.
            if (baseType == Trigger::kBaseDatabase || baseType == Trigger::kBaseSchema) {
                Schema* target = nullptr;
                if (baseType == Trigger::kBaseDatabase) {
                    // Database triggers are listed in SYS, which is created if the copy has no
                    // such schema yet.
                    target = getOrCreateSchema(sql::SYS());
                } else {
                    // The schema that the trigger is based on must exist in the copy with type
                    // kCore; otherwise the trigger isn't copied.
                    target = getSchema(trigger.getTableOwner(nullptr));
                    if (!target || target->getType() != Schema::kCore)
                        continue;
                }
                auto copy = copyOf(trigger);
                getOrCreateSchema(trigger.getSchemaName(nullptr))->addTrigger(copy.get());
                target->addEventTrigger(copy.release());
                continue;
            }
            Table* table = nullptr;
            View* view = nullptr;
            if (baseType == Trigger::kBaseTable)
                table = findTable(trigger.getBaseObject(nullptr));
            else if (baseType == Trigger::kBaseView)
                view = findView(trigger.getBaseObject(nullptr));
            // Other base types leave both pointers null, so such triggers are dropped along with
            // those whose table or view isn't in the copy.
            if (!table && !view)
                continue;
            auto copy = copyOf(trigger);
            getOrCreateSchema(trigger.getSchemaName(nullptr))->addTrigger(copy.get());
            Trigger* placed = copy.release();
            if (table)
                table->addTrigger(placed);
            else
                view->addTrigger(placed);
        }
    }
}

void DatabaseImpl::copyForeignKeys(const DatabaseImpl& source)
{
    // Collects the primary and unique keys of the copied tables before any foreign key is handled,
    // since a foreign key may refer to a table in a later schema or to its own table. The pointers
    // are borrowed from the tables. Should two keys share a qualified name, the one scanned last
    // is kept.
    std::map<sql::QualifiedName, UniqueConstraint*> keys;
    for (const auto& [name, schema] : schemas_) {
        if (schema->getType() == Schema::kRole)
            continue;
        for (const auto& entry : schema->getTables()) {
            const Table& table = *entry.second;
            if (PrimaryKey* primaryKey = table.getPrimaryKey())
                keys[primaryKey->getQualifiedName(nullptr)] = primaryKey;
            for (UniqueKey* uniqueKey : table.getUniqueKeys())
                keys[uniqueKey->getQualifiedName(nullptr)] = uniqueKey;
        }
    }

    for (const auto& [name, from] : source.schemas_) {
        if (from->getType() == Schema::kRole)
            continue;
        for (const auto& entry : from->getTables()) {
            const Table& sourceTable = *entry.second;
            Table* table = findTable(sourceTable.getQualifiedName(nullptr));
            if (!table)
                continue;
            for (const ForeignKey* foreignKey : sourceTable.getForeignKeys()) {
                auto copy = std::make_unique<ForeignKey>(*foreignKey);
                if (const UniqueConstraint* referenced = foreignKey->getReferencedKey()) {
                    // The source's key serves for its name alone; the copy's key of that name gets
                    // the new foreign key. If a table in B refers to key A.K, the map gives the
                    // copy's A.K. Without a match the foreign key is still added to its table, but
                    // registered with no key here.
                    auto found = keys.find(referenced->getQualifiedName(nullptr));
                    if (found != keys.end())
                        found->second->addReferencingKey(copy.get());
                }
                table->addForeignKey(copy.get());
                copy.release();
            }
        }
    }
}

} // namespace orvo::schema
