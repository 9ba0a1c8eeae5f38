/*
 * Hands the dependencies to the unit, which must be set by then.
 */
#include "snapshot/PUElt.h"

#include "schema/ProgramUnit.h"

namespace orvo::schema {

void PUElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    unit_->setDependencies(dependencies);
}

} // namespace orvo::schema
