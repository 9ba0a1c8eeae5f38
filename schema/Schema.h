// A schema of the model (interface): the objects of one owner in per-kind containers.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/DbObject.h"

#include <map>
#include <memory>
#include <vector>

namespace orvo::schema {

class Cluster;
class Database;
class DatabaseLink;
class Directory;
class Index;
class Library;
class MatView;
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

// Every map is keyed by the object's name in identifier order (case-sensitive).
using SchemaDirectoryCntr = std::map<sql::Identifier, Directory*>;
using SchemaLibraryCntr = std::map<sql::Identifier, Library*>;
using SchemaDatabaseLinkCntr = std::map<sql::Identifier, DatabaseLink*>;
using SchemaSynonymCntr = std::map<sql::Identifier, Synonym*>;
using SchemaSequenceCntr = std::map<sql::Identifier, Sequence*>;
using SchemaClusterCntr = std::map<sql::Identifier, Cluster*>;
using SchemaTableCntr = std::map<sql::Identifier, Table*>;
using SchemaViewCntr = std::map<sql::Identifier, View*>;
using SchemaMatViewCntr = std::map<sql::Identifier, MatView*>;
using SchemaIndexCntr = std::map<sql::Identifier, Index*>;
using SchemaTriggerCntr = std::map<sql::Identifier, Trigger*>;
/// Triggers that fire on this schema or on the database, in the order added; not owned.
using SchemaEventTriggerCntr = std::vector<Trigger*>;
using SchemaFunctionCntr = std::map<sql::Identifier, StoredFunction*>;
using SchemaProcedureCntr = std::map<sql::Identifier, StoredProcedure*>;
using SchemaPackageCntr = std::map<sql::Identifier, StoredPackage*>;
using SchemaUDTCntr = std::map<sql::Identifier, UDT*>;

class Schema : public DbObject {
public:
    /// Schema types.
    static constexpr int kCore = 0;
    static constexpr int kReferenced = 1;
    static constexpr int kRole = 2;

    ~Schema() override;

    /// A new SchemaImpl of that database: empty name, type kReferenced, empty containers.
    static std::unique_ptr<Schema> create(Database* database);

    virtual void setName(const sql::Identifier& name) = 0;
    virtual void setType(int type) = 0;

    // Each add takes ownership, sets the object's database to the schema's and stores the object
    // under its name. An object stored before under that name is no longer reachable through the
    // schema but stays alive until the schema is destroyed. A null object is ignored.
    virtual void addDirectory(Directory* directory) = 0;
    virtual void addLibrary(Library* library) = 0;
    virtual void addDatabaseLink(DatabaseLink* link) = 0;
    virtual void addSynonym(Synonym* synonym) = 0;
    virtual void addSequence(Sequence* sequence) = 0;
    virtual void addCluster(Cluster* cluster) = 0;
    virtual void addTable(Table* table) = 0;
    virtual void addView(View* view) = 0;
    virtual void addMatView(MatView* matView) = 0;
    virtual void addIndex(Index* index) = 0;
    virtual void addTrigger(Trigger* trigger) = 0;
    /// Appends to the event-trigger list; no ownership passes.
    virtual void addEventTrigger(Trigger* trigger) = 0;
    virtual void addFunction(StoredFunction* function) = 0;
    virtual void addProcedure(StoredProcedure* procedure) = 0;
    virtual void addPackage(StoredPackage* package) = 0;
    virtual void addUDT(UDT* type) = 0;

    /// Not owned.
    virtual Database* getDatabase() const = 0;
    /// The name, or its mapping when the map holds it.
    virtual const sql::Identifier& getName(const IdentMap* map = nullptr) const = 0;
    virtual int getType() const = 0;

    /// The first of table, view, materialized view, procedure, function, package, type, sequence and
    /// synonym of that name; null when none.
    virtual SchemaObject* findObject(const sql::Identifier& name) const = 0;
    // Exact lookups in the kind's container; null when absent.
    virtual Directory* findDirectory(const sql::Identifier& name) const = 0;
    virtual Library* findLibrary(const sql::Identifier& name) const = 0;
    virtual DatabaseLink* findDatabaseLink(const sql::Identifier& name) const = 0;
    virtual Synonym* findSynonym(const sql::Identifier& name) const = 0;
    virtual Sequence* findSequence(const sql::Identifier& name) const = 0;
    virtual Cluster* findCluster(const sql::Identifier& name) const = 0;
    virtual Table* findTable(const sql::Identifier& name) const = 0;
    virtual View* findView(const sql::Identifier& name) const = 0;
    virtual MatView* findMatView(const sql::Identifier& name) const = 0;
    virtual Index* findIndex(const sql::Identifier& name) const = 0;
    virtual Trigger* findTrigger(const sql::Identifier& name) const = 0;
    /// The first constraint of that name over the tables in name order; null when none.
    virtual TableConstraint* findConstraint(const sql::Identifier& name) const = 0;
    virtual StoredFunction* findFunction(const sql::Identifier& name) const = 0;
    virtual StoredProcedure* findProcedure(const sql::Identifier& name) const = 0;
    virtual StoredPackage* findPackage(const sql::Identifier& name) const = 0;
    virtual UDT* findUDT(const sql::Identifier& name) const = 0;

    virtual SchemaDirectoryCntr& getDirectories() = 0;
    virtual const SchemaDirectoryCntr& getDirectories() const = 0;
    virtual SchemaLibraryCntr& getLibraries() = 0;
    virtual const SchemaLibraryCntr& getLibraries() const = 0;
    virtual SchemaDatabaseLinkCntr& getDatabaseLinks() = 0;
    virtual const SchemaDatabaseLinkCntr& getDatabaseLinks() const = 0;
    virtual SchemaSynonymCntr& getSynonyms() = 0;
    virtual const SchemaSynonymCntr& getSynonyms() const = 0;
    virtual SchemaSequenceCntr& getSequences() = 0;
    virtual const SchemaSequenceCntr& getSequences() const = 0;
    virtual SchemaClusterCntr& getClusters() = 0;
    virtual const SchemaClusterCntr& getClusters() const = 0;
    virtual SchemaTableCntr& getTables() = 0;
    virtual const SchemaTableCntr& getTables() const = 0;
    virtual SchemaViewCntr& getViews() = 0;
    virtual const SchemaViewCntr& getViews() const = 0;
    virtual SchemaMatViewCntr& getMatViews() = 0;
    virtual const SchemaMatViewCntr& getMatViews() const = 0;
    virtual SchemaIndexCntr& getIndexes() = 0;
    virtual const SchemaIndexCntr& getIndexes() const = 0;
    virtual SchemaTriggerCntr& getTriggers() = 0;
    virtual const SchemaTriggerCntr& getTriggers() const = 0;
    virtual SchemaEventTriggerCntr& getEventTriggers() = 0;
    virtual const SchemaEventTriggerCntr& getEventTriggers() const = 0;
    virtual SchemaFunctionCntr& getFunctions() = 0;
    virtual const SchemaFunctionCntr& getFunctions() const = 0;
    virtual SchemaProcedureCntr& getProcedures() = 0;
    virtual const SchemaProcedureCntr& getProcedures() const = 0;
    virtual SchemaPackageCntr& getPackages() = 0;
    virtual const SchemaPackageCntr& getPackages() const = 0;
    virtual SchemaUDTCntr& getUDTs() = 0;
    virtual const SchemaUDTCntr& getUDTs() const = 0;

protected:
    Schema() = default;
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;
};

} // namespace orvo::schema
