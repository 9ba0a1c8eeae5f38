// Orders table constraints by their names alone, in identifier order.
#pragma once

#include "schema/TableConstraint.h"

namespace orvo::schema {

class ConstraintNameLess {
public:
    bool operator()(const TableConstraint* a, const TableConstraint* b) const noexcept
    {
        return a->getName() < b->getName();
    }
    bool operator()(const TableConstraint& a, const TableConstraint& b) const noexcept
    {
        return a.getName() < b.getName();
    }
};

} // namespace orvo::schema
