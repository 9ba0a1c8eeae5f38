// A UNIQUE constraint.
#pragma once

#include "schema/UniqueConstraint.h"

namespace orvo::schema {

class UniqueKey : public UniqueConstraint {
public:
    /// Type 4; not enabled until a supporting index is set.
    UniqueKey(Table* table, const sql::Identifier& name, bool generated, int deferrability, bool validated, bool bad,
              bool rely);
    UniqueKey(const UniqueKey& other);
    ~UniqueKey() override;

    void accept(DbObjectVisitor& visitor) override;
};

} // namespace orvo::schema
