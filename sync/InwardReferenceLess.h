// Orders inwards references by their foreign key: owner (without mapping), table name, constraint type code,
// then name; the referenced key of a pair is not consulted.
#pragma once

#include "schema/ForeignKey.h"
#include "schema/UniqueConstraint.h"
#include "sync/ConstraintDeltaLess.h"

#include <utility>

namespace orvo::delta {

class InwardReferenceLess {
public:
    using Reference = std::pair<const schema::ForeignKey*, const schema::UniqueConstraint*>;

    bool operator()(const Reference& a, const Reference& b) const
    {
        return constraintBefore(*a.first, *b.first, nullptr);
    }
};

} // namespace orvo::delta
