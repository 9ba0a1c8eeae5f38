/*
 * Supplies the type code, visitor dispatch and copying for nested column names; the name handling
 * itself is inherited from NestedColumnObject.
 */
#include "schema/NestedColumnNameObject.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

int NestedColumnNameObject::getObjectType() const
{
    return objtype::kColumn;
}

void NestedColumnNameObject::accept(DbObjectVisitor& visitor)
{
    visitor.visitNestedColumnNameObject(*this);
}

std::unique_ptr<ColumnObject> NestedColumnNameObject::clone() const
{
    return std::make_unique<NestedColumnNameObject>(*this);
}

} // namespace orvo::schema
