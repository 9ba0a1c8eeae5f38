/*
 * Drops the dependencies for any handler that does not override setDependencies.
 */
#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

void SchemaObjElt::setDependencies(const SchemaDependencyColl&) {}

} // namespace orvo::schema
