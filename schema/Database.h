// The root of a schema model (interface): the database's properties, its schemas and the factories.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/DbObject.h"
#include "schema/LeftOutObject.h"

#include <map>
#include <memory>
#include <string>

namespace dbi {
class Timestamp;
}

namespace orvo::schema {

class Cluster;
class DatabaseLink;
class Directory;
class Index;
class Library;
class MatView;
class Schema;
class SchemaObject;
class Sequence;
class StoredFunction;
class StoredPackage;
class StoredProcedure;
class Synonym;
class Table;
class TableConstraint;
class Trigger;
class UDT;
class View;

/// The schemas by their own names, in identifier order; the database owns them.
using DatabaseSchemaCntr = std::map<sql::Identifier, Schema*>;

class Database : public DbObject {
public:
    ~Database() override;

    /// A new, empty DatabaseImpl, owned by the caller.
    static std::unique_ptr<Database> create();

    /// A deep copy that shares no object with this database.
    virtual std::unique_ptr<Database> clone() const = 0;

    virtual void setServerType(const std::wstring& serverType) = 0;
    virtual void setServerVersion(const std::wstring& version) = 0;
    virtual void setDatabaseName(const std::wstring& name) = 0;
    virtual void setDatabaseCharset(const std::wstring& charset) = 0;
    virtual void setNationalCharset(const std::wstring& charset) = 0;
    /// The connect identifier through which the model was captured.
    virtual void setServiceName(const std::wstring& serviceName) = 0;
    virtual void setUserName(const std::wstring& userName) = 0;
    virtual void setArchiveTimestamp(const dbi::Timestamp& timestamp) = 0;
    virtual void setArchiveName(const std::wstring& archiveName) = 0;

    /// The schema of that name; a new one of type Schema::kReferenced when missing. Never null.
    virtual Schema* getOrCreateSchema(const sql::Identifier& name) = 0;
    /// Takes ownership of a schema created for this database. A name already present raises
    /// std::runtime_error; the database is then unchanged and the caller keeps the schema.
    virtual void addSchema(Schema* schema) = 0;

    // Each factory creates an empty object with the qualified name (owner, name) and hands it to the
    // owner's schema (created when missing), which owns it; it takes the entry of an object of the same
    // name, which the schema keeps alive but no longer lists.
    virtual Directory* createDirectory(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Library* createLibrary(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual DatabaseLink* createDatabaseLink(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Synonym* createSynonym(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Sequence* createSequence(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Cluster* createCluster(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Table* createTable(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual View* createView(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual MatView* createMatView(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Index* createIndex(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual Trigger* createTrigger(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    /// The trigger is owned by the owner schema's trigger map and also listed as its event trigger.
    virtual Trigger* createEventTrigger(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual StoredFunction* createFunction(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual StoredProcedure* createProcedure(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual StoredPackage* createPackage(const sql::Identifier& owner, const sql::Identifier& name) = 0;
    virtual UDT* createUDT(const sql::Identifier& owner, const sql::Identifier& name) = 0;

    /// The owner's schema (created when missing) takes ownership of the index.
    virtual void addIndex(const sql::Identifier& owner, Index* index) = 0;
    /// The owner's schema (created when missing) takes ownership of the trigger.
    virtual void addTrigger(const sql::Identifier& owner, Trigger* trigger) = 0;
    /// Lists the trigger as an event trigger of the owner's schema (created when missing); not owned.
    virtual void addEventTrigger(const sql::Identifier& owner, Trigger* trigger) = 0;

    virtual const std::wstring& getServerType() const = 0;
    virtual const std::wstring& getServerVersion() const = 0;
    virtual const std::wstring& getDatabaseName() const = 0;
    virtual const std::wstring& getDatabaseCharset() const = 0;
    virtual const std::wstring& getNationalCharset() const = 0;
    virtual const std::wstring& getServiceName() const = 0;
    virtual const std::wstring& getUserName() const = 0;
    /// Null until set.
    virtual const dbi::Timestamp& getArchiveTimestamp() const = 0;
    virtual const std::wstring& getArchiveName() const = 0;

    /// The schema of that name, or null.
    virtual Schema* getSchema(const sql::Identifier& name) const = 0;

    // Each find looks the owner's schema up (never creating it) and asks it; null when either is missing.
    virtual SchemaObject* findObject(const sql::QualifiedName& name) const = 0;
    virtual SchemaObject* findObject(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Directory* findDirectory(const sql::QualifiedName& name) const = 0;
    virtual Directory* findDirectory(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Library* findLibrary(const sql::QualifiedName& name) const = 0;
    virtual Library* findLibrary(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual DatabaseLink* findDatabaseLink(const sql::QualifiedName& name) const = 0;
    virtual DatabaseLink* findDatabaseLink(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Synonym* findSynonym(const sql::QualifiedName& name) const = 0;
    virtual Synonym* findSynonym(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Sequence* findSequence(const sql::QualifiedName& name) const = 0;
    virtual Sequence* findSequence(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Cluster* findCluster(const sql::QualifiedName& name) const = 0;
    virtual Cluster* findCluster(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Table* findTable(const sql::QualifiedName& name) const = 0;
    virtual Table* findTable(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual View* findView(const sql::QualifiedName& name) const = 0;
    virtual View* findView(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual MatView* findMatView(const sql::QualifiedName& name) const = 0;
    virtual MatView* findMatView(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Index* findIndex(const sql::QualifiedName& name) const = 0;
    virtual Index* findIndex(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual Trigger* findTrigger(const sql::QualifiedName& name) const = 0;
    virtual Trigger* findTrigger(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    /// The constraint name is looked up over the owner's tables.
    virtual TableConstraint* findConstraint(const sql::QualifiedName& name) const = 0;
    virtual TableConstraint* findConstraint(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual StoredFunction* findFunction(const sql::QualifiedName& name) const = 0;
    virtual StoredFunction* findFunction(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual StoredProcedure* findProcedure(const sql::QualifiedName& name) const = 0;
    virtual StoredProcedure* findProcedure(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual StoredPackage* findPackage(const sql::QualifiedName& name) const = 0;
    virtual StoredPackage* findPackage(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    virtual UDT* findUDT(const sql::QualifiedName& name) const = 0;
    virtual UDT* findUDT(const sql::Identifier& owner, const sql::Identifier& name) const = 0;

    virtual DatabaseSchemaCntr& getSchemas() = 0;
    virtual const DatabaseSchemaCntr& getSchemas() const = 0;

    /// Records an object the capture left out; one already recorded under its owner, name and kind is kept.
    virtual void addLeftOutObject(LeftOutObject object) = 0;
    /// The objects left out, in owner, name and kind order.
    virtual const LeftOutObjects& getLeftOutObjects() const = 0;

protected:
    Database() = default;
    Database(const Database&) = default;
    Database& operator=(const Database&) = delete;
};

} // namespace orvo::schema
