/*
 * Gives stored functions their type code, visitor call and clone; clone() returns a ProgramUnit
 * pointer, so a caller can copy a unit without knowing its class.
 */
#include "schema/StoredFunction.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

StoredFunction::StoredFunction() = default;

StoredFunction::StoredFunction(const StoredFunction& other) = default;

StoredFunction::~StoredFunction() = default;

int StoredFunction::getObjectType() const
{
    return objtype::kFunction;
}

void StoredFunction::accept(DbObjectVisitor& visitor)
{
    visitor.visitStoredFunction(*this);
}

std::unique_ptr<ProgramUnit> StoredFunction::clone() const
{
    return std::make_unique<StoredFunction>(*this);
}

} // namespace orvo::schema
