/*
 * Gives stored procedures their type code, visitor call and clone; the copy is made through the
 * copy constructor, so the grants are tied to the new procedure.
 */
#include "schema/StoredProcedure.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

StoredProcedure::StoredProcedure() = default;

StoredProcedure::StoredProcedure(const StoredProcedure& other) = default;

StoredProcedure::~StoredProcedure() = default;

int StoredProcedure::getObjectType() const
{
    return objtype::kProcedure;
}

void StoredProcedure::accept(DbObjectVisitor& visitor)
{
    visitor.visitStoredProcedure(*this);
}

std::unique_ptr<ProgramUnit> StoredProcedure::clone() const
{
    return std::make_unique<StoredProcedure>(*this);
}

} // namespace orvo::schema
