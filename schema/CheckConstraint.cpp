/*
 * Builds a CHECK constraint as a table constraint that adds one condition text, and routes
 * visitors to the operation for this class.
 */
#include "schema/CheckConstraint.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

// The null first argument goes to the base as the table, so the constraint starts out attached to
// none.
CheckConstraint::CheckConstraint(const sql::Identifier& name, bool generated, bool enabled, int deferrability,
                                 bool validated, bool bad, bool rely, const std::wstring& searchCondition)
    : TableConstraint(nullptr, name, constrainttype::kCheck, generated, enabled, deferrability, validated, bad, rely),
      searchCondition_(searchCondition)
{
}

CheckConstraint::CheckConstraint(const CheckConstraint& other) = default;

CheckConstraint::~CheckConstraint() = default;

void CheckConstraint::accept(DbObjectVisitor& visitor)
{
    visitor.visitCheckConstraint(*this);
}

} // namespace orvo::schema
