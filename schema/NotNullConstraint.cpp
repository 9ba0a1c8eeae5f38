/*
 * Fixes the constraint type to NOT NULL, leaves all other state to TableConstraint and adds
 * visitor dispatch.
 */
#include "schema/NotNullConstraint.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

// The bool flags go to the base by position, so a swapped pair would still compile.
NotNullConstraint::NotNullConstraint(const sql::Identifier& name, bool generated, bool enabled, int deferrability,
                                     bool validated, bool bad, bool rely)
    : TableConstraint(nullptr, name, constrainttype::kNotNull, generated, enabled, deferrability, validated, bad, rely)
{
}

NotNullConstraint::NotNullConstraint(const NotNullConstraint& other) = default;

NotNullConstraint::~NotNullConstraint() = default;

void NotNullConstraint::accept(DbObjectVisitor& visitor)
{
    visitor.visitNotNullConstraint(*this);
}

} // namespace orvo::schema
