// A NOT NULL constraint on one table column.
#pragma once

#include "schema/TableConstraint.h"

namespace orvo::schema {

class NotNullConstraint : public TableConstraint {
public:
    /// No table, no columns; type 1.
    NotNullConstraint(const sql::Identifier& name, bool generated, bool enabled, int deferrability, bool validated,
                      bool bad, bool rely);
    NotNullConstraint(const NotNullConstraint& other);
    ~NotNullConstraint() override;

    void accept(DbObjectVisitor& visitor) override;
};

} // namespace orvo::schema
