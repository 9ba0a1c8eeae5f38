/*
 * Ties the interface to its implementation: create() names SchemaImpl, so callers need only
 * Schema.h.
 */
#include "schema/Schema.h"

#include "schema/SchemaImpl.h"

namespace orvo::schema {

Schema::~Schema() = default;

std::unique_ptr<Schema> Schema::create(Database* database)
{
    return std::make_unique<SchemaImpl>(database);
}

} // namespace orvo::schema
