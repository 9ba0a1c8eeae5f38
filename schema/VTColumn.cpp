/*
 * Keeps a column's owner and the owner known to its grants in step, both at construction and in
 * setOwner().
 */
#include "schema/VTColumn.h"

namespace orvo::schema {

VTColumn::VTColumn(SchemaObject* owner, const sql::Identifier& name, DataType* type, bool nullable)
    : DataColumn(name, type), owner_(owner), nullable_(nullable), grants_(owner)
{
}

// Starts without an owner, so the copy never points to the source's table or view.
VTColumn::VTColumn(const VTColumn& other)
    : DataColumn(other), owner_(nullptr), nullable_(other.nullable_), comment_(other.comment_), grants_(nullptr)
{
    grants_ = other.grants_;
}

VTColumn::~VTColumn() = default;

void VTColumn::setOwner(SchemaObject* owner)
{
    owner_ = owner;
    grants_.setOwner(owner);
}

} // namespace orvo::schema
