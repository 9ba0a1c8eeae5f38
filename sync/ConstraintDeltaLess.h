// Orders constraint deltas by their reference constraint: owner (through an optional mapping), table
// name, constraint type code, then name.
#pragma once

#include "delta/ConstraintDelta.h"
#include "schema/TableConstraint.h"

namespace orvo::delta {

/// Owner through the mapping, table name, constraint type code, then name.
inline bool constraintBefore(const schema::TableConstraint& x, const schema::TableConstraint& y,
                             const IdentMap* mapping)
{
    const sql::Identifier& ownerX = x.getOwner(mapping);
    const sql::Identifier& ownerY = y.getOwner(mapping);
    if (ownerX < ownerY)
        return true;
    if (ownerY < ownerX)
        return false;
    const sql::Identifier& tableX = x.getTableName();
    const sql::Identifier& tableY = y.getTableName();
    if (tableX < tableY)
        return true;
    if (tableY < tableX)
        return false;
    if (x.getConstraintType() != y.getConstraintType())
        return x.getConstraintType() < y.getConstraintType();
    return x.getName() < y.getName();
}

class ConstraintDeltaLess {
public:
    explicit ConstraintDeltaLess(const IdentMap* mapping = nullptr) noexcept : mapping_(mapping) {}

    bool operator()(const ConstraintDelta* a, const ConstraintDelta* b) const
    {
        return constraintBefore(*a->getNewConstraint(), *b->getNewConstraint(), mapping_);
    }

private:
    const IdentMap* mapping_;
};

} // namespace orvo::delta
