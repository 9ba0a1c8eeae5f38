/*
 * Gives schema objects their qualified name, their database link and their dependency list. The
 * owning schema is not stored but looked up in the database by owner name on each call, so it
 * follows changes to either.
 */
#include "schema/SchemaObject.h"

#include "schema/Database.h"

namespace orvo::schema {

SchemaObject::SchemaObject() : dependencies_(this) {}

SchemaObject::SchemaObject(const SchemaObject& other)
    : DbObject(other), database_(other.database_), qualifiedName_(other.qualifiedName_), dependencies_(this)
{
    // Assignment shares the list but keeps the owner set above; copy-constructing the member would
    // have kept the source object as owner.
    dependencies_ = other.dependencies_;
}

SchemaObject::~SchemaObject() = default;

const sql::Identifier& SchemaObject::getName() const
{
    return qualifiedName_.getName();
}

Schema* SchemaObject::getSchema() const
{
    return database_ ? database_->getSchema(qualifiedName_.getSchema()) : nullptr;
}

const sql::Identifier& SchemaObject::getSchemaName(const IdentMap* map) const
{
    return sql::mapIdentifier(qualifiedName_.getSchema(), map);
}

sql::QualifiedName SchemaObject::getQualifiedName(const IdentMap* map) const
{
    const sql::Identifier& owner = qualifiedName_.getSchema();
    const sql::Identifier& mapped = sql::mapIdentifier(owner, map);
    // An unchanged address means that no mapping applied, so the stored name is returned as it is.
    if (&mapped == &owner)
        return qualifiedName_;
    return sql::QualifiedName(mapped, qualifiedName_.getName());
}

} // namespace orvo::schema
