// Orders inwards references by their foreign key: owner (without mapping), table name, constraint type code,
// then name; the referenced key of a pair is not consulted.
#pragma once

#include "schema/ForeignKey.h"
#include "schema/UniqueConstraint.h"

#include <utility>

namespace orvo::delta {

class InwardReferenceLess {
public:
    using Reference = std::pair<const schema::ForeignKey*, const schema::UniqueConstraint*>;

    bool operator()(const Reference& a, const Reference& b) const
    {
        const schema::TableConstraint& x = *a.first;
        const schema::TableConstraint& y = *b.first;
        const sql::Identifier& ownerX = x.getOwner();
        const sql::Identifier& ownerY = y.getOwner();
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
};

} // namespace orvo::delta
