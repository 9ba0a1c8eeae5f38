/*
 * Fixes the constraint type of a unique key and routes visitors to it; index and foreign key
 * handling come from the base.
 */
#include "schema/UniqueKey.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

UniqueKey::UniqueKey(Table* table, const sql::Identifier& name, bool generated, int deferrability, bool validated,
                     bool bad, bool rely)
    : UniqueConstraint(table, name, constrainttype::kUniqueKey, generated, deferrability, validated, bad, rely)
{
}

// Runs the base's copy constructor, so foreign keys stay linked to the source.
UniqueKey::UniqueKey(const UniqueKey& other) = default;

UniqueKey::~UniqueKey() = default;

void UniqueKey::accept(DbObjectVisitor& visitor)
{
    visitor.visitUniqueKey(*this);
}

} // namespace orvo::schema
