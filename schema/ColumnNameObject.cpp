/*
 * Gives a bare column name its type code, its own visitor operation and a clone of the same class.
 */
#include "schema/ColumnNameObject.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

int ColumnNameObject::getObjectType() const
{
    return objtype::kColumn;
}

void ColumnNameObject::accept(DbObjectVisitor& visitor)
{
    visitor.visitColumnNameObject(*this);
}

std::unique_ptr<ColumnObject> ColumnNameObject::clone() const
{
    return std::make_unique<ColumnNameObject>(*this);
}

} // namespace orvo::schema
