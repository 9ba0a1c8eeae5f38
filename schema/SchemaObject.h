// Base of every named object that lives in a schema.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/DbObject.h"
#include "schema/SchemaDependencyColl.h"

namespace orvo::schema {

class Database;
class Schema;
class SchemaDependency;

class SchemaObject : public DbObject {
public:
    ~SchemaObject() override;

    /// The name part of the qualified name.
    virtual const sql::Identifier& getName() const;

    /// Not owned; set by the schema that takes the object.
    void setDatabase(Database* database) { database_ = database; }
    Database* getDatabase() const { return database_; }
    void setQualifiedName(const sql::QualifiedName& name) { qualifiedName_ = name; }

    /// The database's schema of the owner name; null without database or without such a schema.
    Schema* getSchema() const;
    /// The owner name, replaced by its mapping when the map holds it.
    const sql::Identifier& getSchemaName(const IdentMap* map = nullptr) const;
    /// The qualified name with the owner mapped; the object name is never mapped.
    sql::QualifiedName getQualifiedName(const IdentMap* map = nullptr) const;

    /// Shares the collection's value; the back-pointer stays this object.
    void setDependencies(const SchemaDependencyColl& dependencies) { dependencies_ = dependencies; }
    /// Appends a dependency, taking ownership once stored; null is ignored.
    void addDependency(SchemaDependency* dependency) { dependencies_.add(dependency); }
    SchemaDependencyColl& getDependencies() { return dependencies_; }
    const SchemaDependencyColl& getDependencies() const { return dependencies_; }

protected:
    SchemaObject();
    /// Shares name and dependencies; the copy's dependency holder points at the copy.
    SchemaObject(const SchemaObject& other);
    SchemaObject& operator=(const SchemaObject&) = delete;

private:
    Database* database_ = nullptr;
    sql::QualifiedName qualifiedName_;
    SchemaDependencyColl dependencies_;
};

} // namespace orvo::schema
