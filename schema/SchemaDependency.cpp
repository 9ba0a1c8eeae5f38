/*
 * Copies a dependency member by member onto the heap, and reads its owner name through an optional
 * mapping.
 */
#include "schema/SchemaDependency.h"

namespace orvo::schema {

std::unique_ptr<SchemaDependency> SchemaDependency::clone() const
{
    return std::make_unique<SchemaDependency>(*this);
}

const sql::Identifier& SchemaDependency::getOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(name_.getSchema(), map);
}

} // namespace orvo::schema
