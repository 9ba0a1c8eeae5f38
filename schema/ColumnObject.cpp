/*
 * Provides the default visit, which passes on the name instead of the object.
 */
#include "schema/ColumnObject.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

void ColumnObject::accept(DbObjectVisitor& visitor)
{
    visitor.visitColumnName(getName());
}

} // namespace orvo::schema
