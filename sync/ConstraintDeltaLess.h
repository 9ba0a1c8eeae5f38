// Orders constraint deltas by their reference constraint: owner (through an optional mapping), table
// name, constraint type code, then name.
#pragma once

#include "delta/ConstraintDelta.h"
#include "schema/TableConstraint.h"

namespace orvo::delta {

class ConstraintDeltaLess {
public:
    explicit ConstraintDeltaLess(const IdentMap* mapping = nullptr) noexcept : mapping_(mapping) {}

    bool operator()(const ConstraintDelta* a, const ConstraintDelta* b) const
    {
        const schema::TableConstraint& x = *a->getNewConstraint();
        const schema::TableConstraint& y = *b->getNewConstraint();
        const sql::Identifier& ownerX = x.getOwner(mapping_);
        const sql::Identifier& ownerY = y.getOwner(mapping_);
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

private:
    const IdentMap* mapping_;
};

} // namespace orvo::delta
