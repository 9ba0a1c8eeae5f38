// A PRIMARY KEY constraint.
#pragma once

#include "schema/UniqueConstraint.h"

namespace orvo::schema {

class PrimaryKey : public UniqueConstraint {
public:
    /// Type 3; not enabled until a supporting index is set.
    PrimaryKey(Table* table, const sql::Identifier& name, bool generated, int deferrability, bool validated, bool bad,
               bool rely);
    PrimaryKey(const PrimaryKey& other);
    ~PrimaryKey() override;

    void accept(DbObjectVisitor& visitor) override;
};

} // namespace orvo::schema
