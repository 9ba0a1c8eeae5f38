/*
 * Passes dependencies and grants on to unit_, which a derived handler's beginElement must have
 * set.
 */
#include "snapshot/SPElt.h"

#include "schema/StoredProgram.h"

namespace orvo::schema {

void SPElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    unit_->setDependencies(dependencies);
}

ObjGrants* SPElt::getObjGrants()
{
    return &unit_->getGrants();
}

} // namespace orvo::schema
