/*
 * Passes the primary key type code to the unique constraint base, which receives all the
 * constructor's arguments, and sends visitors to their primary key method.
 */
#include "schema/PrimaryKey.h"

#include "schema/DbObjectVisitor.h"

namespace orvo::schema {

PrimaryKey::PrimaryKey(Table* table, const sql::Identifier& name, bool generated, int deferrability, bool validated,
                       bool bad, bool rely)
    : UniqueConstraint(table, name, constrainttype::kPrimaryKey, generated, deferrability, validated, bad, rely)
{
}

PrimaryKey::PrimaryKey(const PrimaryKey& other) = default;

PrimaryKey::~PrimaryKey() = default;

void PrimaryKey::accept(DbObjectVisitor& visitor)
{
    visitor.visitPrimaryKey(*this);
}

} // namespace orvo::schema
